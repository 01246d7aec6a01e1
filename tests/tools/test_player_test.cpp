// The test player against the real simulator: what the game log shows it do
// (the simulator's own truth, not the player's belief), and how it starts,
// fails and ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "tests/tools/test_player_helper.h"

namespace test_player_test {
namespace {

// The longest playAndRead waits for the simulator's time to reach the cycle asked for. The note on
// ADVANCE_CYCLES depends on it: 40 cycles at 1.25 s would take 50 s, far past the 15 s allowed.
const int PLAY_LIMIT_MSEC = 15000;
// How long a player process is given to exit by itself, and also how long a scripted server waits
// for each datagram it expects.
const int EXIT_LIMIT_MSEC = 10000;
// Without its "(done)" the simulator waits 1.25 s a cycle: 40 cycles within
// PLAY_LIMIT_MSEC are only reached when the player answers every think.
const int ADVANCE_CYCLES = 40;

// The "x,y" form that --place and --kick_to take. std::to_string writes six decimals, so {-10, 0}
// gives "-10.000000,0.000000".
std::string pointText(const Point & p) {
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

// The trainer's ball placement; {-4, 0} gives "(move (ball) -4.000000 0.000000)".
std::string ballMove(const Point & p) {
    return "(move (ball) " + std::to_string(p.x) + " " + std::to_string(p.y) + ")";
}

// Lines of text, the last without its newline too.
std::vector<std::string> lines(const std::string & text) {
    std::vector<std::string> result;
    std::size_t start = 0;
    // A trailing newline adds no empty last line: "a\nb\n" and "a\nb" both give two lines, and
    // empty text gives none. The tests' counts of stderr lines rely on this.
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // When no newline is left, end is npos, end - start is huge, and substr takes the rest of
        // the text.
        result.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return result;
}

// The trainer puts the ball at ball, starts play, and then sends the other
// moves.
void startPlay(PlayerRun & run, const Point & ball,
               const std::vector<std::string> & moves = std::vector<std::string>()) {
    std::string error;
    ASSERT_TRUE(run.connectTrainer(&error)) << error;
    // Only the reply's head is compared: "(ok move)" is 9 characters and "(ok change_mode)" is 16.
    // When no reply came, the reply is empty and fails the comparison.
    ASSERT_EQ("(ok move)", run.trainer().command(ballMove(ball)).substr(0, 9));
    // Play starts only after the ball is in place. The other moves follow play_on, which the
    // restart test needs.
    ASSERT_EQ("(ok change_mode)", run.trainer().command("(change_mode play_on)").substr(0, 16));
    for (const std::string & move : moves) {
        ASSERT_EQ("(ok move)", run.trainer().command(move).substr(0, 9)) << move;
    }
}

// Plays until the simulator's time reaches cycles, stops everything and
// reads the game log.
void playAndRead(PlayerRun & run, int cycles, GameLog * log) {
    // EXPECT rather than ASSERT, so that a run falling short of its cycles still stops its
    // processes and reads its log, and the later checks report what the player did.
    EXPECT_GE(run.trainer().waitForTime(cycles, PLAY_LIMIT_MSEC), cycles);
    std::string error;
    // stopAll must come before readLog.
    EXPECT_TRUE(run.stopAll(&error)) << error;
    ASSERT_TRUE(run.readLog(log, &error)) << error;
}

// How far the player got from where he stood when play began.
double largestDisplacement(const GameLog & log, char side, int unum) {
    // Counting starts at the first play_on. When there is none, modeTime gives -1 and every show
    // counts.
    const int start = log.modeTime("play_on");
    Point first;
    bool have_first = false;
    double largest = 0.0;
    for (const Show & show : log.shows()) {
        const auto found = show.players.find({side, unum});
        // Shows before play, or without this player, are skipped. The reference point is therefore
        // where he stands in the first show of play that holds him.
        if (show.time < start || found == show.players.end()) continue;
        if (!have_first) first = found->second.pos;
        have_first = true;
        // The largest distance, not the last, so a player who runs out and comes back still counts
        // as having moved.
        largest = std::max(largest, distance(first, found->second.pos));
    }
    return largest;
}

// ---------------------------------------------------------------------------
// Every role connects, is placed, answers each think, and moves or not.

struct RoleCase {
    std::string role;
    bool moves;
};

// gtest prints the parameter by its role alone.
void PrintTo(const RoleCase & c, std::ostream * os) {
    *os << c.role;
}

class RoleTest : public ::testing::TestWithParam<RoleCase> {};

TEST_P(RoleTest, ConnectsIsPlacedAnswersEachThinkAndMovesOnlyWhenItShould) {
    VESK_REAL_SIMULATOR_OR_SKIP(simulator);
    const RoleCase & c = GetParam();
    PlayerRun run;
    std::string error;
    // fullstate_l gives the full chaser what it needs. Without it, the test near the end shows the
    // full chaser standing.
    ASSERT_TRUE(run.startSimulator(simulator, {"server::fullstate_l=true"}, &error)) << error;
    const int player =
        run.startPlayer({"--team", "Alpha", "--role", c.role, "--place", "-10,0"}, &error);
    ASSERT_GE(player, 0) << error;
    // The ball at (-4, 0) lies 6 m ahead of his place at (-10, 0).
    startPlay(run, Point{-4.0, 0.0});
    GameLog log;
    playAndRead(run, ADVANCE_CYCLES, &log);

    // The player's stderr holds only its start line: he is number 1 of team Alpha, on the left
    // side.
    EXPECT_EQ("test_player: Alpha 1 on side l, role " + c.role + "\n", run.player(player).err());
    // The log's first show comes before play, so he stands at his --place there.
    const Show & first = log.shows().front();
    ASSERT_EQ(1u, first.players.count({'l', 1}));
    EXPECT_TRUE(first.players.at({'l', 1}).connected);
    EXPECT_NEAR(-10.0, first.players.at({'l', 1}).pos.x, 1e-6);
    EXPECT_NEAR(0.0, first.players.at({'l', 1}).pos.y, 1e-6);
    // A last show at or past cycle 40 shows that the simulator got that far, which, as
    // ADVANCE_CYCLES notes, needs every think answered.
    EXPECT_GE(log.shows().back().time, ADVANCE_CYCLES);
    if (c.moves) {
        // More than 3 m, half the way to the ball, for every role that moves; the passive role
        // must not move at all.
        EXPECT_GT(largestDisplacement(log, 'l', 1), 3.0);
    } else {
        EXPECT_LT(largestDisplacement(log, 'l', 1), 1e-6);
    }
}

// The role doubles as the test's name, so a role may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Roles, RoleTest,
                         ::testing::Values(RoleCase{"passive", false}, RoleCase{"see_chaser", true},
                                           RoleCase{"full_chaser", true}, RoleCase{"kicker", true}),
                         [](const ::testing::TestParamInfo<RoleCase> & info) {
                             return info.param.role;
                         });

// ---------------------------------------------------------------------------
// The chasers get to a ball a few metres away, wherever it lies.

struct ReachCase {
    std::string name;
    std::string role;
    char side;
    Point place;  // global
    Point ball;
    // Cycles after play_on within which the chaser must first have the ball within his reach.
    int max_cycles;
    // Normal mode: the simulator keeps its 100 ms cycle and waits for nobody.
    bool synch = true;
};

void PrintTo(const ReachCase & c, std::ostream * os) {
    *os << c.name;
}

class ReachTest : public ::testing::TestWithParam<ReachCase> {};

TEST_P(ReachTest, TheChaserGetsTheBallWithinItsReachInBoundedCycles) {
    VESK_REAL_SIMULATOR_OR_SKIP(simulator);
    const ReachCase & c = GetParam();
    PlayerRun run;
    std::string error;
    ASSERT_TRUE(
        run.startSimulator(simulator,
                           {"server::fullstate_l=true", "server::fullstate_r=true",
                            c.synch ? "server::synch_mode=true" : "server::synch_mode=false"},
                           &error))
        << error;
    if (c.side == 'r') {
        // The left team's player stands far away; the chaser is Beta's first.
        ASSERT_GE(run.startPlayer({"--team", "Alpha", "--place", "-40,30"}, &error), 0) << error;
    }
    const std::string team = c.side == 'l' ? "Alpha" : "Beta";
    ASSERT_GE(
        run.startPlayer({"--team", team, "--role", c.role, "--place", pointText(c.place)}, &error),
        0)
        << error;
    startPlay(run, c.ball);
    GameLog log;
    // Five cycles past the bound, so the log covers it with a margin.
    playAndRead(run, c.max_cycles + 5, &log);

    const int start = log.modeTime("play_on");
    // Play must have started so that firstReach has a time to search from.
    ASSERT_GE(start, 0);
    // Unum 1 is the chaser on either side: on the left he is Alpha's only player, on the right
    // Beta's first.
    const Show * reached = log.firstReach(c.side, 1, start);
    ASSERT_NE(nullptr, reached) << "never within reach of the ball";
    EXPECT_LE(reached->time - start, c.max_cycles);
    // Not a ball that came to him: it stays where the trainer put it until
    // he is near.
    EXPECT_LT(distance(reached->ball, c.ball), 0.5);
    // The first show comes before play, so it holds him at his --place in global coordinates, for
    // the right team too.
    const ShownPlayer & at_start = log.shows().front().players.at({c.side, 1});
    EXPECT_NEAR(c.place.x, at_start.pos.x, 1e-6);
    // Three kickable areas keep the chase from being trivial. With type 0's 1.085 from the
    // scripted test below, that is 3.255 m, and every case here starts at least 8 m from the ball.
    EXPECT_GT(distance(at_start.pos, c.ball), 3.0 * log.kickableArea(at_start.type));
}

// The distances are 10 m ahead, 8 m to the side, about 8.54 m behind (sqrt(8² + 3²)), and about
// 8.49 m for the right team (sqrt(6² + 6²)). The full chasers get tighter bounds at the same
// distances.
INSTANTIATE_TEST_SUITE_P(
    Balls, ReachTest,
    ::testing::Values(
        ReachCase{"see_ahead", "see_chaser", 'l', {-10, 0}, {0, 0}, 20},
        ReachCase{"see_left_side", "see_chaser", 'l', {-10, 0}, {-10, -8}, 30},
        ReachCase{"see_behind", "see_chaser", 'l', {-10, 0}, {-18, 3}, 30},
        ReachCase{"see_right_team", "see_chaser", 'r', {10, 0}, {4, 6}, 30},
        ReachCase{"full_ahead", "full_chaser", 'l', {-10, 0}, {0, 0}, 18},
        ReachCase{"full_left_side", "full_chaser", 'l', {-10, 0}, {-10, -8}, 20},
        ReachCase{"full_behind", "full_chaser", 'l', {-10, 0}, {-18, 3}, 20},
        ReachCase{"full_right_team", "full_chaser", 'r', {10, 0}, {4, 6}, 20},
        // In real time a loaded machine can make the player miss a cycle
        // or two: the bound leaves room for that.
        ReachCase{"see_ahead_normal_mode", "see_chaser", 'l', {-10, 0}, {0, 0}, 30, false},
        ReachCase{
            "full_left_side_normal_mode", "full_chaser", 'l', {-10, 0}, {-10, -8}, 30, false}),
    [](const ::testing::TestParamInfo<ReachCase> & info) { return info.param.name; });

// ---------------------------------------------------------------------------
// The kicker's kick sends the ball toward its point.

struct KickCase {
    std::string name;
    bool fullstate;
    // The point handed to the kicker with --kick_to.
    Point target;
};

void PrintTo(const KickCase & c, std::ostream * os) {
    *os << c.name;
}

class KickTest : public ::testing::TestWithParam<KickCase> {};

TEST_P(KickTest, TheFirstKickSendsTheBallTowardTheGivenPoint) {
    VESK_REAL_SIMULATOR_OR_SKIP(simulator);
    const KickCase & c = GetParam();
    // The ball lies 3 m ahead of his place at (-10, 0), so he must reach it before his first kick.
    const Point ball{-7.0, 0.0};
    PlayerRun run;
    std::string error;
    ASSERT_TRUE(run.startSimulator(
        simulator, {c.fullstate ? "server::fullstate_l=true" : "server::fullstate_l=false"},
        &error))
        << error;
    ASSERT_GE(run.startPlayer({"--team", "Alpha", "--role", "kicker", "--place", "-10,0",
                               "--kick_to", pointText(c.target)},
                              &error),
              0)
        << error;
    startPlay(run, ball);
    GameLog log;
    playAndRead(run, 40, &log);

    const std::vector<Show> & shows = log.shows();
    // Starting at 1 keeps kick - 1 a valid index. The loop stops at the first show whose kick
    // count for him is not zero, which carries the kicked ball's velocity.
    std::size_t kick = 1;
    while (kick < shows.size() && shows[kick].players.at({'l', 1}).kicks == 0) ++kick;
    ASSERT_LT(kick, shows.size()) << "no kick";
    // The ball's position one show earlier, where it lay when he kicked it.
    const Point from = shows[kick - 1].ball;
    const Point & vel = shows[kick].ball_vel;
    // Above 1 m a cycle, so the direction check is made on a real kick and not a nudge.
    EXPECT_GT(std::hypot(vel.x, vel.y), 1.0);
    // The velocity's heading against the heading from where the ball lay to the target, both in
    // degrees and folded by angleGap.
    EXPECT_LT(angleGap(direction(Point{0, 0}, vel), direction(from, c.target)), 10.0)
        << "kicked from " << from.x << "," << from.y << " with velocity " << vel.x << "," << vel.y;
    // Ten shows on, or the last show if the log ends sooner.
    const std::size_t later = std::min(kick + 10, shows.size() - 1);
    // For fullstate_left_wing, the ball near (-7, 0) is about sqrt(3² + 30²) ≈ 30.15 m from (-10,
    // 30). Ten shows later it must lie within about 25.15 m of that point.
    EXPECT_LT(distance(shows[later].ball, c.target), distance(from, c.target) - 5.0);
}

// The see cases turn fullstate off, so the kicker must judge the ball and his own place from what
// he sees.
INSTANTIATE_TEST_SUITE_P(Targets, KickTest,
                         ::testing::Values(KickCase{"fullstate_left_wing", true, {-10, 30}},
                                           KickCase{"fullstate_back", true, {-30, -20}},
                                           KickCase{"see_left_wing", false, {-10, 30}},
                                           KickCase{"see_back", false, {-30, -20}}),
                         [](const ::testing::TestParamInfo<KickCase> & info) {
                             return info.param.name;
                         });

// ---------------------------------------------------------------------------
// With the referee on, the kicker's touch decides the restart.

struct RestartCase {
    std::string mode;
    Point place;
    Point ball;
    Point target;
};

void PrintTo(const RestartCase & c, std::ostream * os) {
    *os << c.mode;
}

class RestartTest : public ::testing::TestWithParam<RestartCase> {};

TEST_P(RestartTest, AKickOutOfPlayBringsTheRefereesRestart) {
    VESK_REAL_SIMULATOR_OR_SKIP(simulator);
    const RestartCase & c = GetParam();
    PlayerRun run;
    std::string error;
    ASSERT_TRUE(run.startSimulator(
        simulator, {"server::coach_w_referee=true", "server::fullstate_l=true"}, &error))
        << error;
    // No --place here: the trainer moves him to c.place once play is on.
    ASSERT_GE(
        run.startPlayer({"--team", "Alpha", "--role", "kicker", "--kick_to", pointText(c.target)},
                        &error),
        0)
        << error;
    // With the referee on, any move into the other half made before play
    // starts is undone when it starts, the trainer's too: he is moved after.
    startPlay(run, c.ball,
              {"(move (player Alpha 1) " + std::to_string(c.place.x) + " " +
               std::to_string(c.place.y) + " 0)"});
    GameLog log;
    playAndRead(run, 40, &log);

    // When the restart never comes, modeTime gives -1, which is below start, so the first check
    // fails.
    const int start = log.modeTime("play_on");
    const int restart = log.modeTime(c.mode);
    EXPECT_GT(restart, start) << "no " << c.mode;
    // Within 30 cycles of play_on, inside the 40 that the run lasts.
    EXPECT_LE(restart, start + 30);
}

// Alpha's kicker plays on the left, so each restart waited for is the right side's: for a kick
// over the touchline, over his own goal line, or over the other goal line. goal_kick_r's place
// (40, 15) lies in the other half.
INSTANTIATE_TEST_SUITE_P(
    OutOfPlay, RestartTest,
    ::testing::Values(RestartCase{"kick_in_r", {-10, 25}, {-7, 28}, {-7, 50}},
                      RestartCase{"corner_kick_r", {-40, 15}, {-43, 15}, {-60, 20}},
                      RestartCase{"goal_kick_r", {40, 15}, {43, 15}, {60, 20}}),
    [](const ::testing::TestParamInfo<RestartCase> & info) { return info.param.mode; });

// ---------------------------------------------------------------------------
// A full chaser without fullstate says so once and stands.

TEST(TestPlayerTest, AFullChaserWithoutFullstateSaysSoOnceAndStands) {
    VESK_REAL_SIMULATOR_OR_SKIP(simulator);
    PlayerRun run;
    std::string error;
    // No fullstate setting is passed, unlike in the role tests.
    ASSERT_TRUE(run.startSimulator(simulator, {}, &error)) << error;
    const int player =
        run.startPlayer({"--team", "Alpha", "--role", "full_chaser", "--place", "-10,0"}, &error);
    ASSERT_GE(player, 0) << error;
    startPlay(run, Point{-4.0, 0.0});
    GameLog log;
    playAndRead(run, ADVANCE_CYCLES, &log);

    const std::vector<std::string> said = lines(run.player(player).err());
    // Exactly two lines, the start line and one complaint, so the complaint came only once in 40
    // cycles.
    ASSERT_EQ(2u, said.size()) << run.player(player).err();
    EXPECT_NE(std::string::npos, said[1].find("no fullstate")) << said[1];
    // The complaint names the setting that would give fullstate.
    EXPECT_NE(std::string::npos, said[1].find("server::fullstate_l")) << said[1];
    // Standing means no movement at all from his first position in play.
    EXPECT_LT(largestDisplacement(log, 'l', 1), 1e-6);
}

// ---------------------------------------------------------------------------
// The simulator's refusals end the start with one line and exit 1.

struct RefusalCase {
    std::string name;
    // Each inner vector holds one earlier player's arguments; these players start through
    // PlayerRun before the refused one.
    std::vector<std::vector<std::string>> before;  // players already there
    std::vector<std::string> args;
    std::string error;
};

void PrintTo(const RefusalCase & c, std::ostream * os) {
    *os << c.name;
}

class RefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTest, ARefusedInitGivesOneClearLineAndExitOne) {
    VESK_REAL_SIMULATOR_OR_SKIP(simulator);
    const RefusalCase & c = GetParam();
    PlayerRun run;
    std::string error;
    ASSERT_TRUE(run.startSimulator(simulator, {}, &error)) << error;
    for (const std::vector<std::string> & args : c.before) {
        ASSERT_GE(run.startPlayer(args, &error), 0) << error;
    }
    // The refused player starts outside PlayerRun, whose startPlayer waits for a start line. It is
    // given the simulator's player port by hand.
    std::vector<std::string> args = {testPlayer(), "--port",
                                     std::to_string(run.simulator().playerPort())};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ChildProcess refused;
    ASSERT_TRUE(refused.start(args));
    // A refused player must exit by itself within EXIT_LIMIT_MSEC; no signal is sent.
    ASSERT_TRUE(refused.wait(EXIT_LIMIT_MSEC));
    // These tests check exit 1 for a refusal or an unanswered init, 2 for a bad option, and 0 for
    // help, silence or a signal.
    EXPECT_EQ(1, refused.exitCode());
    EXPECT_EQ("test_player: the simulator refused the init: " + c.error + "\n", refused.err());
}

// Two of the cases get the same reply text, so the line only repeats the simulator's reply,
// whatever caused it.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusalTest,
    ::testing::Values(RefusalCase{"version_too_new",
                                  {},
                                  {"--team", "Alpha", "--version", "99"},
                                  "no_more_player_or_goalie_or_illegal_client_version"},
                      RefusalCase{"second_goalie",
                                  {{"--team", "Alpha", "--goalie"}},
                                  {"--team", "Alpha", "--goalie"},
                                  "no_more_player_or_goalie_or_illegal_client_version"},
                      RefusalCase{"third_team",
                                  {{"--team", "Alpha"}, {"--team", "Beta"}},
                                  {"--team", "Gamma"},
                                  "no_more_team"}),
    [](const ::testing::TestParamInfo<RefusalCase> & info) { return info.param.name; });

// ---------------------------------------------------------------------------
// A bad command line: one line naming the option, exit 2, nothing sent.

struct BadOptionCase {
    std::vector<std::string> args;
    // Text that the single error line must contain: the option at fault, or the missing option's
    // name.
    std::string names;  // what the line must hold
};

TEST(TestPlayerTest, ABadOptionGivesOneLineNamingItAndExitTwo) {
    // A real port the player could reach, so that after each case the test can check that nothing
    // was sent to it.
    LoopbackPeer server;
    const std::string port = std::to_string(server.port());
    // Each case breaks one thing: a missing --port or --team, a value out of form such as "x,1" or
    // "52.5" with no y, port 70000 above the 16-bit range, an option without its value, or an
    // unknown option.
    const std::vector<BadOptionCase> cases = {
        {{"--team", "Alpha"}, "--port"},
        {{"--port", port}, "--team"},
        {{"--port", port, "--team", "Alpha", "--role", "dancer"}, "--role"},
        {{"--port", port, "--team", "Al pha"}, "--team"},
        {{"--port", port, "--team", "Alpha", "--kick_to", "52.5"}, "--kick_to"},
        {{"--port", port, "--team", "Alpha", "--place", "x,1"}, "--place"},
        {{"--port", port, "--team", "Alpha", "--dash_power", "101"}, "--dash_power"},
        {{"--port", port, "--team", "Alpha", "--silence_seconds", "0"}, "--silence_seconds"},
        {{"--port", "70000", "--team", "Alpha"}, "--port"},
        {{"--port", port, "--team", "Alpha", "--host", "localhost"}, "--host"},
        {{"--port", port, "--team", "Alpha", "--kick_power"}, "--kick_power"},
        {{"--port", port, "--team", "Alpha", "--frobnicate", "1"}, "--frobnicate"},
    };
    for (const BadOptionCase & c : cases) {
        // Only the program's path is added, and no --port, so a case can leave the port out.
        std::vector<std::string> args = {testPlayer()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // The trace names the case in any failure from the checks below.
        SCOPED_TRACE(c.names);
        ChildProcess player;
        ASSERT_TRUE(player.start(args));
        ASSERT_TRUE(player.wait(EXIT_LIMIT_MSEC));
        EXPECT_EQ(2, player.exitCode());
        const std::vector<std::string> said = lines(player.err());
        ASSERT_EQ(1u, said.size()) << player.err();
        EXPECT_NE(std::string::npos, said[0].find(c.names)) << said[0];
        // 50 ms of silence on the port after the player exits.
        EXPECT_EQ("", server.receive(50));
    }
}

TEST(TestPlayerTest, TheHelpNamesEveryOptionAndExitsZero) {
    ChildProcess player;
    ASSERT_TRUE(player.start({testPlayer(), "--help"}));
    ASSERT_TRUE(player.wait(EXIT_LIMIT_MSEC));
    EXPECT_EQ(0, player.exitCode());
    for (const char * option :
         {"--host", "--port", "--team", "--role", "passive", "see_chaser", "full_chaser", "kicker",
          "--dash_power", "--kick_to", "--kick_power", "--place", "--goalie", "--version",
          "--silence_seconds", "--verbose"}) {
        // Every option and role name must appear on standard output.
        EXPECT_NE(std::string::npos, player.out().find(option)) << option;
    }
}

// ---------------------------------------------------------------------------
// Against a scripted simulator: the init's form, the answer's port, hostile
// datagrams, silence and signals.

// A simulator in the test's hands: the player's port and the port its
// answer comes from.
struct ScriptedServer {
    // The port the player is started with, where only its init should arrive.
    LoopbackPeer main_port;
    // The port the answers come from; after the init, the player must send everything here.
    LoopbackPeer reply_port;
    // The player's address, learned from its init and zero until then; sendBytes needs it.
    sockaddr_in player{};

    // Takes the player's init and answers it from the reply port.
    std::string answerInit(const std::string & answer) {
        // The receive must come first: lastSender names the player only once its init has arrived.
        const std::string init = main_port.receive(EXIT_LIMIT_MSEC);
        player = main_port.lastSender();
        send(answer);
        return init;
    }
    // The bytes as they are, from the reply port.
    void sendBytes(const std::string & bytes) { reply_port.sendTo(player, bytes); }
    // A message with its NUL, from the reply port.
    void send(const std::string & text) { sendBytes(text + '\0'); }
};

TEST(TestPlayerTest, SendsTheInitThenTalksToThePortTheAnswerCameFrom) {
    ScriptedServer server;
    ChildProcess player;
    ASSERT_TRUE(
        player.start({testPlayer(), "--port", std::to_string(server.main_port.port()), "--team",
                      "Alpha", "--goalie", "--place", "10,-5", "--silence_seconds", "5"}));
    // The init carries the team, version 19 and the goalie flag, ended by a NUL like every message
    // here.
    EXPECT_EQ(std::string("(init Alpha (version 19) (goalie))") + '\0',
              server.answerInit("(init r 4 before_kick_off)"));
    // Waits until the start line is complete before reading stderr.
    ASSERT_TRUE(player.waitForErr("\n", EXIT_LIMIT_MSEC));
    EXPECT_EQ("test_player: Alpha 4 on side r, role passive\n", player.err());
    // The right side's own frame is the global one turned half round.
    EXPECT_EQ(std::string("(move -10 5)") + '\0', server.reply_port.receive(EXIT_LIMIT_MSEC));
    // A think on the reply port gets (done) back on the same port.
    server.send("(think)");
    EXPECT_EQ(std::string("(done)") + '\0', server.reply_port.receive(EXIT_LIMIT_MSEC));
    // After the init, nothing more goes to the main port.
    EXPECT_EQ("", server.main_port.receive(100));
    // SIGTERM makes it send (bye) to the reply port and exit 0.
    player.signal(SIGTERM);
    EXPECT_EQ(std::string("(bye)") + '\0', server.reply_port.receive(EXIT_LIMIT_MSEC));
    ASSERT_TRUE(player.wait(EXIT_LIMIT_MSEC));
    EXPECT_EQ(0, player.exitCode());
}

TEST(TestPlayerTest, HostileDatagramsNeitherStopNorMisleadIt) {
    ScriptedServer server;
    ChildProcess player;
    ASSERT_TRUE(player.start({testPlayer(), "--port", std::to_string(server.main_port.port()),
                              "--team", "Alpha", "--role", "kicker", "--silence_seconds", "5"}));
    // The answer makes him number 4 on side r. The hostile "(init l 1 play_on)" later must not
    // change that.
    server.answerInit("(init r 4 before_kick_off)");
    ASSERT_TRUE(player.waitForErr("\n", EXIT_LIMIT_MSEC));
    // Overlong, deeply nested, cut-off, non-number, out-of-range, empty and binary datagrams, sent
    // without the NUL the others carry. The last one is built with length 10 because a plain C
    // string would stop at its embedded NUL and lose the (think) after it.
    const std::vector<std::string> hostile = {
        "(" + std::string(60000, 'x') + ")",
        std::string(4000, '('),
        "(see",
        "(see 1 ((b) nan 0) ((f c) 1e999 0))",
        "(see 1 ((b) 0.5",
        "(sense_body 1 (speed 1",
        "(fullstate 1 (pmode play_on) ((b) 0 0 0 0) ((p r 4 0) inf 0 0 0 0 0))",
        "(fullstate 99999999999999999999 ((p r",
        "(player_type (id 99999)(player_size 1e300)(kickable_margin 1e300))",
        "(server_param (ball_size nan)",
        "(change_player_type 4",
        "(hear 1 referee",
        "(init l 1 play_on)",
        "",
        std::string("\x01\xff\x00(think)", 10),
    };
    for (const std::string & datagram : hostile) server.sendBytes(datagram);
    // A stranger's think is not the simulator's: no answer goes to it.
    LoopbackPeer stranger;
    // The stranger sends from a port of its own, not from the reply port.
    stranger.sendTo(server.player, std::string("(think)") + '\0');
    // 300 ms pass with no answer to the stranger.
    EXPECT_EQ("", stranger.receive(300));
    // Then a cycle in play with the ball at its feet: the kick goes toward
    // the default point (52.5, 0), from the fullstate's global frame.
    server.send("(hear 1 referee play_on)");
    server.send(
        "(sense_body 1 (view_mode high normal) (stamina 8000 1 130600) (speed 0 0) "
        "(head_angle 0))");
    // The ball is at (0, 0.5) and the player at the origin with body 0. From the ball to (52.5, 0)
    // the heading is atan2(-0.5, 52.5) ≈ -0.55 degrees, hence the "-0.5" in the kick's head.
    server.send(
        "(fullstate 1 (pmode play_on) (vmode high normal) (score 0 0) ((b) 0 0.5 0 0) "
        "((p r 4 0) 0 0 0 0 0 0 (focus_point 0 0) (stamina 8000 1 1 130600)))");
    server.send("(think)");
    const std::string kick = server.reply_port.receive(EXIT_LIMIT_MSEC);
    // find giving 0 means the reply begins with that text.
    EXPECT_EQ(0u, kick.find("(kick 100 -0.5")) << kick;
    EXPECT_EQ(std::string("(done)") + '\0', server.reply_port.receive(EXIT_LIMIT_MSEC));
    // Neither the hostile datagrams nor the stranger's think stopped it.
    EXPECT_TRUE(player.running());
    player.signal(SIGINT);
    EXPECT_EQ(std::string("(bye)") + '\0', server.reply_port.receive(EXIT_LIMIT_MSEC));
    ASSERT_TRUE(player.wait(EXIT_LIMIT_MSEC));
    EXPECT_EQ(0, player.exitCode());
    // Still one start line, with side r and number 4, after the hostile init.
    EXPECT_EQ("test_player: Alpha 4 on side r, role kicker\n", player.err());
}

// The kicker's reach is his own type's: type 0's at first, then the one a
// change_player_type or his fullstate tells. Type 3 here reaches less far
// than the ball lies, type 0 far enough.
TEST(TestPlayerTest, TheKickersReachFollowsHisTypeChanges) {
    struct TypeCase {
        std::string name;
        std::vector<std::string> cycle;  // sent before the think
        std::string expected;            // the command's head
    };
    // The ball straight ahead, seen at 0.83 m: within 0.8 of type 0's
    // 1.085, beyond 0.8 of type 3's 0.985 (a see's distances are rounded).
    const std::string see = "(see 1 ((b) 0.83 0 0 0))";
    // Told at 0.95 m: within type 0's reach, beyond type 3's, less 0.05.
    const std::string full = "(fullstate 1 (pmode play_on) ((b) 0.95 0 0 0) ((p r 4 ";
    const std::string full_end = ") 0 0 0 0 0 0 (stamina 8000 1 1 130600)))";
    // For the see: 0.8 × 1.085 = 0.868 is above 0.83 and 0.8 × 0.985 = 0.788 is below it. For the
    // fullstate: 1.085 - 0.05 = 1.035 is above 0.95 and 0.985 - 0.05 = 0.935 is below it. The
    // change for unum 5 is not his, being number 4, and the change with no type is an opponent's,
    // so both keep type 0 and the kick.
    const std::vector<TypeCase> cases = {
        {"seen, type 0 from the start", {see}, "(kick "},
        {"seen, changed to type 3", {"(change_player_type 4 3)", see}, "(dash "},
        {"seen, a team mate changed", {"(change_player_type 5 3)", see}, "(kick "},
        {"seen, an opponent changed", {"(change_player_type 4)", see}, "(kick "},
        {"told type 0", {full + "0" + full_end}, "(kick "},
        {"told type 3", {full + "3" + full_end}, "(dash "},
    };
    for (const TypeCase & c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server;
        ChildProcess player;
        ASSERT_TRUE(player.start({testPlayer(), "--port", std::to_string(server.main_port.port()),
                                  "--team", "Alpha", "--role", "kicker"}));
        // The init already puts him in play_on, so the first think may kick without a referee
        // message.
        server.answerInit("(init r 4 play_on)");
        // Ball size and both types come before the cycle, so each reach is 0.3 + 0.7 + 0.085 =
        // 1.085 for type 0 and 0.3 + 0.6 + 0.085 = 0.985 for type 3.
        server.send("(server_param (ball_size 0.085)(synch_mode 1))");
        server.send("(player_type (id 0)(player_size 0.3)(kickable_margin 0.7)(inertia_moment 5))");
        server.send("(player_type (id 3)(player_size 0.3)(kickable_margin 0.6)(inertia_moment 5))");
        server.send("(sense_body 1 (speed 0 0) (head_angle 0))");
        for (const std::string & message : c.cycle) server.send(message);
        server.send("(think)");
        const std::string command = server.reply_port.receive(EXIT_LIMIT_MSEC);
        // Only the command's head is compared; "(dash " means he went on toward the ball instead
        // of kicking.
        EXPECT_EQ(0u, command.find(c.expected)) << command;
        // Each case's player must exit 0 before the next case starts with a fresh server.
        player.signal(SIGTERM);
        ASSERT_TRUE(player.wait(EXIT_LIMIT_MSEC));
        EXPECT_EQ(0, player.exitCode());
    }
}

TEST(TestPlayerTest, SilenceEndsItWithExitZeroAfterTheGivenTime) {
    ScriptedServer server;
    ChildProcess player;
    // The clock starts before the process, so the time includes start-up and the init exchange.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(player.start({testPlayer(), "--port", std::to_string(server.main_port.port()),
                              "--team", "Alpha", "--silence_seconds", "1"}));
    // Nothing is sent after this answer, so from here the player hears nothing.
    server.answerInit("(init l 1 before_kick_off)");
    ASSERT_TRUE(player.wait(EXIT_LIMIT_MSEC));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(0, player.exitCode());
    // At least the 1 s given, and under 4 s to allow for start-up and the player noticing the
    // silence.
    EXPECT_GE(seconds, 1.0);
    EXPECT_LT(seconds, 4.0);
}

TEST(TestPlayerTest, NoAnswerToTheInitGivesOneLineAndExitOne) {
    // A port that never answers, so the init goes unanswered.
    LoopbackPeer silent;
    ChildProcess player;
    ASSERT_TRUE(
        player.start({testPlayer(), "--port", std::to_string(silent.port()), "--team", "Alpha"}));
    ASSERT_TRUE(player.wait(EXIT_LIMIT_MSEC));
    EXPECT_EQ(1, player.exitCode());
    // The line names the address and port the init went to, and the player's own 5 s wait, which
    // falls inside the 10 s of EXIT_LIMIT_MSEC.
    EXPECT_EQ("test_player: no answer to the init from 127.0.0.1:" + std::to_string(silent.port()) +
                  " within 5 s\n",
              player.err());
}

}  // namespace
}  // namespace test_player_test
