/*
 * Builds the benchmarks' inputs: the real server_param text with synch_mode switched on demand, a
 * one-time load of the real handshake into the process-wide parameter and player type sets, and
 * see_global texts drawn from a Scene seeded with 7, so the same arguments give the same texts in
 * every run.
 */
#include "bench/bench_setup.h"

#include "bench/real_messages.h"
#include "bench/scene.h"
#include "vesk/param/player_param.h"
#include "vesk/param/server_param.h"
#include "vesk/world/player_type.h"
#include "vesk/world/player_type_set.h"

namespace vesk {
namespace bench {

std::string serverParamMessage(bool synch) {
    std::string msg = REAL_SERVER_PARAM_V9;
    const std::string off = "(synch_mode 0)";
    const std::string::size_type at = msg.find(off);
    // A text without "(synch_mode 0)" comes back unchanged even when synch is asked for.
    if (synch && at != std::string::npos) msg.replace(at, off.size(), "(synch_mode 1)");
    return msg;
}

void loadRealHandshake() {
    // The type set takes each type once per process.
    static bool S_loaded = false;
    if (S_loaded) return;
    S_loaded = true;
    // ServerParam goes first: the default type and each PlayerType below are built from
    // ServerParam::i().
    ServerParam::instance().parse(REAL_SERVER_PARAM_V9, VERSION);
    PlayerTypeSet::instance().resetDefaultType(ServerParam::i());
    PlayerParam::instance().parse(REAL_PLAYER_PARAM_V9, VERSION);
    for (int i = 0; i < REAL_PLAYER_TYPE_COUNT; ++i) {
        PlayerTypeSet::instance().insert(
            PlayerType(ServerParam::i(), REAL_PLAYER_TYPES_V9[i], VERSION));
    }
}

std::vector<std::string> seeGlobalSeries(std::size_t count, long first_cycle, bool ball_at_player,
                                         bool exponents) {
    Scene scene(7);
    scene.setBallAtPlayer(ball_at_player);
    scene.setExponents(exponents);
    std::vector<std::string> series;
    series.reserve(count);
    // Each text is taken before the step, so index 0 is the scene as constructed; count 3 with
    // first_cycle 0 gives cycles 0, 1 and 2.
    for (std::size_t i = 0; i < count; ++i) {
        series.push_back(scene.seeGlobal(first_cycle + static_cast<long>(i)));
        scene.step();
    }
    return series;
}

const std::string & fullSeeGlobal() {
    // Built on the first call only; later calls return the same string.
    static const std::string S_message = seeGlobalSeries(1, 1234, false, false).front();
    return S_message;
}

const std::string & fullSeeGlobalWithExponents() {
    static const std::string S_message = seeGlobalSeries(1, 1234, false, true).front();
    return S_message;
}

}  // namespace bench
}  // namespace vesk
