// The same seeded drill against the stand-in and against the real simulator
// (rcssserver 19, coach_w_referee and synch_mode), with a passive trained
// player on both (the stand-in's --chasers none, the real simulator's
// test_player --role passive), so that nothing but the ball's flight and the
// referee decides a trial. What can be compared is compared:
//   - the trainer runs every trial on both;
//   - both run the same shots: trial k's first step on the real simulator
//     goes the way the stand-in's record says trial k was shot, within the
//     ball noise;
//   - on each, the trainer records as out exactly the trials the referee
//     called, ending at the call's cycle, by the ground truth the trainer's
//     code did not write: the stand-in's truth file, the real game log (where
//     a drop ball shows only as the ball stopped dead on the side line);
//   - trial by trial, where the ball left the pitch the same way on both (the
//     same line or goal, touched or untouched alike), the calls are the same;
//   - the shares of the outcomes, and of the ways the ball left, agree
//     within their noise.
// The two ball noises differ and come from different engines, so a ball
// near a line may leave on one and stop short on the other: single trials
// are compared only where both left alike, the shares only within a bound.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "tests/common/real_simulator.h"
#include "tests/program/program_test_support.h"
#include "tests/program/trial_calls_helper.h"
#include "vesk/trial/trial_record.h"
#include "vesk/trial/trial_record_json.h"

namespace vesk {
namespace program_test {
namespace {

const std::string TEAM = "ORVANE2007";
const int TRIALS = 200;
const int TRIAL_CYCLES = 40;
const char * const DRILL_SEED = "11";
// Each run's wait; a drill that never starts a trial ends here.
const int DRILL_LIMIT_MSEC = 30000;
// The stand-in's clock bound: far more ticks than the drill needs; a drill
// that never starts is stopped by the wait before.
const int STANDIN_CYCLE_MSEC = 5;
const int STANDIN_CYCLES = TRIALS * (TRIAL_CYCLES + 20) + 400;
// A half longer than the run, so that no half time stops it (seconds).
const char * const REAL_HALF_TIME = "server::half_time=3000";

// Two shares of one kind over n trials each agree within their noise when
// |p1 - p2| <= Z sqrt(p (1 - p) 2 / n) + 1 / n, p the pooled share: the
// two-proportion z bound, with one trial's allowance for the counts being
// whole. The trials of the two runs are paired (the same shots), which can
// only make the difference less variable than that of two independent
// samples: the bound is on the safe side. Z = 3.9 leaves a false alarm a
// chance of 1e-4 per comparison, under 1e-3 for the seven made here.
const double Z = 3.9;
// The ball noise (ball_rand 0.05) turns the first step by at most about
// 4 degrees and changes its length by at most about 7 %, on both.
const double SHOT_DIR_TOLERANCE_DEG = 6.0;
const double SHOT_SPEED_TOLERANCE = 0.1;

struct DrillRun {
    std::string name;
    std::vector<TrialRecord> records;
    TrialCalls calls;
    bool ended = false;  // the trainer ended by itself within the wait
    std::string trainer_err;
};

std::vector<std::string> trainerArgs(int port, const std::string & stats) {
    return {TRAINER, "--host", "127.0.0.1", "--port", std::to_string(port), "--random_seed",
            DRILL_SEED,
            // Type 0 is type 0 on both: the same reach.
            "--player_type", "0", "--trials", std::to_string(TRIALS), "--trial_cycles",
            std::to_string(TRIAL_CYCLES), "--stats_file", stats, "--log_commands", "off",
            "--server_wait_seconds", "5"};
}

// The tail of a long text, for a failure message.
std::string tail(const std::string & text) {
    const std::string::size_type keep = 1500;
    return text.size() <= keep ? text : "..." + text.substr(text.size() - keep);
}

void runTrainer(const std::vector<std::string> & args, const std::string & stats, DrillRun * run) {
    ChildProcess trainer;
    ASSERT_TRUE(trainer.start(args));
    run->ended = trainer.wait(DRILL_LIMIT_MSEC);
    if (!run->ended) trainer.stop(1000);
    run->trainer_err = tail(trainer.err());
    for (const std::string & line : splitLines(readFile(stats))) {
        TrialRecord r;
        std::string error;
        EXPECT_TRUE(trialRecordFromJson(line, &r, &error)) << error << ": " << line;
        run->records.push_back(r);
    }
}

// A synchronous stand-in with the referee, the trained player alone and
// standing where he is put; like the real simulator without auto_mode it
// waits before kick-off for the trainer.
void standinRun(const TempDir & dir, DrillRun * run) {
    run->name = "the stand-in";
    const std::string truth = dir.file("truth.jsonl");
    const std::string stats = dir.file("stats_standin.jsonl");
    ChildProcess standin;
    ASSERT_TRUE(standin.start({STANDIN,      "--port",
                               "0",          "--synch",
                               "--cycle-ms", std::to_string(STANDIN_CYCLE_MSEC),
                               "--cycles",   std::to_string(STANDIN_CYCLES),
                               "--seed",     "5",
                               "--referee",  "--chasers",
                               "none",       "--left-count",
                               "1",          "--right-count",
                               "0",          "--kick-off-wait",
                               "0",          "--truth",
                               truth,        "--silence-ms",
                               "10000"}));
    std::string port;
    ASSERT_TRUE(standin.readLine(&port, 5000)) << standin.err();
    ASSERT_NO_FATAL_FAILURE(runTrainer(trainerArgs(std::stoi(port), stats), stats, run));
    standin.stop(3000);
    run->calls = TrialCalls::fromTruth(splitLines(readFile(truth)), TRIAL_CYCLES);
}

void realRun(const TempDir & dir, const std::string & simulator, DrillRun * run) {
    run->name = "the real simulator";
    const std::string stats = dir.file("stats_real.jsonl");
    test_support::RealSimulatorProcess sim;
    std::string error;
    ASSERT_TRUE(sim.start(
        simulator, dir.path(),
        {"server::coach_w_referee=true", "server::synch_mode=true", REAL_HALF_TIME}, &error))
        << error;
    ChildProcess player;
    ASSERT_TRUE(player.startWithFiles(
        {test_support::testPlayerPath(), "--host", "127.0.0.1", "--port",
         std::to_string(sim.playerPort()), "--team", TEAM, "--role", "passive"},
        dir.file("player.out"), dir.file("player.err")));
    ASSERT_NO_FATAL_FAILURE(runTrainer(trainerArgs(sim.trainerPort(), stats), stats, run));
    player.stop(3000);
    // The game log is complete once the simulator has stopped.
    sim.stop();
    run->calls =
        TrialCalls::fromGameLog(splitLines(readFile(sim.gameLogPath())), TRIAL_CYCLES, "l", 1);
}

void expectEveryTrialRun(const DrillRun & run) {
    std::string error;
    EXPECT_TRUE(run.calls.ok(&error)) << run.name << ": " << error;
    EXPECT_EQ(static_cast<size_t>(TRIALS), run.records.size())
        << "on " << run.name << " the trainer recorded " << run.records.size() << " of " << TRIALS
        << " trials" << (run.ended ? "" : " and was stopped after the wait")
        << ": with a passive player the drill must set its scenes and shoot without anybody "
           "at the ball.\nThe trainer said: "
        << run.trainer_err;
    EXPECT_EQ(run.records.size(), run.calls.trials().size())
        << "shots in the ground truth of " << run.name;
}

double degrees(double y, double x) {
    return std::atan2(y, x) * 180.0 / PI;
}

// The stand-in's record holds each shot as commanded; each run's first step
// must go that way, within the noise.
void expectSameShots(const DrillRun & standin, const DrillRun & real) {
    const std::vector<TrialCall> & commanded = standin.calls.trials();
    for (const DrillRun * run : {&standin, &real}) {
        const std::vector<TrialCall> & seen = run->calls.trials();
        for (size_t k = 0; k < commanded.size() && k < seen.size(); ++k) {
            SCOPED_TRACE(run->name + ", trial " + std::to_string(k + 1));
            const TrialCall & c = commanded[k];
            const double turn = std::remainder(
                degrees(seen[k].first_dy, seen[k].first_dx) - degrees(c.shot_vy, c.shot_vx), 360.0);
            EXPECT_LE(std::fabs(turn), SHOT_DIR_TOLERANCE_DEG);
            const double speed = std::hypot(c.shot_vx, c.shot_vy);
            EXPECT_NEAR(speed, std::hypot(seen[k].first_dx, seen[k].first_dy),
                        SHOT_SPEED_TOLERANCE * speed);
        }
    }
}

// A trial the referee called ends out at the call; no other trial is out.
void expectOutExactlyWhereCalled(const DrillRun & run) {
    const std::vector<TrialCall> & calls = run.calls.trials();
    for (size_t k = 0; k < run.records.size() && k < calls.size(); ++k) {
        const TrialRecord & r = run.records[k];
        const TrialCall & c = calls[k];
        SCOPED_TRACE(run.name + ", trial " + std::to_string(k + 1) + ", call [" + c.call + "] at " +
                     std::to_string(c.call_cycle));
        EXPECT_EQ(c.shot_cycle, r.shot_cycle);
        EXPECT_EQ(c.call.empty() ? "not out" : "out", r.outcome == TRIAL_OUT ? "out" : "not out")
            << "recorded " << trialOutcomeName(r.outcome) << " after " << r.cycles << " cycles";
        if (!c.call.empty() && r.outcome == TRIAL_OUT) {
            EXPECT_EQ(c.call_cycle, r.shot_cycle + r.cycles);
        }
    }
}

// Where the ball left the pitch the same way on both, touched or not alike,
// the referee made the same call. At least one drop ball must be among them,
// or the comparison says nothing of the commonest call of a drill.
void expectSameCallsWhereTheBallLeftAlike(const DrillRun & standin, const DrillRun & real) {
    const std::vector<TrialCall> & a = standin.calls.trials();
    const std::vector<TrialCall> & b = real.calls.trials();
    int compared = 0;
    int drop_balls = 0;
    for (size_t k = 0; k < a.size() && k < b.size(); ++k) {
        if (a[k].where().empty() || a[k].where() != b[k].where() || a[k].touched != b[k].touched) {
            continue;
        }
        ++compared;
        drop_balls += b[k].call == "drop_ball" ? 1 : 0;
        EXPECT_EQ(a[k].call, b[k].call) << "trial " << k + 1 << ", over the " << a[k].where()
                                        << (a[k].touched ? ", touched" : ", untouched");
    }
    EXPECT_GT(drop_balls, 0) << compared << " trials compared";
}

// The bound of the comment at the top.
void expectShareAgrees(const std::string & kind, int count_a, int count_b, int n) {
    const double p1 = static_cast<double>(count_a) / n;
    const double p2 = static_cast<double>(count_b) / n;
    const double p = (p1 + p2) / 2.0;
    const double bound = Z * std::sqrt(p * (1.0 - p) * 2.0 / n) + 1.0 / n;
    EXPECT_LE(std::fabs(p1 - p2), bound)
        << kind << ": " << count_a << " of " << n << " on the stand-in, " << count_b
        << " on the real simulator";
}

// How the ball left the pitch, whichever end or goal.
std::string way(const TrialCall & c) {
    const std::string where = c.where();
    if (where.empty()) return "stayed in";
    if (where == "side line") return "over a side line";
    return where.compare(0, 9, "goal line") == 0 ? "over a goal line" : "into a goal";
}

void expectSharesAgree(const DrillRun & standin, const DrillRun & real) {
    std::map<std::string, int> counts[2];
    const DrillRun * runs[2] = {&standin, &real};
    for (int i = 0; i < 2; ++i) {
        for (const TrialRecord & r : runs[i]->records) ++counts[i][trialOutcomeName(r.outcome)];
        for (const TrialCall & c : runs[i]->calls.trials()) ++counts[i][way(c)];
    }
    for (const char * kind : {"reached", "out", "timeout", "over a side line", "over a goal line",
                              "into a goal", "stayed in"}) {
        expectShareAgrees(kind, counts[0][kind], counts[1][kind], TRIALS);
    }
}

TEST(StandinRealDifferentialTest, TheSameSeededDrillGetsTheSameCallsOnBoth) {
    VESK_REAL_SIMULATOR_OR_SKIP(real_simulator);
    if (::access(test_support::testPlayerPath().c_str(), X_OK) != 0) {
        const std::string missing =
            "no test player: " + test_support::testPlayerPath() + " is not built";
        if (test_support::realSimulatorRequired()) FAIL() << missing;
        GTEST_SKIP() << missing;
    }
    TempDir standin_dir;
    TempDir real_dir;
    DrillRun standin;
    DrillRun real;
    ASSERT_NO_FATAL_FAILURE(standinRun(standin_dir, &standin));
    ASSERT_NO_FATAL_FAILURE(realRun(real_dir, real_simulator, &real));
    expectEveryTrialRun(standin);
    expectEveryTrialRun(real);
    if (standin.records.size() != static_cast<size_t>(TRIALS) ||
        real.records.size() != static_cast<size_t>(TRIALS)) {
        return;  // the rest would only repeat that trials are missing
    }
    expectSameShots(standin, real);
    expectOutExactlyWhereCalled(standin);
    expectOutExactlyWhereCalled(real);
    expectSameCallsWhereTheBallLeftAlike(standin, real);
    expectSharesAgree(standin, real);
}

}  // namespace
}  // namespace program_test
}  // namespace vesk
