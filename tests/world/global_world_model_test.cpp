/*
 * Tests GlobalWorldModel by feeding it see_global text through GlobalVisualSensor and play modes
 * through GameMode. After each feed it checks the players, ball, types, reaches, goal counts and
 * coach-message allowances the model keeps. The fixture owns fresh ServerParam, PlayerParam and
 * PlayerTypeSet objects and hands them to the model as ParamSources, so a test can re-parse a
 * parameter and see the model use it. Diagnostics are caught with captureErrors and
 * capturedErrors. Expected lines are compared by regular expression because they carry source line
 * numbers. The last test uses the process-wide parameter objects with a type set of its own.
 */
#include "vesk/world/global_world_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/data_files.h"
#include "tests/common/diagnostics_capture.h"
#include "vesk/param/player_param.h"
#include "vesk/param/server_param.h"
#include "vesk/playertype/player_type_analyzer.h"
#include "vesk/world/audio_memory.h"
#include "vesk/world/game_mode.h"
#include "vesk/world/global_visual_sensor.h"
#include "vesk/world/player_type.h"
#include "vesk/world/player_type_set.h"

namespace vesk {

namespace {

// Fixed opening of every see_global message, with both goals; callers append the ball, the players
// and one closing parenthesis.
const char * const HEAD = "(see_global 0 ((g r) 52.5 0) ((g l) -52.5 0) ";

// Whole-string match: the pattern must cover all of text, so the trailing newline of a captured
// line has to appear in the pattern too.
bool matches(const std::string & text, const std::string & pattern) {
    return std::regex_match(text, std::regex(pattern));
}

// Puts a backslash before each regex metacharacter so a literal message such as " ***ERROR***
// Illegal side = 0" matches only itself; unescaped, the asterisks would act as repeats.
std::string escape(const std::string & text) {
    std::string out;
    for (char c : text) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) out += '\\';
        out += c;
    }
    return out;
}

// Seventeen significant digits let a double survive the trip through message text. The nextafter
// cases rely on this: a value one step below a reach must not be printed back as the reach itself.
std::string number(double v) {
    std::ostringstream os;
    os.precision(17);
    os << v;
    return os.str();
}

// Every test starts from parameter sets and a type set of its own, with the
// defaults.
class GlobalWorldModelTest : public testing::Test {
  protected:
    // Links the fixture's analyser to the model, so player types set through M_world reach it.
    void SetUp() override { M_world.setTypeWitness(&M_analyzer); }

    // Tests later re-parse M_server and expect M_world to follow, as in the freeform tests, so the
    // model is built from these very sets.
    ParamSources sources() const { return ParamSources(M_server, M_player, M_types); }

    // Merges a see_global message given from the ball on.
    void see(long cycle, const std::string & body, long stopped = 0) {
        // The sensor and the model get the same time, and the caller's body is wrapped between
        // HEAD and one closing parenthesis.
        const GameTime t(cycle, stopped);
        const std::string msg = HEAD + body + ")";
        M_sensor.parse(msg.c_str(), 9.4, t);
        M_world.updateAfterSeeGlobal(M_sensor, t);
    }

    // The mode carries no side. Its time doubles as the update time, which the model takes as its
    // own: SameSnapshotMergedOnce sees the time move to the mode's cycle.
    void setPlayMode(GameMode::Type type, long cycle) {
        const GameTime t(cycle, 0);
        M_world.updatePlayMode(GameMode(type, NEUTRAL, t), t);
    }

    // Declaration order is initialisation order: M_types needs M_server and M_player, M_world
    // needs all three through sources(), and M_analyzer needs M_world, so reordering these members
    // would build objects from unconstructed ones.
    ServerParam M_server;
    PlayerParam M_player;
    PlayerTypeSet M_types{M_server, M_player};
    GlobalWorldModel M_world{sources()};
    PlayerTypeAnalyzer M_analyzer{M_world};
    GlobalVisualSensor M_sensor;
};

// One line per player in list order, e.g. "l1 arm=1 tackle=0": side letter, uniform number, then
// the pointto and tackle cycle counts.
std::vector<std::string> describe(const GlobalWorldModel::PlayerCont & players) {
    std::vector<std::string> out;
    for (const GlobalPlayerObject & p : players) {
        out.push_back((p.side() == LEFT ? "l" : "r") + std::to_string(p.unum()) +
                      " arm=" + std::to_string(p.pointtoCycle()) +
                      " tackle=" + std::to_string(p.tackleCycle()));
    }
    return out;
}

}  // namespace

TEST_F(GlobalWorldModelTest, Initial) {
    EXPECT_EQ(GameTime(-1, 0), M_world.time());
    EXPECT_EQ(NEUTRAL, M_world.ourSide());
    EXPECT_EQ(GameMode::BeforeKickOff, M_world.gameMode().type());
    EXPECT_TRUE(M_world.players().empty());
    EXPECT_EQ(128, M_world.freeformAllowedCount());
    EXPECT_EQ(0, M_world.freeformSendCount());
    EXPECT_FALSE(M_world.audioMemory());
    // Every player starts as the default type.
    for (SideID side : {LEFT, RIGHT}) {
        for (int unum = 1; unum <= 11; ++unum) {
            EXPECT_EQ(0, M_world.heteroID(side, unum));
            EXPECT_EQ(GlobalWorldModel::TYPE_START, M_world.playerTypeSource(side, unum));
            // 1.085 is type 0's reach; in ExistKickablePlayerUsesTheStoredType a kickable_margin
            // of 0.9 turns the server default into 0.3 + 0.9 + 0.085 = 1.285, so the middle term
            // is the margin.
            EXPECT_DOUBLE_EQ(0.3 + 0.7 + 0.085, M_world.kickableArea(side, unum));
        }
    }
    // A side other than LEFT or RIGHT, or a number outside 1 to 11, reports TYPE_UNKNOWN rather
    // than failing.
    EXPECT_EQ(GlobalWorldModel::TYPE_UNKNOWN, M_world.playerTypeSource(NEUTRAL, 1));
    EXPECT_EQ(GlobalWorldModel::TYPE_UNKNOWN, M_world.playerTypeSource(LEFT, 12));

    std::shared_ptr<AudioMemory> memory = std::make_shared<AudioMemory>();
    M_world.setAudioMemory(memory);
    EXPECT_EQ(memory.get(), M_world.audioMemory().get());
    // Two owners, the test and the model, show the model keeps a share of the same AudioMemory.
    EXPECT_EQ(2, memory.use_count());
}

TEST_F(GlobalWorldModelTest, MergeTracksPlayersAcrossMessages) {
    // Any error logged during these merges fails the empty-output check after the fourth message.
    vesk::test_support::captureErrors();
    see(0,
        "((b) 1 2 0.5 0) ((p \"A\" 1) -10 0 0 0 0 0 45) ((p \"A\" 2) -5 0 0 0 0 0) "
        "((p \"B\" 1 goalie) 50 0 0 0 180 0 t)");
    // After one merge the model knows both team names, "A" on the left and "B" on the right.
    EXPECT_EQ("A", M_world.teamNameLeft());
    EXPECT_EQ("B", M_world.teamNameRight());
    // A trailing angle in a player entry marks a pointing arm and a trailing t a tackle; each
    // counts 1 on the first cycle seen.
    EXPECT_EQ(
        std::vector<std::string>({"l1 arm=1 tackle=0", "l2 arm=0 tackle=0", "r1 arm=0 tackle=1"}),
        describe(M_world.players()));

    // Listed in a new order: the list follows the message.
    see(1,
        "((b) 1.5 2 0.47 0) ((p \"A\" 2) -5 0 0 0 0 0) ((p \"A\" 1) -10 0 0 0 0 0 50) "
        "((p \"B\" 1 goalie) 50 0 0 0 180 0 t)");
    // Counts grow by one while a player keeps pointing or tackling, and they follow the player
    // rather than his place in the list.
    EXPECT_EQ(
        std::vector<std::string>({"l2 arm=0 tackle=0", "l1 arm=2 tackle=0", "r1 arm=0 tackle=2"}),
        describe(M_world.players()));
    // The second entry is now l1, and its arm angle is this message's 50, not the earlier 45.
    EXPECT_DOUBLE_EQ(50.0, std::next(M_world.players().begin())->pointtoAngle().degree());
    EXPECT_DOUBLE_EQ(1.5, M_world.ball().pos().x);

    // Player 2 of the left team is not seen.
    see(2, "((b) 2 2 0.44 0) ((p \"A\" 1) -10 0 0 0 0 0 50) ((p \"B\" 1 goalie) 50 0 0 0 180 0)");
    // The unseen l2 is dropped, and r1, sent without the t flag, falls back to tackle=0.
    EXPECT_EQ(std::vector<std::string>({"l1 arm=3 tackle=0", "r1 arm=0 tackle=0"}),
              describe(M_world.players()));

    // Seen again, he starts afresh.
    see(3,
        "((b) 2 2 0.44 0) ((p \"A\" 1) -10 0 0 0 0 0) ((p \"A\" 2) -5 0 0 0 0 0 10) "
        "((p \"B\" 1 goalie) 50 0 0 0 180 0)");
    // l2's arm count restarts at 1, while l1, sent without an angle, drops to 0.
    EXPECT_EQ(
        std::vector<std::string>({"l1 arm=0 tackle=0", "l2 arm=1 tackle=0", "r1 arm=0 tackle=0"}),
        describe(M_world.players()));
    EXPECT_EQ("", vesk::test_support::capturedErrors());

    // The side lists point into the list, in its order.
    ASSERT_EQ(2u, M_world.playersLeft().size());
    ASSERT_EQ(1u, M_world.playersRight().size());
    // One iterator walks the list while addresses are compared, so the side lists must hold
    // pointers to the list's own elements, left before right here.
    GlobalWorldModel::PlayerCont::const_iterator it = M_world.players().begin();
    EXPECT_EQ(&*it++, M_world.playersLeft()[0]);
    EXPECT_EQ(&*it++, M_world.playersLeft()[1]);
    EXPECT_EQ(&*it, M_world.playersRight()[0]);
    EXPECT_TRUE(M_world.playersRight()[0]->goalie());

    // A message without players empties the lists.
    see(4, "((b) 2 2 0.44 0)");
    // Only the players go; the team names survive an empty message.
    EXPECT_TRUE(M_world.players().empty());
    EXPECT_TRUE(M_world.playersLeft().empty());
    EXPECT_TRUE(M_world.playersRight().empty());
    EXPECT_EQ("A", M_world.teamNameLeft());
}

TEST_F(GlobalWorldModelTest, MissedCycleLine) {
    struct Case {
        GameTime last;  // (-1, 0): no see_global before
        GameTime current;
        bool missed;
    };
    // A step to the next cycle, or to the next stopped count within a cycle, is silent. A first
    // update at cycle 5, a jump from 100 to 103 and one from (100, 0) to (100, 2) are reported.
    // (100, 3) to (100, 0) and (100, 3) to (101, 0) are silent.
    const Case cases[] = {
        {GameTime(-1, 0), GameTime(0, 0), false},    {GameTime(-1, 0), GameTime(5, 0), true},
        {GameTime(100, 2), GameTime(100, 3), false}, {GameTime(100, 3), GameTime(101, 0), false},
        {GameTime(100, 3), GameTime(100, 0), false}, {GameTime(100, 0), GameTime(103, 0), true},
        {GameTime(100, 0), GameTime(101, 0), false}, {GameTime(100, 0), GameTime(100, 2), true},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(testing::Message() << c.last << " -> " << c.current);
        GlobalWorldModel world(sources());
        GlobalVisualSensor sensor;
        // The earlier update's output is read and dropped, so only the second update's output is
        // checked.
        if (c.last.cycle() >= 0) {
            vesk::test_support::captureErrors();
            world.updateAfterSeeGlobal(sensor, c.last);
            vesk::test_support::capturedErrors();
        }
        vesk::test_support::captureErrors();
        world.updateAfterSeeGlobal(sensor, c.current);
        const std::string err = vesk::test_support::capturedErrors();
        if (c.missed) {
            std::ostringstream expected;
            // The report gives the source file and a varying line number, then both times as
            // [cycle, stopped]; the variable line number is why the pattern uses [0-9]+.
            expected << "global_world_model\\.cpp [0-9]+ missed cycles\\? last updated time = \\["
                     << c.last.cycle() << ", " << c.last.stopped() << "\\] current = \\["
                     << c.current.cycle() << ", " << c.current.stopped() << "\\]\n";
            EXPECT_TRUE(matches(err, expected.str())) << err;
        } else {
            EXPECT_EQ("", err);
        }
        // Reported or not, the model moves to the current time.
        EXPECT_EQ(c.current, world.time());
    }
}

TEST_F(GlobalWorldModelTest, SameSnapshotMergedOnce) {
    see(0, "((b) 1 2 0 0) ((p \"A\" 1) -10 0 0 0 0 0 45)");
    setPlayMode(GameMode::PlayOn, 1);
    // Changing the play mode alone moves the model's time to cycle 1.
    EXPECT_EQ(GameTime(1, 0), M_world.time());

    // The same time again with other contents: only the time is taken.
    const std::string msg = std::string(HEAD) + "((b) 5 5 0 0) ((p \"A\" 1) -9 0 0 0 0 0 45))";
    M_sensor.parse(msg.c_str(), 9.4, GameTime(0, 0));
    vesk::test_support::captureErrors();
    // The repeat is compared with the last see_global time, (0, 0), not with the (1, 0) that the
    // play mode set.
    M_world.updateAfterSeeGlobal(M_sensor, GameTime(0, 0));
    const std::string err = vesk::test_support::capturedErrors();
    // A repeated time is no step on: it is reported like a missed cycle.
    EXPECT_TRUE(matches(err,
                        "global_world_model\\.cpp [0-9]+ missed cycles\\? last updated time = "
                        "\\[0, 0\\] current = \\[0, 0\\]\n"))
        << err;
    // Time returns to (0, 0), but ball, player and arm count still hold the first message: x 1 not
    // 5, -10 not -9, pointto cycle 1 not 2.
    EXPECT_EQ(GameTime(0, 0), M_world.time());
    EXPECT_DOUBLE_EQ(1.0, M_world.ball().pos().x);
    ASSERT_EQ(1u, M_world.players().size());
    EXPECT_DOUBLE_EQ(-10.0, M_world.players().front().pos().x);
    EXPECT_EQ(1, M_world.players().front().pointtoCycle());
}

TEST_F(GlobalWorldModelTest, ExistKickablePlayerUsesTheStoredType) {
    // 18 types announced, 1..13 stored; the default kickable area is made to
    // differ from every stored type's.
    const std::vector<std::string> lines =
        test_support::readDataLines("worldmodel_player_types_v9.txt");
    // One player_param line followed by 18 player_type lines.
    ASSERT_EQ(19u, lines.size());
    ASSERT_TRUE(M_player.parse(lines[0].c_str(), 9.4));
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const PlayerType type(M_server, lines[i].c_str(), 9.4);
        // Types with ids above 13 stay out of the set, and an id already present is not inserted
        // again.
        if (type.id() <= 13 && M_types.playerTypeMap().count(type.id()) == 0) {
            M_types.insert(type);
        }
    }
    // Raising the margin makes the server default 1.285, while stored types keep the reaches built
    // before the change; type 0, for instance, stays at 1.085.
    ASSERT_TRUE(M_server.parse("(server_param (kickable_margin 0.9))", 9.4));
    ASSERT_DOUBLE_EQ(1.285, M_server.defaultKickableArea());

    struct Case {
        int type;
        double reach;
    };
    const Case cases[] = {
        {12, M_types.get(12)->kickableArea()},
        {0, 1.085},
        {-1, 1.285},  // unknown: the server's default
        {15, 1.285},  // not sent, as below protocol 7: the default, without a word
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.type);
        // Each reach is tried twice: the ball exactly at the reach must not count, and one
        // representable step nearer must.
        for (bool inside : {false, true}) {
            const double dist = inside ? std::nextafter(c.reach, 0.0) : c.reach;
            GlobalWorldModel world(sources());
            GlobalVisualSensor sensor;
            world.setPlayerType(RIGHT, 5, c.type);
            // Left player 5 stands at (30, 30), far from the ball, so only right player 5 decides
            // the result.
            world.setPlayerType(LEFT, 5, 13);  // far away
            const std::string msg =
                std::string(HEAD) + "((b) " + number(dist) +
                " 0 0 0) ((p \"A\" 5) 30 30 0 0 0 0) ((p \"B\" 5) 0 0 0 0 0 0))";
            sensor.parse(msg.c_str(), 9.4, GameTime(0, 0));
            world.updateAfterSeeGlobal(sensor, GameTime(0, 0));
            // Capture starts after the types are set, so only existKickablePlayer is checked, and
            // it must judge type 15 by the default without a message.
            vesk::test_support::captureErrors();
            EXPECT_EQ(inside, world.existKickablePlayer()) << number(dist);
            EXPECT_EQ("", vesk::test_support::capturedErrors());
        }
    }

    // A model that never merged a message reports nobody able to kick.
    GlobalWorldModel world(sources());
    EXPECT_FALSE(world.existKickablePlayer());
}

// The kicker is the nearest of the players who can kick, whatever the order
// in the message; nobody within reach gives none.
TEST_F(GlobalWorldModelTest, KickablePlayerIsTheNearestWithinReach) {
    // Ball at the origin: A5 is 0.9 away, A7 0.2 and B5 0.5, all within the default 1.085, so A7
    // wins although it is listed second.
    see(1,
        "((b) 0 0 0 0) ((p \"A\" 5) 0.9 0 0 0 0 0) ((p \"A\" 7) 0 -0.2 0 0 0 0) "
        "((p \"B\" 5) 0.5 0 0 0 0 0)");
    const GlobalPlayerObject * kicker = M_world.kickablePlayer();
    ASSERT_NE(nullptr, kicker);
    EXPECT_EQ(LEFT, kicker->side());
    EXPECT_EQ(7, kicker->unum());

    // Without A7, B5 at 0.5 beats A5 at 0.9.
    see(2, "((b) 0 0 0 0) ((p \"A\" 5) 0.9 0 0 0 0 0) ((p \"B\" 5) 0.5 0 0 0 0 0)");
    kicker = M_world.kickablePlayer();
    ASSERT_NE(nullptr, kicker);
    EXPECT_EQ(RIGHT, kicker->side());
    EXPECT_EQ(5, kicker->unum());

    // With the ball at x 10, A5 is 9.1 away and B5 9.5, both beyond 1.085.
    see(3, "((b) 10 0 0 0) ((p \"A\" 5) 0.9 0 0 0 0 0) ((p \"B\" 5) 0.5 0 0 0 0 0)");
    EXPECT_EQ(nullptr, M_world.kickablePlayer());
    EXPECT_FALSE(M_world.existKickablePlayer());
}

// Each named player answers for himself, even when another is nearer to the
// ball; a player not seen, or on the other side, cannot kick.
TEST_F(GlobalWorldModelTest, CanKickAsksForOnePlayer) {
    // B5 stands 3 from the ball, beyond 1.085; right 7 and left 9 are not in the message, and
    // NEUTRAL names no team.
    see(1,
        "((b) 0 0 0 0) ((p \"A\" 5) 0.9 0 0 0 0 0) ((p \"A\" 7) 0 -0.2 0 0 0 0) "
        "((p \"B\" 5) 3 0 0 0 0 0)");
    struct Case {
        SideID side;
        int unum;
        bool can_kick;
    };
    const Case cases[] = {
        {LEFT, 5, true},   {LEFT, 7, true},  {RIGHT, 5, false},
        {RIGHT, 7, false}, {LEFT, 9, false}, {NEUTRAL, 5, false},
    };
    for (const Case & c : cases) {
        EXPECT_EQ(c.can_kick, M_world.canKick(c.side, c.unum)) << c.side << " " << c.unum;
    }

    // Ball at x 10: B5 is now 0.5 away and can kick, while A5 at 9.1 cannot.
    see(2, "((b) 10 0 0 0) ((p \"A\" 5) 0.9 0 0 0 0 0) ((p \"B\" 5) 10.5 0 0 0 0 0)");
    EXPECT_FALSE(M_world.canKick(LEFT, 5));
    EXPECT_TRUE(M_world.canKick(RIGHT, 5));
}

// Every goal text the referee announces counts once for its side, with or
// without the score after it; other modes count nothing.
TEST_F(GlobalWorldModelTest, GoalCountCountsRefereeGoals) {
    struct Step {
        const char * text;
        int left;
        int right;
    };
    const Step steps[] = {
        {"kick_off_l", 0, 0}, {"goal_l_1", 1, 0}, {"kick_off_r", 1, 0}, {"goal_r_1", 1, 1},
        {"goal_l_2", 2, 1},   {"goal_l", 3, 1},   {"play_on", 3, 1},
    };
    // One GameMode is updated from referee text at successive cycles and handed to the model after
    // each step, so the expected counts are running totals.
    GameMode mode;
    long cycle = 1;
    for (const Step & s : steps) {
        const GameTime t(cycle++, 0);
        // update must accept every text here, including goal_l without a score.
        ASSERT_TRUE(mode.update(s.text, t)) << s.text;
        M_world.updatePlayMode(mode, t);
        EXPECT_EQ(s.left, M_world.goalCount(LEFT)) << s.text;
        EXPECT_EQ(s.right, M_world.goalCount(RIGHT)) << s.text;
        EXPECT_EQ(0, M_world.goalCount(NEUTRAL)) << s.text;
    }
}

TEST_F(GlobalWorldModelTest, ErrorLines) {
    struct Case {
        // Each call runs on a fresh model whose left name is already set, and it must log exactly
        // one line.
        std::function<void(GlobalWorldModel &)> call;
        const char * line;  // after "global_world_model.cpp:<line>"
    };
    const Case cases[] = {
        {[](GlobalWorldModel & w) { w.setPlayerType(NEUTRAL, 3, 0); },
         " ***ERROR*** Illegal side = 0"},
        {[](GlobalWorldModel & w) { w.setPlayerType(LEFT, 12, 0); },
         " ***ERROR*** Illegal unum 12"},
        {[](GlobalWorldModel & w) { w.setPlayerType(RIGHT, 0, 5); }, " ***ERROR*** Illegal unum 0"},
        {[](GlobalWorldModel & w) { w.setPlayerType(RIGHT, 3, 7); },
         " ***ERROR*** Illegal player type id 7"},
        {[](GlobalWorldModel & w) { w.setPlayerType(RIGHT, 3, -2); },
         " ***ERROR*** Illegal player type id -2"},
        {[](GlobalWorldModel & w) { EXPECT_EQ(-1, w.heteroID(NEUTRAL, 3)); },
         " ***ERROR*** Invalid side = 0"},
        {[](GlobalWorldModel & w) { EXPECT_EQ(-1, w.heteroID(LEFT, 12)); },
         " ***ERROR*** Invalid unum = 12"},
        {[](GlobalWorldModel & w) { w.setTeamName(NEUTRAL, "A"); },
         " *** ERROR *** Invalid side = 0"},
        {[](GlobalWorldModel & w) { w.setTeamName(LEFT, ""); }, " *** ERROR *** Empty team name "},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.line);
        GlobalWorldModel world(sources());
        world.setTeamName(LEFT, "L");
        vesk::test_support::captureErrors();
        c.call(world);
        const std::string err = vesk::test_support::capturedErrors();
        // File name, a varying line number, then the escaped message. The separator is a colon
        // here where the missed-cycle report has a space, and the cases use both ***ERROR*** and
        // *** ERROR ***.
        const std::string pattern = "global_world_model\\.cpp:[0-9]+" + escape(c.line) + "\n";
        EXPECT_TRUE(matches(err, pattern)) << err;
        // Nothing stored but the empty name.
        for (int unum = 1; unum <= 11; ++unum) {
            EXPECT_EQ(0, world.heteroID(LEFT, unum));
            EXPECT_EQ(0, world.heteroID(RIGHT, unum));
        }
    }

    // NEUTRAL leaves both names alone, but the empty right name replaces "R" even though it is
    // reported.
    GlobalWorldModel world(sources());
    world.setTeamName(LEFT, "L");
    world.setTeamName(RIGHT, "R");
    vesk::test_support::captureErrors();
    world.setTeamName(NEUTRAL, "N");
    world.setTeamName(RIGHT, "");
    vesk::test_support::capturedErrors();
    EXPECT_EQ("L", world.teamNameLeft());
    EXPECT_EQ("", world.teamNameRight());
}

// The analyser looks at one side: a known type there is checked, an unknown
// one searched for; a type told for the other side leaves the analyser be.
TEST_F(GlobalWorldModelTest, TypesToldRestartTheAnalysisOfTheWatchedSideOnly) {
    struct Case {
        SideID our_side;
        SideID side;
        bool analysed;
    };
    // The watched side is LEFT when our side is NEUTRAL, and the side opposite ours otherwise.
    const Case cases[] = {
        {NEUTRAL, LEFT, true},
        {NEUTRAL, RIGHT, false},
        {LEFT, RIGHT, true},
        {LEFT, LEFT, false},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(testing::Message() << c.our_side << " " << c.side);
        GlobalWorldModel world(sources());
        PlayerTypeAnalyzer analyzer(world);
        world.setTypeWitness(&analyzer);
        world.init(c.our_side);
        // From the start the type 0 of every player is checked.
        EXPECT_TRUE(analyzer.watching(3));
        EXPECT_EQ(-1, analyzer.heteroID(3));

        // A told type, on either side, keeps the analyser checking player 3.
        world.setPlayerType(c.side, 3, 6);
        EXPECT_EQ(6, world.heteroID(c.side, 3));
        EXPECT_EQ(GlobalWorldModel::TYPE_SET, world.playerTypeSource(c.side, 3));
        EXPECT_TRUE(analyzer.watching(3));

        world.setPlayerType(c.side, 3, -1);
        EXPECT_EQ(-1, world.heteroID(c.side, 3));
        EXPECT_EQ(GlobalWorldModel::TYPE_UNKNOWN, world.playerTypeSource(c.side, 3));
        // Only on the watched side does an unknown type stop the check; the analyser's heteroID
        // stays -1 either way.
        EXPECT_EQ(!c.analysed, analyzer.watching(3));
        EXPECT_EQ(-1, analyzer.heteroID(3));
        // The reach of a type nobody told is the server's default.
        EXPECT_DOUBLE_EQ(M_server.defaultKickableArea(), world.kickableArea(c.side, 3));
    }
}

// Types told for both sides, the goalies' among them, stay as told through
// cycles of play that show nothing against them.
TEST_F(GlobalWorldModelTest, KnownTypesOutlastTheAnalysis) {
    // With 18 types announced, ids 5, 3 and 9 are legal; under the defaults id 7 is already
    // rejected, as ErrorLines shows.
    ASSERT_TRUE(M_player.parse("(player_param (player_types 18))", 9.4));
    // Info and error output from the setup and all six merges must stay empty.
    vesk::test_support::captureInfo();
    vesk::test_support::captureErrors();
    M_world.setPlayerType(LEFT, 1, 5);
    M_world.setPlayerType(LEFT, 7, 3);
    M_world.setPlayerType(RIGHT, 7, 9);
    setPlayMode(GameMode::PlayOn, 0);
    // Six cycles of play on. Left 7 moves 0.5 along x each cycle with a matching 0.5 in the
    // following field. Left 1 is sent as goalie.
    for (long cycle = 0; cycle < 6; ++cycle) {
        const std::string x = number(-10.0 + 0.5 * static_cast<double>(cycle));
        see(cycle, "((b) 0 0 0 0) ((p \"A\" 1 goalie) -50 0 0 0 0 0) ((p \"A\" 7) " + x +
                       " 5 0.5 0 0 0) ((p \"A\" 8) 5 5 0 0 0 0) ((p \"B\" 7) 10 5 0 0 180 0)");
    }
    EXPECT_EQ("", vesk::test_support::capturedInfo());
    EXPECT_EQ("", vesk::test_support::capturedErrors());
    struct Case {
        SideID side;
        int unum;
        int type;
        GlobalWorldModel::TypeSource source;
    };
    // Left 8 and right 1 were never told a type, so they keep the starting type 0.
    const Case cases[] = {
        {LEFT, 1, 5, GlobalWorldModel::TYPE_SET},    {LEFT, 7, 3, GlobalWorldModel::TYPE_SET},
        {RIGHT, 7, 9, GlobalWorldModel::TYPE_SET},   {LEFT, 8, 0, GlobalWorldModel::TYPE_START},
        {RIGHT, 1, 0, GlobalWorldModel::TYPE_START},
    };
    for (const Case & c : cases) {
        EXPECT_EQ(c.type, M_world.heteroID(c.side, c.unum)) << c.side << " " << c.unum;
        EXPECT_EQ(c.source, M_world.playerTypeSource(c.side, c.unum)) << c.side << " " << c.unum;
    }
}

namespace {

// Loads the parameters and player types one real simulator drew into the
// given sets; types follows server and player.
void loadRealTypesV19(ServerParam & server, PlayerParam & player, PlayerTypeSet & types) {
    // The first entry holds server parameters, the second player parameters and the remaining 18
    // the types, which are built from the two sets just parsed.
    const std::vector<std::string> lines = test_support::readDataLines("playertype_real_v19.txt");
    ASSERT_EQ(20u, lines.size());
    ASSERT_TRUE(server.parse(lines[0].c_str(), 19.0));
    ASSERT_TRUE(player.parse(lines[1].c_str(), 19.0));
    // Emptying the set first leaves only this file's types; a repeated id keeps its first entry.
    types.clear();
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const PlayerType type(server, lines[i].c_str(), 19.0);
        if (types.find(type.id()) == nullptr) {
            types.insert(type);
        }
    }
}

}  // namespace

// In that game type 1 reached 0.3 + 0.632544 + 0.085 and type 15
// 0.3 + 0.793864 + 0.085, type 0 1.085 between them: a ball between type 0's
// reach and a player's own is judged by his own, on either side.
TEST_F(GlobalWorldModelTest, KickJudgementsUseEachPlayersOwnReach) {
    loadRealTypesV19(M_server, M_player, M_types);
    // Every distance below falls on opposite sides of a player's own reach and of 1.085. 1.05 is
    // past type 1's reach but within type 0's, 1.13 is within type 15's but past type 0's, and
    // 1.18 is past type 15's.
    const double short_reach = 1.017544;
    const double long_reach = 1.178864;
    struct Case {
        SideID side;
        int type;  // 0: left as at the start
        double dist;
        double reach;
        bool kickable;
    };
    const Case cases[] = {
        {LEFT, 15, 1.13, long_reach, true},  {RIGHT, 15, 1.13, long_reach, true},
        {LEFT, 1, 1.05, short_reach, false}, {RIGHT, 1, 1.05, short_reach, false},
        {LEFT, 1, 1.0, short_reach, true},   {RIGHT, 15, 1.18, long_reach, false},
        {LEFT, 0, 1.05, 1.085, true},        {RIGHT, 0, 1.13, 1.085, false},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(testing::Message() << c.side << " type " << c.type << " at " << c.dist);
        GlobalWorldModel world(sources());
        GlobalVisualSensor sensor;
        // Type 0 cases set nothing and rely on the starting type.
        if (c.type != 0) {
            world.setPlayerType(c.side, 4, c.type);
        }
        // The player of the other side stands far off.
        const std::string near = "4) " + number(c.dist) + " 0 0 0 0 0)";
        const std::string far = "4) 30 30 0 0 0 0)";
        // Player 4 of team "A" is on the left and player 4 of team "B" on the right; the near
        // entry puts one of them on the x axis, dist from the ball at the origin.
        const std::string msg = std::string(HEAD) + "((b) 0 0 0 0) ((p \"A\" " +
                                (c.side == LEFT ? near : far) + " ((p \"B\" " +
                                (c.side == LEFT ? far : near) + ")";
        sensor.parse(msg.c_str(), 19.0, GameTime(0, 0));
        world.updateAfterSeeGlobal(sensor, GameTime(0, 0));

        EXPECT_NEAR(c.reach, world.kickableArea(c.side, 4), 1.0e-9);
        // existKickablePlayer, canKick and kickablePlayer must all agree for each case.
        EXPECT_EQ(c.kickable, world.existKickablePlayer());
        EXPECT_EQ(c.kickable, world.canKick(c.side, 4));
        const GlobalPlayerObject * kicker = world.kickablePlayer();
        ASSERT_EQ(c.kickable, kicker != nullptr);
        if (kicker) {
            EXPECT_EQ(c.side, kicker->side());
            EXPECT_EQ(4, kicker->unum());
        }
    }

    // The nearer player cannot reach the ball, the farther one can.
    GlobalWorldModel world(sources());
    GlobalVisualSensor sensor;
    world.setPlayerType(LEFT, 4, 1);
    world.setPlayerType(RIGHT, 4, 15);
    // A is 1.05 away with reach 1.017544 and B is 1.13 away with reach 1.178864, so the kicker is
    // B although A is nearer.
    const std::string msg = std::string(HEAD) +
                            "((b) 0 0 0 0) ((p \"A\" 4) -1.05 0 0 0 0 0) "
                            "((p \"B\" 4) 1.13 0 0 0 180 0))";
    sensor.parse(msg.c_str(), 19.0, GameTime(0, 0));
    world.updateAfterSeeGlobal(sensor, GameTime(0, 0));
    EXPECT_FALSE(world.canKick(LEFT, 4));
    EXPECT_TRUE(world.canKick(RIGHT, 4));
    const GlobalPlayerObject * kicker = world.kickablePlayer();
    ASSERT_NE(nullptr, kicker);
    EXPECT_EQ(RIGHT, kicker->side());
}

TEST_F(GlobalWorldModelTest, FreeformAllowanceAtTheEndOfNormalTime) {
    // With the defaults normal time ends every 2 x 300 cycles.
    struct Case {
        GameMode::Type mode;
        long cycle;
        bool added;
    };
    // Only BeforeKickOff at 600 and 1200 adds; cycles 0, 601 and -600 do not, nor does PlayOn at
    // 600.
    const Case cases[] = {
        {GameMode::BeforeKickOff, 0, false},   {GameMode::BeforeKickOff, 600, true},
        {GameMode::BeforeKickOff, 601, false}, {GameMode::BeforeKickOff, 1200, true},
        {GameMode::PlayOn, 600, false},        {GameMode::BeforeKickOff, -600, false},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.cycle);
        GlobalWorldModel world(sources());
        vesk::test_support::captureErrors();
        world.updatePlayMode(GameMode(c.mode, NEUTRAL, GameTime(c.cycle, 0)), GameTime(c.cycle, 0));
        const std::string err = vesk::test_support::capturedErrors();
        if (c.added) {
            // The addition is logged with the time and raises the allowance from 128 to 256.
            EXPECT_EQ("coach: [" + std::to_string(c.cycle) + ", 0] add new freeform allowed\n",
                      err);
            EXPECT_EQ(256, world.freeformAllowedCount());
        } else {
            EXPECT_EQ("", err);
            EXPECT_EQ(128, world.freeformAllowedCount());
        }
        EXPECT_EQ(GameTime(c.cycle, 0), world.time());
        EXPECT_EQ(c.mode, world.gameMode().type());
        // initFreeformCount puts the allowance back at 128 whether or not one was added.
        world.initFreeformCount();
        EXPECT_EQ(128, world.freeformAllowedCount());
    }

    // No normal time at all: nothing to add, and no division by zero.
    ASSERT_TRUE(M_server.parse("(server_param (nr_normal_halfs 0))", 9.4));
    vesk::test_support::captureErrors();
    setPlayMode(GameMode::BeforeKickOff, 600);
    EXPECT_EQ("", vesk::test_support::capturedErrors());
    EXPECT_EQ(128, M_world.freeformAllowedCount());
}

TEST_F(GlobalWorldModelTest, CanSendFreeformInTheWindowAfterTheWait) {
    struct Case {
        long elapsed;  // cycles since play on
        bool allowed;
    };
    // Counting from play on at cycle 100, sending is expected from 601 to 619, from 1200 to 1219
    // and at 1800, and not at 0, 1, 600, 620, 1199 or 1220.
    const Case cases[] = {
        {0, false},    {1, false},   {600, false}, {601, true},   {619, true},  {620, false},
        {1199, false}, {1200, true}, {1219, true}, {1220, false}, {1800, true},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.elapsed);
        GlobalWorldModel world(sources());
        GlobalVisualSensor sensor;
        world.updatePlayMode(GameMode(GameMode::PlayOn, NEUTRAL, GameTime(100, 0)),
                             GameTime(100, 0));
        vesk::test_support::captureErrors();
        // Only the time of this empty see_global matters; the missed-cycle report it causes is
        // discarded.
        world.updateAfterSeeGlobal(sensor, GameTime(100 + c.elapsed, 0));
        vesk::test_support::capturedErrors();
        EXPECT_EQ(c.allowed, world.canSendFreeform());
    }

    // Outside play on the coach may always talk.
    EXPECT_TRUE(M_world.canSendFreeform());

    // ... unless his allowance is used up.
    ASSERT_TRUE(M_server.parse("(server_param (say_coach_cnt_max 0))", 9.4));
    // Each new limit is followed by initFreeformCount before canSendFreeform is asked.
    M_world.initFreeformCount();
    EXPECT_FALSE(M_world.canSendFreeform());

    // A negative allowance means no limit.
    ASSERT_TRUE(M_server.parse("(server_param (say_coach_cnt_max -1))", 9.4));
    M_world.initFreeformCount();
    EXPECT_TRUE(M_world.canSendFreeform());

    // No wait period: never during play on, and no division by zero.
    ASSERT_TRUE(M_server.parse("(server_param (freeform_wait_period 0))", 9.4));
    // The fixture's model enters play on at 100 and is asked at 701, 601 cycles later, a time that
    // lies inside the window under the default wait.
    setPlayMode(GameMode::PlayOn, 100);
    vesk::test_support::captureErrors();
    see(701, "((b) 0 0 0 0)");
    vesk::test_support::capturedErrors();
    EXPECT_FALSE(M_world.canSendFreeform());
}

TEST_F(GlobalWorldModelTest, PlayerNearestTo) {
    EXPECT_EQ(nullptr, M_world.getPlayerNearestTo(Vector2D(0.0, 0.0)));

    see(0,
        "((b) 0 0 0 0) ((p \"A\" 1) 100 100 0 0 0 0) ((p \"A\" 2) 3 4 0 0 0 0) "
        "((p \"B\" 2) -4 3 0 0 0 0) ((p \"B\" 3) -4 -2.9 0 0 0 0)");
    // From the origin A2 and B2 are both 5 away, B3 is sqrt(16 + 8.41) ≈ 4.94 away and A1 about
    // 141.4, so B3 is nearest.
    const GlobalPlayerObject * p = M_world.getPlayerNearestTo(Vector2D(0.0, 0.0));
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(RIGHT, p->side());
    EXPECT_EQ(3, p->unum());

    // A tie keeps the earlier player.
    p = M_world.getPlayerNearestTo(Vector2D(-0.5, 3.5));
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(LEFT, p->side());
    EXPECT_EQ(2, p->unum());

    // Exactly sqrt(20000) away is too far.
    see(1, "((b) 0 0 0 0) ((p \"A\" 1) 100 100 0 0 0 0)");
    EXPECT_EQ(nullptr, M_world.getPlayerNearestTo(Vector2D(0.0, 0.0)));
    EXPECT_NE(nullptr, M_world.getPlayerNearestTo(Vector2D(0.0, 0.001)));
}

TEST_F(GlobalWorldModelTest, BallStatus) {
    // Ball size 0.085: the goals reach from 52.585 to 55.025 within |y| <=
    // 7.07, the pitch to 52.5425 and 34.0425.
    struct Case {
        double x;
        double y;
        GlobalWorldModel::BallStatus status;
    };
    // The cases sit just inside and outside each border: 52.54 and 52.56 round the pitch line, 7.0
    // and 7.1 round the goal's 7.07, 55.0 and 55.1 round its back, 34.04 and 34.05 round the side
    // line.
    const Case cases[] = {
        {0.0, 0.0, GlobalWorldModel::BALL_IN_FIELD},
        {-53.5, 0.0, GlobalWorldModel::BALL_GOAL_L},
        {53.5, -7.0, GlobalWorldModel::BALL_GOAL_R},
        {55.0, 7.0, GlobalWorldModel::BALL_GOAL_R},
        {53.5, 7.1, GlobalWorldModel::BALL_OUT_OF_FIELD},
        {52.54, 0.0, GlobalWorldModel::BALL_IN_FIELD},
        {52.56, 0.0, GlobalWorldModel::BALL_OUT_OF_FIELD},  // between pitch and goal
        {-52.56, 0.0, GlobalWorldModel::BALL_OUT_OF_FIELD},
        {55.1, 0.0, GlobalWorldModel::BALL_OUT_OF_FIELD},
        {10.0, 34.04, GlobalWorldModel::BALL_IN_FIELD},
        {10.0, -34.05, GlobalWorldModel::BALL_OUT_OF_FIELD},
    };
    long cycle = 0;
    // Each case merges one message at a new cycle, so no case repeats an earlier time.
    auto check = [&]() {
        for (const Case & c : cases) {
            SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
            see(cycle++, "((b) " + number(c.x) + " " + number(c.y) + " 0 0)");
            EXPECT_EQ(c.status, M_world.getBallStatus());
        }
    };
    check();

    // The regions stay as they were first built.
    ASSERT_TRUE(M_server.parse("(server_param (ball_size 1.0)(goal_width 20))", 9.4));
    check();
}

TEST_F(GlobalWorldModelTest, Print) {
    see(0,
        "((b) 1.5 -2 0.25 0) ((p \"A\" 1) -10 0.5 0 0 30 10 45) "
        "((p \"B\" 4 goalie) 50 0 0.1 0 180 0 t)");
    std::ostringstream os;
    M_world.print(os);
    // After the two coordinate pairs, each player line shows the entry's fifth value and the sum
    // of its fifth and sixth (30 + 10 = 40, 180 + 0 = 180), then g for a goalie and the arm or
    // tackle state.
    EXPECT_EQ(
        "coach world [0, 0]\n"
        "Ball: (1.5, -2) (0.25, 0)\n"
        "Player (l 1) (-10, 0.5) (0, 0) 30 40 arm:cycle=1dir=45\n"
        "Player (r 4 g) (50, 0) (0.1, 0) 180 180 tackle=1\n",
        os.str());
}

// A world model built on a type set of its own reads its reaches from that
// set, as the set holds them at each question, and leaves the process's set
// alone.
TEST(GlobalWorldModelParamsTest, ReachesComeFromTheTypeSetItWasGiven) {
    // The fifth data line must be type 3's; the assert checks this before the margin is rewritten.
    std::string line = test_support::readDataLines("worldmodel_player_types_v9.txt").at(4);
    ASSERT_EQ(0u, line.find("(player_type (id 3)"));
    line = std::regex_replace(line, std::regex("\\(kickable_margin [^)]*\\)"),
                              "(kickable_margin 0.5)");
    // With the rewritten margin the reach is 0.3 + 0.5 + 0.085 = 0.885.
    const PlayerType own_three(ServerParam::i(), line.c_str(), 9.4);
    ASSERT_NEAR(0.885, own_three.kickableArea(), 1.0e-9);
    const std::size_t process_types = PlayerTypeSet::i().playerTypeMap().size();

    // This set starts without id 3, so the model falls back to the server default until the type
    // is inserted.
    PlayerTypeSet types;
    GlobalWorldModel world(ParamSources(ServerParam::i(), PlayerParam::i(), types));
    world.setPlayerType(LEFT, 4, 3);
    // Not yet in the set: the server's default reach.
    EXPECT_DOUBLE_EQ(ServerParam::i().defaultKickableArea(), world.kickableArea(LEFT, 4));
    // No further setPlayerType call is made: the reach changes as soon as the set holds id 3.
    types.insert(own_three);
    EXPECT_NEAR(0.885, world.kickableArea(LEFT, 4), 1.0e-9);

    GlobalVisualSensor sensor;
    long cycle = 0;
    // 0.88 lies inside the 0.885 reach and 0.89 outside it.
    for (const char * ball : {"0.88", "0.89"}) {
        const std::string msg =
            std::string(HEAD) + "((b) " + ball + " 0 0 0) ((p \"A\" 4) 0 0 0 0 0 0))";
        sensor.parse(msg.c_str(), 9.4, GameTime(cycle, 0));
        world.updateAfterSeeGlobal(sensor, GameTime(cycle, 0));
        ++cycle;
        EXPECT_EQ(std::string(ball) == "0.88", world.canKick(LEFT, 4)) << ball;
    }
    // The process-wide set kept its size, so nothing was inserted into it.
    EXPECT_EQ(process_types, PlayerTypeSet::i().playerTypeMap().size());
}

}  // namespace vesk
