#ifndef VESK_FUZZ_GAME_MODE_ENTRY_H
#define VESK_FUZZ_GAME_MODE_ENTRY_H

#include <sstream>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/trainer_parse_entry.h"
#include "vesk/common/game_time.h"
#include "vesk/world/game_mode.h"

namespace vesk {
namespace fuzz {

// Every line of the input is one referee text, applied in turn; two texts
// share each time stamp so that the goalie-catch rule is reached. Then the
// same texts reach a trainer as the simulator sends them, in both forms of
// the hear message.
inline void gameMode(const uint8_t * data, size_t size) {
    GameMode mode;
    long step = 0;
    std::string heard;
    for (const std::string & text : splitLines(data, size, 32)) {
        const std::string cycle = std::to_string(step / 2);
        heard += step % 2 == 0 ? "(hear " + cycle + " referee " + text + ")\n"
                               : "(hear referee " + cycle + " " + text + ")\n";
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
    runTrainer<FuzzTrainer>(heard, "9.4");
}

}  // namespace fuzz
}  // namespace vesk

#endif
