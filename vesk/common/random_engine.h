#ifndef VESK_COMMON_RANDOM_ENGINE_H
#define VESK_COMMON_RANDOM_ENGINE_H

#include <boost/random/mersenne_twister.hpp>

namespace vesk {

// The process-wide random source: one MT19937, created on first use and
// seeded then with the current calendar time in whole seconds.
class RandomEngine {
  public:
    typedef boost::random::mt19937 Engine;

    static Engine & instance();

  private:
    RandomEngine() = delete;
};

}  // namespace vesk

#endif
