// The trainer's records of seeded synchronous drills on the real simulator,
// compared trial by trial with the same trials worked out from the
// simulator's own game log (real_oracle_helper.h says how): the shot's cycle,
// the placement, the shot as it really flew, the end, its cycle and kicker,
// the trained player's type and reach, where everyone stood at the shot and
// at the end. Tolerances are the log's four decimals and, for the commanded
// shot against the flown one, the simulator's ball noise.
//
// Each configuration also names the ends its drill must have met, or the
// comparison would prove less than it seems: with the referee a passive
// player sees balls go out over a side line untouched (a drop ball, which
// leaves no play mode in the log), a chaser reaches balls, a second player
// who runs to the ball and kicks it intercepts them; without the referee
// balls roll beyond the lines, and a passive player nobody put at the ball
// gets his trials only from a trainer that starts play itself.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/game_log.h"
#include "tests/common/real_simulator.h"
#include "tests/program/program_test_support.h"
#include "tests/program/real_oracle_helper.h"
#include "vesk/trial/trial_record.h"
#include "vesk/trial/trial_record_reader.h"

namespace vesk {
namespace program_test {
namespace {

using test_support::GameLog;
using test_support::RealSimulatorProcess;

const std::string TEAM = "ORVANE2007";
// Interceptions are rarer than the other ends: the kicker's run has more.
const int TRIALS = 40;
const int KICKER_TRIALS = 60;
const int TRIAL_CYCLES = 40;
// The simulator draws its types from this seed, so a run meets the same
// types each time; each configuration's trainer seed repeats its shots and
// its random type for the trained player.
const char * const TYPE_SEED = "player::random_seed=11";
// A run of 40 trials takes about two seconds; a trainer that never starts
// a trial is stopped after this.
const int DRILL_LIMIT_MSEC = 20000;
const int PLAYER_CONNECT_MSEC = 5000;
// Positions and velocities in the log and in the trainer's sight carry
// four decimals for the numbers of a pitch.
const double POS_TOLERANCE = 2e-4;
const double DIST_TOLERANCE = 4e-4;
const double SPEED_TOLERANCE = 1e-3;
const double DIR_TOLERANCE_DEG = 0.05;
// The trainer moves the player to a point printed with six digits; the log
// gives it back through his velocity over his decay.
const double PLACE_TOLERANCE = 1e-3;
// A collision in the step of the move pushes players apart by at most their
// overlap, well under a metre.
const double DISTURBED_PLACE_TOLERANCE = 1.0;
// The type's numbers travel with six significant digits.
const double REACH_TOLERANCE = 1e-5;

const char * sideName(SideID side) {
    return side == LEFT ? "l" : side == RIGHT ? "r" : "";
}

std::string sideText(char side) {
    return side == 0 ? std::string() : std::string(1, side);
}

// a - b in degrees, within [-180, 180].
double angleBetween(double a, double b) {
    return std::remainder(a - b, 360.0);
}

// One configuration of the drill: who plays, whether the referee runs, and
// the ends the run must meet. The first player is the trained player 1.
struct DrillConfig {
    std::string name;
    bool referee = true;
    std::string seed;
    int trials = TRIALS;
    std::vector<std::vector<std::string>> players;
    std::vector<std::string> must_meet;     // outcomes, or out kinds "out:KIND"
    std::vector<std::string> trainer_args;  // more of the trainer's options
};

struct DrillRun {
    std::vector<TrialRecord> records;
    GameLog log;
    std::string trainer_err;
    bool trainer_ended = false;
    double seconds = 0.0;
};

std::vector<std::string> simulatorSettings(const DrillConfig & config) {
    return {"server::synch_mode=true",
            config.referee ? "server::coach_w_referee=true" : "server::coach=true",
            "server::fullstate_l=true", TYPE_SEED};
}

// Starts the players one after another, each once the one before has said
// it is on the field ("... on side l ..."), so that the first is number 1.
bool startPlayers(const DrillConfig & config, int port,
                  std::vector<std::unique_ptr<ChildProcess>> * players) {
    for (const std::vector<std::string> & role : config.players) {
        std::vector<std::string> args = {vesk::test_support::testPlayerPath(),
                                         "--host",
                                         "127.0.0.1",
                                         "--port",
                                         std::to_string(port),
                                         "--team",
                                         TEAM,
                                         "--silence_seconds",
                                         "5"};
        args.insert(args.end(), role.begin(), role.end());
        players->emplace_back(new ChildProcess);
        if (!players->back()->start(args)) return false;
        if (!players->back()->waitForErr(" on side ", PLAYER_CONNECT_MSEC)) return false;
    }
    return true;
}

DrillRun runDrill(const std::string & simulator, const DrillConfig & config, const TempDir & dir) {
    DrillRun run;
    RealSimulatorProcess sim;
    std::string error;
    if (!sim.start(simulator, dir.path(), simulatorSettings(config), &error)) {
        ADD_FAILURE() << "the simulator did not start: " << error;
        return run;
    }
    std::vector<std::unique_ptr<ChildProcess>> players;
    if (!startPlayers(config, sim.playerPort(), &players)) {
        ADD_FAILURE() << "player " << players.size()
                      << " did not come onto the field: " << players.back()->err();
        return run;
    }
    const std::string stats = dir.file("stats.jsonl");
    ChildProcess trainer;
    const long long started = nowMSec();
    std::vector<std::string> args = {TRAINER,
                                     "--host",
                                     "127.0.0.1",
                                     "--port",
                                     std::to_string(sim.trainerPort()),
                                     "--random_seed",
                                     config.seed,
                                     "--trials",
                                     std::to_string(config.trials),
                                     "--trial_cycles",
                                     std::to_string(TRIAL_CYCLES),
                                     "--stats_file",
                                     stats,
                                     "--log_commands",
                                     "off"};
    args.insert(args.end(), config.trainer_args.begin(), config.trainer_args.end());
    EXPECT_TRUE(trainer.start(args));
    run.trainer_ended = trainer.wait(DRILL_LIMIT_MSEC);
    if (!run.trainer_ended) trainer.stop(1000);
    run.seconds = (nowMSec() - started) / 1000.0;
    run.trainer_err = trainer.err();
    // The log is whole once the simulator has stopped; the players then
    // leave on their own or by their signal.
    sim.stop();
    for (std::unique_ptr<ChildProcess> & p : players) p->stop(2000);
    std::ostringstream reader_errors;
    TrialRecordReader reader(reader_errors);
    reader.readFile(stats, &run.records);
    EXPECT_EQ(0, reader.errorCount()) << reader_errors.str();
    EXPECT_TRUE(run.log.readFile(sim.gameLogPath()));
    // The signal can cut the show the simulator is writing, after the last
    // trial; a show missing earlier would change the trials found below.
    EXPECT_LE(run.log.problems().size(), 1u) << run.log.problems().front();
    return run;
}

void expectSameEnd(const TrialRecord & r, const LogTrial & t) {
    // Where a distance lay within the log's precision of a reach or a line,
    // the record may follow either reading, but all of it one reading.
    const LogVerdict & v = t.borderline() && trialOutcomeName(r.outcome) == t.lenient.outcome &&
                                   r.cycles == t.lenient.end_cycle - t.shot_cycle
                               ? t.lenient
                               : t.verdict;
    EXPECT_EQ(v.outcome, trialOutcomeName(r.outcome)) << "outcome; the log: " << v.describe();
    EXPECT_EQ(v.end_cycle - t.shot_cycle, r.cycles) << "cycles; the log: " << v.describe();
    EXPECT_EQ(sideText(v.kicker_side), sideName(r.kicker_side)) << "kicker_side";
    EXPECT_EQ(v.kicker_unum, r.kicker_unum) << "kicker_unum";
}

void expectSameShot(const TrialRecord & r, const LogTrial & t, double ball_rand) {
    EXPECT_EQ(t.shot_cycle, r.shot_cycle) << "shot_cycle";
    EXPECT_TRUE(t.placement_seen) << "the log shows no move of the trained player";
    if (t.placement_seen) {
        const double tolerance =
            t.placement_disturbed ? DISTURBED_PLACE_TOLERANCE : PLACE_TOLERANCE;
        EXPECT_NEAR(t.place_x, r.place_x, tolerance) << "place_x";
        EXPECT_NEAR(t.place_y, r.place_y, tolerance) << "place_y";
    }
    EXPECT_NEAR(t.seen_shot_speed, r.seen_shot_speed, SPEED_TOLERANCE) << "seen_shot_speed";
    EXPECT_LE(std::fabs(angleBetween(t.seen_shot_dir, r.seen_shot_dir)), DIR_TOLERANCE_DEG)
        << "seen_shot_dir " << r.seen_shot_dir << ", the log " << t.seen_shot_dir;
    // The commanded shot differs from the flown one by the ball's noise
    // alone: at most ball_rand of the speed in each coordinate.
    const double noise = ball_rand * std::sqrt(2.0) * r.shot_speed + SPEED_TOLERANCE;
    EXPECT_NEAR(t.seen_shot_speed, r.shot_speed, noise) << "shot_speed";
    EXPECT_LE(std::fabs(angleBetween(t.seen_shot_dir, r.shot_dir)),
              std::asin(std::min(1.0, noise / r.shot_speed)) * 180.0 / PI + DIR_TOLERANCE_DEG)
        << "shot_dir " << r.shot_dir << ", flown " << t.seen_shot_dir;
    EXPECT_NEAR(t.player_x_at_shot, r.player_x_at_shot, POS_TOLERANCE) << "player_x_at_shot";
    EXPECT_NEAR(t.player_y_at_shot, r.player_y_at_shot, POS_TOLERANCE) << "player_y_at_shot";
    EXPECT_NEAR(t.dist_at_shot, r.dist_at_shot, DIST_TOLERANCE) << "dist_at_shot";
}

void expectSameState(const TrialRecord & r, const LogTrial & t) {
    EXPECT_EQ(t.player_type, r.player_type) << "player_type";
    EXPECT_NEAR(t.kickable_area, r.kickable_area, REACH_TOLERANCE) << "kickable_area";
    EXPECT_NEAR(t.ball_x, r.ball_x, POS_TOLERANCE) << "ball_x";
    EXPECT_NEAR(t.ball_y, r.ball_y, POS_TOLERANCE) << "ball_y";
    EXPECT_NEAR(t.player_dist, r.player_dist, DIST_TOLERANCE) << "player_dist";
}

void expectRecordsAgreeWithTheLog(const DrillConfig & config, const DrillRun & run) {
    LogOracle::Settings settings;
    settings.team = TEAM;
    settings.trial_cycles = TRIAL_CYCLES;
    settings.referee = config.referee;
    const LogOracle oracle(run.log, settings);
    std::string error;
    ASSERT_TRUE(oracle.ok(&error)) << error;
    const std::vector<LogTrial> & truth = oracle.trials();
    EXPECT_TRUE(run.trainer_ended) << "the trainer had not ended after " << run.seconds << " s";
    EXPECT_EQ(static_cast<size_t>(config.trials), run.records.size())
        << "trials recorded; the trainer said: " << run.trainer_err;
    EXPECT_EQ(run.records.size(), truth.size()) << "trials in the game log";
    const double ball_rand = run.log.serverParam("ball_rand", 0.0);
    for (size_t i = 0; i < run.records.size() && i < truth.size(); ++i) {
        SCOPED_TRACE(config.name + ", trial " + std::to_string(i + 1) + ", " + truth[i].describe());
        EXPECT_EQ(static_cast<long>(i + 1), run.records[i].trial);
        expectSameShot(run.records[i], truth[i], ball_rand);
        expectSameEnd(run.records[i], truth[i]);
        expectSameState(run.records[i], truth[i]);
    }
}

void expectEndsMet(const DrillConfig & config, const DrillRun & run) {
    LogOracle::Settings settings;
    settings.team = TEAM;
    settings.trial_cycles = TRIAL_CYCLES;
    settings.referee = config.referee;
    const LogOracle oracle(run.log, settings);
    for (const std::string & end : config.must_meet) {
        bool seen = false;
        for (const LogTrial & t : oracle.trials()) {
            seen = seen || t.verdict.outcome == end || "out:" + t.verdict.out_kind == end;
        }
        EXPECT_TRUE(seen) << config.name << ": no trial in the game log ended " << end;
    }
}

// "timeout 20, out:drop_ball 9, ..." for the trials of the log.
std::string endsTally(const DrillConfig & config, const DrillRun & run) {
    LogOracle::Settings settings;
    settings.team = TEAM;
    settings.trial_cycles = TRIAL_CYCLES;
    settings.referee = config.referee;
    const LogOracle oracle(run.log, settings);
    std::map<std::string, int> tally;
    for (const LogTrial & t : oracle.trials()) {
        const LogVerdict & v = t.verdict;
        ++tally[v.outcome.empty()    ? "unfinished"
                : v.out_kind.empty() ? v.outcome
                                     : "out:" + v.out_kind];
    }
    std::ostringstream os;
    for (const std::pair<const std::string, int> & end : tally) {
        os << (os.tellp() > 0 ? ", " : "") << end.first << ' ' << end.second;
    }
    return os.str();
}

// Named in gtest's messages by its name rather than its bytes.
void PrintTo(const DrillConfig & config, std::ostream * os) {
    *os << config.name;
}

class RealSimulatorOracleTest : public testing::TestWithParam<DrillConfig> {};

TEST_P(RealSimulatorOracleTest, RecordsAgreeWithTheGameLog) {
    VESK_REAL_SIMULATOR_OR_SKIP(simulator);
    const DrillConfig & config = GetParam();
    TempDir dir;
    const DrillRun run = runDrill(simulator, config, dir);
    std::cerr << config.name << ": " << run.records.size() << " trials in " << run.seconds
              << " s; the game log: " << endsTally(config, run) << "\n";
    expectEndsMet(config, run);
    expectRecordsAgreeWithTheLog(config, run);
}

std::vector<DrillConfig> configurations() {
    // Player 1 mostly begins beside the centre spot, where he can kick the
    // ball: that sets the trainer's first scene whether or not it starts play
    // itself. The passive player without the referee begins where the
    // simulator put him, off the field, so there the trainer must start play.
    const std::vector<std::string> passive_at_ball = {"--role", "passive", "--place", "-0.5,0"};
    const std::vector<std::string> chaser_at_ball = {"--role", "see_chaser", "--place", "-0.5,0"};
    // The kicker kicks, softly, toward the near side line: a kick made
    // between trials then ends in a kick-in, never in a goal, whose standing
    // time would hold the drill up.
    const std::vector<std::string> kicker = {"--role",    "kicker", "--place",      "-10,0",
                                             "--kick_to", "0,-40",  "--kick_power", "60"};
    std::vector<DrillConfig> configs;
    configs.push_back({"referee_passive",
                       true,
                       "7",
                       TRIALS,
                       {passive_at_ball},
                       {"timeout", "out:drop_ball"},
                       {}});
    // With the ear off the drop ball is seen only as the ball at rest on the
    // line; the trials must end just the same.
    configs.push_back({"referee_passive_ear_off",
                       true,
                       "9",
                       TRIALS,
                       {passive_at_ball},
                       {"timeout", "out:drop_ball"},
                       {"--use_ear", "off"}});
    configs.push_back({"referee_see_chaser", true, "8", TRIALS, {chaser_at_ball}, {"reached"}, {}});
    configs.push_back({"referee_kicker",
                       true,
                       "5",
                       KICKER_TRIALS,
                       {passive_at_ball, kicker},
                       {"intercepted"},
                       {}});
    configs.push_back({"no_referee_passive",
                       false,
                       "10",
                       TRIALS,
                       {{"--role", "passive"}},
                       {"timeout", "out:beyond_line"},
                       {}});
    configs.push_back(
        {"no_referee_see_chaser", false, "11", TRIALS, {chaser_at_ball}, {"reached"}, {}});
    return configs;
}

std::string configName(const testing::TestParamInfo<DrillConfig> & info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Drills, RealSimulatorOracleTest, testing::ValuesIn(configurations()),
                         configName);

}  // namespace
}  // namespace program_test
}  // namespace vesk
