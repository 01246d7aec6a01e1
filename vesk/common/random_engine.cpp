#include "vesk/common/random_engine.h"

#include <cstdint>
#include <ctime>

namespace vesk {

RandomEngine::Engine & RandomEngine::instance() {
    static Engine S_engine(static_cast<std::uint32_t>(std::time(0)));
    return S_engine;
}

}  // namespace vesk
