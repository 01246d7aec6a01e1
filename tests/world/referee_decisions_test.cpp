#include "vesk/world/referee_decisions.h"

#include <gtest/gtest.h>

#include <string>

namespace vesk {
namespace {

// A decision as the trainer hears it: the text read into a play mode.
void hear(RefereeDecisions * decisions, const std::string & text, long cycle) {
    GameMode mode;
    ASSERT_TRUE(mode.update(text, GameTime(cycle, 0))) << text;
    decisions->add(text, mode);
}

TEST(RefereeDecisionsTest, KeepsWhatStoppedPlayTheDropBallIncluded) {
    RefereeDecisions decisions;
    hear(&decisions, "play_on", 3);
    EXPECT_EQ(0, decisions.size());
    EXPECT_EQ(nullptr, decisions.firstAfter(GameTime(0, 0)));

    hear(&decisions, "drop_ball", 5);
    hear(&decisions, "play_on", 5);
    hear(&decisions, "kick_in_r", 9);
    ASSERT_EQ(2, decisions.size());
    const RefereeDecisions::Decision * first = decisions.firstAfter(GameTime(4, 0));
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(first->drop_ball);
    EXPECT_EQ(GameTime(5, 0), first->time);

    // Strictly after: a decision of the shot's own time is the scene's.
    const RefereeDecisions::Decision * next = decisions.firstAfter(GameTime(5, 0));
    ASSERT_NE(nullptr, next);
    EXPECT_EQ(GameMode::KickIn, next->type);
    EXPECT_EQ(RIGHT, next->side);
    EXPECT_FALSE(next->drop_ball);
    EXPECT_EQ(nullptr, decisions.firstAfter(GameTime(9, 0)));
    // Within a stopped cycle the stopped count orders them.
    EXPECT_NE(nullptr, decisions.firstAfter(GameTime(8, 7)));
}

TEST(RefereeDecisionsTest, KeepsTheLatestWhenFull) {
    RefereeDecisions decisions;
    const int count = RefereeDecisions::CAPACITY + 5;
    for (int i = 0; i < count; ++i) hear(&decisions, "kick_in_l", 10 + i);
    EXPECT_EQ(RefereeDecisions::CAPACITY, decisions.size());
    const RefereeDecisions::Decision * oldest = decisions.firstAfter(GameTime(0, 0));
    ASSERT_NE(nullptr, oldest);
    EXPECT_EQ(10 + count - RefereeDecisions::CAPACITY, oldest->time.cycle());
    const RefereeDecisions::Decision * last = decisions.firstAfter(GameTime(10 + count - 2, 0));
    ASSERT_NE(nullptr, last);
    EXPECT_EQ(10 + count - 1, last->time.cycle());
}

}  // namespace
}  // namespace vesk
