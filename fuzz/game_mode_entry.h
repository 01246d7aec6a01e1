#ifndef VESK_FUZZ_GAME_MODE_ENTRY_H
#define VESK_FUZZ_GAME_MODE_ENTRY_H

#include <sstream>
#include <string>

#include "fuzz/fuzz_input.h"
#include "vesk/common/game_time.h"
#include "vesk/world/game_mode.h"

namespace vesk {
namespace fuzz {

// Every line of the input is one referee text, applied in turn; two texts
// share each time stamp so that the goalie-catch rule is reached.
inline void gameMode(const uint8_t * data, size_t size) {
    GameMode mode;
    long step = 0;
    for (const std::string & text : splitLines(data, size, 32)) {
        const GameTime now(step / 2, 0);
        ++step;
        const GameMode before = mode;
        const bool understood = mode.update(text, now);
        if (!understood) {
            VESK_FUZZ_CHECK(mode.type() == before.type());
            VESK_FUZZ_CHECK(mode.side() == before.side());
            VESK_FUZZ_CHECK(mode.time() == before.time());
        } else {
            VESK_FUZZ_CHECK(mode.time() == now);
            VESK_FUZZ_CHECK(mode.type() != GameMode::MaxMode);
        }
        const int server_mode = static_cast<int>(mode.getServerPlayMode());
        VESK_FUZZ_CHECK(0 <= server_mode && server_mode <= 50);
        mode.isServerCycleStoppedMode();
        mode.isGameEndMode();
        mode.isPenaltyKickMode();
        mode.isOurSetPlay(LEFT);
        std::ostringstream out;
        mode.print(out);
    }
}

}  // namespace fuzz
}  // namespace vesk

#endif
