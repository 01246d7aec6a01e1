// What the drill measures: the seeded draws, the outcome of each trial, the
// statistics file and the summary, offline and against the stand-in.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/program/program_test_support.h"
#include "vesk/trial/psi_estimator.h"
#include "vesk/trial/trial_record.h"
#include "vesk/trial/trial_record_json.h"

namespace vesk {
namespace program_test {
namespace {

// The text between "OK send command [" and "]", empty for other lines.
std::string sentCommand(const std::string & line) {
    const std::string prefix = "OK send command [";
    if (line.compare(0, prefix.size(), prefix) != 0 || line.back() != ']') return std::string();
    return line.substr(prefix.size(), line.size() - prefix.size() - 1);
}

std::vector<TrialRecord> readRecords(const std::string & path) {
    std::vector<TrialRecord> records;
    for (const std::string & line : splitLines(readFile(path))) {
        TrialRecord r;
        std::string error;
        EXPECT_TRUE(trialRecordFromJson(line, &r, &error)) << error << ": " << line;
        records.push_back(r);
    }
    return records;
}

// The numbers of "(move (player T 1) X Y A)" or "(move (ball) 0 0 0 VX VY)".
bool placement(const std::string & text, double * x, double * y) {
    static const std::regex re("\\(move \\(player \\S+ 1\\) (\\S+) (\\S+) \\S+\\)");
    std::smatch m;
    if (!std::regex_match(text, m, re)) return false;
    *x = std::atof(m[1].str().c_str());
    *y = std::atof(m[2].str().c_str());
    return true;
}

bool shot(const std::string & text, double * vx, double * vy) {
    static const std::regex re("\\(move \\(ball\\) 0 0 0 (\\S+) (\\S+)\\)");
    std::smatch m;
    if (!std::regex_match(text, m, re)) return false;
    *vx = std::atof(m[1].str().c_str());
    *vy = std::atof(m[2].str().c_str());
    return !(*vx == 0.0 && *vy == 0.0);
}

//
// The draws of a seeded run
//

// The drill's draws written out independently: a real draw is x / 2^32 of
// the next output scaled into its range, the type the high bits mod 7.
class IndependentDraws {
  public:
    explicit IndependentDraws(unsigned seed) : M_engine(seed) {}

    double real(double min, double max) {
        const double u = static_cast<double>(M_engine()) / 4294967296.0;
        return u * (max - min) + min;
    }
    int type() { return static_cast<int>((M_engine() >> 22) % 7); }

  private:
    std::mt19937 M_engine;
};

double normalized(double deg) {
    while (deg > 180.0) deg -= 360.0;
    while (deg < -180.0) deg += 360.0;
    return deg;
}

// Runs the recorded drill offline with seed 7 (and `extra` options) and
// checks every command that came from a draw against IndependentDraws, in
// the order the commands went out: the type, then per reset the placement
// angle, per shot the noise and then the speed. An adaptive run draws no
// speed: `speed` gives the shot's speed from the trials so far.
void expectSeededDraws(const std::vector<std::string> & extra,
                       const std::function<double(IndependentDraws &)> & speed) {
    TempDir dir;
    ASSERT_TRUE(dir.write("msg_logs/DEBUG.log", readFile(DATA_DIR + "/trainer_drill.log")));
    std::vector<std::string> args = {TRAINER, "--offline", "--random_seed", "7"};
    args.insert(args.end(), extra.begin(), extra.end());
    ChildProcess trainer;
    ASSERT_TRUE(trainer.start(args, dir.path()));
    ASSERT_TRUE(trainer.wait(RUN_LIMIT_MSEC));
    EXPECT_EQ(0, trainer.exitCode()) << trainer.err();

    IndependentDraws draws(7);
    double place_x = 0.0;
    double place_y = 0.0;
    int types = 0;
    int placements = 0;
    int shots = 0;
    for (const std::string & line : splitLines(trainer.out())) {
        const std::string text = sentCommand(line);
        double a = 0.0;
        double b = 0.0;
        if (text.compare(0, 19, "(change_player_type") == 0) {
            EXPECT_EQ("(change_player_type ORVANE2007 1 " + std::to_string(draws.type()) + ")",
                      text);
            ++types;
        } else if (placement(text, &a, &b)) {
            const double deg = normalized(draws.real(0.0, 360.0));
            place_x = 20.0 * std::cos(deg * PI / 180.0);
            place_y = 20.0 * std::sin(deg * PI / 180.0);
            EXPECT_NEAR(place_x, a, 1e-4) << text;
            EXPECT_NEAR(place_y, b, 1e-4) << text;
            ++placements;
        } else if (shot(text, &a, &b)) {
            const double noise = draws.real(-50.0, 50.0);
            const double v = speed(draws);
            const double dir = (std::atan2(place_y, place_x) * 180.0 / PI + noise) * PI / 180.0;
            EXPECT_NEAR(v * std::cos(dir), a, 1e-5) << text;
            EXPECT_NEAR(v * std::sin(dir), b, 1e-5) << text;
            ++shots;
        }
    }
    EXPECT_EQ(1, types);
    EXPECT_EQ(4, placements);
    EXPECT_EQ(3, shots);
}

TEST(DrillSeedTest, DrawsFollowTheSeedInTheDrillsOrder) {
    const double speed_max = 3.0;  // ball_speed_max of the recorded server
    expectSeededDraws({},
                      [speed_max](IndependentDraws & draws) { return draws.real(2.0, speed_max); });
}

// In the recorded drill every shot is reached (the scene is set again when
// the next kicker shows), so the estimator's choices follow from that alone.
TEST(DrillSeedTest, AdaptiveRunDrawsNoSpeed) {
    PsiEstimator estimator(2.0, 3.0);
    expectSeededDraws({"--adapt", "speed"}, [&estimator](IndependentDraws &) {
        const double v = estimator.nextStimulus();
        estimator.update(v, true);
        return v;
    });
}

//
// Outcomes on a scripted game
//

std::string seeGlobal(long cycle, const std::string & ball, const std::string & players) {
    return "(see_global " + std::to_string(cycle) + " ((g r) 52.5 0) ((g l) -52.5 0) ((b) " + ball +
           " 0 0) " + players + ")\nENDOFCHARZUV\n";
}

// Everybody far from the ball, unless a cycle says otherwise.
const std::string FAR_PLAYERS =
    "((p \"ORVANE2007\" 1) -20 0 0 0 0 0) ((p \"ORVANE2007\" 2) -30 10 0 0 0 0) "
    "((p \"Opp\" 1) 3 -37 0 0 0 0)";

// The recorded handshake and kick-off, then one scripted see_global per
// cycle from 1 to 35. Trials are shot at 5, 10, 15, 20, 25 and 35.
std::string scriptedGame() {
    const std::string drill = readFile(DATA_DIR + "/trainer_drill.log");
    const std::string kick_off = "(hear referee 0 play_on)\n";
    std::string game = drill.substr(0, drill.find(kick_off) + kick_off.size());
    for (long c = 1; c <= 35; ++c) {
        std::string ball = "0 0";
        std::string players = FAR_PLAYERS;
        switch (c) {
            case 1:  // the first reset: no trial under way yet
                players = "((p \"ORVANE2007\" 1) 0.5 0 0 0 0 0) ((p \"Opp\" 1) 3 -37 0 0 0 0)";
                break;
            case 6:  // player 1 reaches the ball
                ball = "5 0";
                players = "((p \"ORVANE2007\" 1) 5.3 0 0 0 0 0) ((p \"Opp\" 1) 3 -37 0 0 0 0)";
                break;
            case 11:  // the right team's 1 gets there
                ball = "4 4";
                players = "((p \"ORVANE2007\" 1) -20 0 0 0 0 0) ((p \"Opp\" 1) 4.2 4 0 0 0 0)";
                break;
            case 16:  // both left 1 and left 2 can kick it; 2 is nearer
                ball = "3 3";
                players =
                    "((p \"ORVANE2007\" 1) 3.5 3 0 0 0 0) ((p \"ORVANE2007\" 2) 3.1 3 0 0 0 0) "
                    "((p \"Opp\" 1) 3 -37 0 0 0 0)";
                break;
            case 21:  // over the side line
                ball = "10 40";
                break;
            default:
                if (c > 25 && c <= 31) ball = std::to_string(c - 20) + " 1";  // rolling
                break;
        }
        game += seeGlobal(c, ball, players);
    }
    return game;
}

TEST(DrillOutcomeTest, ScriptedGameGivesEveryOutcome) {
    TempDir dir;
    ASSERT_TRUE(dir.write("msg_logs/DEBUG.log", scriptedGame()));
    const std::string stats = dir.path() + "/stats.jsonl";
    ChildProcess trainer;
    ASSERT_TRUE(trainer.start(
        {TRAINER, "--offline", "--random_seed", "3", "--trial_cycles", "6", "--stats_file", stats},
        dir.path()));
    ASSERT_TRUE(trainer.wait(RUN_LIMIT_MSEC));
    EXPECT_EQ(0, trainer.exitCode()) << trainer.err();

    struct Expected {
        TrialOutcome outcome;
        SideID kicker_side;
        int kicker_unum;
        long shot_cycle;
        long cycles;
        double ball_x;
        double ball_y;
        double player_x;  // where left player 1 was at the end
        double player_y;
    };
    const Expected expected[] = {
        {TRIAL_REACHED, LEFT, 1, 5, 1, 5, 0, 5.3, 0},
        {TRIAL_INTERCEPTED, RIGHT, 1, 10, 1, 4, 4, -20, 0},
        {TRIAL_INTERCEPTED, LEFT, 2, 15, 1, 3, 3, 3.5, 3},
        {TRIAL_OUT, NEUTRAL, 0, 20, 1, 10, 40, -20, 0},
        {TRIAL_TIMEOUT, NEUTRAL, 0, 25, 6, 11, 1, -20, 0},
        {TRIAL_UNFINISHED, NEUTRAL, 0, 35, 0, 0, 0, -20, 0},
    };
    const std::vector<TrialRecord> records = readRecords(stats);
    ASSERT_EQ(6u, records.size()) << readFile(stats);
    for (size_t i = 0; i < records.size(); ++i) {
        const TrialRecord & r = records[i];
        const Expected & e = expected[i];
        SCOPED_TRACE("trial " + std::to_string(i + 1));
        EXPECT_EQ(static_cast<long>(i + 1), r.trial);
        EXPECT_EQ(e.outcome, r.outcome);
        EXPECT_EQ(e.kicker_side, r.kicker_side);
        EXPECT_EQ(e.kicker_unum, r.kicker_unum);
        EXPECT_EQ(e.shot_cycle, r.shot_cycle);
        EXPECT_EQ(e.cycles, r.cycles);
        EXPECT_DOUBLE_EQ(e.ball_x, r.ball_x);
        EXPECT_DOUBLE_EQ(e.ball_y, r.ball_y);
        EXPECT_EQ(3, r.seed);
        EXPECT_EQ("ORVANE2007", r.team);
        EXPECT_NEAR(20.0, std::hypot(r.place_x, r.place_y), 1e-9);
        EXPECT_LE(std::fabs(r.angle_to_bearing), 50.0);
        EXPECT_GE(r.shot_speed, 2.0);
        EXPECT_LT(r.shot_speed, 3.0);
        EXPECT_NEAR(std::hypot(e.ball_x - e.player_x, e.ball_y - e.player_y), r.player_dist, 1e-9);
    }

    // The summary closes the standard output; "finished" closes the error.
    const std::vector<std::string> out = splitLines(trainer.out());
    const std::vector<std::string> summary = {
        "drill summary:",
        "  trials ended: 5",
        "  reached: 1 (20.0 %)",
        "  intercepted: 2 (40.0 %)",
        "  timeout: 1 (20.0 %)",
        "  out: 1 (20.0 %)",
        "  unfinished: 1 (in no rate)",
        "  reach rate of player 1: 20.0 % (95 % Wilson interval 3.6 % to 62.4 %)",
        "  cycles to reach: median 1.0, mean 1.0",
    };
    ASSERT_GE(out.size(), summary.size());
    EXPECT_EQ(summary, std::vector<std::string>(out.end() - summary.size(), out.end()));
    EXPECT_EQ("trainer: finished.", splitLines(trainer.err()).back());
}

// Standard error on a terminal shows one line rewritten after each trial;
// anywhere else nothing of it appears. `script` gives the trainer a terminal.
TEST(DrillProgressTest, OneLineRewrittenOnATerminalOnly) {
    const std::string script = "/usr/bin/script";
    if (::access(script.c_str(), X_OK) != 0) GTEST_SKIP() << "no " << script;
    TempDir dir;
    ASSERT_TRUE(dir.write("msg_logs/DEBUG.log", scriptedGame()));
    const std::string args = "--offline --random_seed 3 --trial_cycles 6 --trials 5 --adapt speed";
    ChildProcess piped;
    ASSERT_TRUE(piped.start({"/bin/sh", "-c", "'" + TRAINER + "' " + args}, dir.path()));
    ASSERT_TRUE(piped.wait(RUN_LIMIT_MSEC));
    EXPECT_EQ(std::string::npos, piped.err().find('\r'));
    EXPECT_EQ(std::string::npos, piped.err().find("trials 1"));

    ChildProcess terminal;
    ASSERT_TRUE(terminal.start(
        {script, "-qec", "'" + TRAINER + "' " + args + " >/dev/null", "/dev/null"}, dir.path()));
    ASSERT_TRUE(terminal.wait(RUN_LIMIT_MSEC));
    EXPECT_EQ(0, terminal.exitCode()) << terminal.out();
    // Outcomes: reached, intercepted twice, out, timeout; the terminal's
    // line ends come as "\r\n".
    const std::regex progress(
        "\rtrials 1 of 5, reach rate 100.0 %, threshold \\d\\.\\d\\d m/cycle, interval width "
        "\\d\\.\\d\\d"
        "\rtrials 2 of 5, reach rate 50.0 %, [^\r]*"
        "\rtrials 3 of 5, reach rate 33.3 %, [^\r]*"
        "\rtrials 4 of 5, reach rate 25.0 %, [^\r]*"
        "\rtrials 5 of 5, reach rate 20.0 %, threshold [^\r]*\r\n");
    EXPECT_TRUE(std::regex_search(terminal.out(), progress)) << terminal.out();
}

TEST(DrillOutcomeTest, TrialLimitEndsAnOfflineRun) {
    TempDir dir;
    ASSERT_TRUE(dir.write("msg_logs/DEBUG.log", scriptedGame()));
    ChildProcess trainer;
    ASSERT_TRUE(trainer.start({TRAINER, "--offline", "--trials", "2"}, dir.path()));
    ASSERT_TRUE(trainer.wait(RUN_LIMIT_MSEC));
    EXPECT_EQ(0, trainer.exitCode());
    const std::string out = trainer.out();
    EXPECT_NE(std::string::npos, out.find("\n  trials ended: 2\n")) << out;
    EXPECT_NE(std::string::npos, out.find("\n  unfinished: 0 (in no rate)\n")) << out;
    // The scene was set at 1 and after the first trial, not after the last.
    int resets = 0;
    for (const std::string & line : splitLines(out)) {
        resets += line == "OK send command [(recover)]" ? 1 : 0;
    }
    EXPECT_EQ(2, resets) << out;
    EXPECT_EQ("trainer: finished.", splitLines(trainer.err()).back());
}

TEST(DrillOutcomeTest, WithoutDrillOptionsNoSummary) {
    TempDir dir;
    ASSERT_TRUE(dir.write("msg_logs/DEBUG.log", scriptedGame()));
    ChildProcess trainer;
    ASSERT_TRUE(trainer.start({TRAINER, "--offline"}, dir.path()));
    ASSERT_TRUE(trainer.wait(RUN_LIMIT_MSEC));
    EXPECT_EQ(std::string::npos, trainer.out().find("drill summary:"));
}

TEST(DrillOutcomeTest, DrillOptionsAreReadFromTheConfigurationFile) {
    TempDir dir;
    ASSERT_TRUE(dir.write("msg_logs/DEBUG.log", scriptedGame()));
    ASSERT_TRUE(dir.write("trainer.conf", "trials : 1\nstats_file = from_file.jsonl\n"));
    ChildProcess trainer;
    ASSERT_TRUE(trainer.start(
        {TRAINER, "--offline", "--trainer-config", dir.path() + "/trainer.conf"}, dir.path()));
    ASSERT_TRUE(trainer.wait(RUN_LIMIT_MSEC));
    EXPECT_EQ(0, trainer.exitCode());
    EXPECT_EQ(1u, readRecords(dir.path() + "/from_file.jsonl").size());
    EXPECT_NE(std::string::npos, trainer.out().find("\n  trials ended: 1\n"));
}

TEST(DrillOutcomeTest, UnwritableStatisticsFileStopsTheStart) {
    LoopbackPeer server;
    ChildProcess trainer;
    ASSERT_TRUE(trainer.start({TRAINER, "--port", std::to_string(server.port()), "--host",
                               "127.0.0.1", "--stats_file", "/nonexistent-dir/s.jsonl"}));
    ASSERT_TRUE(trainer.wait(RUN_LIMIT_MSEC));
    EXPECT_EQ(1, trainer.exitCode());
    EXPECT_EQ(
        "***ERROR*** TrialRecordWriter. cannot open [/nonexistent-dir/s.jsonl]: No such file or "
        "directory\n",
        trainer.err());
    EXPECT_EQ("", server.receive(200));
}

TEST(DrillOptionsTest, BadAdaptValuesStopTheStart) {
    const std::vector<std::string> cases[] = {
        {"--adapt", "fast"},
        {"--adapt", "speed", "--adapt_precision", "-0.5"},
        {"--adapt", "on"},
    };
    const std::string errors[] = {
        "***ERROR*** DrillOptions. --adapt must be off or speed: [fast]\n",
        "***ERROR*** DrillOptions. --adapt_precision must be a number of at least 0: [-0.5]\n",
        "***ERROR*** DrillOptions. --adapt must be off or speed: [on]\n",
    };
    for (size_t i = 0; i < 3; ++i) {
        LoopbackPeer server;
        std::vector<std::string> args = {TRAINER, "--port", std::to_string(server.port()), "--host",
                                         "127.0.0.1"};
        args.insert(args.end(), cases[i].begin(), cases[i].end());
        ChildProcess trainer;
        ASSERT_TRUE(trainer.start(args));
        ASSERT_TRUE(trainer.wait(RUN_LIMIT_MSEC));
        EXPECT_EQ(1, trainer.exitCode()) << errors[i];
        EXPECT_EQ(errors[i], trainer.err());
        EXPECT_EQ("", server.receive(200));
    }
}

TEST(DrillOptionsTest, HelpShowsTheDrillGroupAfterTheTrainerOptions) {
    ChildProcess trainer;
    ASSERT_TRUE(trainer.start({TRAINER, "--help"}));
    ASSERT_TRUE(trainer.wait(RUN_LIMIT_MSEC));
    EXPECT_EQ(1, trainer.exitCode());
    const std::vector<std::string> out = splitLines(trainer.out());
    const std::vector<std::string> & drill = drillHelpLines();
    ASSERT_GT(out.size(), drill.size());
    EXPECT_EQ(drill, std::vector<std::string>(out.end() - drill.size(), out.end()));
    EXPECT_EQ("  --use_ear <Value> : (DefaultValue=\"false\")", out[out.size() - drill.size() - 1]);
}

//
// Against the stand-in
//

// One seeded run of five trials against a seeded, synchronous stand-in;
// returns the statistics file's text.
std::string seededRun(const TempDir & dir, const std::string & name) {
    const std::string record = dir.path() + "/" + name + ".commands";
    const std::string stats = dir.path() + "/" + name + ".jsonl";
    ChildProcess standin;
    EXPECT_TRUE(
        standin.start({STANDIN, "--port", "0", "--synch", "--cycle-ms", "10", "--cycles", "3000",
                       "--seed", "5", "--record", record, "--silence-ms", "10000"}));
    std::string port;
    EXPECT_TRUE(standin.readLine(&port, 5000)) << standin.err();
    ChildProcess trainer;
    EXPECT_TRUE(
        trainer.start({TRAINER, "--host", "127.0.0.1", "--port", port, "--random_seed", "7",
                       "--trials", "5", "--stats_file", stats, "--server_wait_seconds", "5"}));
    EXPECT_TRUE(trainer.wait(RUN_LIMIT_MSEC));
    EXPECT_EQ(0, trainer.exitCode()) << trainer.err();
    EXPECT_NE(std::string::npos, trainer.out().find("\n  trials ended: 5\n")) << trainer.out();
    // The stand-in would wait for a trainer that has gone.
    standin.signal(SIGTERM);
    standin.wait(RUN_LIMIT_MSEC);

    // Each record holds the placement and the shot that the simulator got.
    std::vector<double> placements;
    std::vector<double> shots;
    for (const std::string & line : splitLines(readFile(record))) {
        const std::string text = line.substr(line.find(' ') + 1);
        double a = 0.0;
        double b = 0.0;
        if (placement(text, &a, &b)) {
            placements.push_back(a);
            placements.push_back(b);
        } else if (shot(text, &a, &b)) {
            shots.push_back(placements[placements.size() - 2]);
            shots.push_back(placements.back());
            shots.push_back(std::hypot(a, b));
            shots.push_back(std::atol(line.c_str()));
        }
    }
    const std::vector<TrialRecord> records = readRecords(stats);
    EXPECT_EQ(5u, records.size());
    EXPECT_GE(shots.size(), 4 * records.size());
    for (size_t i = 0; i < records.size() && 4 * i + 3 < shots.size(); ++i) {
        EXPECT_NEAR(shots[4 * i], records[i].place_x, 1e-4);
        EXPECT_NEAR(shots[4 * i + 1], records[i].place_y, 1e-4);
        EXPECT_NEAR(shots[4 * i + 2], records[i].shot_speed, 1e-4);
        EXPECT_EQ(static_cast<long>(shots[4 * i + 3]), records[i].shot_cycle);
        EXPECT_EQ(7, records[i].seed);
        EXPECT_NE(TRIAL_UNFINISHED, records[i].outcome);
    }
    return readFile(stats);
}

// One adaptive run against a seeded, synchronous stand-in until the
// threshold's interval is at most 0.2 m/cycle wide; returns the statistics
// file's text. The stand-in's chaser runs at its type's top speed, so it
// reaches slow shots and misses fast ones within the 25 cycles a trial may
// take: its reach threshold lies inside [2, 3).
std::string adaptiveRun(const TempDir & dir, const std::string & name) {
    const std::string stats = dir.path() + "/" + name + ".jsonl";
    ChildProcess standin;
    EXPECT_TRUE(standin.start({STANDIN, "--port", "0", "--synch", "--cycle-ms", "10", "--cycles",
                               "100000", "--seed", "5", "--silence-ms", "10000"}));
    std::string port;
    EXPECT_TRUE(standin.readLine(&port, 5000)) << standin.err();
    ChildProcess trainer;
    EXPECT_TRUE(trainer.start({TRAINER, "--host", "127.0.0.1", "--port", port, "--random_seed", "3",
                               "--adapt", "speed", "--adapt_precision", "0.2", "--trial_cycles",
                               "25", "--stats_file", stats, "--server_wait_seconds", "5"}));
    EXPECT_TRUE(trainer.wait(RUN_LIMIT_MSEC));
    EXPECT_EQ(0, trainer.exitCode()) << trainer.err();
    EXPECT_EQ("trainer: finished.", splitLines(trainer.err()).back());
    standin.signal(SIGTERM);
    standin.wait(RUN_LIMIT_MSEC);

    // Every record carries the speed chosen and the estimate after it; the
    // run ended at the first that may stop it: twenty trials or more with
    // both outcomes, no limit named, the interval narrow enough.
    const std::vector<TrialRecord> records = readRecords(stats);
    EXPECT_GT(records.size(), 10u);
    long reached = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const TrialRecord & r = records[i];
        reached += r.outcome == TRIAL_REACHED ? 1 : 0;
        SCOPED_TRACE("trial " + std::to_string(r.trial));
        EXPECT_TRUE(r.adaptive);
        EXPECT_NE(TRIAL_UNFINISHED, r.outcome);
        EXPECT_NEAR(r.adapt_speed, r.shot_speed, 1e-4);
        EXPECT_GE(r.adapt_speed, 2.0);
        EXPECT_LT(r.adapt_speed, 3.0);
        EXPECT_LE(r.threshold_low, r.threshold);
        EXPECT_LE(r.threshold, r.threshold_high);
        const bool last = i + 1 == records.size();
        const bool both = reached > 0 && reached < static_cast<long>(i + 1);
        EXPECT_EQ(last, i + 1 >= 20 && both && r.adapt_note.empty() &&
                            r.threshold_high - r.threshold_low <= 0.2);
    }
    if (records.empty()) return std::string();

    // The summary ends with the last record's estimate, well inside the range.
    const TrialRecord & last = records.back();
    EXPECT_GT(last.threshold_low, 2.0);
    EXPECT_LT(last.threshold_high, 3.0);
    const std::vector<std::string> out = splitLines(trainer.out());
    const std::string ended = "  trials ended: " + std::to_string(records.size());
    EXPECT_NE(out.end(), std::find(out.begin(), out.end(), ended));
    const auto threshold = std::find_if(out.begin(), out.end(), [](const std::string & line) {
        return line.find("  reach threshold of player 1: ") == 0;
    });
    EXPECT_TRUE(threshold != out.end() && threshold + 1 != out.end());
    if (threshold == out.end() || threshold + 1 == out.end()) return std::string();
    const std::regex estimate(
        "  reach threshold of player 1: (\\d\\.\\d\\d) m/cycle "
        "\\(95 % interval (\\d\\.\\d\\d) to (\\d\\.\\d\\d), width (0\\.[01]\\d|0\\.20)\\)");
    std::smatch m;
    EXPECT_TRUE(std::regex_match(*threshold, m, estimate)) << *threshold;
    if (m.size() == 5) {
        EXPECT_NEAR(last.threshold, std::atof(m[1].str().c_str()), 0.005);
        EXPECT_NEAR(last.threshold_low, std::atof(m[2].str().c_str()), 0.005);
        EXPECT_NEAR(last.threshold_high, std::atof(m[3].str().c_str()), 0.005);
    }
    EXPECT_EQ(0u, (threshold + 1)->find("  slope: ")) << *(threshold + 1);
    return readFile(stats);
}

TEST(DrillAgainstStandinTest, AdaptiveRunEndsWithItsEstimateAndRepeats) {
    TempDir dir;
    const std::string first = adaptiveRun(dir, "first");
    const std::string second = adaptiveRun(dir, "second");
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

TEST(DrillAgainstStandinTest, SeededRunsEndAfterTheirTrialsAndRepeat) {
    TempDir dir;
    const std::string first = seededRun(dir, "first");
    const std::string second = seededRun(dir, "second");
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace program_test
}  // namespace vesk
