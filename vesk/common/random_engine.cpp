#include "vesk/common/random_engine.h"

#include <sys/random.h>
#include <unistd.h>

#include <chrono>
#include <ctime>

namespace vesk {

namespace {

// The finaliser of splitmix64: each input bit changes about half of the
// output bits, so inputs that differ in a few low bits give unrelated seeds.
std::uint64_t mixed(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// Trainers started in the same second share the time, and one started again
// may get the same process id; the clock's nanoseconds and the system's
// random bytes (when it has them at hand) tell them apart.
std::uint32_t freshSeed() {
    std::uint64_t h = mixed(static_cast<std::uint64_t>(std::time(nullptr)));
    h = mixed(h ^ static_cast<std::uint64_t>(::getpid()));
    h = mixed(h ^ static_cast<std::uint64_t>(
                      std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    std::uint64_t entropy = 0;
    if (::getrandom(&entropy, sizeof(entropy), GRND_NONBLOCK) ==
        static_cast<ssize_t>(sizeof(entropy))) {
        h = mixed(h ^ entropy);
    }
    // 31 bits: the drill's --random_seed takes an int, and a drawn seed must
    // be one a user can give back to repeat the run.
    return static_cast<std::uint32_t>((h ^ (h >> 32)) & 0x7fffffffU);
}

}  // namespace

RandomEngine::Engine & RandomEngine::instance() {
    static Engine S_engine(seedValue());
    return S_engine;
}

void RandomEngine::seed(std::uint32_t seed) {
    seedValue() = seed;
    instance().seed(seed);
}

std::uint32_t RandomEngine::currentSeed() {
    instance();
    return seedValue();
}

std::uint32_t & RandomEngine::seedValue() {
    static std::uint32_t S_seed = freshSeed();
    return S_seed;
}

}  // namespace vesk
