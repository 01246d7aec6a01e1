/*
 * Checks that a default GameTime is cycle 0 with 0 stopped steps, that equality needs both fields
 * to match, that assign accepts a negative cycle, and that streaming prints "[cycle, stopped]".
 */
#include "vesk/common/game_time.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vesk {

TEST(GameTimeTest, DefaultsAndEquality) {
    GameTime t;
    EXPECT_EQ(0, t.cycle());
    EXPECT_EQ(0, t.stopped());
    EXPECT_TRUE(GameTime(5, 2) == GameTime(5, 2));
    EXPECT_FALSE(GameTime(5, 2) == GameTime(5, 3));
    EXPECT_TRUE(GameTime(5, 2) != GameTime(6, 2));
    t.assign(-1, 0);
    EXPECT_EQ(GameTime(-1, 0), t);
}

TEST(GameTimeTest, PrintsCycleAndStoppedInBrackets) {
    std::ostringstream os;
    os << GameTime(1234, 0) << '|' << GameTime(-1, 7);
    EXPECT_EQ("[1234, 0]|[-1, 7]", os.str());
}

}  // namespace vesk
