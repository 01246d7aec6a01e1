// The stand-in's referee against the real simulator's (rcssserver 19,
// coach_w_referee, synch_mode, no ball or player noise): the same scripted
// scenes, played cycle by cycle by the same trainer script on both, with one
// player who stands still (the stand-in's --chasers none, the real
// simulator's test_player --role passive). Every referee text heard, and the
// ball and the player in every sight, must be the same on both: the drop
// ball, the ball's spots, the touch by a collision, the players stepping back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/real_simulator.h"
#include "tests/common/temp_dir.h"
#include "tests/tools/standin_simulator_helper.h"

namespace standin_test {

namespace {

using vesk::test_support::ChildProcess;
using vesk::test_support::RealSimulatorProcess;

const int WAIT_MS = 5000;
const std::string NUL(1, '\0');
const std::string TEAM = "ORVANE2007";
const std::string PLAYER_HEAD = "((p \"" + TEAM + "\" 1)";
// Sights print six significant digits.
const double TOLERANCE = 1e-3;
// Sights of a player before he is on the field: the real one takes a
// moment to connect.
const int MAX_CYCLES_BEFORE_PLAYER = 200;

typedef std::map<long, std::vector<std::string>> Script;

// What the trainer heard and saw in a scene.
struct Seen {
    std::vector<std::string> heard;  // every referee text, with its cycle
    std::map<long, std::string> sights;
    std::string error;
};

// The numbers after the head of an object in a sight, e.g. "((b)".
std::vector<double> objectNumbers(const std::string & sight, const std::string & object) {
    std::vector<double> numbers;
    const std::string::size_type at = sight.find(object);
    if (at == std::string::npos) return numbers;
    const std::string::size_type begin = sight.find(')', at) + 1;
    std::istringstream is(sight.substr(begin, sight.find(')', begin) - begin));
    for (double v = 0.0; is >> v;) numbers.push_back(v);
    return numbers;
}

// Sends cmd and reads its reply; referee texts that come first are heard.
bool command(TrainerClient & client, const std::string & cmd, Seen * seen) {
    std::string bytes;
    if (!client.send(cmd + NUL)) return false;
    while (client.receiveReply(WAIT_MS, &bytes)) {
        const std::string t = text(bytes);
        if (t.compare(0, 14, "(hear referee ") != 0) return true;
        seen->heard.push_back(t);
    }
    seen->error = "no reply to " + cmd;
    return false;
}

// script[T] goes after the sight of cycle T, before the (done) that lets
// step T + 1 run; cycle 0's once the player is on the field. It ends with the
// sight of cycle `last`.
void playScene(int trainer_port, const Script & script, long last, Seen * seen) {
    TrainerClient client;
    if (!client.init(trainer_port, "9.4", 21, nullptr) || !command(client, "(eye on)", seen) ||
        !command(client, "(ear on)", seen)) {
        seen->error += " (the init failed)";
        return;
    }
    std::set<long> played;
    long cycle = -1;
    bool player_on = false;
    int waited = 0;
    std::string bytes;
    while (cycle < last && client.receive(WAIT_MS, &bytes)) {
        const std::string t = text(bytes);
        if (isSight(bytes)) {
            cycle = cycleOf(t);
            seen->sights[cycle] = t;
            player_on = t.find(PLAYER_HEAD) != std::string::npos;
        } else if (t.compare(0, 14, "(hear referee ") == 0) {
            seen->heard.push_back(t);
        } else if (t == "(think)") {
            const Script::const_iterator commands = script.find(cycle);
            if (commands != script.end() && (cycle > 0 || player_on) &&
                played.insert(cycle).second) {
                for (const std::string & cmd : commands->second) command(client, cmd, seen);
            }
            if (!player_on && ++waited > MAX_CYCLES_BEFORE_PLAYER) break;
            client.send("(done)" + NUL);
        }
    }
    if (cycle < last) seen->error += " the scene stopped at cycle " + std::to_string(cycle);
}

void onStandin(const Script & script, long last, Seen * seen) {
    StandinProcess sim;
    ASSERT_TRUE(sim.startOnFreePort({"--synch", "--kick-off-wait", "0", "--ball-rand", "0",
                                     "--cycle-ms", "5", "--referee", "--chasers", "none",
                                     "--left-count", "1", "--right-count", "0"}));
    playScene(sim.port(), script, last, seen);
}

void onRealSimulator(const std::string & program, const Script & script, long last, Seen * seen) {
    vesk::test_support::TempDir dir;
    RealSimulatorProcess sim;
    std::string error;
    ASSERT_TRUE(sim.start(program, dir.path(),
                          {"server::coach_w_referee=true", "server::synch_mode=true",
                           "server::ball_rand=0", "server::player_rand=0"},
                          &error))
        << error;
    ChildProcess player;
    ASSERT_TRUE(player.startWithFiles(
        {vesk::test_support::testPlayerPath(), "--host", "127.0.0.1", "--port",
         std::to_string(sim.playerPort()), "--team", TEAM, "--role", "passive"},
        dir.file("player.out"), dir.file("player.err")));
    playScene(sim.trainerPort(), script, last, seen);
    player.stop(3000);
}

void expectSameNumbers(const std::vector<double> & a, const std::vector<double> & b, size_t count) {
    ASSERT_GE(a.size(), count);
    ASSERT_GE(b.size(), count);
    for (size_t i = 0; i < count; ++i) EXPECT_NEAR(a[i], b[i], TOLERANCE) << "value " << i;
}

// From the first cycle of play on: the ball (place and velocity) and the
// player's place.
void expectSameScene(const Seen & standin, const Seen & real, long last) {
    EXPECT_EQ("", standin.error) << "on the stand-in";
    EXPECT_EQ("", real.error) << "on the real simulator";
    EXPECT_EQ(real.heard, standin.heard);
    for (long c = 1; c <= last; ++c) {
        SCOPED_TRACE("cycle " + std::to_string(c));
        const std::map<long, std::string>::const_iterator a = standin.sights.find(c);
        const std::map<long, std::string>::const_iterator b = real.sights.find(c);
        ASSERT_TRUE(a != standin.sights.end() && b != real.sights.end());
        SCOPED_TRACE("stand-in " + a->second + "\nreal " + b->second);
        expectSameNumbers(objectNumbers(a->second, "((b)"), objectNumbers(b->second, "((b)"), 4);
        expectSameNumbers(objectNumbers(a->second, PLAYER_HEAD),
                          objectNumbers(b->second, PLAYER_HEAD), 2);
    }
}

std::string shot(double x, double y, double vx, double vy) {
    std::ostringstream os;
    os << "(move (ball) " << x << ' ' << y << " 0 " << vx << ' ' << vy << ')';
    return os.str();
}

const std::string PLAY_ON = "(change_mode play_on)";

TEST(StandinRealRefereeTest, TheSameScenesGetTheSameCallsOnBoth) {
    VESK_REAL_SIMULATOR_OR_SKIP(real_simulator);
    const std::string player = vesk::test_support::testPlayerPath();
    if (::access(player.c_str(), X_OK) != 0) {
        if (vesk::test_support::realSimulatorRequired()) FAIL() << player << " is not built";
        GTEST_SKIP() << "no test player: " << player << " is not built";
    }
    // The ball is moved before the player, so that no move puts them on top
    // of each other; a ball that ends step 1 0.2 m from the player runs
    // into him.
    const struct {
        const char * name;
        Script script;
        long last;
    } scenes[] = {
        {"untouched over the side line", {{0, {shot(10, 30, 1, 2.5), PLAY_ON}}}, 4},
        {"untouched past the corner flag", {{0, {shot(51.9, -33.5, 0.66, -1), PLAY_ON}}}, 3},
        {"over both lines", {{0, {shot(51.9, 33.5, 0.8, 1), PLAY_ON}}}, 3},
        {"untouched over the right goal line", {{0, {shot(48, 15, 2.8, 0.3), PLAY_ON}}}, 4},
        {"untouched over the left goal line", {{0, {shot(-48, -20, -2.8, 0), PLAY_ON}}}, 4},
        {"a drop ball beside the player",
         {{0, {PLAY_ON}},
          {1, {shot(10, 30, 1, 2.5), "(move (player " + TEAM + " 1) 11.5 33.5 0)"}}},
         5},
        {"run into the player, then over the side line",
         {{0, {shot(0, 0, 2, 0), "(move (player " + TEAM + " 1) 2.2 0 0)", PLAY_ON}},
          {1, {shot(10, 30, 1, 2.5)}}},
         5},
        {"run into the player, then over his own goal line",
         {{0, {shot(-46, 20, -2, 0), "(move (player " + TEAM + " 1) -48.2 20 0)", PLAY_ON}},
          {1, {shot(-48, -20, -2.8, 0)}}},
         5},
        {"a play mode between the touch and the side line",
         {{0, {shot(0, 0, 2, 0), "(move (player " + TEAM + " 1) 2.2 0 0)", PLAY_ON}},
          {1, {"(change_mode free_kick_l)", PLAY_ON, shot(10, 30, 1, 2.5)}}},
         5},
    };
    for (const auto & scene : scenes) {
        SCOPED_TRACE(scene.name);
        Seen standin;
        Seen real;
        ASSERT_NO_FATAL_FAILURE(onStandin(scene.script, scene.last, &standin));
        ASSERT_NO_FATAL_FAILURE(onRealSimulator(real_simulator, scene.script, scene.last, &real));
        expectSameScene(standin, real, scene.last);
    }
}

}  // namespace

}  // namespace standin_test
