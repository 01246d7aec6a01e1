#include "vesk/trial/trial_tracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "vesk/param/player_param.h"
#include "vesk/param/server_param.h"
#include "vesk/world/game_mode.h"
#include "vesk/world/global_visual_sensor.h"
#include "vesk/world/global_world_model.h"
#include "vesk/world/player_type_set.h"

namespace vesk {
namespace {

const double PI = 3.14159265358979323846;

std::string number(double v) {
    std::ostringstream os;
    os.precision(17);
    os << v;
    return os.str();
}

// A world fed see_global snapshots and referee decisions as the trainer
// would feed it, on parameter sets of its own with the defaults; the trained
// player is left player 1 of "Alpha".
struct Scene {
    Scene() { tracker.setTrainedPlayer("Alpha", 1); }

    // The ball and left player 1 (right player 1 far away) at `cycle`.
    void see(long cycle, double bx, double by, double bvx, double bvy, double px, double py) {
        const GameTime t(cycle, 0);
        const std::string msg = "(see_global " + std::to_string(cycle) +
                                " ((g r) 52.5 0) ((g l) -52.5 0) ((b) " + number(bx) + " " +
                                number(by) + " " + number(bvx) + " " + number(bvy) +
                                ") ((p \"Alpha\" 1) " + number(px) + " " + number(py) +
                                " 0 0 0 0) ((p \"Beta\" 1) 40 -30 0 0 0 0))";
        sensor.parse(msg.c_str(), 9.4, t);
        world.updateAfterSeeGlobal(sensor, t);
    }

    void referee(GameMode::Type type, long cycle) {
        const GameTime t(cycle, 0);
        const GameMode mode(type, LEFT, t);
        world.updatePlayMode(mode, t);
        world.addRefereeDecision("", mode);
    }

    // As the trainer hears a referee text, by its text.
    void hear(const std::string & text, long cycle) {
        const GameTime t(cycle, 0);
        GameMode mode;
        ASSERT_TRUE(mode.update(text, t)) << text;
        world.updatePlayMode(mode, t);
        world.addRefereeDecision(text, mode);
    }

    // The drill's scene: play_on set, the player near his placement 20 m
    // away on the x axis, and the shot at cycle 10 with (2, 0).
    void shoot() {
        referee(GameMode::PlayOn, 5);
        see(10, 0, 0, 0, 0, 19.5, 1.5);
        tracker.start(world, Vector2D(20.0, 0.0), Vector2D(0.0, 0.0), Vector2D(2.0, 0.0));
    }

    ServerParam server;
    PlayerParam player;
    PlayerTypeSet types{server, player};
    GlobalWorldModel world{ParamSources(server, player, types)};
    GlobalVisualSensor sensor;
    TrialTracker tracker;
};

class TrialTrackerTest : public testing::Test {};

// With the referee on, the ball is put back on the line before any
// see_global shows it beyond, so the decision is all there is to see; the
// placed ball may even be within the player's reach.
TEST_F(TrialTrackerTest, RefereeDecisionAfterTheShotEndsTheTrialAsOut) {
    const GameMode::Type stops[] = {
        GameMode::KickIn,   GameMode::CornerKick, GameMode::GoalKick,   GameMode::Goal,
        GameMode::FreeKick, GameMode::Offside,    GameMode::FoulCharge, GameMode::BeforeKickOff,
    };
    for (GameMode::Type mode : stops) {
        SCOPED_TRACE(static_cast<int>(mode));
        Scene scene;
        scene.shoot();
        scene.see(11, 2, 0, 1.88, 0, 19.5, 1.5);
        EXPECT_EQ(TRIAL_NONE, scene.tracker.check(scene.world));
        scene.referee(mode, 13);
        scene.see(13, 19.8, 1.5, 0, 0, 19.5, 1.5);  // within reach of player 1
        ASSERT_EQ(TRIAL_OUT, scene.tracker.check(scene.world));
        const TrialRecord & r = scene.tracker.finish(TRIAL_OUT, scene.world);
        EXPECT_EQ(3, r.cycles);
        EXPECT_FALSE(r.hasKicker());
        EXPECT_DOUBLE_EQ(19.8, r.ball_x);
    }
}

// The decision's own cycle ends the trial, even when the trainer's next
// decision comes later; without a cycle limit too.
TEST_F(TrialTrackerTest, OutAtTheCycleOfTheDecision) {
    Scene scene;
    scene.tracker.setTrialCycles(0);
    scene.shoot();
    scene.referee(GameMode::KickIn, 14);
    scene.see(16, 30, 34, 0, 0, 19.5, 1.5);
    ASSERT_EQ(TRIAL_OUT, scene.tracker.check(scene.world));
    EXPECT_EQ(4, scene.tracker.finish(TRIAL_OUT, scene.world).cycles);
}

// The simulator's drop ball puts the ball at rest on the side line and
// play on again within one step: the play mode in force is play_on at the
// next decision, and only the decision heard tells that play stopped.
TEST_F(TrialTrackerTest, DropBallFollowedByPlayOnInTheSameStepEndsTheTrialAsOut) {
    Scene scene;
    scene.tracker.setTrialCycles(40);
    scene.shoot();
    scene.see(11, 2, 0, 1.88, 0, 19.5, 1.5);
    scene.tracker.observe(scene.world);
    scene.hear("drop_ball", 27);
    scene.hear("play_on", 27);
    ASSERT_EQ(GameMode::PlayOn, scene.world.gameMode().type());
    scene.see(27, 20, 34, 0, 0, 19.5, 1.5);
    scene.tracker.observe(scene.world);
    ASSERT_EQ(TRIAL_OUT, scene.tracker.check(scene.world));
    const TrialRecord & r = scene.tracker.finish(TRIAL_OUT, scene.world);
    EXPECT_EQ(17, r.cycles);
    EXPECT_DOUBLE_EQ(34.0, r.ball_y);
}

// With the ear off nothing is heard, but a ball in flight does not stop
// dead by itself: seen at rest on a line, it was put there by the referee. A
// ball that has not moved yet since the shot, still rolls ever so slowly, or
// rests off the lines, is no such stop.
TEST_F(TrialTrackerTest, BallInFlightSeenAtRestEndsTheTrialAsOut) {
    Scene scene;
    scene.tracker.setTrialCycles(400);
    scene.shoot();
    scene.see(11, 0, 0, 0, 0, 19.5, 1.5);  // not moved yet
    scene.tracker.observe(scene.world);
    EXPECT_EQ(TRIAL_NONE, scene.tracker.check(scene.world));
    scene.see(12, 2, 0, 1.88, 0, 19.5, 1.5);
    scene.tracker.observe(scene.world);
    scene.see(200, 30, 10, 1e-12, 0, 19.5, 1.5);
    scene.tracker.observe(scene.world);
    EXPECT_EQ(TRIAL_NONE, scene.tracker.check(scene.world));
    // At rest off the lines (against a player, say) is no referee's doing.
    scene.see(201, 30, 10, 0, 0, 19.5, 1.5);
    scene.tracker.observe(scene.world);
    EXPECT_EQ(TRIAL_NONE, scene.tracker.check(scene.world));
    scene.see(202, 30.5, 10, 0.5, 0, 19.5, 1.5);
    scene.tracker.observe(scene.world);
    scene.see(203, 31, 34, 0, 0, 19.5, 1.5);
    scene.tracker.observe(scene.world);
    ASSERT_EQ(TRIAL_OUT, scene.tracker.check(scene.world));
    EXPECT_EQ(193, scene.tracker.finish(TRIAL_OUT, scene.world).cycles);

    // The next trial starts afresh: the last trial's stop is forgotten.
    scene.see(210, 0, 0, 0, 0, 19.5, 1.5);
    scene.tracker.start(scene.world, Vector2D(20.0, 0.0), Vector2D(0.0, 0.0), Vector2D(2.0, 0.0));
    scene.see(211, 0, 0, 0, 0, 19.5, 1.5);
    scene.tracker.observe(scene.world);
    EXPECT_EQ(TRIAL_NONE, scene.tracker.check(scene.world));
}

TEST_F(TrialTrackerTest, DecisionsBeforeTheShotAndPlayOnDoNotEndIt) {
    Scene scene;
    // A kick-in heard before the shot, then the drill's own play_on.
    scene.referee(GameMode::KickIn, 8);
    scene.see(10, 0, 0, 0, 0, 19.5, 1.5);
    scene.tracker.start(scene.world, Vector2D(20.0, 0.0), Vector2D(0.0, 0.0), Vector2D(2.0, 0.0));
    scene.see(11, 2, 0, 1.88, 0, 19.5, 1.5);
    EXPECT_EQ(TRIAL_NONE, scene.tracker.check(scene.world));

    Scene play_on;
    play_on.shoot();
    play_on.referee(GameMode::PlayOn, 12);
    play_on.see(12, 3.8, 0, 1.7, 0, 19.5, 1.5);
    EXPECT_EQ(TRIAL_NONE, play_on.tracker.check(play_on.world));
}

// The first see_global that shows the ball moving gives the first step's
// velocity: the seen velocity divided by ball_decay (0.94 by default).
TEST_F(TrialTrackerTest, FirstSeenVelocityAndThePlayerAtTheShot) {
    Scene scene;
    scene.shoot();
    scene.see(11, 0, 0, 0, 0, 19.4, 1.4);  // the shot not yet run: ignored
    scene.tracker.observe(scene.world);
    const double speed = 2.05;
    const double dir = 3.0 * PI / 180.0;
    scene.see(12, speed * std::cos(dir), speed * std::sin(dir), 0.94 * speed * std::cos(dir),
              0.94 * speed * std::sin(dir), 19.3, 1.3);
    scene.tracker.observe(scene.world);
    scene.see(13, 3.9, 0.2, 1.5, 0.5, 19.2, 1.2);  // later ones change nothing
    scene.tracker.observe(scene.world);
    scene.see(14, 20, 1.2, 0, 0, 19.2, 1.2);
    ASSERT_EQ(TRIAL_REACHED, scene.tracker.check(scene.world));

    const TrialRecord & r = scene.tracker.finish(TRIAL_REACHED, scene.world);
    EXPECT_NEAR(speed, r.seen_shot_speed, 1e-9);
    EXPECT_NEAR(3.0, r.seen_shot_dir, 1e-9);
    EXPECT_DOUBLE_EQ(2.0, r.shot_speed);  // the commanded shot stays
    EXPECT_DOUBLE_EQ(0.0, r.shot_dir);
    EXPECT_DOUBLE_EQ(19.5, r.player_x_at_shot);
    EXPECT_DOUBLE_EQ(1.5, r.player_y_at_shot);
    EXPECT_DOUBLE_EQ(std::hypot(19.5, 1.5), r.dist_at_shot);
    EXPECT_EQ(LEFT, r.kicker_side);
    EXPECT_EQ(4, r.cycles);
}

// The ball's decay and size are those of the world model's parameters, not
// the process's: the first step and the lines are judged by them.
TEST_F(TrialTrackerTest, BallDecayAndSizeAreTheWorldModelsOwn) {
    Scene scene;
    ASSERT_TRUE(scene.server.parse("(server_param (ball_decay 0.5)(ball_size 1))", 9.4));
    ASSERT_EQ(0.94, ServerParam::i().ballDecay());
    scene.tracker.setTrialCycles(30);
    scene.shoot();
    scene.see(11, 2, 0, 1, 0, 19.5, 1.5);
    scene.tracker.observe(scene.world);
    // 0.6 m beyond the goal line: out for a ball of 0.085 m, not of 1 m.
    scene.see(12, 53.1, 20, 0, 0, 19.5, 1.5);
    EXPECT_EQ(TRIAL_NONE, scene.tracker.check(scene.world));
    scene.see(13, 53.6, 20, 0, 0, 19.5, 1.5);
    ASSERT_EQ(TRIAL_OUT, scene.tracker.check(scene.world));
    EXPECT_NEAR(2.0, scene.tracker.finish(TRIAL_OUT, scene.world).seen_shot_speed, 1e-9);

    Scene defaults;
    defaults.tracker.setTrialCycles(30);
    defaults.shoot();
    defaults.see(12, 53.1, 20, 0, 0, 19.5, 1.5);
    EXPECT_EQ(TRIAL_OUT, defaults.tracker.check(defaults.world));
}

TEST_F(TrialTrackerTest, NotSeenLeavesTheFieldsUnknown) {
    Scene scene;
    scene.tracker.setTrainedPlayer("Gamma", 1);  // no such team on the pitch
    scene.shoot();
    scene.see(11, 0, 0, 0, 0, 19.4, 1.4);
    scene.tracker.observe(scene.world);
    const TrialRecord & r = scene.tracker.finish(TRIAL_UNFINISHED, scene.world);
    EXPECT_EQ(-1.0, r.seen_shot_speed);
    EXPECT_EQ(-1.0, r.dist_at_shot);
    EXPECT_EQ(-1, r.player_type);
    EXPECT_EQ("", r.player_type_source);
    EXPECT_EQ(-1.0, r.kickable_area);
}

// Every player begins as type 0, whose reach with the default parameters is
// 0.3 + 0.7 + 0.085 m.
TEST_F(TrialTrackerTest, RecordsTheTypeInForceAndTheRunsSettings) {
    Scene scene;
    scene.tracker.setTrialCycles(30);
    scene.tracker.setVersion(19.0);
    scene.tracker.setSpeedRange(2.2, 2.8);
    scene.shoot();
    scene.see(11, 2, 0, 1.88, 0, 19.5, 1.5);
    const TrialRecord & r = scene.tracker.finish(TRIAL_TIMEOUT, scene.world);
    EXPECT_EQ(0, r.player_type);
    const GlobalWorldModel::TypeSource source = scene.world.playerTypeSource(LEFT, 1);
    EXPECT_EQ(source == GlobalWorldModel::TYPE_SET         ? "set"
              : source == GlobalWorldModel::TYPE_ESTIMATED ? "estimated"
                                                           : "start",
              r.player_type_source);
    EXPECT_NEAR(1.085, r.kickable_area, 1e-9);
    EXPECT_EQ(30, r.trial_cycles);
    EXPECT_EQ(19.0, r.version);
    EXPECT_EQ(2.2, r.shot_speed_min);
    EXPECT_EQ(2.8, r.shot_speed_max);
}

// A drill of its own: its start and values in the record instead of a
// shot's, its own end condition before the built-in ends, and the built-in
// ends it leaves out never ending a trial.
TEST_F(TrialTrackerTest, AnyDrillsStartValuesAndOwnEnd) {
    Scene scene;
    scene.tracker.setTrialCycles(20);
    scene.tracker.setBuiltInEnds(TrialTracker::END_ALL & ~TrialTracker::END_KICKABLE);
    // A "goal": the ball over the right goal line between the posts.
    scene.tracker.setEndCondition([](const GlobalWorldModel & w) {
        const Vector2D & b = w.ball().pos();
        return b.x > 52.5 && std::fabs(b.y) < 7.0 ? TRIAL_REACHED : TRIAL_NONE;
    });
    scene.referee(GameMode::PlayOn, 5);
    scene.see(10, 40, 0, 0, 0, 39.5, 0);  // the ball in the trained player's reach
    TrialTracker::Start start;
    start.ball_pos = Vector2D(40.0, 0.0);
    start.ball_vel = Vector2D(0.5, -0.25);
    start.vars.set("distance", 12.5);
    scene.tracker.start(scene.world, start);
    scene.tracker.vars().set("lane", "centre");  // added while under way
    EXPECT_EQ(TRIAL_NONE, scene.tracker.check(scene.world));
    // Beyond the line: the drill's own end comes before "out".
    scene.see(15, 53, 0, 0, 0, 45, 0);
    ASSERT_EQ(TRIAL_REACHED, scene.tracker.check(scene.world));
    const TrialRecord first = scene.tracker.finish(TRIAL_REACHED, scene.world);
    EXPECT_FALSE(first.shot);
    EXPECT_EQ(1, first.trial);
    EXPECT_EQ(10, first.start_cycle);
    EXPECT_EQ(5, first.cycles);
    EXPECT_DOUBLE_EQ(40.0, first.ball_start_x);
    EXPECT_DOUBLE_EQ(0.0, first.ball_start_y);
    EXPECT_DOUBLE_EQ(0.5, first.ball_start_vx);
    EXPECT_DOUBLE_EQ(-0.25, first.ball_start_vy);
    EXPECT_DOUBLE_EQ(53.0, first.ball_x);
    EXPECT_DOUBLE_EQ(8.0, first.player_dist);
    TrialVars expected;
    expected.set("distance", 12.5);
    expected.set("lane", "centre");
    EXPECT_TRUE(expected == first.vars);

    // The next trial has only its own values; off the pitch beside the
    // goal is out, and the cycle limit still counts from its start.
    scene.see(20, 40, 0, 0, 0, 39.5, 0);
    start.vars = TrialVars();
    start.vars.set("distance", 9);
    scene.tracker.start(scene.world, start);
    EXPECT_EQ(2, scene.tracker.record().trial);
    EXPECT_EQ(1u, scene.tracker.record().vars.size());
    scene.see(39, 50, 20, 0, 0, 39.5, 0);
    EXPECT_EQ(TRIAL_NONE, scene.tracker.check(scene.world));
    scene.see(40, 50, 20, 0, 0, 39.5, 0);
    EXPECT_EQ(TRIAL_TIMEOUT, scene.tracker.check(scene.world));
    scene.tracker.setBuiltInEnds(TrialTracker::END_REFEREE | TrialTracker::END_OFF_PITCH);
    EXPECT_EQ(TRIAL_NONE, scene.tracker.check(scene.world));
    scene.see(41, 53, 20, 0, 0, 39.5, 0);
    EXPECT_EQ(TRIAL_OUT, scene.tracker.check(scene.world));
    // With every built-in end left out, only the drill's own ends a trial.
    scene.tracker.setBuiltInEnds(0);
    scene.referee(GameMode::GoalKick, 41);
    EXPECT_EQ(TRIAL_NONE, scene.tracker.check(scene.world));
}

}  // namespace
}  // namespace vesk
