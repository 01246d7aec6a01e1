// The drill's decisions, one by one, in this process: a world model built
// from recorded see_global messages, and the drill's commands recorded
// instead of sent.
#include "program/shot_drill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "program/drill_commands.h"
#include "program/drill_options.h"
#include "tests/common/data_files.h"
#include "vesk/param/cmd_line_parser.h"
#include "vesk/param/param_map.h"
#include "vesk/param/player_param.h"
#include "vesk/param/server_param.h"
#include "vesk/world/audio_memory.h"
#include "vesk/world/game_mode.h"
#include "vesk/world/global_visual_sensor.h"
#include "vesk/world/param_sources.h"
#include "vesk/world/player_type_set.h"

namespace vesk {
namespace {

const std::string TEAM = "ORVANE2007";

// Every call the drill makes, with its numbers in full, so that two runs
// compare call by call.
class RecordingCommands : public DrillCommands {
  public:
    std::vector<std::string> calls;
    std::vector<TrialRecord> records;
    std::vector<Vector2D> placements;
    std::vector<double> facings;
    std::vector<Vector2D> shots;  // the velocities of the balls moved with a speed
    bool keep_result = true;

    bool doMoveBall(const Vector2D & pos, const Vector2D & vel) override {
        if (vel.r() > 0.0) shots.push_back(vel);
        return add("move_ball", {pos.x, pos.y, vel.x, vel.y});
    }
    bool doMovePlayer(const std::string & team, int unum, const Vector2D & pos,
                      const AngleDeg & angle) override {
        placements.push_back(pos);
        facings.push_back(angle.degree());
        return add("move_player " + team + ' ' + std::to_string(unum),
                   {pos.x, pos.y, angle.degree()});
    }
    bool doChangeMode(PlayMode mode) override {
        return add(mode == PM_PlayOn ? "change_mode play_on" : "change_mode other", {});
    }
    bool doRecover() override { return add("recover", {}); }
    bool doSay(const std::string & message) override { return add("say " + message, {}); }
    bool doChangePlayerType(const std::string & team, int unum, int type) override {
        return add(
            "change_player_type " + team + ' ' + std::to_string(unum) + ' ' + std::to_string(type),
            {});
    }
    bool doEar(bool on) override { return add(on ? "ear on" : "ear off", {}); }
    bool doTeamNames() override { return add("team_names", {}); }
    bool keepTrial(const TrialRecord & record) override {
        records.push_back(record);
        add("keep " + std::string(trialOutcomeName(record.outcome)), {});
        return keep_result;
    }
    void stopRun() override { add("stop", {}); }

    // The calls' names from `from` on, without their numbers.
    std::vector<std::string> names(std::size_t from = 0) const {
        std::vector<std::string> out;
        for (std::size_t i = from; i < calls.size(); ++i) {
            out.push_back(calls[i].substr(0, calls[i].find(" (")));
        }
        return out;
    }

  private:
    bool add(const std::string & name, const std::vector<double> & numbers) {
        std::ostringstream os;
        os.precision(17);
        os << name;
        if (!numbers.empty()) {
            os << " (";
            for (double n : numbers) os << ' ' << n;
            os << " )";
        }
        calls.push_back(os.str());
        return true;
    }
};

// The world model as the trainer keeps it from the messages it receives:
// while the clock stands before kick-off each see_global counts one more
// stopped step; team names and the referee's play modes are taken in.
class WorldFeed {
  public:
    WorldFeed() {
        world.init(NEUTRAL);
        world.setAudioMemory(std::make_shared<AudioMemory>());
    }

    // True when `msg` was a see_global: the trainer then decides.
    bool take(const std::string & msg) {
        long cycle = 0;
        char left[64] = {0};
        char right[64] = {0};
        char mode[64] = {0};
        if (std::sscanf(msg.c_str(), "(see_global %ld ", &cycle) == 1) {
            advance(cycle);
            M_sensor.parse(msg.c_str(), 9.4, M_time);
            world.updateAfterSeeGlobal(M_sensor, M_time);
            return true;
        }
        if (std::sscanf(msg.c_str(), "(ok team_names (team l %63[^)]) (team r %63[^)]))", left,
                        right) == 2) {
            world.setTeamName(LEFT, left);
            world.setTeamName(RIGHT, right);
        } else if (std::sscanf(msg.c_str(), "(hear referee %ld %63[^)])", &cycle, mode) == 2) {
            referee(mode, cycle);
        }
        return false;
    }

    // The simulator's answer to a type change, taken by the world model as
    // the trainer takes it: the confirmation sets the named side's type.
    void answer(const std::string & msg) {
        char team[64] = {0};
        int unum = 0;
        int type = 0;
        if (std::sscanf(msg.c_str(), "(ok change_player_type %63[^ ] %d %d)", team, &unum, &type) !=
            3) {
            return;
        }
        if (world.teamNameLeft() == team) {
            world.setPlayerType(LEFT, unum, type);
        } else if (world.teamNameRight() == team) {
            world.setPlayerType(RIGHT, unum, type);
        }
    }

    // The referee's decision `mode` at `cycle`.
    void referee(const std::string & mode, long cycle) {
        GameMode game_mode;
        const GameTime t(cycle, 0);
        game_mode.update(mode, t);
        world.updatePlayMode(game_mode, t);
        world.addRefereeDecision(mode, game_mode);
        M_clock_stands = game_mode.isServerCycleStoppedMode();
    }

    GlobalWorldModel world;

  private:
    void advance(long cycle) {
        if (!M_clock_stands) {
            M_time.assign(cycle, 0);
        } else if (cycle == M_time.cycle()) {
            M_time.assign(cycle, M_time.stopped() + 1);
        } else {
            M_time.assign(cycle, 0);
        }
    }

    GlobalVisualSensor M_sensor;
    GameTime M_time{0, 0};
    bool M_clock_stands = true;
};

// A recorded see_global at `cycle`: the ball at rest on the centre spot,
// left player 1 at (x, y) and an opponent far off.
std::string seeGlobal(long cycle, double x, double y) {
    std::ostringstream os;
    os << "(see_global " << cycle << " ((g r) 52.5 0) ((g l) -52.5 0) ((b) 0 0 0 0) ((p \"" << TEAM
       << "\" 1) " << x << ' ' << y << " 0 0 0 0) ((p \"Opp\" 1) 3 -37 0 0 0 0))";
    return os.str();
}

// The same without the trained player: his team mate 2 stands beside the
// ball, so that any player, not only the trained one, could start a trial.
std::string seeGlobalWithoutHim(long cycle) {
    std::ostringstream os;
    os << "(see_global " << cycle << " ((g r) 52.5 0) ((g l) -52.5 0) ((b) 0 0 0 0) ((p \"" << TEAM
       << "\" 2) 0.5 0 0 0 0 0) ((p \"Opp\" 1) 3 -37 0 0 0 0))";
    return os.str();
}

const double FAR_X = -20.0;  // beyond every type's reach of the ball
const double NEAR_X = 0.5;   // within every type's reach

DrillOptions optionsFrom(const std::list<std::string> & args) {
    DrillOptions options;
    ParamMap param_map("Drill options");
    options.createParamMap(param_map);
    CmdLineParser parser(args, "");
    parser.setStrict(true);
    options.load(param_map, "", parser);
    EXPECT_TRUE(parser.firstFailure().empty()) << parser.firstFailure();
    return options;
}

// One drill with its recorder, its world and its output.
struct DrillRun {
    RecordingCommands commands;
    WorldFeed feed;
    std::ostringstream out;
    std::ostringstream err;
    ShotDrill drill{commands, out, err};
    // The drill's clock (ms): it stands still unless a test moves it.
    long long now_msec = 0;

    explicit DrillRun(const std::list<std::string> & args, std::uint32_t seed = 7,
                      bool replay = false) {
        ShotDrill::Setup setup;
        setup.team_name = TEAM;
        setup.version = 9.4;
        setup.seed = seed;
        setup.replay = replay;
        setup.clock_msec = [this] { return now_msec; };
        drill.start(optionsFrom(args), setup);
        feed.take("(ok team_names (team l " + TEAM + ") (team r Opp))");
        feed.take(seeGlobal(0, FAR_X, 0.0));
    }

    // One decision on a world with left player 1 at (x, 0).
    void decide(long cycle, double x) {
        feed.take(seeGlobal(cycle, x, 0.0));
        drill.decide(feed.world);
    }

    // One decision on a world without the trained player.
    void decideWithoutHim(long cycle) {
        feed.take(seeGlobalWithoutHim(cycle));
        drill.decide(feed.world);
    }

    // Play on from cycle 1: each decision a cycle later than the last.
    void playOn() { feed.referee("play_on", 0); }
};

const std::vector<std::string> SCENE = {"recover", "move_ball", "change_mode play_on",
                                        "move_player ORVANE2007 1", "say move player"};

TEST(ShotDrillTest, KickableSetsTheSceneFourDecisionsShootAndTheNextKickableEndsTheTrial) {
    DrillRun run({});
    run.playOn();
    run.decide(1, NEAR_X);
    EXPECT_EQ(SCENE, run.commands.names());
    EXPECT_EQ(ShotDrill::SCENE_WAITING, run.drill.scene());
    EXPECT_EQ("trainer: actionImpl set ball center\n", run.out.str());

    // The placement: 20 m from the centre, facing it.
    ASSERT_EQ(1u, run.commands.placements.size());
    const Vector2D place = run.commands.placements[0];
    EXPECT_NEAR(20.0, place.r(), 1e-9);
    EXPECT_NEAR(0.0, AngleDeg(run.commands.facings[0] - (place.th().degree() + 180.0)).degree(),
                1e-9);
    EXPECT_EQ(place.x, run.drill.placement().x);
    EXPECT_EQ(place.y, run.drill.placement().y);

    const std::size_t before = run.commands.calls.size();
    for (long cycle = 2; cycle <= 4; ++cycle) {
        run.decide(cycle, FAR_X);
        EXPECT_EQ(cycle - 1, run.drill.waitCounter()) << cycle;
        EXPECT_EQ(ShotDrill::SCENE_WAITING, run.drill.scene()) << cycle;
    }
    EXPECT_EQ(before, run.commands.calls.size()) << "nothing is sent while the drill waits";

    run.decide(5, FAR_X);
    EXPECT_EQ(std::vector<std::string>{"move_ball"}, run.commands.names(before));
    EXPECT_EQ(ShotDrill::SCENE_IDLE, run.drill.scene());
    EXPECT_EQ(0, run.drill.waitCounter());
    EXPECT_TRUE(run.drill.tracker().underWay());
    ASSERT_EQ(1u, run.commands.shots.size());
    const Vector2D shot = run.commands.shots[0];
    EXPECT_GE(shot.r(), 2.0);
    EXPECT_LT(shot.r(), ServerParam::i().ballSpeedMax());
    EXPECT_LE(std::fabs((shot.th() - place.th()).degree()), 50.0);

    // The player reaches the ball: the trial is kept and the scene set again
    // in the same decision.
    const std::size_t shot_calls = run.commands.calls.size();
    run.decide(6, NEAR_X);
    std::vector<std::string> expected = {"keep reached"};
    expected.insert(expected.end(), SCENE.begin(), SCENE.end());
    EXPECT_EQ(expected, run.commands.names(shot_calls));
    ASSERT_EQ(1u, run.commands.records.size());
    EXPECT_EQ(1, run.commands.records[0].cycles);
    EXPECT_EQ(5, run.commands.records[0].shot_cycle);
    EXPECT_EQ(7, run.commands.records[0].seed);
    EXPECT_EQ(place.x, run.commands.records[0].place_x);
}

TEST(ShotDrillTest, NothingHappensWithoutTeamNamesOrAKickablePlayer) {
    DrillRun run({});
    // Before the players are seen, the world knows no team names.
    WorldFeed nameless;
    nameless.take("(see_global 0 ((g r) 52.5 0) ((g l) -52.5 0) ((b) 0 0 0 0))");
    run.drill.decide(nameless.world);
    EXPECT_EQ(std::vector<std::string>{"team_names"}, run.commands.names());

    run.playOn();
    for (long cycle = 1; cycle <= 20; ++cycle) run.decide(cycle, FAR_X);
    EXPECT_EQ(1u, run.commands.calls.size());
    EXPECT_EQ(ShotDrill::SCENE_IDLE, run.drill.scene());
}

// The recorded offline session, message by message: the drill's decisions
// are those the trainer program makes on the same replay.
TEST(ShotDrillTest, TheRecordedSessionGivesItsDecisions) {
    DrillRun run({}, 7, true);
    WorldFeed feed;
    std::vector<std::string> decisions;
    for (const std::string & line : test_support::readDataLines("trainer_drill.log")) {
        if (!feed.take(line)) continue;
        const std::size_t before = run.commands.calls.size();
        run.drill.decide(feed.world);
        std::string kinds;
        for (const std::string & name : run.commands.names(before)) {
            kinds += (kinds.empty() ? "" : ",") + name;
        }
        decisions.push_back(std::to_string(feed.world.time().cycle()) + ':' + kinds);
    }
    const std::string scene =
        "recover,move_ball,change_mode play_on,move_player ORVANE2007 1,"
        "say move player";
    const std::vector<std::string> expected = {
        "0:team_names", "0:team_names", "0:team_names", "0:", "0:", "0:", "0:", "0:", "0:",
        "0:change_player_type ORVANE2007 1 " + std::to_string(run.drill.typeSent()),
        "0:", "1:" + scene, "2:", "3:", "4:", "5:move_ball", "6:",
        // Player 1 beside the ball: reached, and the scene again.
        "7:keep reached," + scene, "8:",
        // Beside the ball before the shot: the scene again, its wait counted on.
        "9:" + scene, "10:", "11:", "12:move_ball", "13:keep reached," + scene,
        // Nobody seen: no shot until the players are back.
        "14:", "15:", "16:", "17:", "18:", "19:move_ball", "20:"};
    EXPECT_EQ(expected, decisions);
}

// A measured run sends nothing to the field, and changes no type, before the
// trained player is on it, whoever else could start a trial; once he is, the
// drill goes on as always.
TEST(ShotDrillTest, AMeasuredRunStartsOnlyOnceTheTrainedPlayerIsOnTheField) {
    DrillRun run({"--trials", "2", "--player_type", "0"}, 7, true);
    run.playOn();
    for (long cycle = 1; cycle <= 20; ++cycle) {
        run.decideWithoutHim(cycle);
        run.now_msec += 450;  // 9 s in all: within the wait
    }
    EXPECT_EQ(std::vector<std::string>{"ear on"}, run.commands.names());
    EXPECT_EQ("", run.err.str());
    EXPECT_FALSE(run.drill.playerMissing());

    run.decide(21, NEAR_X);
    std::vector<std::string> expected = {"ear on", "change_player_type ORVANE2007 1 0"};
    expected.insert(expected.end(), SCENE.begin(), SCENE.end());
    EXPECT_EQ(expected, run.commands.names());
    // The shot follows the scene, the first trial under way.
    for (long cycle = 22; cycle <= 25; ++cycle) run.decide(cycle, FAR_X);
    expected.push_back("move_ball");
    EXPECT_EQ(expected, run.commands.names());
    EXPECT_TRUE(run.drill.tracker().underWay());
    EXPECT_FALSE(run.drill.playerMissing());

    // Without drill options the drill does not wait: any kicker starts it.
    DrillRun plain({});
    plain.playOn();
    plain.decideWithoutHim(1);
    EXPECT_EQ(SCENE, plain.commands.names());
}

// The wait counts from the first decision; at its end the run stops with
// one line, and nothing is sent after it. 0 waits without a limit.
TEST(ShotDrillTest, APlayerWhoDoesNotComeWithinTheWaitEndsTheRun) {
    struct Case {
        std::list<std::string> args;
        long long limit_msec;           // 0: none
        std::vector<std::string> sent;  // in all, by the end
        std::string said;
    } cases[] = {
        {{"--trials", "2"},
         10000,
         {"ear on", "stop"},
         "trainer: the trained player ORVANE2007 1 did not appear within 10 seconds; the run "
         "ends.\n"},
        {{"--player_wait_seconds", "1"},
         1000,
         {"ear on", "stop"},
         "trainer: the trained player ORVANE2007 1 did not appear within 1 second; the run "
         "ends.\n"},
        // He comes at last, and the drill begins.
        {{"--trials", "2", "--player_wait_seconds", "0", "--player_type", "0"},
         0,
         {"ear on", "change_player_type ORVANE2007 1 0", "recover", "move_ball",
          "change_mode play_on", "move_player ORVANE2007 1", "say move player"},
         "trainer [4, 0] team name = ORVANE2007\n"},
    };
    for (const Case & c : cases) {
        DrillRun run(c.args, 7, true);
        run.playOn();
        run.now_msec = 50000;
        run.decideWithoutHim(1);
        const long long wait_end = 50000 + (c.limit_msec > 0 ? c.limit_msec : 1000000000LL);
        run.now_msec = wait_end - 1;
        run.decideWithoutHim(2);
        EXPECT_EQ(std::vector<std::string>{"ear on"}, run.commands.names()) << c.limit_msec;
        EXPECT_FALSE(run.drill.playerMissing());

        run.now_msec = wait_end;
        run.decideWithoutHim(3);
        run.decide(4, NEAR_X);  // too late when the wait was over
        EXPECT_EQ(c.sent, run.commands.names()) << c.limit_msec;
        EXPECT_EQ(c.limit_msec > 0, run.drill.playerMissing());
        EXPECT_EQ(c.said, run.err.str());
    }
}

// Decides at cycle 0 until the type change is sent or `limit` decisions
// have passed; the stopped count of the decision that sent it, or -1.
long stoppedAtTypeChange(DrillRun & run, double x, long limit) {
    for (long i = 0; i < limit; ++i) {
        run.decide(0, x);
        if (run.drill.typeChange() != ShotDrill::TYPE_NOT_SENT) {
            return run.feed.world.time().stopped();
        }
    }
    return -1;
}

// Without drill options the change waits for the tenth stopped decision; a
// measured run sends it at the first decision that knows the team names and
// sees its player, wherever he stands.
TEST(ShotDrillTest, TheTypeChangeWaitsForTheTenthStoppedDecisionUnlessMeasured) {
    struct Case {
        std::list<std::string> args;
        double x;
        long stopped;  // of the decision that sends the change
    } cases[] = {
        {{}, FAR_X, 10},
        {{"--trials", "3"}, FAR_X, 2},
        {{"--trials", "3"}, NEAR_X, 2},
    };
    for (const Case & c : cases) {
        DrillRun run(c.args);
        EXPECT_EQ(c.stopped, stoppedAtTypeChange(run, c.x, 30)) << c.args.size() << ' ' << c.x;
        const std::vector<std::string> names = run.commands.names();
        ASSERT_FALSE(names.empty());
        const std::string change = "change_player_type ORVANE2007 1 ";
        EXPECT_EQ(change, names.back().substr(0, change.size()));
        EXPECT_GE(run.drill.typeSent(), 0);
        EXPECT_LT(run.drill.typeSent(), 7);
        std::ostringstream line;
        line << "trainer [0, " << c.stopped << "] team name = ORVANE2007\n";
        EXPECT_EQ(line.str(), run.err.str());
    }
}

TEST(ShotDrillTest, WithoutDrillOptionsAnEarlyKickerStartsTheDrillWithoutAType) {
    DrillRun run({});
    run.decide(0, NEAR_X);
    EXPECT_EQ(SCENE, run.commands.names());
    // The scene's play on starts the clock.
    run.playOn();
    for (long cycle = 1; cycle <= 30; ++cycle) run.decide(cycle, FAR_X);
    for (const std::string & name : run.commands.names()) {
        EXPECT_EQ(std::string::npos, name.find("change_player_type")) << name;
    }
}

TEST(ShotDrillTest, AMeasuredRunSendsTheTypeAtKickOff) {
    DrillRun run({"--player_type", "5"});
    run.playOn();
    run.decide(1, FAR_X);
    EXPECT_EQ((std::vector<std::string>{"ear on", "change_player_type ORVANE2007 1 5"}),
              run.commands.names());
    EXPECT_EQ(ShotDrill::TYPE_SENT, run.drill.typeChange());
}

// Nothing kicks off before kick-off and a player far from the ball never
// makes it kickable: a measured run sets its first scene itself at the
// type's answer (its play on starts the clock) and shoots four decisions
// later. A replay, which cannot show the play on, waits as before.
TEST(ShotDrillTest, AMeasuredRunStartsPlayItselfBeforeKickOff) {
    for (const bool replay : {false, true}) {
        SCOPED_TRACE(replay);
        DrillRun run({"--player_type", "5", "--trials", "2"}, 7, replay);
        for (int i = 0; i < 3; ++i) run.decide(0, FAR_X);
        const std::string answer = "(ok change_player_type ORVANE2007 1 5)";
        run.feed.answer(answer);
        run.drill.takeReply(answer.c_str(), run.feed.world);
        for (int i = 0; i < 5; ++i) run.decide(0, FAR_X);
        if (replay) {
            EXPECT_TRUE(run.commands.placements.empty());
            EXPECT_TRUE(run.commands.shots.empty());
            continue;
        }
        EXPECT_EQ(1u, run.commands.placements.size());
        EXPECT_EQ(1u, run.commands.shots.size());
        EXPECT_TRUE(run.drill.tracker().underWay());
    }
}

// A measured run's first scene waits for the answer to the type change.
TEST(ShotDrillTest, TheFirstSceneWaitsForTheTypeAnswer) {
    const std::string refused =
        "trainer: [1, 0] type change of ORVANE2007 1 to 5: refused (warning no_such_player); "
        "the records hold the type in force.\n";
    // The twentieth decision after the one that sent it.
    const std::string silent =
        "trainer: [21, 0] type change of ORVANE2007 1 to 5: no answer within 20 decisions; the "
        "records hold the type in force.\n";
    struct Case {
        std::string answer;  // given after the first decision; none when empty
        bool replay;
        long scene_cycle;  // of the first scene
        std::string said;  // on the error stream after the team name line
    } cases[] = {
        {"(ok change_player_type ORVANE2007 1 5)", false, 2, ""},
        {"(warning no_such_player)", false, 2, refused},
        {"(error out_of_range_player_type)", false, 2,
         "trainer: [1, 0] type change of ORVANE2007 1 to 5: refused "
         "(error out_of_range_player_type); the records hold the type in force.\n"},
        // Another player's or type's answer settles nothing.
        {"(ok change_player_type ORVANE2007 1 50)", false, 21, silent},
        {"(ok change_player_type ORVANE2007 2 5)", false, 21, silent},
        {"", false, 21, silent},
        // A replay holds no answer to this run's commands.
        {"", true, 1, ""},
    };
    for (const Case & c : cases) {
        DrillRun run({"--player_type", "5", "--trials", "2"}, 7, c.replay);
        run.playOn();
        run.decide(1, NEAR_X);
        if (!c.answer.empty()) {
            run.feed.answer(c.answer);
            run.drill.takeReply(c.answer.c_str(), run.feed.world);
        }
        long scene_cycle = -1;
        for (long cycle = 1; cycle <= 30 && scene_cycle < 0; ++cycle) {
            if (cycle > 1) run.decide(cycle, NEAR_X);
            if (!run.commands.placements.empty()) scene_cycle = cycle;
        }
        EXPECT_EQ(c.scene_cycle, scene_cycle) << c.answer;
        EXPECT_EQ("trainer [1, 0] team name = ORVANE2007\n" + c.said, run.err.str()) << c.answer;
    }
}

// Every command of a drill fed the same worlds: the type change comes at
// `type_stopped` (before kick-off), or never when that is negative.
std::vector<std::string> commandsOfARun(std::uint32_t seed, const std::list<std::string> & args,
                                        long type_stopped) {
    DrillRun run(args, seed, true);
    for (long stopped = 2; stopped <= type_stopped; ++stopped) run.decide(0, FAR_X);
    run.playOn();
    for (long cycle = 1; cycle <= 60; ++cycle) {
        // Reached at every tenth cycle.
        run.decide(cycle, cycle % 10 == 0 ? NEAR_X : FAR_X);
    }
    std::vector<std::string> out;
    for (const std::string & call : run.commands.calls) {
        if (call.find("change_player_type") == std::string::npos) out.push_back(call);
    }
    return out;
}

TEST(ShotDrillTest, TheSameSeedGivesTheSameCommands) {
    const std::vector<std::string> first = commandsOfARun(11, {"--trials", "50"}, 10);
    EXPECT_EQ(first, commandsOfARun(11, {"--trials", "50"}, 10));
    EXPECT_NE(first, commandsOfARun(12, {"--trials", "50"}, 10));
    // Several trials, each with its scene and its shot.
    const std::vector<std::string> names = [&] {
        std::vector<std::string> n;
        for (const std::string & call : first) n.push_back(call.substr(0, call.find(" (")));
        return n;
    }();
    EXPECT_GE(std::count(names.begin(), names.end(), "keep reached"), 4);
}

// The type has a stream of its own: when, whether and which type changed
// moves no placement, direction or speed.
TEST(ShotDrillTest, TheTypeChangeMovesNoTrialDraw) {
    const std::vector<std::string> reference = commandsOfARun(11, {"--trials", "50"}, 10);
    EXPECT_EQ(reference, commandsOfARun(11, {"--trials", "50"}, -1));
    EXPECT_EQ(reference, commandsOfARun(11, {"--trials", "50", "--player_type", "3"}, 10));
    // Without drill options the drill asks for no ear; the rest is the same.
    std::vector<std::string> measured = reference;
    measured.erase(measured.begin());
    EXPECT_EQ(measured, commandsOfARun(11, {}, 10));
}

TEST(ShotDrillTest, TheRefereesDecisionAfterTheShotEndsTheTrialAsOut) {
    DrillRun run({"--trials", "1", "--player_type", "0"}, 7, true);
    run.playOn();
    for (long cycle = 1; cycle <= 5; ++cycle) run.decide(cycle, cycle == 1 ? NEAR_X : FAR_X);
    ASSERT_TRUE(run.drill.tracker().underWay());
    run.decide(6, FAR_X);
    // Between two decisions: the trial ends at the referee's cycle.
    run.feed.referee("kick_in_r", 6);
    const std::size_t before = run.commands.calls.size();
    run.decide(7, FAR_X);
    // The last trial of the run: kept, and the run stops with no scene set.
    EXPECT_EQ((std::vector<std::string>{"keep out", "stop"}), run.commands.names(before));
    ASSERT_EQ(1u, run.commands.records.size());
    EXPECT_EQ(1, run.commands.records[0].cycles);
}

TEST(ShotDrillTest, ALostRecordSetsNoFurtherScene) {
    DrillRun run({"--player_type", "0"}, 7, true);
    run.commands.keep_result = false;
    run.playOn();
    for (long cycle = 1; cycle <= 5; ++cycle) run.decide(cycle, cycle == 1 ? NEAR_X : FAR_X);
    const std::size_t before = run.commands.calls.size();
    run.decide(6, NEAR_X);
    EXPECT_EQ(std::vector<std::string>{"keep reached"}, run.commands.names(before));
}

TEST(ShotDrillTest, TheRunsEndLeavesTheTrialUnderWayUnfinished) {
    DrillRun run({"--trials", "1", "--player_type", "0"}, 7, true);
    run.drill.finish(run.feed.world);
    EXPECT_TRUE(run.commands.records.empty());
    run.playOn();
    for (long cycle = 1; cycle <= 5; ++cycle) run.decide(cycle, cycle == 1 ? NEAR_X : FAR_X);
    const std::size_t before = run.commands.calls.size();
    run.drill.finish(run.feed.world);
    EXPECT_EQ(std::vector<std::string>{"keep unfinished"}, run.commands.names(before));
}

TEST(ShotDrillTest, AMeasuredRunHearsTheReferee) {
    const std::string unheard =
        "trainer: the referee is on but the ear is off (--use_ear off): its decisions cannot be "
        "heard, and a trial ends as out only when its ball is seen at rest where the referee put "
        "it.\n";
    struct Case {
        std::list<std::string> args;
        bool use_ear;
        bool use_ear_given;
        bool ear_sent;
        std::string said;
    } cases[] = {
        {{"--trials", "1"}, false, false, true, ""},
        {{"--trials", "1"}, false, true, false, unheard},
        {{"--trials", "1"}, true, true, false, ""},
        {{}, false, false, false, ""},
    };
    ServerParam server;
    PlayerParam player;
    PlayerTypeSet types(server, player);
    ASSERT_TRUE(server.parse("(server_param (coach_w_referee 1))", 9.4));
    for (const Case & c : cases) {
        RecordingCommands commands;
        std::ostringstream out;
        std::ostringstream err;
        ShotDrill drill(commands, out, err, ParamSources(server, player, types));
        ShotDrill::Setup setup;
        setup.team_name = TEAM;
        setup.use_ear = c.use_ear;
        setup.use_ear_given = c.use_ear_given;
        drill.start(optionsFrom(c.args), setup);
        WorldFeed nameless;
        nameless.take("(see_global 0 ((g r) 52.5 0) ((g l) -52.5 0) ((b) 0 0 0 0))");
        drill.decide(nameless.world);
        drill.decide(nameless.world);
        std::vector<std::string> expected = {"team_names", "team_names"};
        if (c.ear_sent) expected.insert(expected.begin(), "ear on");
        EXPECT_EQ(expected, commands.names()) << c.args.size() << c.use_ear << c.use_ear_given;
        EXPECT_EQ(c.said, err.str());
    }
}

}  // namespace
}  // namespace vesk
