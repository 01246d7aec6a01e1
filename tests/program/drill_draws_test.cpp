/*
 * Checks that the drill's draws never come from a bad range: a ceiling that is not a number gives
 * 0, a ceiling at or below the floor is itself the speed, and otherwise draws fall in [floor,
 * ceiling).
 */
#include "program/drill_draws.h"

#include <gtest/gtest.h>

#include <boost/random/mersenne_twister.hpp>
#include <limits>

namespace {

const double INF = std::numeric_limits<double>::infinity();
const double NAN_VALUE = std::numeric_limits<double>::quiet_NaN();

// Any engine will do: these cases are about the ranges.
boost::random::mt19937 S_engine(7u);

TEST(DrillDrawTest, ACeilingThatIsNoNumberGivesAShotAtRest) {
    for (double ceiling : {INF, -INF, NAN_VALUE}) {
        EXPECT_EQ(0.0, drawShotSpeed(S_engine, 2.0, ceiling)) << ceiling;
    }
}

TEST(DrillDrawTest, ACeilingAtOrBelowTheFloorIsTheSpeed) {
    EXPECT_EQ(1.5, drawShotSpeed(S_engine, 2.0, 1.5));
    EXPECT_EQ(2.0, drawShotSpeed(S_engine, 2.0, 2.0));
    // A negative ceiling gives 0 rather than -1.0.
    EXPECT_EQ(0.0, drawShotSpeed(S_engine, 2.0, -1.0));
}

TEST(DrillDrawTest, ARealRangeIsDrawnFrom) {
    for (int i = 0; i < 100; ++i) {
        const double speed = drawShotSpeed(S_engine, 2.0, 3.0);
        EXPECT_GE(speed, 2.0);
        EXPECT_LT(speed, 3.0);
    }
}

TEST(DrillDrawTest, UniformDrawsNeverGetABadRange) {
    // From -huge to huge the width overflows to infinity, so the draw is expected to be min
    // itself.
    const double huge = std::numeric_limits<double>::max();
    struct Case {
        double min;
        double max;
        double expected;
    } cases[] = {
        {2.0, 2.0, 2.0},  {3.0, 2.0, 3.0}, {NAN_VALUE, 1.0, 0.0}, {1.0, NAN_VALUE, 1.0},
        {-INF, 1.0, 0.0}, {1.0, INF, 1.0}, {-huge, huge, -huge},
    };
    // A NaN or infinite min gives 0; a NaN or infinite max gives min.
    for (const Case & c : cases) {
        EXPECT_EQ(c.expected, uniformReal(S_engine, c.min, c.max)) << c.min << ' ' << c.max;
    }
}

}  // namespace
