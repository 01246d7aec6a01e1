// The see_global path: the floor (one pass over the bytes), the sensor's parse
// and one cycle of the world model.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_setup.h"
#include "vesk/common/game_time.h"
#include "vesk/playertype/player_type_analyzer.h"
#include "vesk/world/game_mode.h"
#include "vesk/world/global_visual_sensor.h"
#include "vesk/world/global_world_model.h"

namespace {

using vesk::bench::VERSION;

// The least any reader of the message must do: find its end and walk over
// every object in it.
void BM_Floor_ScanSeeGlobal(benchmark::State & state) {
    const std::string & msg = vesk::bench::fullSeeGlobal();
    for (auto _ : state) {
        const char * p = msg.c_str();
        benchmark::DoNotOptimize(p);
        const char * end = p + std::strlen(p);
        int objects = 0;
        while ((p = static_cast<const char *>(std::memchr(p, '(', end - p))) != nullptr) {
            ++objects;
            ++p;
        }
        benchmark::DoNotOptimize(objects);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * msg.size()));
}
BENCHMARK(BM_Floor_ScanSeeGlobal);

void parseRepeatedly(benchmark::State & state, const std::string & msg) {
    vesk::GlobalVisualSensor sensor;
    long cycle = 0;
    for (auto _ : state) {
        sensor.parse(msg.c_str(), VERSION, vesk::GameTime(++cycle, 0));
        benchmark::DoNotOptimize(sensor.players().data());
    }
    if (sensor.players().size() != 22) state.SkipWithError("the message was not read whole");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * msg.size()));
}

void BM_GlobalVisualSensor_Parse22(benchmark::State & state) {
    parseRepeatedly(state, vesk::bench::fullSeeGlobal());
}
BENCHMARK(BM_GlobalVisualSensor_Parse22);

// One number in six carries an exponent; those below 1e-22 take the number
// reader's general road.
void BM_GlobalVisualSensor_Parse22Exponents(benchmark::State & state) {
    parseRepeatedly(state, vesk::bench::fullSeeGlobalWithExponents());
}
BENCHMARK(BM_GlobalVisualSensor_Parse22Exponents);

// Sensor parse and the merge into the world model (players, side lists and
// the player type analyzer) for consecutive cycles of 22 moving players.
void BM_World_Cycle22(benchmark::State & state) {
    vesk::bench::loadRealHandshake();
    const std::vector<std::string> series = vesk::bench::seeGlobalSeries(512, 0, false);
    vesk::GlobalVisualSensor sensor;
    vesk::GlobalWorldModel world;
    vesk::PlayerTypeAnalyzer analyzer(world);
    world.setTypeWitness(&analyzer);
    world.init(vesk::NEUTRAL);
    vesk::GameMode mode;
    mode.update("play_on", vesk::GameTime(0, 0));
    world.updatePlayMode(mode, vesk::GameTime(0, 0));

    long cycle = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        const vesk::GameTime now(cycle++, 0);
        sensor.parse(series[next].c_str(), VERSION, now);
        world.updateAfterSeeGlobal(sensor, now);
        if (++next == series.size()) next = 0;
    }
    if (world.players().size() != 22) state.SkipWithError("the world lost players");
}
BENCHMARK(BM_World_Cycle22);

}  // namespace
