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
// the order the commands went out: per reset the placement angle, per shot
// the noise and then the speed, all from the engine seeded with 7; the type
// (`type` gives it) from its own engine, seeded with 8. An adaptive run draws
// no speed: `speed` gives the shot's speed from the trials so far.
void expectSeededDraws(const std::vector<std::string> & extra,
                       const std::function<double(IndependentDraws &)> & speed,
                       const std::function<int(IndependentDraws &)> & type) {
    TempDir dir;
    ASSERT_TRUE(dir.write("msg_logs/DEBUG.log", readFile(DATA_DIR + "/trainer_drill.log")));
    std::vector<std::string> args = {TRAINER, "--offline", "--random_seed", "7"};
    args.insert(args.end(), extra.begin(), extra.end());
    ChildProcess trainer;
    ASSERT_TRUE(trainer.start(args, dir.path()));
    ASSERT_TRUE(trainer.wait(RUN_LIMIT_MSEC));
    EXPECT_EQ(0, trainer.exitCode()) << trainer.err();

    IndependentDraws draws(7);
    IndependentDraws type_draws(8);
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
            EXPECT_EQ("(change_player_type ORVANE2007 1 " + std::to_string(type(type_draws)) + ")",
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

int randomType(IndependentDraws & draws) {
    return draws.type();
}

TEST(DrillSeedTest, DrawsFollowTheSeedInTheDrillsOrder) {
    const double speed_max = 3.0;  // ball_speed_max of the recorded server
    expectSeededDraws(
        {}, [speed_max](IndependentDraws & draws) { return draws.real(2.0, speed_max); },
        randomType);
}

// A type given by number draws nothing: the trials' draws stay the same.
TEST(DrillSeedTest, GivenTypeIsSentAndLeavesTheTrialsDraws) {
    expectSeededDraws(
        {"--player_type", "12"}, [](IndependentDraws & draws) { return draws.real(2.0, 3.0); },
        [](IndependentDraws &) { return 12; });
}

// In the recorded drill every shot is reached (the scene is set again when
// the next kicker shows), so the estimator's choices follow from that alone.
TEST(DrillSeedTest, AdaptiveRunDrawsNoSpeed) {
    PsiEstimator estimator(2.0, 3.0);
    expectSeededDraws(
        {"--adapt", "speed"},
        [&estimator](IndependentDraws &) {
            const double v = estimator.nextStimulus();
            estimator.update(v, true);
            return v;
        },
        randomType);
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
        "  player type of player 1: 0 (start), kickable area 1.085 m",
        "  shot speed range: 2.00 to 3.00 m/cycle",
    };
    ASSERT_GE(out.size(), summary.size());
    EXPECT_EQ(summary, std::vector<std::string>(out.end() - summary.size(), out.end()));
    EXPECT_EQ("trainer: finished.", splitLines(trainer.err()).back());
}

// The recorded handshake and kick-off, then cycles 1 to 20 in which the
// referee stops play after the first two shots (at 5 and 11): the ball put
// back on the side line within player 1's reach, then a goal. A play_on
// heard during the third trial (shot at 16) does not end it.
std::string refereeGame() {
    const std::string drill = readFile(DATA_DIR + "/trainer_drill.log");
    const std::string kick_off = "(hear referee 0 play_on)\n";
    std::string game = drill.substr(0, drill.find(kick_off) + kick_off.size());
    for (long c = 1; c <= 20; ++c) {
        std::string ball = "0 0";
        std::string players = FAR_PLAYERS;
        switch (c) {
            case 1:
                players = "((p \"ORVANE2007\" 1) 0.5 0 0 0 0 0) ((p \"Opp\" 1) 3 -37 0 0 0 0)";
                break;
            case 7:
                game += "(hear referee 7 kick_in_l)\n";
                ball = "10 34";
                players = "((p \"ORVANE2007\" 1) 10.5 34 0 0 0 0) ((p \"Opp\" 1) 3 -37 0 0 0 0)";
                break;
            case 12:
                game += "(hear referee 12 goal_l_1)\n";
                break;
            case 17:
                game += "(hear referee 17 play_on)\n";
                ball = "2 1";
                break;
            case 18:
                ball = "4 2";
                players = "((p \"ORVANE2007\" 1) 4.5 2 0 0 0 0) ((p \"Opp\" 1) 3 -37 0 0 0 0)";
                break;
            default:
                break;
        }
        game += seeGlobal(c, ball, players);
    }
    return game;
}

// Without a cycle limit too: the decision is the end.
TEST(DrillOutcomeTest, RefereeDecisionAfterTheShotEndsTheTrialAsOut) {
    TempDir dir;
    ASSERT_TRUE(dir.write("msg_logs/DEBUG.log", refereeGame()));
    const std::string stats = dir.path() + "/stats.jsonl";
    ChildProcess trainer;
    ASSERT_TRUE(
        trainer.start({TRAINER, "--offline", "--trials", "3", "--stats_file", stats}, dir.path()));
    ASSERT_TRUE(trainer.wait(RUN_LIMIT_MSEC));
    EXPECT_EQ(0, trainer.exitCode()) << trainer.err();

    struct Expected {
        TrialOutcome outcome;
        long shot_cycle;
        long cycles;
        SideID kicker_side;
    };
    const Expected expected[] = {
        {TRIAL_OUT, 5, 2, NEUTRAL},
        {TRIAL_OUT, 11, 1, NEUTRAL},
        {TRIAL_REACHED, 16, 2, LEFT},
    };
    const std::vector<TrialRecord> records = readRecords(stats);
    ASSERT_EQ(3u, records.size()) << readFile(stats);
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE("trial " + std::to_string(i + 1));
        EXPECT_EQ(expected[i].outcome, records[i].outcome);
        EXPECT_EQ(expected[i].shot_cycle, records[i].shot_cycle);
        EXPECT_EQ(expected[i].cycles, records[i].cycles);
        EXPECT_EQ(expected[i].kicker_side, records[i].kicker_side);
    }
    EXPECT_NE(std::string::npos, trainer.out().find("\n  out: 2 (66.7 %)\n")) << trainer.out();
}

// A measured run hears the referee unless told not to; a run without drill
// options stays as it was. A simulator with the referee on and a trainer
// that will not hear it: one line says what that costs.
TEST(DrillEarTest, OnInAMeasuredRunUnlessSwitchedOff) {
    const std::string warning =
        "trainer: the referee is on but the ear is off (--use_ear off): its decisions cannot be "
        "heard, and a trial ends as out only when its ball is seen at rest where the referee put "
        "it.";
    struct Case {
        std::vector<std::string> args;
        int ear_on;  // "(ear on)" commands sent
        int warnings;
    };
    const Case cases[] = {
        {{}, 0, 0},
        {{"--trials", "1"}, 1, 0},
        {{"--trials", "1", "--use_ear", "off"}, 0, 1},
        {{"--trials", "1", "--use_ear", "true"}, 1, 0},
        {{"--use_ear", "on"}, 1, 0},
        {{"--use_ear", "off"}, 0, 0},
    };
    std::string game = scriptedGame();
    const std::string referee_off = "(coach_w_referee 0)";
    ASSERT_NE(std::string::npos, game.find(referee_off));
    game.replace(game.find(referee_off), referee_off.size(), "(coach_w_referee 1)");
    TempDir dir;
    ASSERT_TRUE(dir.write("msg_logs/DEBUG.log", game));
    for (const Case & c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        std::vector<std::string> args = {TRAINER, "--offline"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ChildProcess trainer;
        ASSERT_TRUE(trainer.start(args, dir.path()));
        ASSERT_TRUE(trainer.wait(RUN_LIMIT_MSEC));
        EXPECT_EQ(0, trainer.exitCode()) << trainer.err();
        int ear_on = 0;
        for (const std::string & line : splitLines(trainer.out())) {
            ear_on += sentCommand(line) == "(ear on)" ? 1 : 0;
        }
        int warnings = 0;
        for (const std::string & line : splitLines(trainer.err())) {
            warnings += line == warning ? 1 : 0;
        }
        EXPECT_EQ(c.ear_on, ear_on);
        EXPECT_EQ(c.warnings, warnings) << trainer.err();
    }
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

// A shot as the stand-in received it: the placement before it, the
// commanded velocity and the cycle.
struct ReceivedShot {
    double place_x, place_y, vx, vy;
    long cycle;
};

struct StandinRun {
    std::vector<TrialRecord> records;
    std::vector<ReceivedShot> shots;
    std::string stats;  // the statistics file's text
    std::string err;    // the trainer's standard error
    std::string out;    // the trainer's standard output
    int type_changes;   // change_player_type commands the stand-in received
};

// One seeded run of five trials (trainer seed 7) against a seeded,
// synchronous stand-in, with extra options for either.
StandinRun runAgainstStandin(const TempDir & dir, const std::string & name,
                             const std::vector<std::string> & standin_extra,
                             const std::vector<std::string> & trainer_extra) {
    StandinRun run;
    run.type_changes = 0;
    const std::string record = dir.path() + "/" + name + ".commands";
    const std::string stats = dir.path() + "/" + name + ".jsonl";
    std::vector<std::string> standin_args = {
        STANDIN, "--port", "0", "--synch",  "--cycle-ms", "10",           "--cycles",
        "3000",  "--seed", "5", "--record", record,       "--silence-ms", "10000"};
    standin_args.insert(standin_args.end(), standin_extra.begin(), standin_extra.end());
    ChildProcess standin;
    EXPECT_TRUE(standin.start(standin_args));
    std::string port;
    EXPECT_TRUE(standin.readLine(&port, 5000)) << standin.err();
    std::vector<std::string> trainer_args = {
        TRAINER, "--host",   "127.0.0.1", "--port",       port,  "--random_seed",
        "7",     "--trials", "5",         "--stats_file", stats, "--server_wait_seconds",
        "5"};
    trainer_args.insert(trainer_args.end(), trainer_extra.begin(), trainer_extra.end());
    ChildProcess trainer;
    EXPECT_TRUE(trainer.start(trainer_args));
    EXPECT_TRUE(trainer.wait(RUN_LIMIT_MSEC));
    EXPECT_EQ(0, trainer.exitCode()) << trainer.err();
    EXPECT_NE(std::string::npos, trainer.out().find("\n  trials ended: 5\n")) << trainer.out();
    // The stand-in would wait for a trainer that has gone.
    standin.signal(SIGTERM);
    standin.wait(RUN_LIMIT_MSEC);

    double place_x = 0.0;
    double place_y = 0.0;
    for (const std::string & line : splitLines(readFile(record))) {
        const std::string text = line.substr(line.find(' ') + 1);
        double a = 0.0;
        double b = 0.0;
        if (placement(text, &a, &b)) {
            place_x = a;
            place_y = b;
        } else if (shot(text, &a, &b)) {
            run.shots.push_back({place_x, place_y, a, b, std::atol(line.c_str())});
        } else if (text.compare(0, 19, "(change_player_type") == 0) {
            ++run.type_changes;
        }
    }
    run.records = readRecords(stats);
    run.stats = readFile(stats);
    run.err = trainer.err();
    run.out = trainer.out();
    EXPECT_EQ(5u, run.records.size());
    return run;
}

// Each record holds the placement and the shot that the simulator got.
void expectRecordsMatchShots(const StandinRun & run) {
    EXPECT_GE(run.shots.size(), run.records.size());
    for (size_t i = 0; i < run.records.size() && i < run.shots.size(); ++i) {
        const TrialRecord & r = run.records[i];
        const ReceivedShot & s = run.shots[i];
        SCOPED_TRACE("trial " + std::to_string(r.trial));
        EXPECT_NEAR(s.place_x, r.place_x, 1e-4);
        EXPECT_NEAR(s.place_y, r.place_y, 1e-4);
        EXPECT_NEAR(std::hypot(s.vx, s.vy), r.shot_speed, 1e-4);
        EXPECT_EQ(s.cycle, r.shot_cycle);
        EXPECT_EQ(7, r.seed);
        EXPECT_NE(TRIAL_UNFINISHED, r.outcome);
    }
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
    const StandinRun first = runAgainstStandin(dir, "first", {}, {});
    const StandinRun second = runAgainstStandin(dir, "second", {}, {});
    expectRecordsMatchShots(first);
    expectRecordsMatchShots(second);
    EXPECT_FALSE(first.stats.empty());
    EXPECT_EQ(first.stats, second.stats);
}

// A line of the library's command log: a command sent, or a reply received.
bool isCommandLogLine(const std::string & line) {
    static const std::regex S_log(
        "OK send command \\[.*\\]|failed to send command \\[.*\\]|"
        "trainer: \\[\\d+, \\d+\\] recv \\(ok .*");
    return std::regex_match(line, S_log);
}

// The command log off: not one command or reply line, and otherwise the same
// run: the simulator got the same commands, and the drill printed the same
// lines, wrote the same records and said the same on standard error.
TEST(DrillAgainstStandinTest, LogCommandsOffPrintsNoCommandOrReplyLineAndMeasuresTheSame) {
    TempDir dir;
    const StandinRun logged = runAgainstStandin(dir, "logged", {}, {});
    const StandinRun quiet = runAgainstStandin(dir, "quiet", {}, {"--log_commands", "off"});
    std::vector<std::string> drill_lines;
    int log_lines = 0;
    bool after_log_line = false;
    for (const std::string & line : splitLines(logged.out)) {
        // A reply that ends in a newline of its own leaves an empty line.
        if (isCommandLogLine(line) || (after_log_line && line.empty())) {
            ++log_lines;
            after_log_line = true;
        } else {
            drill_lines.push_back(line);
            after_log_line = false;
        }
    }
    // With the log on there is a line for each command and reply.
    EXPECT_GT(log_lines, 20);
    for (const std::string & line : splitLines(quiet.out)) {
        EXPECT_FALSE(isCommandLogLine(line)) << line;
    }
    EXPECT_EQ(drill_lines, splitLines(quiet.out));
    EXPECT_NE(drill_lines.end(),
              std::find(drill_lines.begin(), drill_lines.end(), "drill summary:"));
    EXPECT_FALSE(logged.stats.empty());
    EXPECT_EQ(logged.stats, quiet.stats);
    EXPECT_EQ(logged.err, quiet.err);
    ASSERT_EQ(logged.shots.size(), quiet.shots.size());
    for (size_t k = 0; k < logged.shots.size(); ++k) {
        SCOPED_TRACE("shot " + std::to_string(k + 1));
        EXPECT_EQ(logged.shots[k].place_x, quiet.shots[k].place_x);
        EXPECT_EQ(logged.shots[k].place_y, quiet.shots[k].place_y);
        EXPECT_EQ(logged.shots[k].vx, quiet.shots[k].vx);
        EXPECT_EQ(logged.shots[k].vy, quiet.shots[k].vy);
        EXPECT_EQ(logged.shots[k].cycle, quiet.shots[k].cycle);
    }
}

// The type change at the tenth stopped decision, after a kick-off that came
// earlier (the change is still sent), and not sent at all (a type the
// simulator does not have): the simulator gets the same placements and
// shots, trial by trial.
TEST(DrillAgainstStandinTest, SeedRepeatsWhateverTheTypeChange) {
    TempDir dir;
    const StandinRun runs[] = {
        runAgainstStandin(dir, "stopped", {"--kick-off-wait", "30"}, {}),
        runAgainstStandin(dir, "early", {"--kick-off-wait", "2"}, {}),
        runAgainstStandin(dir, "unsent", {}, {"--player_type", "30"}),
    };
    for (const StandinRun & run : runs) {
        expectRecordsMatchShots(run);
        ASSERT_GE(run.shots.size(), 5u);
    }
    EXPECT_EQ(1, runs[0].type_changes);
    EXPECT_EQ(1, runs[1].type_changes);
    EXPECT_EQ(0, runs[2].type_changes);
    EXPECT_NE(std::string::npos,
              runs[2].err.find(" type change of ORVANE2007 1 to 30: not sent; the records hold "
                               "the type in force.\n"))
        << runs[2].err;
    for (size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE("trial " + std::to_string(k + 1));
        for (const StandinRun & run : {runs[1], runs[2]}) {
            EXPECT_EQ(runs[0].shots[k].place_x, run.shots[k].place_x);
            EXPECT_EQ(runs[0].shots[k].place_y, run.shots[k].place_y);
            EXPECT_EQ(runs[0].shots[k].vx, run.shots[k].vx);
            EXPECT_EQ(runs[0].shots[k].vy, run.shots[k].vy);
        }
    }
    // Without the change every player keeps the type he began with.
    for (const TrialRecord & r : runs[2].records) {
        EXPECT_EQ(0, r.player_type);
        EXPECT_EQ("start", r.player_type_source);
        EXPECT_NEAR(1.085, r.kickable_area, 1e-9);
    }
}

// The ball's first velocity as seen: without the stand-in's ball noise it is
// the shot the stand-in received; with it, within the noise's reach of that
// shot but not equal to it. Every record carries the run's settings and the
// player at the shot.
TEST(DrillAgainstStandinTest, RecordsHoldTheSeenShotAndTheRunsSettings) {
    TempDir dir;
    const StandinRun exact =
        runAgainstStandin(dir, "exact", {"--ball-rand", "0"}, {"--trial_cycles", "30"});
    const StandinRun noisy = runAgainstStandin(dir, "noisy", {}, {"--trial_cycles", "30"});
    int moved = 0;
    for (const StandinRun * run : {&exact, &noisy}) {
        expectRecordsMatchShots(*run);
        for (size_t i = 0; i < run->records.size() && i < run->shots.size(); ++i) {
            const TrialRecord & r = run->records[i];
            const ReceivedShot & s = run->shots[i];
            SCOPED_TRACE("trial " + std::to_string(r.trial));
            ASSERT_GE(r.seen_shot_speed, 0.0);
            const double seen_vx = r.seen_shot_speed * std::cos(r.seen_shot_dir * PI / 180.0);
            const double seen_vy = r.seen_shot_speed * std::sin(r.seen_shot_dir * PI / 180.0);
            const double off = std::hypot(seen_vx - s.vx, seen_vy - s.vy);
            const double speed = std::hypot(s.vx, s.vy);
            if (run == &exact) {
                EXPECT_NEAR(0.0, off, 1e-4);
            } else {
                // Each component moves by at most 5 % of the speed.
                EXPECT_LE(off, 0.05 * speed * std::sqrt(2.0) + 1e-4);
                moved += off > 1e-3 ? 1 : 0;
            }
            EXPECT_EQ(30, r.trial_cycles);
            EXPECT_EQ(2.0, r.shot_speed_min);
            EXPECT_EQ(3.0, r.shot_speed_max);  // the stand-in's ball_speed_max
            EXPECT_EQ(9.4, r.version);
            // The player was put 20 m away and runs at most 1.05 m a cycle
            // until the shot, four decisions later.
            ASSERT_GE(r.dist_at_shot, 0.0);
            EXPECT_NEAR(std::hypot(r.player_x_at_shot, r.player_y_at_shot), r.dist_at_shot, 1e-9);
            EXPECT_LE(std::hypot(r.player_x_at_shot - s.place_x, r.player_y_at_shot - s.place_y),
                      4 * 1.05 + 1e-3);
        }
    }
    EXPECT_GT(moved, 0);
}

}  // namespace
}  // namespace program_test
}  // namespace vesk
