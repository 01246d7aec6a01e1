// The game log oracle on a real drill's log (game_log_real_drill.rcg): six
// trials of a drill with the referee, player 1 of ORVANE2007 passive and of
// type 5, player 2 a kicker of type 0 who runs to the ball. The log is cut
// to cycles 44 to 272 and its shows to the two players on the field, which
// changes nothing the oracle reads. Shots at 48 and 92 went out over a side
// line untouched (drop balls at 69 and 114), the one at 136 ran 40 cycles,
// player 2 intercepted those at 180 and 222, player 1 reached the one at 263.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "tests/common/data_files.h"
#include "tests/common/game_log.h"
#include "tests/program/real_oracle_helper.h"

namespace vesk {
namespace program_test {
namespace {

using test_support::GameLog;
using test_support::readDataFile;

const char * const DRILL = "game_log_real_drill.rcg";
const int TRIAL_CYCLES = 40;
// The drill puts its player 20 m from the centre spot.
const double PLACEMENT_RADIUS = 20.0;

GameLog logOf(const std::string & text) {
    GameLog log;
    std::istringstream in(text);
    EXPECT_TRUE(log.read(in));
    EXPECT_TRUE(log.problems().empty()) << log.problems().front();
    return log;
}

LogOracle::Settings settings(bool referee) {
    LogOracle::Settings s;
    s.team = "ORVANE2007";
    s.unum = 1;
    s.trial_cycles = TRIAL_CYCLES;
    s.referee = referee;
    return s;
}

// The drill's text with one show's line edited.
std::string editedShow(long time, const std::string & from, const std::string & to) {
    std::string text = readDataFile(DRILL);
    const size_t line = text.find("(show " + std::to_string(time) + " ");
    const size_t at = text.find(from, line);
    EXPECT_NE(std::string::npos, line);
    EXPECT_LT(at, text.find('\n', line));
    text.replace(at, from.size(), to);
    return text;
}

TEST(RealOracleTest, FindsEveryShotOfTheDrill) {
    const GameLog log = logOf(readDataFile(DRILL));
    const LogOracle oracle(log, settings(true));
    std::string error;
    ASSERT_TRUE(oracle.ok(&error)) << error;
    EXPECT_EQ('l', oracle.trainedSide());
    const std::vector<long> shots = {48, 92, 136, 180, 222, 263};
    ASSERT_EQ(shots.size(), oracle.trials().size());
    for (size_t i = 0; i < shots.size(); ++i) {
        EXPECT_EQ(shots[i], oracle.trials()[i].shot_cycle) << "trial " << i;
        EXPECT_FALSE(oracle.trials()[i].borderline()) << oracle.trials()[i].describe();
    }
}

TEST(RealOracleTest, ABallOverTheSideLineUntouchedIsADropBall) {
    const GameLog log = logOf(readDataFile(DRILL));
    const LogOracle oracle(log, settings(true));
    ASSERT_GE(oracle.trials().size(), 2u);
    const LogTrial & first = oracle.trials()[0];
    EXPECT_EQ("out", first.verdict.outcome);
    EXPECT_EQ("drop_ball", first.verdict.out_kind);
    EXPECT_EQ(69, first.verdict.end_cycle);
    EXPECT_EQ(0, first.verdict.kicker_side);
    EXPECT_DOUBLE_EQ(-11.3657, first.ball_x);
    EXPECT_DOUBLE_EQ(34.0, first.ball_y);
    EXPECT_EQ("drop_ball", oracle.trials()[1].verdict.out_kind);
    EXPECT_EQ(114, oracle.trials()[1].verdict.end_cycle);
    EXPECT_DOUBLE_EQ(-34.0, oracle.trials()[1].ball_y);
}

// Without the referee nobody puts the ball back: the one that came to rest
// on the line stays in play until the cycle limit.
TEST(RealOracleTest, WithoutTheRefereeABallOnTheLineEndsNothing) {
    const GameLog log = logOf(readDataFile(DRILL));
    const LogOracle oracle(log, settings(false));
    ASSERT_GE(oracle.trials().size(), 1u);
    EXPECT_EQ("timeout", oracle.trials()[0].verdict.outcome);
    EXPECT_EQ(48 + TRIAL_CYCLES, oracle.trials()[0].verdict.end_cycle);
}

TEST(RealOracleTest, TheNearestPlayerWithinHisTypesReachEndsTheTrial) {
    const GameLog log = logOf(readDataFile(DRILL));
    const LogOracle oracle(log, settings(true));
    ASSERT_EQ(6u, oracle.trials().size());
    const LogTrial & run_out = oracle.trials()[2];
    EXPECT_EQ("timeout", run_out.verdict.outcome);
    EXPECT_EQ(136 + TRIAL_CYCLES, run_out.verdict.end_cycle);
    for (size_t i : {size_t(3), size_t(4)}) {
        EXPECT_EQ("intercepted", oracle.trials()[i].verdict.outcome) << i;
        EXPECT_EQ('l', oracle.trials()[i].verdict.kicker_side);
        EXPECT_EQ(2, oracle.trials()[i].verdict.kicker_unum);
    }
    EXPECT_EQ(218, oracle.trials()[3].verdict.end_cycle);
    const LogTrial & reached = oracle.trials()[5];
    EXPECT_EQ("reached", reached.verdict.outcome);
    EXPECT_EQ(272, reached.verdict.end_cycle);
    EXPECT_EQ(1, reached.verdict.kicker_unum);
    EXPECT_EQ(5, reached.player_type);
    EXPECT_DOUBLE_EQ(0.3 + 0.696621 + 0.085, reached.kickable_area);
    EXPECT_LE(reached.player_dist, reached.kickable_area);
}

// The reach is that of the type the show gives the player: player 2 is 1.03 m
// from the ball at 218, within type 0's 1.085 m; a type the log does not
// describe reaches nothing.
TEST(RealOracleTest, EachPlayerIsJudgedByTheTypeHisShowGives) {
    const GameLog log = logOf(editedShow(218, "((l 2) 0 0x1", "((l 2) 3 0x1"));
    EXPECT_DOUBLE_EQ(-1.0, log.kickableArea(3));
    const LogOracle oracle(log, settings(true));
    ASSERT_EQ(6u, oracle.trials().size());
    EXPECT_NE(218, oracle.trials()[3].verdict.end_cycle);
    EXPECT_GT(oracle.trials()[3].verdict.end_cycle, 218);
}

TEST(RealOracleTest, PlacementsAreWhereTheDrillPutThePlayer) {
    const GameLog log = logOf(readDataFile(DRILL));
    const LogOracle oracle(log, settings(true));
    ASSERT_FALSE(oracle.trials().empty());
    for (const LogTrial & t : oracle.trials()) {
        SCOPED_TRACE(t.describe());
        ASSERT_TRUE(t.placement_seen);
        EXPECT_NEAR(PLACEMENT_RADIUS, std::hypot(t.place_x, t.place_y), 1e-3);
        // A passive player stands where he was put.
        EXPECT_NEAR(t.place_x, t.player_x_at_shot, 1e-3);
        EXPECT_NEAR(t.place_y, t.player_y_at_shot, 1e-3);
        EXPECT_NEAR(PLACEMENT_RADIUS, t.dist_at_shot, 1e-3);
    }
}

TEST(RealOracleTest, TheSeenShotIsTheFirstVelocityOverTheDecay) {
    const GameLog log = logOf(readDataFile(DRILL));
    const LogOracle oracle(log, settings(true));
    ASSERT_FALSE(oracle.trials().empty());
    const double decay = log.serverParam("ball_decay", 0.0);
    EXPECT_NEAR(std::hypot(-0.7674, 2.6194) / decay, oracle.trials()[0].seen_shot_speed, 1e-12);
    EXPECT_NEAR(std::atan2(2.6194, -0.7674) * 180.0 / 3.14159265358979323846,
                oracle.trials()[0].seen_shot_dir, 1e-9);
    for (const LogTrial & t : oracle.trials()) {
        // The drill shoots between 2 and 3 m per cycle; the noise adds up
        // to ball_rand of the speed in each coordinate.
        EXPECT_GT(t.seen_shot_speed, 2.0 * (1.0 - 0.05 * std::sqrt(2.0)));
        EXPECT_LT(t.seen_shot_speed, 3.0 * (1.0 + 0.05 * std::sqrt(2.0)));
    }
}

// A ball kicked from the spot leaves it too, but a player's kick is no shot.
TEST(RealOracleTest, AKickFromTheCentreSpotIsNoShot) {
    const GameLog log = logOf(editedShow(49, "((l 2) 0 0x1", "((l 2) 0 0x3"));
    const LogOracle oracle(log, settings(true));
    ASSERT_EQ(5u, oracle.trials().size());
    EXPECT_EQ(92, oracle.trials()[0].shot_cycle);
}

TEST(RealOracleTest, AReachWithinTheLogsPrecisionHasTwoReadings) {
    const GameLog log = logOf(readDataFile(DRILL));
    LogOracle::Settings wide = settings(true);
    // Far wider than the log's precision, to make readings differ here.
    wide.slack = 0.3;
    const LogOracle oracle(log, wide);
    ASSERT_EQ(6u, oracle.trials().size());
    bool any = false;
    for (const LogTrial & t : oracle.trials()) {
        if (!t.borderline()) continue;
        any = true;
        EXPECT_LE(t.lenient.end_cycle, t.verdict.end_cycle) << t.describe();
    }
    EXPECT_TRUE(any);
}

TEST(RealOracleTest, ALogThatEndsFirstLeavesTheTrialUnfinished) {
    std::string text = readDataFile(DRILL);
    text.resize(text.find("(show 268 "));
    const GameLog log = logOf(text);
    const LogOracle oracle(log, settings(true));
    ASSERT_EQ(6u, oracle.trials().size());
    EXPECT_EQ("", oracle.trials()[5].verdict.outcome);
    EXPECT_EQ(-1, oracle.trials()[5].player_type);
}

TEST(RealOracleTest, ALogWithoutTheTeamOrItsParametersIsRefused) {
    const GameLog log = logOf(readDataFile(DRILL));
    LogOracle::Settings other = settings(true);
    other.team = "OTHER";
    std::string error;
    EXPECT_FALSE(LogOracle(log, other).ok(&error));
    EXPECT_NE(std::string::npos, error.find("OTHER")) << error;
    const GameLog bare = logOf("ULG6\n(team 1 ORVANE2007 null 0 0)\n");
    EXPECT_FALSE(LogOracle(bare, settings(true)).ok(&error));
    EXPECT_NE(std::string::npos, error.find("ball_size")) << error;
}

}  // namespace
}  // namespace program_test
}  // namespace vesk
