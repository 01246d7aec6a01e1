#include "vesk/common/random_engine.h"

#include <ctime>

namespace vesk {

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
    static std::uint32_t S_seed = static_cast<std::uint32_t>(std::time(0));
    return S_seed;
}

}  // namespace vesk
