// The big handshake messages: parsed once per connection, not per cycle.
#include <benchmark/benchmark.h>

#include "bench/bench_setup.h"
#include "bench/real_messages.h"
#include "vesk/param/server_param.h"
#include "vesk/world/player_type.h"

namespace {

// Each iteration parses the whole server_param text into the process-wide instance again.
void BM_ServerParam_ParseNamed(benchmark::State & state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(vesk::ServerParam::instance().parse(
            vesk::bench::REAL_SERVER_PARAM_V9, vesk::bench::VERSION));
    }
}
BENCHMARK(BM_ServerParam_ParseNamed);

void BM_PlayerType_ParseNamed(benchmark::State & state) {
    // A PlayerType reads ServerParam::i(), so the handshake is loaded first; it runs once per
    // process.
    vesk::bench::loadRealHandshake();
    for (auto _ : state) {
        vesk::PlayerType type(vesk::ServerParam::i(), vesk::bench::REAL_PLAYER_TYPES_V9[1],
                              vesk::bench::VERSION);
        // Reading kickableArea keeps the construction from being optimised away.
        benchmark::DoNotOptimize(type.kickableArea());
    }
}
BENCHMARK(BM_PlayerType_ParseNamed);

}  // namespace
