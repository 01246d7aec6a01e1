// The reader of the real simulator's text game log, on lines cut from logs
// the simulator 19 wrote while scripted players kicked, collided and sent
// the ball out (game_log_real_*.rcg), and on those lines damaged.
#include "tests/common/game_log.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/common/data_files.h"

namespace vesk {
namespace test_support {
namespace {

// Data files read through readDataFile: lines cut from real simulator logs, one with kicks,
// misses, collisions and a goal, one with a drop ball, a ball collision and a goal kick.
const char * const KICKS = "game_log_real_kicks.rcg";
const char * const DROP_BALL = "game_log_real_drop_ball.rcg";

// Expects the read to succeed and shows the first problem if it fails. The log is returned either
// way, so the test's own checks still run on whatever was read.
GameLog readText(const std::string & text) {
    GameLog log;
    std::istringstream in(text);
    EXPECT_TRUE(log.read(in)) << (log.problems().empty() ? "" : log.problems().front());
    return log;
}

// Returns the first show carrying `time`. When time stands still several shows share a cycle, and
// only the earliest one is found this way.
const GameLogShow * showAt(const GameLog & log, long time) {
    for (const GameLogShow & show : log.shows()) {
        if (show.time == time) return &show;
    }
    return nullptr;
}

TEST(GameLogTest, ReadsTheParametersAndTheTypes) {
    const GameLog log = readText(readDataFile(KICKS));
    // gtest streams the message only when the check fails, so front() is called only on a
    // non-empty problem list.
    EXPECT_TRUE(log.problems().empty()) << log.problems().front();
    EXPECT_EQ(6, log.version());
    EXPECT_DOUBLE_EQ(0.085, log.serverParam("ball_size", -1.0));
    EXPECT_DOUBLE_EQ(0.94, log.serverParam("ball_decay", -1.0));
    EXPECT_DOUBLE_EQ(0.7, log.serverParam("kickable_margin", -1.0));
    EXPECT_DOUBLE_EQ(0.3, log.serverParam("player_size", -1.0));
    // A text value is skipped, not mistaken for a number.
    EXPECT_DOUBLE_EQ(-1.0, log.serverParam("landmark_file", -1.0));
    EXPECT_DOUBLE_EQ(18.0, log.playerParam("player_types", -1.0));
    ASSERT_EQ(3u, log.playerTypeCount());
    ASSERT_NE(nullptr, log.playerType(1));
    EXPECT_DOUBLE_EQ(0.765789, log.playerType(1)->value("kickable_margin", -1.0));
    // Type 0 uses the server's kickable_margin 0.7 and type 1 its own 0.765789. Type 3 has no
    // player_type line (the count is 3), so the result is -1.
    EXPECT_DOUBLE_EQ(0.3 + 0.7 + 0.085, log.kickableArea(0));
    EXPECT_DOUBLE_EQ(0.3 + 0.765789 + 0.085, log.kickableArea(1));
    EXPECT_DOUBLE_EQ(-1.0, log.kickableArea(3));
}

TEST(GameLogTest, ReadsEveryShowWithTheBallAndAllTwentyTwoSlots) {
    const GameLog log = readText(readDataFile(KICKS));
    ASSERT_EQ(10u, log.shows().size());
    const GameLogShow * kick = showAt(log, 10);
    ASSERT_NE(nullptr, kick);
    EXPECT_DOUBLE_EQ(13.2089, kick->ball.x);
    EXPECT_DOUBLE_EQ(9.9735, kick->ball.y);
    EXPECT_DOUBLE_EQ(2.5464, kick->ball.vx);
    EXPECT_DOUBLE_EQ(-0.0249, kick->ball.vy);
    // All 22 slots are present. A slot nobody took (r 11) still has a position, but its state has
    // no enabled bit.
    ASSERT_EQ(22u, kick->players.size());
    const GameLogPlayer * l1 = kick->player('l', 1);
    ASSERT_NE(nullptr, l1);
    EXPECT_EQ(0, l1->type);
    EXPECT_DOUBLE_EQ(10.0, l1->x);
    EXPECT_DOUBLE_EQ(10.0, l1->y);
    EXPECT_TRUE(l1->enabled());
    const GameLogPlayer * r11 = kick->player('r', 11);
    ASSERT_NE(nullptr, r11);
    EXPECT_FALSE(r11->enabled());
    EXPECT_DOUBLE_EQ(33.0, r11->x);
    EXPECT_DOUBLE_EQ(-37.0, r11->y);
    EXPECT_DOUBLE_EQ(0.0, r11->body);
    EXPECT_EQ(nullptr, kick->player('r', 12));
}

// Player 1 sends a kick every cycle: it moves the ball in cycle 10 only, the
// other cycles it misses. Players 1 and 2 were moved onto each other for
// cycle 101.
TEST(GameLogTest, TheStateWordTellsKicksMissesAndCollisions) {
    const GameLog log = readText(readDataFile(KICKS));
    const GameLogShow * kick = showAt(log, 10);
    const GameLogShow * miss = showAt(log, 11);
    const GameLogShow * bump = showAt(log, 101);
    ASSERT_TRUE(kick && miss && bump);
    // 0x3 is enabled plus kick, so the kick counts. 0x7 adds the miss bit 0x4, so neither kicked()
    // nor touchedBall() holds.
    EXPECT_EQ(0x3ul, kick->player('l', 1)->state);
    EXPECT_TRUE(kick->player('l', 1)->kicked());
    EXPECT_TRUE(kick->player('l', 1)->touchedBall());
    EXPECT_EQ(0x7ul, miss->player('l', 1)->state);
    EXPECT_FALSE(miss->player('l', 1)->kicked());
    EXPECT_FALSE(miss->player('l', 1)->touchedBall());
    EXPECT_TRUE(bump->player('l', 1)->state & GameLogPlayer::STATE_PLAYER_COLLISION);
    EXPECT_TRUE(bump->player('l', 2)->state & GameLogPlayer::STATE_PLAYER_COLLISION);
    EXPECT_FALSE(miss->player('l', 2)->state & GameLogPlayer::STATE_PLAYER_COLLISION);
}

TEST(GameLogTest, PlayModesKeepTheirCycleAndTheShowTheyPrecede) {
    const GameLog log = readText(readDataFile(KICKS));
    const std::vector<GameLogPlayMode> & modes = log.playModes();
    ASSERT_EQ(5u, modes.size());
    EXPECT_EQ("kick_off_l", modes[0].mode);
    EXPECT_EQ(1, modes[0].time);
    EXPECT_EQ("kick_in_r", modes[2].mode);
    EXPECT_EQ(64, modes[2].time);
    // show_index links a mode to the show written right after it. For kick_in_r at cycle 64 that
    // show also has time 64, and its ball sits on the side line at y = 34 (half the width of 68).
    ASSERT_LT(modes[2].show_index, log.shows().size());
    const GameLogShow & after = log.shows()[modes[2].show_index];
    EXPECT_EQ(64, after.time);
    // The kick-in puts the ball at rest on the side line.
    EXPECT_DOUBLE_EQ(34.0, after.ball.y);
    EXPECT_DOUBLE_EQ(0.0, after.ball.vy);
    EXPECT_EQ("corner_kick_r", modes[3].mode);
    EXPECT_DOUBLE_EQ(-51.5, log.shows()[modes[3].show_index].ball.x);
    EXPECT_EQ("goal_l", modes[4].mode);
}

TEST(GameLogTest, TeamsAndTheScoreComeFromTheLastTeamLine) {
    const GameLog log = readText(readDataFile(KICKS));
    EXPECT_EQ("A", log.teamLeft());
    // The right side was "null" in the team line, so its name reads as empty.
    EXPECT_EQ("", log.teamRight());
    EXPECT_EQ(1, log.scoreLeft());
    EXPECT_EQ(0, log.scoreRight());
}

// After a goal time stands still and every show carries the same cycle.
TEST(GameLogTest, ShowsOfATimeThatStandsStillAreAllKept) {
    // Both of the last two shows carry cycle 207, so neither was dropped as a duplicate.
    const GameLog log = readText(readDataFile(KICKS));
    ASSERT_GE(log.shows().size(), 2u);
    const GameLogShow & last = log.shows().back();
    const GameLogShow & before = log.shows()[log.shows().size() - 2];
    EXPECT_EQ(207, last.time);
    EXPECT_EQ(207, before.time);
}

// A drop ball leaves no play-mode line: the ball, shot by the trainer and
// touched by nobody, crossed the side line in step 36 and stands at rest
// on it.
TEST(GameLogTest, ADropBallShowsOnlyAsTheBallAtRestOnTheSideLine) {
    const GameLog log = readText(readDataFile(DROP_BALL));
    EXPECT_TRUE(log.problems().empty()) << log.problems().front();
    const GameLogShow * before = showAt(log, 35);
    const GameLogShow * drop = showAt(log, 36);
    ASSERT_TRUE(before && drop);
    EXPECT_GT(before->ball.vy, 0.5);
    EXPECT_DOUBLE_EQ(-3.1311, drop->ball.x);
    EXPECT_DOUBLE_EQ(34.0, drop->ball.y);
    EXPECT_DOUBLE_EQ(0.0, drop->ball.vx);
    EXPECT_DOUBLE_EQ(0.0, drop->ball.vy);
    for (const GameLogPlayMode & mode : log.playModes()) {
        // No mode line falls strictly between cycle 6 and the goal kick at 71. The drop ball at 36
        // leaves a trace only in the ball.
        EXPECT_FALSE(mode.time > 6 && mode.time < 71) << mode.mode << " at " << mode.time;
    }
}

TEST(GameLogTest, TheBallRunningIntoAPlayerSetsHisCollisionBits) {
    const GameLog log = readText(readDataFile(DROP_BALL));
    const GameLogShow * hit = showAt(log, 137);
    const GameLogShow * before = showAt(log, 136);
    ASSERT_TRUE(hit && before);
    // 0x441 is enabled 0x1 plus both ball-collision bits 0x40 and 0x400. touchedBall() holds
    // through the collision bits while kicked() does not.
    EXPECT_EQ(0x441ul, hit->player('l', 3)->state);
    EXPECT_TRUE(hit->player('l', 3)->touchedBall());
    EXPECT_FALSE(hit->player('l', 3)->kicked());
    EXPECT_FALSE(before->player('l', 3)->touchedBall());
    // The ball bounced back.
    EXPECT_LT(hit->ball.vy, 0.0);
    // The types players had when they connected.
    EXPECT_EQ(2, hit->player('l', 3)->type);
}

TEST(GameLogTest, AGoalKickPutsTheBallOnTheGoalAreaCorner) {
    const GameLog log = readText(readDataFile(DROP_BALL));
    ASSERT_FALSE(log.playModes().empty());
    const GameLogPlayMode & kick = log.playModes().back();
    EXPECT_EQ("goal_kick_r", kick.mode);
    EXPECT_EQ(71, kick.time);
    ASSERT_LT(kick.show_index, log.shows().size());
    EXPECT_DOUBLE_EQ(47.0, log.shows()[kick.show_index].ball.x);
    EXPECT_DOUBLE_EQ(9.16, log.shows()[kick.show_index].ball.y);
}

// A log cut while the simulator wrote it: every whole line counts, the
// torn one is reported by its number.
TEST(GameLogTest, ATornLastLineIsReportedAndTheRestKept) {
    const std::string text = readDataFile(KICKS);
    const GameLog whole = readText(text);
    // Searching back from size - 2 skips the file's final newline and finds the one before the
    // last line, so +1 is where the last line begins.
    const size_t last_line_start = text.rfind('\n', text.size() - 2) + 1;
    const long line_count = static_cast<long>(splitLines(text).size());
    // Each cut must fall inside the last line for these checks to hold. The torn line then loses
    // exactly one show, and it is the only problem.
    for (const size_t keep : {size_t(1), size_t(7), size_t(300), size_t(2000)}) {
        SCOPED_TRACE("torn after " + std::to_string(keep) + " characters");
        const GameLog torn = readText(text.substr(0, last_line_start + keep));
        EXPECT_EQ(whole.shows().size() - 1, torn.shows().size());
        ASSERT_EQ(1u, torn.problems().size());
        // splitLines gives the count of lines, which is the number of the last line, so the
        // problem must begin with "line N:".
        EXPECT_EQ(0u, torn.problems()[0].find("line " + std::to_string(line_count) + ":"))
            << torn.problems()[0];
    }
}

TEST(GameLogTest, ABrokenLineInTheMiddleIsSkippedAndTheLaterOnesRead) {
    std::string text = readDataFile(DROP_BALL);
    const size_t ball = text.find("(show 35 ((b) -3.0374");
    ASSERT_NE(std::string::npos, ball);
    // The 21 replaced characters keep the length but make the ball's x read "-3.0x74". That number
    // does not end at a delimiter, so only show 35 is refused and later shows still come through.
    text.replace(ball, 21, "(show 35 ((b) -3.0x74");
    const GameLog log = readText(text);
    ASSERT_EQ(1u, log.problems().size());
    EXPECT_NE(std::string::npos, log.problems()[0].find("show")) << log.problems()[0];
    EXPECT_EQ(nullptr, showAt(log, 35));
    EXPECT_NE(nullptr, showAt(log, 36));
    EXPECT_NE(nullptr, showAt(log, 137));
}

TEST(GameLogTest, APointingPlayerAndAFocusListAreRead) {
    // The plain player has no pointing pair and no focus list. The pointing one has both, after
    // its body and neck, and both must read with the right fields.
    const std::string plain =
        "((l 1) 0 0x1 -30 -20 0 0 0 0 (v h 120) (fp 0 0) (s 8000 1 1 130600) "
        "(c 0 0 0 0 0 0 0 0 0 0 0 0))";
    const std::string pointing =
        "((l 1) 0 0x1 -30 -20 0.5 -0.25 45 -30 12.5 -7.25 (v h 120) (fp 0 0) "
        "(s 8000 1 1 130600) (f r 3) (c 0 0 0 0 0 0 0 0 0 0 0 0))";
    const GameLog log = readText("ULG6\n(show 3 ((b) 1 2 0 0) " + pointing + " " + plain + ")\n");
    EXPECT_TRUE(log.problems().empty()) << log.problems().front();
    ASSERT_EQ(1u, log.shows().size());
    ASSERT_EQ(2u, log.shows()[0].players.size());
    const GameLogPlayer & p = log.shows()[0].players[0];
    EXPECT_DOUBLE_EQ(0.5, p.vx);
    EXPECT_DOUBLE_EQ(-0.25, p.vy);
    EXPECT_DOUBLE_EQ(45.0, p.body);
    EXPECT_DOUBLE_EQ(-30.0, p.neck);
}

// Three refusals, each reported once: a first line that is not the header, a path that cannot be
// opened, and an empty stream.
TEST(GameLogTest, AFileWithoutTheHeaderIsRefused) {
    GameLog log;
    std::istringstream in("(show 1 ((b) 0 0 0 0))\n");
    EXPECT_FALSE(log.read(in));
    ASSERT_EQ(1u, log.problems().size());
    EXPECT_NE(std::string::npos, log.problems()[0].find("ULG"));
    GameLog missing;
    EXPECT_FALSE(missing.readFile("/nonexistent/game.rcg"));
    EXPECT_EQ(1u, missing.problems().size());
    GameLog empty;
    std::istringstream nothing("");
    EXPECT_FALSE(empty.read(nothing));
}

TEST(GameLogTest, AnEndlessLineIsDroppedUnkept) {
    const std::string endless(GameLog::DEFAULT_MAX_LINE_LENGTH + 10, '(');
    const GameLog log = readText("ULG6\n" + endless + "\n(playmode 4 play_on)\n");
    ASSERT_EQ(1u, log.problems().size());
    EXPECT_EQ(0u, log.problems()[0].find("line 2:"));
    ASSERT_EQ(1u, log.playModes().size());
    EXPECT_EQ(4, log.playModes()[0].time);
}

TEST(GameLogTest, NumbersThatAreNotFiniteOrNotWholeAreRefused) {
    // Four lines are refused: cycle 4.5 is not whole, nan is not finite, 1e999 overflows, and
    // score "x" is not a number. Show 5, with "-0" and "1.23e-05", is kept. The refused team line
    // leaves the team names empty.
    const GameLog log = readText(
        "ULG6\n(playmode 4.5 play_on)\n(show 2 ((b) nan 0 0 0))\n(show 3 ((b) 1e999 0 0 0))\n"
        "(team 2 A B x 0)\n(show 5 ((b) -0 1.23e-05 0 0))\n");
    EXPECT_EQ(4u, log.problems().size());
    EXPECT_TRUE(log.playModes().empty());
    ASSERT_EQ(1u, log.shows().size());
    EXPECT_DOUBLE_EQ(1.23e-05, log.shows()[0].ball.y);
    EXPECT_EQ("", log.teamLeft());
}

}  // namespace
}  // namespace test_support
}  // namespace vesk
