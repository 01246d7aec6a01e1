#ifndef VESK_COMMON_RANDOM_ENGINE_H
#define VESK_COMMON_RANDOM_ENGINE_H

#include <cstdint>
#include <random>

namespace vesk {

// The process-wide random source: one MT19937, created on first use and
// seeded then with a mix of the calendar time, the process id, the
// high-resolution clock and the system's random bytes, so that programs
// started together draw differently; unless a seed is given, which makes
// every draw repeat from run to run. currentSeed() tells the seed either way;
// a drawn seed is below 2^31, so that it fits a signed int option and giving
// it back repeats the run.
class RandomEngine {
  public:
    typedef std::mt19937 Engine;

    static Engine & instance();

    // Starts the engine again from `seed` (the standard MT19937 seeding of
    // one 32-bit value).
    static void seed(std::uint32_t seed);

    // The seed the engine started from last.
    static std::uint32_t currentSeed();

  private:
    RandomEngine() = delete;

    static std::uint32_t & seedValue();
};

}  // namespace vesk

#endif
