// The trainer's records of a seeded run against the stand-in, compared field
// by field with the same trials worked out from the stand-in's own ground
// truth file. The trained player's type has a longer reach than type 0, and
// the chaser halts between the two reaches: a trainer that judged him by
// type 0 would miss every ball at his feet.
//
// When several ends meet in one cycle, the trial ends as the trainer sees
// that cycle: the referee's text arrives before the cycle's sight, so a
// decision ends it as out even if the sight shows a player at the ball the
// referee put back; then a player within reach (reached or intercepted), then
// the ball beyond a line (out), then the cycle limit (timeout). The details
// are in ground_truth_helper.h.
#include <gtest/gtest.h>
#include <signal.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/program/ground_truth_helper.h"
#include "tests/program/program_test_support.h"
#include "vesk/trial/trial_record.h"
#include "vesk/trial/trial_record_json.h"

namespace vesk {
namespace program_test {
namespace {

const std::string TEAM = "ORVANE2007";
const int TRIALS = 20;
const int TRIAL_CYCLES = 30;
// Type 1 of the recorded types reaches 1.17 m, type 0 1.085 m.
const char * const PLAYER_TYPE = "1";
const char * const CHASER_STOP = "1.13";
// Positions travel with six significant digits.
const double POS_TOLERANCE = 1e-4;
const double SPEED_TOLERANCE = 1e-3;
const double DIR_TOLERANCE = 0.01;

const char * sideName(SideID side) {
    return side == LEFT ? "l" : side == RIGHT ? "r" : "";
}

// a - b in degrees, within [-180, 180]: 179.99 and -179.99 are close.
double angleBetween(double a, double b) {
    return std::remainder(a - b, 360.0);
}

struct DrillRun {
    std::vector<TrialRecord> records;
    std::vector<std::string> truth;
};

// A synchronous, seeded stand-in with two full teams and its left player 1
// chasing the ball; the trainer measures TRIALS trials of at most
// TRIAL_CYCLES cycles. With the referee the trainer's ear is on.
DrillRun seededRun(const TempDir & dir, bool referee) {
    const std::string truth = dir.file(referee ? "truth_referee.jsonl" : "truth.jsonl");
    const std::string stats = dir.file(referee ? "stats_referee.jsonl" : "stats.jsonl");
    std::vector<std::string> standin_args = {STANDIN,
                                             "--port",
                                             "0",
                                             "--synch",
                                             "--cycle-ms",
                                             "10",
                                             "--cycles",
                                             "5000",
                                             "--seed",
                                             "5",
                                             "--left-count",
                                             "11",
                                             "--right-count",
                                             "11",
                                             "--chaser-stop",
                                             CHASER_STOP,
                                             "--truth",
                                             truth,
                                             "--silence-ms",
                                             "10000"};
    std::vector<std::string> trainer_args = {TRAINER,
                                             "--host",
                                             "127.0.0.1",
                                             "--port",
                                             "",
                                             "--random_seed",
                                             "4",
                                             "--player_type",
                                             PLAYER_TYPE,
                                             "--trials",
                                             std::to_string(TRIALS),
                                             "--trial_cycles",
                                             std::to_string(TRIAL_CYCLES),
                                             "--stats_file",
                                             stats,
                                             "--server_wait_seconds",
                                             "5"};
    if (referee) {
        // A measured run hears the referee without being told to.
        standin_args.push_back("--referee");
    }
    DrillRun run;
    ChildProcess standin;
    EXPECT_TRUE(standin.start(standin_args));
    std::string port;
    EXPECT_TRUE(standin.readLine(&port, 5000)) << standin.err();
    trainer_args[4] = port;
    ChildProcess trainer;
    EXPECT_TRUE(trainer.start(trainer_args));
    EXPECT_TRUE(trainer.wait(RUN_LIMIT_MSEC));
    EXPECT_EQ(0, trainer.exitCode()) << trainer.err();
    // The stand-in would wait for a trainer that has gone.
    standin.signal(SIGTERM);
    standin.wait(RUN_LIMIT_MSEC);
    for (const std::string & line : splitLines(readFile(stats))) {
        TrialRecord r;
        std::string error;
        EXPECT_TRUE(trialRecordFromJson(line, &r, &error)) << error << ": " << line;
        run.records.push_back(r);
    }
    run.truth = splitLines(readFile(truth));
    return run;
}

void expectRecordsAgreeWithTheTruth(const DrillRun & run, bool referee) {
    const TruthOracle oracle(run.truth, TEAM, 1, TRIAL_CYCLES, referee);
    std::string error;
    ASSERT_TRUE(oracle.ok(&error)) << error;
    const std::vector<TruthTrial> & truth = oracle.trials();
    EXPECT_EQ(static_cast<size_t>(TRIALS), run.records.size());
    EXPECT_EQ(run.records.size(), truth.size());
    for (size_t i = 0; i < run.records.size() && i < truth.size(); ++i) {
        const TrialRecord & r = run.records[i];
        const TruthTrial & t = truth[i];
        SCOPED_TRACE("trial " + std::to_string(i + 1) + ", " + t.describe());
        EXPECT_EQ(static_cast<long>(i + 1), r.trial);
        EXPECT_EQ(t.shot_cycle, r.shot_cycle);
        EXPECT_NEAR(t.place_x, r.place_x, POS_TOLERANCE);
        EXPECT_NEAR(t.place_y, r.place_y, POS_TOLERANCE);
        EXPECT_NEAR(t.shot_speed, r.shot_speed, POS_TOLERANCE);
        EXPECT_LE(std::fabs(angleBetween(t.shot_dir, r.shot_dir)), DIR_TOLERANCE) << r.shot_dir;
        EXPECT_EQ(t.outcome, trialOutcomeName(r.outcome));
        EXPECT_EQ(t.kicker_side, sideName(r.kicker_side));
        EXPECT_EQ(t.kicker_unum, r.kicker_unum);
        EXPECT_EQ(t.end_cycle - t.shot_cycle, r.cycles);
        EXPECT_EQ(t.player_type, r.player_type);
        EXPECT_EQ(t.player_type_source, r.player_type_source);
        EXPECT_NEAR(t.kickable_area, r.kickable_area, 1e-6);
        EXPECT_NEAR(t.seen_shot_speed, r.seen_shot_speed, SPEED_TOLERANCE);
        EXPECT_LE(std::fabs(angleBetween(t.seen_shot_dir, r.seen_shot_dir)), DIR_TOLERANCE)
            << r.seen_shot_dir;
        EXPECT_NEAR(t.player_x_at_shot, r.player_x_at_shot, POS_TOLERANCE);
        EXPECT_NEAR(t.player_y_at_shot, r.player_y_at_shot, POS_TOLERANCE);
        EXPECT_NEAR(t.dist_at_shot, r.dist_at_shot, 2 * POS_TOLERANCE);
        EXPECT_NEAR(t.ball_x, r.ball_x, POS_TOLERANCE);
        EXPECT_NEAR(t.ball_y, r.ball_y, POS_TOLERANCE);
        EXPECT_NEAR(t.player_dist, r.player_dist, 2 * POS_TOLERANCE);
    }
}

// The drill must have met every outcome the chaser's reach can decide, or the
// comparison proves less than it seems.
void expectOutcomes(const DrillRun & run, const std::vector<std::string> & outcomes, bool referee) {
    const TruthOracle oracle(run.truth, TEAM, 1, TRIAL_CYCLES, referee);
    for (const std::string & outcome : outcomes) {
        bool seen = false;
        for (const TruthTrial & t : oracle.trials()) seen = seen || t.outcome == outcome;
        EXPECT_TRUE(seen) << "no trial ended " << outcome;
    }
}

TEST(GroundTruthTest, RecordsAgreeWithTheStandinsTruthWithoutReferee) {
    TempDir dir;
    const DrillRun run = seededRun(dir, false);
    expectOutcomes(run, {"reached", "timeout", "out"}, false);
    expectRecordsAgreeWithTheTruth(run, false);
}

TEST(GroundTruthTest, RecordsAgreeWithTheStandinsTruthWithTheRefereeHeard) {
    TempDir dir;
    const DrillRun run = seededRun(dir, true);
    expectOutcomes(run, {"reached", "timeout", "out"}, true);
    expectRecordsAgreeWithTheTruth(run, true);
}

}  // namespace
}  // namespace program_test
}  // namespace vesk
