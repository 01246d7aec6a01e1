#ifndef VESK_FUZZ_VISUAL_SENSOR_ENTRY_H
#define VESK_FUZZ_VISUAL_SENSOR_ENTRY_H

#include <sstream>
#include <string>

#include "fuzz/fuzz_input.h"
#include "vesk/common/game_time.h"
#include "vesk/world/global_visual_sensor.h"

namespace vesk {
namespace fuzz {

// Every line of the input is one see_global text, read with both grammars by
// one sensor each, so that team names carry over from line to line.
inline void visualSensor(const uint8_t * data, size_t size) {
    const double versions[] = {6.0, 9.4};
    GlobalVisualSensor sensors[2];
    long cycle = 0;
    for (const std::string & line : splitLines(data, size, 16)) {
        const GameTime now(cycle++, 0);
        for (int v = 0; v < 2; ++v) {
            GlobalVisualSensor & sensor = sensors[v];
            sensor.parse(line.c_str(), versions[v], now);
            VESK_FUZZ_CHECK(sensor.time() == now);
            // Team tokens are read into 32-byte buffers.
            VESK_FUZZ_CHECK(sensor.teamNameLeft().size() <= 31);
            VESK_FUZZ_CHECK(sensor.teamNameRight().size() <= 31);
            // Every player record starts with its own '('.
            VESK_FUZZ_CHECK(sensor.players().size() <= line.size() / 2);
            std::ostringstream out;
            sensor.print(out);
        }
    }
}

}  // namespace fuzz
}  // namespace vesk

#endif
