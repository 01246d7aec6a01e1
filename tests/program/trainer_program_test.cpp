// The trainer program as a whole: against the stand-in simulator on loopback,
// against a port that never answers, and replaying recorded sessions offline.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/program/program_test_support.h"

namespace vesk {
namespace program_test {
namespace {

// fmod keeps the sign of its argument, so the result lies in (-360, 360) and one shift brings it
// to [-180, 180]: 350 becomes -10, and -190 becomes 170.
double normalizeDeg(double deg) {
    deg = std::fmod(deg, 360.0);
    if (deg < -180.0) {
        deg += 360.0;
    } else if (deg > 180.0) {
        deg -= 360.0;
    }
    return deg;
}

// Direction of (x, y) from the origin in degrees, counterclockwise from +x, in (-180, 180].
double bearingDeg(double x, double y) {
    return std::atan2(y, x) * 180.0 / PI;
}

// One command as the stand-in recorded it.
struct Recorded {
    // The number before the first blank of a record line.
    long cycle;
    std::string text;
};

// Each line reads "CYCLE TEXT", e.g. "12 (done)" gives {12, "(done)"}; a line without a blank is
// skipped, and atol gives 0 for a non-number.
std::vector<Recorded> readRecord(const std::string & path) {
    std::vector<Recorded> record;
    for (const std::string & line : splitLines(readFile(path))) {
        const std::string::size_type blank = line.find(' ');
        if (blank != std::string::npos) {
            record.push_back({std::atol(line.substr(0, blank).c_str()), line.substr(blank + 1)});
        }
    }
    return record;
}

// Counts whole-text matches only; a command with extra arguments does not count.
int countText(const std::vector<Recorded> & record, const std::string & text) {
    int n = 0;
    for (const Recorded & r : record) {
        n += r.text == text ? 1 : 0;
    }
    return n;
}

// A head longer than text never matches, because the compare is clamped to the text's length.
bool startsWith(const std::string & text, const std::string & head) {
    return text.compare(0, head.size(), head) == 0;
}

// Checks a placement "(move (player TEAM 1) X Y A)": 20 m from the centre,
// facing it. Returns the point through x and y.
void checkPlacement(const std::string & text, const std::string & team, double * x, double * y) {
    // team goes into the pattern unescaped; the names passed here contain no regex metacharacters.
    const std::regex re("\\(move \\(player " + team + " 1\\) (\\S+) (\\S+) (\\S+)\\)");
    std::smatch m;
    // A failed ASSERT returns from this helper only, leaving x and y at their previous values
    // while the caller goes on.
    ASSERT_TRUE(std::regex_match(text, m, re)) << text;
    *x = std::atof(m[1].str().c_str());
    *y = std::atof(m[2].str().c_str());
    // Distance and facing are compared with slack rather than exactly.
    const double facing = std::atof(m[3].str().c_str());
    // Six significant digits on the wire.
    EXPECT_NEAR(20.0, std::hypot(*x, *y), 1e-3) << text;
    // The player must face the centre, i.e. the bearing of (-x, -y). At (20, 0) that bearing is
    // 180, and facing -180 also passes after normalizeDeg.
    EXPECT_NEAR(0.0, normalizeDeg(facing - bearingDeg(-*x, -*y)), 1e-2) << text;
}

// Checks a shot "(move (ball) 0 0 0 VX VY)" against the last placement.
void checkShot(const std::string & text, double place_x, double place_y, double speed_min,
               double speed_max) {
    // The shot is a ball move with the fixed leading values and two velocity components.
    const std::regex re("\\(move \\(ball\\) 0 0 0 (\\S+) (\\S+)\\)");
    std::smatch m;
    // As in checkPlacement, a failed match returns from this helper only.
    ASSERT_TRUE(std::regex_match(text, m, re)) << text;
    const double vx = std::atof(m[1].str().c_str());
    const double vy = std::atof(m[2].str().c_str());
    const double speed = std::hypot(vx, vy);
    // Speed must lie in [speed_min, speed_max) with 1e-4 slack for the printed digits.
    EXPECT_GE(speed, speed_min - 1e-4) << text;
    EXPECT_LT(speed, speed_max + 1e-4) << text;
    // The shot must head within 50 degrees of the bearing from the centre to the placed player:
    // for a player at (0, 20), bearing 90, a shot at 130 passes and one at 141 fails.
    EXPECT_LE(std::fabs(normalizeDeg(bearingDeg(vx, vy) - bearingDeg(place_x, place_y))),
              50.0 + 1e-2)
        << text;
}

//
// The stand-in simulator and the trainer side by side
//

class TrainerAgainstStandinTest : public ::testing::Test {
  protected:
    // An empty path means mkdtemp failed; nothing else can run without the directory.
    void SetUp() override { ASSERT_FALSE(M_dir.path().empty()); }

    // The simulator writes every command it receives to this file as "cycle text" lines, which
    // readRecord parses.
    std::string recordPath() const { return M_dir.path() + "/record.txt"; }

    // Starts the stand-in on a port of its own choosing.
    void startStandin(const std::vector<std::string> & options) {
        // Port 0 lets the simulator choose its port; the caller's options come after the fixed
        // ones.
        std::vector<std::string> args = {STANDIN,      "--port",       "0",    "--record",
                                         recordPath(), "--silence-ms", "10000"};
        args.insert(args.end(), options.begin(), options.end());
        ASSERT_TRUE(M_standin.start(args));
        std::string port;
        // The simulator's first stdout line is taken as its port number.
        ASSERT_TRUE(M_standin.readLine(&port, 5000)) << M_standin.err();
        M_port = port;
    }

    void startTrainer(const std::vector<std::string> & options) {
        // The trainer runs in the temporary directory, so any file it writes with a relative path
        // lands there.
        std::vector<std::string> args = {TRAINER, "--host", "127.0.0.1", "--port", M_port};
        args.insert(args.end(), options.begin(), options.end());
        ASSERT_TRUE(M_trainer.start(args, M_dir.path()));
    }

    // Both end by themselves, with status 0.
    void waitBoth() {
        // The trainer is awaited first. A hang in either process fails after RUN_LIMIT_MSEC, and
        // that process is killed.
        ASSERT_TRUE(M_trainer.wait(RUN_LIMIT_MSEC)) << M_trainer.err();
        ASSERT_TRUE(M_standin.wait(RUN_LIMIT_MSEC)) << M_standin.err();
        EXPECT_EQ(0, M_trainer.exitCode()) << M_trainer.err();
        EXPECT_EQ(0, M_standin.exitCode()) << M_standin.err();
    }

    TempDir M_dir;
    ChildProcess M_standin;
    ChildProcess M_trainer;
    std::string M_port;
};

// With default options the trainer sends init and then eye on, and never asks for ear, compression
// or done.
TEST_F(TrainerAgainstStandinTest, HandshakeWithTheDefaultConfiguration) {
    startStandin({"--cycle-ms", "10", "--cycles", "40"});
    startTrainer({"--server_wait_seconds", "1"});
    waitBoth();

    const std::vector<Recorded> record = readRecord(recordPath());
    ASSERT_GE(record.size(), 2u);
    EXPECT_EQ("(init (version 9.4))", record[0].text);
    EXPECT_EQ("(eye on)", record[1].text);
    for (const Recorded & r : record) {
        EXPECT_FALSE(startsWith(r.text, "(ear ")) << r.text;
        EXPECT_FALSE(startsWith(r.text, "(compression ")) << r.text;
        EXPECT_NE("(done)", r.text);
    }
    // The trainer's stderr must begin with its init line and end with its finishing line.
    const std::vector<std::string> err = splitLines(M_trainer.err());
    ASSERT_FALSE(err.empty());
    EXPECT_EQ("trainer: send init", err.front());
    EXPECT_EQ("trainer: finished.", err.back());
}

// With no team known, every command after init and eye on must be a team name request.
TEST_F(TrainerAgainstStandinTest, TeamNamesAreAskedForAtEveryDecisionUntilKnown) {
    // Without players neither the see_global nor the reply names a team.
    startStandin({"--cycle-ms", "10", "--cycles", "30", "--left-count", "0", "--right-count", "0"});
    startTrainer({"--server_wait_seconds", "1"});
    waitBoth();

    // The record's first two entries are the handshake, which is why the loop starts at index 2.
    const std::vector<Recorded> record = readRecord(recordPath());
    ASSERT_GE(record.size(), 2u);
    for (size_t i = 2; i < record.size(); ++i) {
        EXPECT_EQ("(team_names)", record[i].text);
    }
    // 30 cycles must give at least 10 requests.
    const int asked = countText(record, "(team_names)");
    // One see_global per cycle, one decision for each (a busy machine may
    // merge a few).
    EXPECT_GE(asked, 10);
    // Counts the trainer's own send lines for the request, which must lie between asked and asked
    // + 1.
    int logged = 0;
    for (const std::string & line : splitLines(M_trainer.out())) {
        logged += line == "OK send command [(team_names)]" ? 1 : 0;
    }
    // The last request may go out after the stand-in has closed.
    EXPECT_LE(asked, logged);
    EXPECT_LE(logged, asked + 1);
}

TEST_F(TrainerAgainstStandinTest, LeftPlayerOneGetsOneTypeAtTheTenthDecisionBeforeKickOff) {
    // Synchronous, so that every see_global before kick-off is a decision.
    startStandin({"--synch", "--cycle-ms", "10", "--cycles", "60", "--kick-off-wait", "30"});
    startTrainer({"--server_wait_seconds", "1"});
    waitBoth();

    // Counts every player type change the simulator received.
    int changes = 0;
    for (const Recorded & r : readRecord(recordPath())) {
        if (startsWith(r.text, "(change_player_type ")) {
            ++changes;
            // All type changes carry cycle 0, i.e. before kick-off, name the left player 1 and
            // pick a type from 0 to 6.
            EXPECT_EQ(0, r.cycle);
            EXPECT_TRUE(
                std::regex_match(r.text, std::regex("\\(change_player_type ORVANE2007 1 [0-6]\\)")))
                << r.text;
        }
    }
    EXPECT_EQ(1, changes);
    int announced = 0;
    for (const std::string & line : splitLines(M_trainer.err())) {
        // The team name announcement must appear exactly once.
        announced += line == "trainer [0, 10] team name = ORVANE2007" ? 1 : 0;
    }
    EXPECT_EQ(1, announced) << M_trainer.err();
}

TEST_F(TrainerAgainstStandinTest, DrillInSynchronousMode) {
    // The simulator runs synchronously for 200 cycles.
    const int cycles = 200;
    startStandin({"--synch", "--cycle-ms", "10", "--cycles", std::to_string(cycles)});
    startTrainer({"--server_wait_seconds", "2"});
    waitBoth();

    const std::vector<Recorded> record = readRecord(recordPath());
    // Every tick but the last sends (think) once the eye is on; each is
    // answered exactly once. After kick-off a tick is a cycle.
    const int dones = countText(record, "(done)");
    // With 200 cycles the trainer must send between 197 and 199 done messages.
    EXPECT_LE(dones, cycles - 1);
    EXPECT_GE(dones, cycles - 3);
    std::map<long, int> dones_by_cycle;
    // operator[] creates an entry for every recorded cycle, even one without done, so the loop
    // below also sees cycles that lack it.
    for (const Recorded & r : record) {
        dones_by_cycle[r.cycle] += r.text == "(done)" ? 1 : 0;
    }
    ASSERT_FALSE(dones_by_cycle.empty());
    // Last cycle that holds any recorded command.
    const long last = dones_by_cycle.rbegin()->first;
    EXPECT_GT(last, cycles / 2);
    // Cycle 0, before kick-off, is not checked: it may hold several done messages.
    for (long c = 1; c <= last; ++c) {
        EXPECT_EQ(1, dones_by_cycle[c]) << "cycle " << c;
    }

    // Done messages are dropped so that each reset block's commands sit next to each other.
    std::vector<Recorded> commands;
    for (const Recorded & r : record) {
        if (r.text != "(done)") {
            commands.push_back(r);
        }
    }
    int shots = 0;
    bool counter_at_zero = true;
    // Each (recover) opens a reset block of five commands in one cycle: recover, ball to the
    // centre, play on, placement, say.
    for (size_t i = 0; i < commands.size(); ++i) {
        if (commands[i].text != "(recover)") {
            continue;
        }
        ASSERT_LT(i + 4, commands.size());
        const long cycle = commands[i].cycle;
        EXPECT_EQ("(move (ball) 0 0 0 0 0)", commands[i + 1].text);
        EXPECT_EQ("(change_mode play_on)", commands[i + 2].text);
        double x = 0.0;
        double y = 0.0;
        checkPlacement(commands[i + 3].text, "ORVANE2007", &x, &y);
        EXPECT_EQ("(say move player)", commands[i + 4].text);
        for (size_t k = i + 1; k <= i + 4; ++k) {
            EXPECT_EQ(cycle, commands[k].cycle);
        }
        // A command after the block that is not (recover) must be the shot. A reset that got no
        // shot before the next (recover) sets counter_at_zero false, and the next shot's timing is
        // then not held to cycle + 4.
        if (i + 5 < commands.size() && commands[i + 5].text != "(recover)") {
            checkShot(commands[i + 5].text, x, y, 2.0, 3.0);
            // One decision per cycle: the shot comes at the fourth.
            if (counter_at_zero) {
                EXPECT_EQ(cycle + 4, commands[i + 5].cycle);
            }
            ++shots;
            counter_at_zero = true;
        } else {
            counter_at_zero = false;
        }
    }
    // At least three shots must appear over 200 cycles.
    EXPECT_GE(shots, 3) << M_trainer.out();
}

TEST_F(TrainerAgainstStandinTest, AsynchronousModeSendsNoDone) {
    // Without --synch the simulator runs asynchronously, so the trainer must send no done at all
    // and still drill at least once.
    startStandin({"--cycle-ms", "10", "--cycles", "120"});
    startTrainer({"--use_ear", "true"});
    waitBoth();
    const std::vector<Recorded> record = readRecord(recordPath());
    // Not a single done may reach the simulator.
    EXPECT_EQ(0, countText(record, "(done)"));
    EXPECT_GE(countText(record, "(recover)"), 1);
}

// With the ear on the trainer can hear the referee end the game.
TEST_F(TrainerAgainstStandinTest, TimeOverEndsTheRunAtOnce) {
    startStandin({"--cycle-ms", "10", "--cycles", "40"});
    // A long wait: only the referee can end this run quickly.
    startTrainer({"--use_ear", "true", "--server_wait_seconds", "60"});
    const long long begin = nowMSec();
    waitBoth();
    // A 60 second server wait would pass 20 s, so finishing sooner shows the end came from the
    // simulator's end of game.
    EXPECT_LT(nowMSec() - begin, 20000);
    const std::vector<std::string> err = splitLines(M_trainer.err());
    ASSERT_FALSE(err.empty());
    EXPECT_EQ("trainer: finished.", err.back());
}

TEST_F(TrainerAgainstStandinTest, CompressedRun) {
    startStandin({"--cycle-ms", "10", "--cycles", "120"});
    startTrainer({"--compression", "3", "--use_ear", "true"});
    waitBoth();

    const std::vector<Recorded> record = readRecord(recordPath());
    // record.size() means not found; the loop keeps the index of the last (compression 3).
    size_t compression = record.size();
    for (size_t i = 0; i < record.size(); ++i) {
        if (record[i].text == "(compression 3)") {
            compression = i;
        }
    }
    ASSERT_LT(compression, record.size());
    // Decisions after the switch: the trainer read compressed see_global
    // messages, and the stand-in read its compressed commands.
    int after = 0;
    // Counts recoveries after the switch.
    for (size_t i = compression + 1; i < record.size(); ++i) {
        after += startsWith(record[i].text, "(recover)") ? 1 : 0;
    }
    EXPECT_GE(after, 1);
    int level_lines = 0;
    for (const std::string & line : splitLines(M_trainer.err())) {
        // The compression level must be logged exactly once.
        level_lines +=
            std::regex_match(line, std::regex("trainer: \\[0, [0-9]+\\] set compression level 3"))
                ? 1
                : 0;
    }
    EXPECT_EQ(1, level_lines) << M_trainer.err();
}

// A script may start the trainer a moment before the simulator: the first
// inits are lost, a later one is answered.
TEST_F(TrainerAgainstStandinTest, StartedBeforeTheSimulatorConnectsAndDrills) {
    // The simulator starts listening only after 1500 ms, so the trainer's first inits go
    // unanswered.
    startStandin({"--listen-delay-ms", "1500", "--cycle-ms", "10", "--cycles", "150"});
    const long long begin = nowMSec();
    startTrainer({"--use_ear", "true"});
    waitBoth();
    // The run cannot finish before the simulator starts listening.
    EXPECT_GE(nowMSec() - begin, 1500);

    const std::vector<Recorded> record = readRecord(recordPath());
    ASSERT_GE(record.size(), 2u);
    EXPECT_EQ("(init (version 9.4))", record[0].text);
    // Only one init reaches the simulator, because earlier ones were sent before it listened.
    EXPECT_EQ(1, countText(record, "(init (version 9.4))"));
    EXPECT_GE(countText(record, "(recover)"), 1);
    int inits = 0;
    for (const std::string & line : splitLines(M_trainer.err())) {
        inits += line == "trainer: send init" ? 1 : 0;
    }
    // At least two init lines on the trainer's side prove that it retried.
    EXPECT_GE(inits, 2) << M_trainer.err();
    EXPECT_EQ("trainer: finished.", splitLines(M_trainer.err()).back());
}

// A measured run whose trained player never comes ends after its wait with
// status 1 and the reason, having moved neither ball nor player.
TEST_F(TrainerAgainstStandinTest, AMeasuredRunWithoutTheTrainedPlayerEndsWithItsReason) {
    // 100000 cycles keep the simulator from ending by itself, and a left count of 0 means the
    // trained player never appears; the simulator is stopped with SIGTERM afterwards.
    startStandin(
        {"--cycle-ms", "10", "--cycles", "100000", "--left-count", "0", "--chasers", "none"});
    const long long started = nowMSec();
    startTrainer({"--trials", "3", "--player_wait_seconds", "1", "--server_wait_seconds", "5"});
    // Only the trainer is awaited here, since the simulator keeps running.
    ASSERT_TRUE(M_trainer.wait(RUN_LIMIT_MSEC)) << M_trainer.err();
    const long long waited = nowMSec() - started;
    EXPECT_EQ(1, M_trainer.exitCode()) << M_trainer.err();
    // The trainer must wait out its one-second player wait.
    EXPECT_GE(waited, 1000);
    const std::vector<std::string> err = splitLines(M_trainer.err());
    EXPECT_NE(err.end(),
              std::find(err.begin(), err.end(),
                        "trainer: the trained player ORVANE2007 1 did not appear within 1 second; "
                        "the run ends."))
        << M_trainer.err();
    EXPECT_EQ("trainer: finished.", err.back());
    // The trainer's summary on stdout must report no finished trial.
    EXPECT_NE(std::string::npos, M_trainer.out().find("\n  trials ended: 0\n")) << M_trainer.out();
    M_standin.signal(SIGTERM);
    ASSERT_TRUE(M_standin.wait(RUN_LIMIT_MSEC));

    const std::vector<Recorded> record = readRecord(recordPath());
    EXPECT_FALSE(record.empty());
    for (const Recorded & r : record) {
        // Neither the ball nor a player was moved, and no player type was changed.
        EXPECT_FALSE(startsWith(r.text, "(move ")) << r.text;
        EXPECT_FALSE(startsWith(r.text, "(change_player_type ")) << r.text;
    }
}

TEST_F(TrainerAgainstStandinTest, ARefusedInitEndsWithStatusOneAndTheRefusal) {
    startStandin({"--cycle-ms", "10", "--cycles", "100"});
    // Version 20 is refused by the simulator, so the run ends with status 1.
    startTrainer({"--version", "20"});
    ASSERT_TRUE(M_trainer.wait(RUN_LIMIT_MSEC));
    // The trainer's stderr is compared in full, including its refusal line.
    EXPECT_EQ(1, M_trainer.exitCode());
    EXPECT_EQ(
        "trainer: send init\n"
        "trainer: ***ERROR*** the simulator refused the init: (error illegal_client_version)\n"
        "trainer: finished.\n",
        M_trainer.err());
}

TEST_F(TrainerAgainstStandinTest, ASecondTrainerIsRefused) {
    startStandin({"--cycle-ms", "10", "--cycles", "300"});
    startTrainer({"--use_ear", "true"});
    // The first trainer is connected once the stand-in says so.
    ASSERT_TRUE(M_standin.waitForErr("connected with version", 5000));
    ChildProcess second;
    // The second trainer uses the first one's port and directory.
    ASSERT_TRUE(second.start({TRAINER, "--host", "127.0.0.1", "--port", M_port}, M_dir.path()));
    ASSERT_TRUE(second.wait(RUN_LIMIT_MSEC));
    EXPECT_EQ(1, second.exitCode());
    EXPECT_EQ(
        "trainer: send init\n"
        "trainer: ***ERROR*** the simulator refused the init: "
        "(error already_have_offline_coach)\n"
        "trainer: finished.\n",
        second.err());
    // The refusal leaves the first trainer's run intact, and both processes still finish with
    // status 0.
    waitBoth();
}

// Today's protocol and one from before the short names: the drill runs and
// nothing is reported as an error.
TEST_F(TrainerAgainstStandinTest, DrillAtProtocols19And5) {
    // Each version gets its own directory and processes, so records and ports do not mix between
    // rounds.
    for (const char * version : {"19", "5"}) {
        SCOPED_TRACE(version);
        TempDir dir;
        ChildProcess standin;
        const std::string record_path = dir.path() + "/record.txt";
        ASSERT_TRUE(standin.start({STANDIN, "--port", "0", "--record", record_path, "--silence-ms",
                                   "10000", "--cycle-ms", "10", "--cycles", "150"}));
        std::string port;
        ASSERT_TRUE(standin.readLine(&port, 5000)) << standin.err();
        ChildProcess trainer;
        ASSERT_TRUE(trainer.start({TRAINER, "--host", "127.0.0.1", "--port", port, "--version",
                                   version, "--use_ear", "true"},
                                  dir.path()));
        ASSERT_TRUE(trainer.wait(RUN_LIMIT_MSEC)) << trainer.err();
        ASSERT_TRUE(standin.wait(RUN_LIMIT_MSEC)) << standin.err();
        EXPECT_EQ(0, trainer.exitCode()) << trainer.err();
        EXPECT_EQ(0, standin.exitCode()) << standin.err();

        // No stderr line may mention an error or an unsupported or invalid value.
        for (const std::string & line : splitLines(trainer.err())) {
            EXPECT_EQ(std::string::npos, line.find("error")) << line;
            EXPECT_EQ(std::string::npos, line.find("ERROR")) << line;
            EXPECT_EQ(std::string::npos, line.find("unsupported")) << line;
            EXPECT_EQ(std::string::npos, line.find("invalide")) << line;
        }
        const std::vector<Recorded> record = readRecord(record_path);
        ASSERT_FALSE(record.empty());
        // The first recorded command carries the chosen version.
        EXPECT_EQ(std::string("(init (version ") + version + "))", record[0].text);
        EXPECT_GE(countText(record, "(recover)"), 2);
        int shots = 0;
        for (const Recorded & r : record) {
            // A shot is any ball move except the one that puts the ball still at the centre.
            shots +=
                startsWith(r.text, "(move (ball) 0 0 0 ") && r.text != "(move (ball) 0 0 0 0 0)"
                    ? 1
                    : 0;
        }
        EXPECT_GE(shots, 1) << trainer.out();
    }
}

//
// A simulator that never answers
//

TEST(TrainerSilentServerTest, NoReplyEndsTheRunWithStatusOneAndOneLine) {
    // Port 0 would mean the peer's socket could not be set up.
    LoopbackPeer server;
    ASSERT_NE(0, server.port());
    ChildProcess trainer;
    const long long begin = nowMSec();
    ASSERT_TRUE(trainer.start({TRAINER, "--host", "127.0.0.1", "--port",
                               std::to_string(server.port()), "--server_wait_seconds", "1"}));
    // The datagram carries a trailing NUL byte after the command text.
    const std::string init = std::string("(init (version 9.4))") + '\0';
    EXPECT_EQ(init, server.receive(5000));
    // Unanswered, the init goes out again a second later.
    EXPECT_EQ(init, server.receive(5000));
    ASSERT_TRUE(trainer.wait(RUN_LIMIT_MSEC));
    // The trainer must wait at least its one-second server wait before ending.
    EXPECT_GE(nowMSec() - begin, 1000);
    EXPECT_EQ(1, trainer.exitCode());
    EXPECT_EQ("OK send command [(init (version 9.4))]\nOK send command [(init (version 9.4))]\n",
              trainer.out());
    EXPECT_EQ(
        "trainer: send init\ntrainer: send init\ntrainer: ***ERROR*** no reply from "
        "127.0.0.1:" +
            std::to_string(server.port()) + " within 1 second.\ntrainer: finished.\n",
        trainer.err());
    // After the trainer has exited, no further datagram may be waiting.
    EXPECT_EQ("", server.receive(10));
}

TEST(TrainerSilentServerTest, TerminationSignalsPrintTwoLinesAndEndWithStatusOne) {
    // Each signal gets a fresh peer and trainer.
    for (int signum : {SIGINT, SIGTERM, SIGHUP}) {
        LoopbackPeer server;
        ChildProcess trainer;
        ASSERT_TRUE(trainer.start({TRAINER, "--host", "127.0.0.1", "--port",
                                   std::to_string(server.port()), "--server_wait_seconds", "60"}));
        // The first init has reached the peer.
        ASSERT_FALSE(server.receive(5000).empty());
        // The init has gone out; let the trainer reach its wait.
        ASSERT_TRUE(trainer.waitForErr("trainer: send init\n", 5000));
        ::usleep(50000);
        // The sleep before this gives the trainer time to reach its wait after printing the init
        // line.
        ASSERT_TRUE(trainer.signal(signum));
        ASSERT_TRUE(trainer.wait(RUN_LIMIT_MSEC));
        EXPECT_EQ(1, trainer.exitCode()) << signum;
        // termSignal 0 shows the trainer caught the signal and exited with status 1 by itself
        // instead of dying from it.
        EXPECT_EQ(0, trainer.termSignal()) << signum;
        EXPECT_EQ("trainer: send init\nKilled. Exiting trainer...\ntrainer: finished.\n",
                  trainer.err())
            << signum;
        EXPECT_EQ("", server.receive(10));
    }
}

TEST(TrainerSilentServerTest, HelpPrintsBothGroupsAndDoesNotConnect) {
    LoopbackPeer server;
    ChildProcess trainer;
    ASSERT_TRUE(trainer.start(
        {TRAINER, "--help", "--host", "127.0.0.1", "--port", std::to_string(server.port())}));
    ASSERT_TRUE(trainer.wait(RUN_LIMIT_MSEC));
    // Help exits with status 1, writes only to stdout and sends nothing within 200 ms.
    EXPECT_EQ(1, trainer.exitCode());
    const std::vector<std::string> out = splitLines(trainer.out());
    // The whole help, line by line and in order.
    std::vector<std::string> expected = {
        "System options:",
        "  --help : (DefaultValue=\"on\")",
        "      print help message.",
        "  --trainer-config <Value> : (DefaultValue=\"\")",
        "      specifies trainer config file.",
        "Trainer options:",
        "  --team_name [ -t ] <Value> : (DefaultValue=\"ORVANE2007\")",
        "  --version [ -v ] <Value> : (DefaultValue=\"9.4\")",
        "  --server_wait_seconds <Value> : (DefaultValue=\"5\")",
        "  --host [ -h ] <Value> : (DefaultValue=\"localhost\")",
        "  --port [ -p ] <Value> : (DefaultValue=\"6001\")",
        "  --compression <Value> : (DefaultValue=\"-1\")",
        "  --use_eye <Value> : (DefaultValue=\"true\")",
        "  --use_ear <Value> : (DefaultValue=\"false\")",
    };
    // begin and end come from two calls, so this range is valid only if both calls return the same
    // container.
    expected.insert(expected.end(), drillHelpLines().begin(), drillHelpLines().end());
    EXPECT_EQ(expected, out);
    EXPECT_EQ("", trainer.err());
    EXPECT_EQ("", server.receive(200));
}

//
// Offline replay
//

class TrainerOfflineTest : public ::testing::Test {
  protected:
    // The recorded session is placed at msg_logs/DEBUG.log inside the trainer's working directory,
    // where offline mode reads it.
    void replay(const std::string & data_file, const std::vector<std::string> & options) {
        ASSERT_TRUE(M_dir.write("msg_logs/DEBUG.log", readFile(DATA_DIR + "/" + data_file)));
        std::vector<std::string> args = {TRAINER, "--offline"};
        args.insert(args.end(), options.begin(), options.end());
        ASSERT_TRUE(M_trainer.start(args, M_dir.path()));
        ASSERT_TRUE(M_trainer.wait(RUN_LIMIT_MSEC));
        // A replay must end with status 0.
        EXPECT_EQ(0, M_trainer.exitCode()) << M_trainer.err();
    }

    TempDir M_dir;
    ChildProcess M_trainer;
};

// Placeholders of the expected output for lines with drawn numbers.
const std::string TYPE_CHANGE = "<type change>";
// These marker lines in an expected list match output lines whose numbers vary from run to run.
const std::string PLACEMENT = "<placement>";
const std::string SHOT = "<shot>";

// Line counts must match first. A type change marker accepts any type from 0 to 6, a placement
// marker checks the move and keeps its point, and a shot marker is checked against the latest
// placement, or (0, 0) before any.
void checkOutput(const std::vector<std::string> & expected, const std::string & output,
                 const std::string & team, double speed_min, double speed_max) {
    const std::vector<std::string> actual = splitLines(output);
    ASSERT_EQ(expected.size(), actual.size()) << output;
    const std::string prefix = "OK send command [";
    double x = 0.0;
    double y = 0.0;
    for (size_t i = 0; i < expected.size(); ++i) {
        const std::string & line = actual[i];
        if (expected[i] == TYPE_CHANGE) {
            EXPECT_TRUE(std::regex_match(
                line,
                std::regex("OK send command \\[\\(change_player_type ORVANE2007 1 [0-6]\\)\\]")))
                << line;
        } else if (expected[i] == PLACEMENT || expected[i] == SHOT) {
            // Requires the "OK send command [...]" form before the text is taken out.
            ASSERT_TRUE(startsWith(line, prefix) && line.back() == ']') << line;
            // Strips the prefix and the closing bracket.
            const std::string text = line.substr(prefix.size(), line.size() - prefix.size() - 1);
            if (expected[i] == PLACEMENT) {
                checkPlacement(text, team, &x, &y);
            } else {
                checkShot(text, x, y, speed_min, speed_max);
            }
        } else {
            // The failure message gives a one-based line number.
            EXPECT_EQ(expected[i], line) << "line " << i + 1;
        }
    }
}

TEST_F(TrainerOfflineTest, RealSessionIsProcessedBatchByBatch) {
    // The replay runs with the default options.
    replay("trainer_real_session.log", {});
    const std::vector<std::string> expected = {
        "Playing in offline mode.",
        "OK send command [(init (version 9.4))]",
        "In offline mode.",
        "OK send command [(eye on)]",
        "trainer: [0, 0] recv (ok eye on)",
        "trainer: [0, 1] recv (ok ear on)",
        "trainer: [0, 2] recv (ok team_names (team l ORVANE2007) (team r Opp))",
        "trainer: [0, 3] recv (ok change_player_type ORVANE2007 1 3)",
        "trainer: [0, 6] recv (ok move)",
        "trainer: [0, 7] recv (ok move)",
        "trainer: [0, 8] recv (ok move)",
        "trainer: [0, 9] recv (ok move)",
        TYPE_CHANGE,
        "trainer: [0, 10] recv (ok change_mode)",
        "trainer: [2, 0] recv (ok recover)",
        "trainer: [3, 0] recv (ok say)",
        "trainer: [4, 0] recv (ok look ...",
        "trainer: [5, 0] recv (ok check_ball ...",
        "trainer: [9, 0] recv (ok team_names (team l ORVANE2007) (team r Opp))",
    };
    checkOutput(expected, M_trainer.out(), "ORVANE2007", 2.0, 3.0);
    // Error replies and the team announcement go to stderr, while ok replies and sent commands go
    // to stdout.
    EXPECT_EQ(
        "trainer: send init\n"
        "trainer: [0, 4] recv (error out_of_range_player_type)\n"
        "trainer [0, 10] team name = ORVANE2007\n"
        "trainer: [6, 0] recv (error unknown_command)\n"
        "trainer: [8, 0] recv (error illegal_mode)\n"
        "trainer: finished.\n",
        M_trainer.err());
}

// Six output lines for each reset, with the placement checked through its marker.
const std::vector<std::string> RESET = {
    "OK send command [(recover)]",
    "OK send command [(move (ball) 0 0 0 0 0)]",
    "OK send command [(change_mode play_on)]",
    PLACEMENT,
    "OK send command [(say move player)]",
    "trainer: actionImpl set ball center",
};
// Two lines for each shot, the shot checked against the placement of the reset before it.
const std::vector<std::string> START_BALL = {
    SHOT,
    "trainer: actionImpl start ball",
};

// Builds the expected stdout for the drill replay: three team name requests before the first
// reply, then one reply line per cycle from 1 to 20, followed by a reset or a shot in the cycles
// that have one.
std::vector<std::string> drillOutput() {
    std::vector<std::string> lines = {
        "Playing in offline mode.",
        "OK send command [(init (version 9.4))]",
        "In offline mode.",
        "OK send command [(eye on)]",
        // No team is known yet: the request at every decision.
        "OK send command [(team_names)]",
        "OK send command [(team_names)]",
        "OK send command [(team_names)]",
        "trainer: [0, 3] recv (ok team_names (team l ORVANE2007) (team r Opp))",
        TYPE_CHANGE,
    };
    // From cycle 1 on every batch carries a reply, whose line shows the
    // cycle of the decision that follows it.
    for (int cycle = 1; cycle <= 20; ++cycle) {
        // The reply line opens each cycle's output.
        lines.push_back("trainer: [" + std::to_string(cycle) + ", 0] recv (ok move)");
        switch (cycle) {
            // A kickable ball at 1, 7, 9 (during the wait: the counter goes on
            // from 1) and 13.
            case 1:
            case 7:
            case 9:
            case 13:
                lines.insert(lines.end(), RESET.begin(), RESET.end());
                break;
            // The fourth decision after 1 and after 7; after 13 nobody is on
            // the pitch from 14 to 18, so the shot waits for 19.
            case 5:
            case 12:
            case 19:
                lines.insert(lines.end(), START_BALL.begin(), START_BALL.end());
                break;
            default:
                break;
        }
    }
    return lines;
}

TEST_F(TrainerOfflineTest, DrillSequence) {
    // The move names the configured team; the type change the left team.
    replay("trainer_drill.log", {"--team_name", "Trained"});
    checkOutput(drillOutput(), M_trainer.out(), "Trained", 2.0, 3.0);
    EXPECT_EQ(
        "trainer: send init\n"
        "trainer [0, 10] team name = ORVANE2007\n"
        "trainer: finished.\n",
        M_trainer.err());
}

// The same replay with the recorded ball speed limit lowered; the shot must then be at 1.5, within
// a 1e-3 slack.
TEST_F(TrainerOfflineTest, DrillOnAServerWithoutRoomAboveTheSpeedFloor) {
    // The same drill on a server that caps the ball at 1.5: the shot goes at
    // the cap.
    std::string drill = readFile(DATA_DIR + "/trainer_drill.log");
    // The recorded parameter must be present, or the replacement would be silently skipped.
    const std::string cap = "(ball_speed_max 3)";
    const std::string::size_type at = drill.find(cap);
    ASSERT_NE(std::string::npos, at);
    drill.replace(at, cap.size(), "(ball_speed_max 1.5)");
    ASSERT_TRUE(M_dir.write("msg_logs/DEBUG.log", drill));
    ASSERT_TRUE(M_trainer.start({TRAINER, "--offline"}, M_dir.path()));
    ASSERT_TRUE(M_trainer.wait(RUN_LIMIT_MSEC));
    EXPECT_EQ(0, M_trainer.exitCode());
    // Shots are accepted only in [1.5, 1.5 + 1e-3).
    checkOutput(drillOutput(), M_trainer.out(), "ORVANE2007", 1.5, 1.5 + 1e-3);
}

TEST_F(TrainerOfflineTest, ANonFiniteSpeedCeilingIsRefusedAndTheDrillGoesOn) {
    // The full message is this prefix, the value and a closing bracket.
    const std::string bad_cast =
        "bad lexical cast: source type value could not be interpreted as target  [";
    // Each value gets a fresh directory and trainer.
    for (const char * value : {"inf", "nan", "-infinity"}) {
        SCOPED_TRACE(value);
        TempDir dir;
        std::string drill = readFile(DATA_DIR + "/trainer_drill.log");
        const std::string cap = "(ball_speed_max 3)";
        const std::string::size_type at = drill.find(cap);
        ASSERT_NE(std::string::npos, at);
        // Replaces the limit with a value that is not a finite number.
        drill.replace(at, cap.size(), std::string("(ball_speed_max ") + value + ")");
        ASSERT_TRUE(dir.write("msg_logs/DEBUG.log", drill));
        ChildProcess trainer;
        ASSERT_TRUE(trainer.start({TRAINER, "--offline"}, dir.path()));
        ASSERT_TRUE(trainer.wait(RUN_LIMIT_MSEC));
        EXPECT_EQ(0, trainer.exitCode()) << trainer.err();
        const std::vector<std::string> err = splitLines(trainer.err());
        // Both the cast failure and the parameter error must be reported on stderr.
        EXPECT_NE(err.end(), std::find(err.begin(), err.end(), bad_cast + value + "]"));
        EXPECT_NE(err.end(),
                  std::find(err.begin(), err.end(),
                            std::string("***ERROR*** RCSSParamParser. unknown parameter name or "
                                        "invalid value. name=[ball_speed_max] value=[") +
                                value + "]"));
        // The old ceiling stays: shots as on the default server.
        checkOutput(drillOutput(), trainer.out(), "ORVANE2007", 2.0, 3.0);
    }
}

// A value that does not read ends the start: a run would otherwise go on
// with the default in its place.
TEST_F(TrainerOfflineTest, NonFiniteNumbersInTheConfigurationFileAreRefused) {
    // Each value is written as the version in a configuration file.
    for (const char * value : {"inf", "nan", "INFINITY", "nan(0x1)"}) {
        SCOPED_TRACE(value);
        TempDir dir;
        ASSERT_TRUE(dir.write("msg_logs/DEBUG.log", readFile(DATA_DIR + "/trainer_drill.log")));
        ASSERT_TRUE(dir.write("trainer.conf", std::string("version ") + value + "\n"));
        ChildProcess trainer;
        ASSERT_TRUE(trainer.start(
            {TRAINER, "--offline", "--trainer-config", dir.path() + "/trainer.conf"}, dir.path()));
        ASSERT_TRUE(trainer.wait(RUN_LIMIT_MSEC));
        // The start ends with status 1 and exactly one stderr line naming the file, line and
        // option.
        EXPECT_EQ(1, trainer.exitCode());
        EXPECT_EQ("trainer: config file \"" + dir.path() +
                      "/trainer.conf\" line 1: option version: \"" + value +
                      "\" is not a finite number\n",
                  trainer.err());
        // Only the mode line reaches stdout: no command is sent.
        EXPECT_EQ("Playing in offline mode.\n", trainer.out());
    }
}

// Without its file the replay would end at once and pass for a finished run.
TEST_F(TrainerOfflineTest, MissingReplayFileEndsTheStart) {
    // No replay file is written in this test's directory.
    ASSERT_TRUE(M_trainer.start({TRAINER, "--offline"}, M_dir.path()));
    ASSERT_TRUE(M_trainer.wait(RUN_LIMIT_MSEC));
    EXPECT_EQ(1, M_trainer.exitCode());
    // The error gives the relative path and the system's error text, with no other stderr line.
    EXPECT_EQ(
        "***ERROR*** offline replay file \"msg_logs/DEBUG.log\" cannot be opened (No such file "
        "or directory)\n",
        M_trainer.err());
}

}  // namespace
}  // namespace program_test
}  // namespace vesk
