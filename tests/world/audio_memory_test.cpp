/*
 * Checks that AudioMemory keeps what teammates said in one batch per message kind. Each setter
 * stores a record with its sender; a call with the same GameTime as that kind's batch appends,
 * while a different time starts the batch over. Intercept reports are split into teammate and
 * opponent batches, with the number and cycle adjusted. The fixture routes the global dlog to a
 * per-process temporary file with levels 2 and 4 on, so each setter's debug line can be read back
 * and matched byte for byte.
 */
#include "vesk/world/audio_memory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "tests/common/data_files.h"
#include "vesk/logging/logger.h"

namespace vesk {

namespace {

// Bitwise union of the two levels the expected lines use: 2 for the free-message parser line and 4
// for the audio memory lines.
const int ALL_LEVELS = 2 | 4;

// Routes the global debug log to a private file for one test.
class AudioMemoryTest : public testing::Test {
  protected:
    // The log clock at cycle 77 stamps every logged line, which is why the expected lines start
    // with 77 although the messages carry other times.
    AudioMemoryTest() : M_log_time(77, 0) {}

    void SetUp() override {
        // The process id keeps test processes running at once from sharing one file. ASSERT_TRUE
        // in SetUp stops the test if the log cannot be opened.
        M_path = testing::TempDir() + "vesk_audio_memory_" + std::to_string(::getpid()) + ".log";
        ASSERT_TRUE(dlog.open(M_path));
        dlog.clear();
        // Enables both levels and stamps lines from M_log_time; TearDown passes nullptr and false
        // to undo this, so later tests in the process write nothing.
        dlog.setLogFlag(&M_log_time, ALL_LEVELS, true);
    }

    void TearDown() override {
        dlog.setLogFlag(nullptr, ALL_LEVELS, false);
        dlog.clear();
        std::remove(M_path.c_str());
    }

    std::string logText() {
        // Flushing first puts any lines still buffered by the logger on disk before the file is
        // read.
        dlog.flush();
        return test_support::readFile(M_path);
    }

    GameTime M_log_time;
    std::string M_path;
    AudioMemory M_memory;
};

}  // namespace

TEST_F(AudioMemoryTest, StartsEmpty) {
    EXPECT_TRUE(M_memory.ball().empty());
    // The ball batch starts at time -1, while pass and free message start at 0, so the kinds'
    // empty times differ.
    EXPECT_EQ(GameTime(-1, 0), M_memory.ballTime());
    EXPECT_TRUE(M_memory.freeMessage().empty());
    EXPECT_EQ(GameTime(0, 0), M_memory.passTime());
    EXPECT_EQ(GameTime(0, 0), M_memory.freeMessageTime());
}

TEST_F(AudioMemoryTest, SameTimeAccumulatesNewTimeStartsBatch) {
    const GameTime t1(10, 0);
    // Same cycle as t1 but a different stopped count.
    const GameTime t2(10, 1);
    M_memory.setBall(3, Vector2D(1.0, 2.0), Vector2D(0.5, -0.5), t1);
    M_memory.setBall(4, Vector2D(1.5, 2.5), Vector2D(0.4, -0.4), t1);
    ASSERT_EQ(2u, M_memory.ball().size());
    EXPECT_EQ(3, M_memory.ball()[0].M_sender);
    EXPECT_EQ(4, M_memory.ball()[1].M_sender);
    EXPECT_EQ(t1, M_memory.ballTime());

    // A new stopped count is a new time as well.
    M_memory.setBall(5, Vector2D(-1.0, 0.0), Vector2D(0.0, 0.0), t2);
    // t2 dropped both earlier ball records rather than adding a third.
    ASSERT_EQ(1u, M_memory.ball().size());
    EXPECT_EQ(5, M_memory.ball()[0].M_sender);
    EXPECT_DOUBLE_EQ(-1.0, M_memory.ball()[0].M_pos.x);
    EXPECT_EQ(t2, M_memory.ballTime());

    // The kinds keep separate batches.
    M_memory.setPass(2, 9, Vector2D(10.0, 5.0), t1);
    // Pass has its own batch and time, so two pass records at t1 leave the ball batch, now at t2,
    // untouched.
    M_memory.setPass(2, 8, Vector2D(11.0, 5.0), t1);
    EXPECT_EQ(2u, M_memory.pass().size());
    EXPECT_EQ(1u, M_memory.ball().size());
}

TEST_F(AudioMemoryTest, InterceptSplitsBySideAndDropsOneCycle) {
    struct Case {
        int unum;
        int cycle;
        bool opponent;
        int stored_unum;
        int stored_cycle;
    };
    // Numbers 1 to 11 are teammates and kept as given; 12 to 22 are opponents, stored minus 11 (15
    // becomes 4, 22 becomes 11). The cycle is reduced by one and floored at zero: 3 becomes 2, 0
    // stays 0, and -3 becomes 0.
    const Case cases[] = {
        {15, 3, true, 4, 2}, {11, 0, false, 11, 0}, {12, 1, true, 1, 0},
        {1, 5, false, 1, 4}, {22, -3, true, 11, 0},
    };
    int n = 0;
    for (const Case & c : cases) {
        SCOPED_TRACE(n);
        // SCOPED_TRACE reads n before the increment, so the trace shows the case index. Each
        // case's time, 100 plus the index, is new, so every batch holds one record.
        const GameTime t(100 + n++, 0);  // each case alone in its batch
        M_memory.setIntercept(4, c.unum, c.cycle, t);
        if (c.opponent) {
            ASSERT_EQ(1u, M_memory.oppIntercept().size());
            EXPECT_EQ(t, M_memory.oppInterceptTime());
            EXPECT_EQ(4, M_memory.oppIntercept()[0].M_sender);
            EXPECT_EQ(c.stored_unum, M_memory.oppIntercept()[0].M_unum);
            EXPECT_EQ(c.stored_cycle, M_memory.oppIntercept()[0].M_cycle);
        } else {
            ASSERT_EQ(1u, M_memory.ourIntercept().size());
            EXPECT_EQ(t, M_memory.ourInterceptTime());
            EXPECT_EQ(c.stored_unum, M_memory.ourIntercept()[0].M_unum);
            EXPECT_EQ(c.stored_cycle, M_memory.ourIntercept()[0].M_cycle);
        }
    }
}

TEST_F(AudioMemoryTest, EveryKindStoresItsRecord) {
    const GameTime t(30, 0);
    M_memory.setOpponentGoalie(1, Vector2D(50.0, 1.0), AngleDeg(190.0), t);
    M_memory.setPlayer(2, 7, Vector2D(3.0, 4.0), AngleDeg(45.0), 0.75, t);
    M_memory.setOffsideLine(3, 12.5, t);
    M_memory.setDefenseLine(4, -20.0, t);
    M_memory.setWaitRequest(5, t);
    M_memory.setPassRequest(6, Vector2D(8.0, -8.0), t);
    M_memory.setStamina(7, 0.5, t);
    M_memory.setRecovery(8, 0.9, t);
    M_memory.setDribbleTarget(9, Vector2D(30.0, 10.0), 3, t);
    M_memory.setFreeMessage(10, "hello", t);

    ASSERT_EQ(1u, M_memory.goalie().size());
    // The body angle is normalized into the signed range: 190 degrees is stored as -170.
    EXPECT_DOUBLE_EQ(-170.0, M_memory.goalie()[0].M_body.degree());
    ASSERT_EQ(1u, M_memory.player().size());
    EXPECT_EQ(7, M_memory.player()[0].M_unum);
    EXPECT_DOUBLE_EQ(0.75, M_memory.player()[0].M_value);
    ASSERT_EQ(1u, M_memory.offsideLine().size());
    EXPECT_DOUBLE_EQ(12.5, M_memory.offsideLine()[0].M_x);
    ASSERT_EQ(1u, M_memory.defenseLine().size());
    EXPECT_DOUBLE_EQ(-20.0, M_memory.defenseLine()[0].M_x);
    ASSERT_EQ(1u, M_memory.waitRequest().size());
    EXPECT_EQ(5, M_memory.waitRequest()[0].M_sender);
    ASSERT_EQ(1u, M_memory.passRequest().size());
    EXPECT_DOUBLE_EQ(-8.0, M_memory.passRequest()[0].M_pos.y);
    ASSERT_EQ(1u, M_memory.stamina().size());
    EXPECT_DOUBLE_EQ(0.5, M_memory.stamina()[0].M_rate);
    ASSERT_EQ(1u, M_memory.recovery().size());
    EXPECT_DOUBLE_EQ(0.9, M_memory.recovery()[0].M_rate);
    ASSERT_EQ(1u, M_memory.dribble().size());
    EXPECT_EQ(3, M_memory.dribble()[0].M_count);
    ASSERT_EQ(1u, M_memory.freeMessage().size());
    EXPECT_EQ("hello", M_memory.freeMessage()[0].M_message);
    EXPECT_EQ(t, M_memory.goalieTime());
    EXPECT_EQ(t, M_memory.freeMessageTime());
}

TEST_F(AudioMemoryTest, DebugLogLines) {
    struct Case {
        std::function<void(AudioMemory &, const GameTime &)> set;
        const char * lines;
    };
    const Case cases[] = {
        {[](AudioMemory & m, const GameTime & t) {
             // Ball position prints with three decimals and velocity with two, so 1.23456 shows as
             // 1.235 and 0.456 as 0.46.
             m.setBall(3, Vector2D(1.23456, -2.0), Vector2D(0.456, 0.0), t);
         },
         "77 4 T audio_memory: set heard ball: sender=3 pos=(1.235, -2.000) vel=(0.46, 0.00)\n"},
        {[](AudioMemory & m, const GameTime & t) { m.setPass(2, 9, Vector2D(10.0, 5.125), t); },
         "77 4 T audio_memory: set heard pass: sender=2 receiver=9, pos=(10.00, 5.12)\n"},
        {[](AudioMemory & m, const GameTime & t) { m.setIntercept(4, 15, 3, t); },
         "77 4 T audio_memory: set heard opponent intercept: sender=4 unum=15 cycle=3\n"},
        {[](AudioMemory & m, const GameTime & t) { m.setIntercept(4, 11, 0, t); },
         "77 4 T audio_memory: set heard teammate intercept: sender=4 unum=11 cycle=0\n"},
        {[](AudioMemory & m, const GameTime & t) {
             m.setOpponentGoalie(1, Vector2D(50.0, 1.0), AngleDeg(-90.0), t);
         },
         "77 4 T audio_memory: set heard goalie: sender=1 pos=(50.00, 1.00) body=-90.0\n"},
        {[](AudioMemory & m, const GameTime & t) {
             // The player's value 0.75 does not appear in its log line.
             m.setPlayer(2, 7, Vector2D(3.0, 4.0), AngleDeg(45.0), 0.75, t);
         },
         "77 4 T audio_memory: set heard player. sender=2 unum=7 pos=(3.00, 4.00) body=45.0\n"},
        {[](AudioMemory & m, const GameTime & t) { m.setOffsideLine(3, 12.5, t); },
         "77 4 T audio_memory: set heard offside line. sender=3 x=12.5\n"},
        {[](AudioMemory & m, const GameTime & t) { m.setDefenseLine(4, -20.0, t); },
         "77 4 T audio_memory: set heard defense line. sender=4 x=-20.0\n"},
        {[](AudioMemory & m, const GameTime & t) { m.setWaitRequest(5, t); },
         "77 4 T audio_memory: set heard wait request. sender=5\n"},
        {[](AudioMemory & m, const GameTime & t) { m.setPassRequest(6, Vector2D(8.0, -8.0), t); },
         "77 4 T audio_memory: set heard pass request. sender=6 pos=(8.0 -8.0)\n"},
        {[](AudioMemory & m, const GameTime & t) { m.setStamina(7, 0.5, t); },
         "77 4 T audio_memory: set heard stamina. sender=7 rate=0.500\n"},
        {[](AudioMemory & m, const GameTime & t) { m.setRecovery(8, 0.9, t); },
         "77 4 T audio_memory: set heard recovery. sender=8 rate=0.900\n"},
        {[](AudioMemory & m, const GameTime & t) {
             // Pass request and dribble target print their positions with one decimal and no comma
             // between the coordinates, unlike the ball and pass lines.
             m.setDribbleTarget(9, Vector2D(30.0, 10.0), 3, t);
         },
         "77 4 T audio_memory: set heard dribble target. sender=9 target=(30.0 10.0) count=3\n"},
        {[](AudioMemory & m, const GameTime & t) { m.setFreeMessage(10, "go left", t); },
         "77 2 T FreeMessageParser::parse() success! length=7\n"
         "77 4 T audio_memory: set heard free message. sender=10 message=[go left]\n"},
    };
    for (const Case & c : cases) {
        // Clearing, removing and reopening the log for each case makes logText return only that
        // setter's lines; the memory itself keeps accumulating across cases.
        dlog.clear();
        std::remove(M_path.c_str());
        ASSERT_TRUE(dlog.open(M_path));
        // setFreeMessage is the only setter here that writes two lines: the level-2 parser line
        // with the text's length, then its level-4 line.
        c.set(M_memory, GameTime(30, 0));
        EXPECT_EQ(c.lines, logText());
    }
}

TEST_F(AudioMemoryTest, LevelsAreSeparate) {
    // Turning level 4 off leaves level 2 on, so only the parser line of setFreeMessage remains and
    // setStamina writes nothing.
    dlog.setLogFlag(&M_log_time, 4, false);
    M_memory.setFreeMessage(1, "abc", GameTime(1, 0));
    M_memory.setStamina(1, 0.5, GameTime(1, 0));
    EXPECT_EQ("77 2 T FreeMessageParser::parse() success! length=3\n", logText());
}

}  // namespace vesk
