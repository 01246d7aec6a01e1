/*
 * Checks how GameMode turns referee texts into a play mode. For a text found in the MapHolder
 * table, update sets the type, side and time and returns true; an unknown text returns false and
 * changes nothing. parse returns the type and side pair, and for goal texts it also reads the
 * score after the side, without setting the type. Further tests pin the numeric server play mode
 * of each type and side, the stopped, penalty and set-play predicates, and the one-line text that
 * print writes.
 */
#include "vesk/world/game_mode.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <sstream>
#include <string>

#include "vesk/world/map_holder.h"

namespace vesk {

namespace {

// The referee text of "(hear referee T TEXT)", as the simulator sends it.
std::string refereeText(const char * message, long * cycle) {
    // %63[^)] reads at most 63 characters up to the closing parenthesis, leaving room for the
    // terminator in the 64-byte buffer. Any mismatch yields an empty text, which update refuses.
    char text[64];
    if (std::sscanf(message, "(hear referee %ld %63[^)])", cycle, text) != 2) return "";
    return text;
}

std::string printed(const GameMode & mode) {
    std::ostringstream os;
    mode.print(os);
    return os.str();
}

}  // namespace

TEST(GameModeTest, StartsBeforeKickOffNeutralWithNoTime) {
    GameMode mode;
    EXPECT_EQ(GameMode::BeforeKickOff, mode.type());
    EXPECT_EQ(NEUTRAL, mode.side());
    EXPECT_EQ(GameTime(-1, 0), mode.time());
    EXPECT_EQ(0, mode.scoreLeft());
    EXPECT_EQ(0, mode.scoreRight());
    EXPECT_EQ(PM_BeforeKickOff, mode.getServerPlayMode());
}

TEST(GameModeTest, RefereeTableHoldsFortyNineTexts) {
    // The table holds 49 texts, and instance() returns the same object on each call.
    EXPECT_EQ(49u, MapHolder::instance().get().size());
    EXPECT_EQ(&MapHolder::instance(), &MapHolder::instance());
}

TEST(GameModeTest, RealRefereeMessageSetsPlayOn) {
    long cycle = -1;
    // Goes through a whole hear message, so the cycle parsed from it, 0, becomes the mode's time.
    const std::string text = refereeText("(hear referee 0 play_on)", &cycle);
    ASSERT_EQ("play_on", text);
    GameMode mode;
    EXPECT_TRUE(mode.update(text, GameTime(cycle, 0)));
    EXPECT_EQ(GameMode::PlayOn, mode.type());
    EXPECT_EQ(NEUTRAL, mode.side());
    EXPECT_EQ(GameTime(0, 0), mode.time());
}

TEST(GameModeTest, RefereeTextsGiveKindAndSide) {
    struct Case {
        const char * text;
        GameMode::Type type;
        SideID side;
    };
    const Case cases[] = {
        {"drop_ball", GameMode::PlayOn, NEUTRAL},
        {"kick_off_r", GameMode::KickOff, RIGHT},
        {"corner_kick_l", GameMode::CornerKick, LEFT},
        // A foul gives the other team the free kick.
        {"foul_l", GameMode::FreeKick, RIGHT},
        {"foul_r", GameMode::FreeKick, LEFT},
        {"offside_l", GameMode::Offside, LEFT},
        {"catch_fault_r", GameMode::CatchFault, RIGHT},
        {"indirect_free_kick_l", GameMode::IndirectFreeKick, LEFT},
        {"goalie_catch_ball_r", GameMode::GoalieCatch, RIGHT},
        {"half_time", GameMode::HalfTime, NEUTRAL},
        {"time_extended", GameMode::TimeExtended, NEUTRAL},
        {"penalty_setup_r", GameMode::PenaltySetup, RIGHT},
        {"penalty_onfield_l", GameMode::PenaltyOnfield, LEFT},
        {"penalty_foul_r", GameMode::PenaltyFoul, RIGHT},
        {"time_over", GameMode::TimeOver, NEUTRAL},
        {"time_up", GameMode::TimeOver, NEUTRAL},
        {"time_up_without_a_team", GameMode::TimeOver, NEUTRAL},
        {"penalty_winner_l", GameMode::TimeOver, NEUTRAL},
        {"penalty_winner_r", GameMode::TimeOver, NEUTRAL},
        {"penalty_draw", GameMode::TimeOver, NEUTRAL},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.text);
        GameMode mode;
        // Each text starts from a fresh mode at cycle 10. drop_ball yields PlayOn, and the texts
        // from time_over to penalty_draw all map to TimeOver, the only type here for which
        // isGameEndMode holds.
        ASSERT_TRUE(mode.update(c.text, GameTime(10, 0)));
        EXPECT_EQ(c.type, mode.type());
        EXPECT_EQ(c.side, mode.side());
        EXPECT_EQ(GameTime(10, 0), mode.time());
        EXPECT_EQ(c.type == GameMode::TimeOver, mode.isGameEndMode());
    }
}

TEST(GameModeTest, GoalTextsCarryTheScore) {
    GameMode mode;
    long cycle = -1;
    // goal_l_1 sets the left score to 1 along with type Goal and side LEFT.
    EXPECT_TRUE(mode.update(refereeText("(hear referee 2 goal_l_1)", &cycle), GameTime(2, 0)));
    EXPECT_EQ(GameMode::Goal, mode.type());
    EXPECT_EQ(LEFT, mode.side());
    EXPECT_EQ(1, mode.scoreLeft());

    // A right goal changes only the right score; the left score stays 1.
    EXPECT_TRUE(mode.update("goal_r_4", GameTime(60, 0)));
    EXPECT_EQ(GameMode::Goal, mode.type());
    EXPECT_EQ(RIGHT, mode.side());
    EXPECT_EQ(4, mode.scoreRight());
    EXPECT_EQ(1, mode.scoreLeft());

    // parse alone sets the score too: 10 replaces the left score, while the right stays 4.
    EXPECT_EQ(GameMode::Pair(GameMode::Goal, LEFT), mode.parse("goal_l_10"));
    EXPECT_EQ(10, mode.scoreLeft());
    EXPECT_EQ(4, mode.scoreRight());
}

TEST(GameModeTest, GoalTextEdges) {
    struct Case {
        const char * text;
        GameMode::Type type;
        SideID side;
        int score_left;  // before: 5
    };
    const Case cases[] = {
        // Nothing after the side: still a goal, the score stays.
        {"goal_l", GameMode::Goal, LEFT, 5},
        // The separator is not checked.
        {"goal_lx7", GameMode::Goal, LEFT, 7},
        // An unreadable score reads as 0.
        {"goal_l_", GameMode::Goal, LEFT, 0},
        {"goal_l_x", GameMode::Goal, LEFT, 0},
        // Too large for an int: clamped, not wrapped.
        {"goal_l_99999999999", GameMode::Goal, LEFT, INT_MAX},
        {"goal_r", GameMode::Goal, RIGHT, 5},
        {"goal_", GameMode::MaxMode, NEUTRAL, 5},
        {"goal", GameMode::MaxMode, NEUTRAL, 5},
        {"goal_x_1", GameMode::MaxMode, NEUTRAL, 5},
        {"Goal_l_1", GameMode::MaxMode, NEUTRAL, 5},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.text);
        GameMode mode;
        // Both scores start at 5, so a case that keeps the score shows 5, and one that reads a
        // number overwrites only the left score.
        mode.parse("goal_l_5");
        mode.parse("goal_r_5");
        // Texts that are not goals of l or r give the pair MaxMode, NEUTRAL and leave both scores
        // alone.
        EXPECT_EQ(GameMode::Pair(c.type, c.side), mode.parse(c.text));
        EXPECT_EQ(c.score_left, mode.scoreLeft());
        EXPECT_EQ(5, mode.scoreRight());
    }
}

TEST(GameModeTest, UnknownTextChangesNothing) {
    const char * texts[] = {
        "penalty_kick_l", "yellow_card_l_5", "red_card_r_3", "PLAY_ON", "play_on ", "",
    };
    for (const char * text : texts) {
        SCOPED_TRACE(text);
        GameMode mode;
        // A known state first: kick_in_l at 120,3. Then parse sets the right score to 2 without
        // touching the type, side or time.
        ASSERT_TRUE(mode.update("kick_in_l", GameTime(120, 3)));
        mode.parse("goal_r_2");
        // Case and trailing spaces matter, and the card and penalty_kick texts are not in the
        // table, so update returns false.
        EXPECT_FALSE(mode.update(text, GameTime(130, 0)));
        EXPECT_EQ(GameMode::KickIn, mode.type());
        EXPECT_EQ(LEFT, mode.side());
        EXPECT_EQ(GameTime(120, 3), mode.time());
        EXPECT_EQ(0, mode.scoreLeft());
        EXPECT_EQ(2, mode.scoreRight());
    }
}

TEST(GameModeTest, GoalieCatchKeptAgainstFreeKickOfSameInstant) {
    struct Case {
        const char * free_kick;
        GameTime when;
        GameMode::Type type;
        SideID side;
    };
    const Case cases[] = {
        {"free_kick_l", GameTime(200, 0), GameMode::GoalieCatch, LEFT},
        {"free_kick_l", GameTime(201, 0), GameMode::FreeKick, LEFT},
        {"free_kick_l", GameTime(200, 1), GameMode::FreeKick, LEFT},
        {"free_kick_r", GameTime(200, 0), GameMode::FreeKick, RIGHT},
        // A foul by the right team is a free kick for the left one.
        {"foul_r", GameTime(200, 0), GameMode::GoalieCatch, LEFT},
        {"kick_in_l", GameTime(200, 0), GameMode::KickIn, LEFT},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.free_kick);
        // Folds the time into one number for the trace: 200,1 shows as 20001.
        SCOPED_TRACE(c.when.cycle() * 100 + c.when.stopped());
        GameMode mode;
        ASSERT_TRUE(mode.update("goalie_catch_ball_l", GameTime(200, 0)));
        // The catch survives only a left free kick, or a right foul, at the very same cycle and
        // stopped count. A change in either, the other side, or a different kind of stop replaces
        // it, and the time moves to c.when in every case, even when the type is kept.
        EXPECT_TRUE(mode.update(c.free_kick, c.when));
        EXPECT_EQ(c.type, mode.type());
        EXPECT_EQ(c.side, mode.side());
        EXPECT_EQ(c.when, mode.time());
    }
}

TEST(GameModeTest, ServerPlayModeNumbers) {
    struct Case {
        GameMode::Type type;
        SideID side;
        int server;
    };
    // Side picks between the left and right numbers (kick off 4 and 5, offside 17 and 18).
    // BeforeKickOff and HalfTime give one number whatever the side, and a NEUTRAL kick off gives
    // the right team's number. GoalieCatch, TimeExtended, PenaltyOnfield and MaxMode all give 50.
    const Case cases[] = {
        {GameMode::BeforeKickOff, NEUTRAL, 1}, {GameMode::BeforeKickOff, LEFT, 1},
        {GameMode::KickOff, LEFT, 4},          {GameMode::KickOff, RIGHT, 5},
        {GameMode::KickOff, NEUTRAL, 5},       {GameMode::Goal, LEFT, 14},
        {GameMode::Offside, LEFT, 17},         {GameMode::Offside, RIGHT, 18},
        {GameMode::HalfTime, RIGHT, 21},       {GameMode::FoulBallOut, NEUTRAL, 31},
        {GameMode::PenaltyScore, RIGHT, 49},   {GameMode::PenaltyOnfield, LEFT, 50},
        {GameMode::GoalieCatch, LEFT, 50},     {GameMode::TimeExtended, NEUTRAL, 50},
        {GameMode::MaxMode, NEUTRAL, 50},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.type);
        SCOPED_TRACE(c.side);
        EXPECT_EQ(c.server, GameMode(c.type, c.side, GameTime()).getServerPlayMode());
    }
}

// Every referee text that is also a change_mode name comes back as itself,
// except drop_ball, which this system counts as play on.
TEST(GameModeTest, ServerPlayModeRoundTripsWireNames) {
    int round_trips = 0;
    for (const auto & entry : MapHolder::instance().get()) {
        const std::string & text = entry.first;
        // A linear search for the index whose wire name equals the text; reaching PLAY_MODE_COUNT
        // means the text has no wire name, and it is skipped.
        int wire = 0;
        while (wire < PLAY_MODE_COUNT && text != playModeWireName(wire)) ++wire;
        if (wire == PLAY_MODE_COUNT || text == "drop_ball") continue;
        SCOPED_TRACE(text);
        GameMode mode;
        ASSERT_TRUE(mode.update(text, GameTime(1, 0)));
        EXPECT_EQ(wire, mode.getServerPlayMode());
        ++round_trips;
    }
    // 33 of the 49 texts are also wire names and map back to their own index.
    EXPECT_EQ(33, round_trips);

    GameMode mode;
    mode.update("drop_ball", GameTime(1, 0));
    EXPECT_EQ(PM_PlayOn, mode.getServerPlayMode());
    mode.update("goal_r_2", GameTime(2, 0));
    // A goal text with a score maps to the plain wire name goal_r.
    EXPECT_STREQ("goal_r", playModeWireName(mode.getServerPlayMode()));
}

TEST(GameModeTest, Predicates) {
    struct Case {
        const char * text;
        bool stopped;
        bool penalty;
        bool ours_left;
        bool ours_right;
    };
    // stopped is isServerCycleStoppedMode, penalty is isPenaltyKickMode, and ours_left and
    // ours_right are isOurSetPlay for each side. A goal and before kick off are stopped but
    // nobody's set play, and the penalty modes are neither stopped nor set plays.
    const Case cases[] = {
        {"before_kick_off", true, false, false, false},
        {"play_on", false, false, false, false},
        {"kick_in_l", false, false, true, false},
        {"goal_kick_r", false, false, false, true},
        {"goalie_catch_ball_l", false, false, true, false},
        {"indirect_free_kick_r", false, false, false, true},
        // Faults name the offender: the other team takes the play.
        {"offside_r", true, false, true, false},
        {"offside_l", true, false, false, true},
        {"back_pass_l", true, false, false, true},
        {"free_kick_fault_r", true, false, true, false},
        {"catch_fault_l", true, false, false, true},
        {"goal_l_1", true, false, false, false},
        {"penalty_setup_l", false, true, false, false},
        {"penalty_foul_r", false, true, false, false},
        {"penalty_onfield_l", false, true, false, false},
        {"time_extended", false, false, false, false},
        {"time_over", false, false, false, false},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.text);
        GameMode mode;
        ASSERT_TRUE(mode.update(c.text, GameTime(1, 0)));
        EXPECT_EQ(c.stopped, mode.isServerCycleStoppedMode());
        EXPECT_EQ(c.penalty, mode.isPenaltyKickMode());
        EXPECT_EQ(c.ours_left, mode.isOurSetPlay(LEFT));
        EXPECT_EQ(c.ours_right, mode.isOurSetPlay(RIGHT));
    }
}

TEST(GameModeTest, PrintsOneLine) {
    GameMode mode;
    // print writes the time as [cycle, stopped], the mode's name and the side name, ending in a
    // newline; the strings are matched exactly, spaces included.
    EXPECT_EQ("[-1, 0] before_kick_off Neutral\n", printed(mode));
    mode.update("kick_in_l", GameTime(120, 0));
    EXPECT_EQ("[120, 0] kick_in Left\n", printed(mode));
    mode.update("goal_r_1", GameTime(130, 2));
    EXPECT_EQ("[130, 2]goal_? Right\n", printed(mode));
    mode.update("penalty_taken_l", GameTime(131, 0));
    EXPECT_EQ("[131, 0]penalty_taken Left\n", printed(mode));
    mode.update("penalty_setup_r", GameTime(132, 0));
    EXPECT_EQ("[132, 0] penalty_setup_ Right\n", printed(mode));
    mode.update("penalty_onfield_r", GameTime(133, 0));
    EXPECT_EQ("[133, 0]penalty_onfield_l Right\n", printed(mode));
    mode.update("time_up", GameTime(6000, 0));
    EXPECT_EQ("[6000, 0] game_over Neutral\n", printed(mode));
    mode.update("time_extended", GameTime(6000, 1));
    EXPECT_EQ("[6000, 1] time_extend Neutral\n", printed(mode));

    // Types without a printable name give Unexpected playmode, and a side value outside the known
    // ones prints as Unknown Side.
    EXPECT_EQ("[7, 0] Unexpected playmode Left\n",
              printed(GameMode(GameMode::FoulCharge, LEFT, GameTime(7, 0))));
    EXPECT_EQ("[7, 0] Unexpected playmode Neutral\n",
              printed(GameMode(GameMode::MaxMode, NEUTRAL, GameTime(7, 0))));
    EXPECT_EQ("[7, 0] play_on Unknown Side\n",
              printed(GameMode(GameMode::PlayOn, static_cast<SideID>(-2), GameTime(7, 0))));

    std::ostringstream os;
    // print returns the stream it was given, so calls can be chained.
    EXPECT_EQ(&os, &mode.print(os));
}

}  // namespace vesk
