/*
 * Checks AngleDeg, an angle held in degrees that construction and arithmetic wrap into -180..180,
 * keeping 180 and -180 as distinct ends. Most tests run a table of cases in a loop and stream the
 * inputs into the failure message, so a failing row identifies itself. The seam at ±180 gets
 * particular attention in orientation, range, bisection and min/max bounds. The min/max tests also
 * capture stderr to pin the exact diagnostic printed for a rejected error range, and the output
 * values left behind.
 */
#include "vesk/geometry/angle_deg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "tests/common/stream_capture.h"

namespace vesk {

namespace {

// Used where a result comes from trigonometry and rounding rules out exact equality; sums of whole
// degrees are compared exactly.
const double kTolerance = 1.0e-12;

}  // namespace

TEST(AngleDegTest, Constants) {
    // Exact equality: DEG2RAD and RAD2DEG must be the double nearest pi/180 and 180/pi.
    EXPECT_EQ(1.0e-5, AngleDeg::EPSILON);
    EXPECT_EQ(0.017453292519943295, AngleDeg::DEG2RAD);
    EXPECT_EQ(57.29577951308232, AngleDeg::RAD2DEG);
}

TEST(AngleDegTest, NormalisesOnConstruction) {
    struct Case {
        double in;
        double out;
    };
    // Odd multiples of 180 keep their sign, so 540 gives 180 but -540 gives -180, while even
    // multiples go to 0. Example: 1000 - 1080 = -80; 180.5 - 360 = -179.5.
    const Case cases[] = {
        {0.0, 0.0},      {190.0, -170.0}, {-190.0, 170.0}, {180.0, 180.0},   {-180.0, -180.0},
        {360.0, 0.0},    {-360.0, 0.0},   {540.0, 180.0},  {-540.0, -180.0}, {720.0, 0.0},
        {-725.0, -5.0},  {361.0, 1.0},    {-361.0, -1.0},  {359.0, -1.0},    {-359.0, 1.0},
        {1000.0, -80.0}, {180.5, -179.5},
    };
    for (const Case & c : cases) {
        EXPECT_EQ(c.out, AngleDeg(c.in).degree()) << "in=" << c.in;
    }
}

TEST(AngleDegTest, NanPassesUnchanged) {
    // NaN is not wrapped or replaced; it comes back as NaN.
    EXPECT_TRUE(std::isnan(AngleDeg(std::numeric_limits<double>::quiet_NaN()).degree()));
}

TEST(AngleDegTest, ArithmeticNormalises) {
    AngleDeg a;
    EXPECT_EQ(0.0, a.degree());
    // Assigning a plain double normalises too: 270 - 360 = -90. Then -90 - 100 = -190 becomes 170,
    // and 170 - (-20) = 190 becomes -170.
    a = 270.0;
    EXPECT_EQ(-90.0, a.degree());
    a += -100.0;
    EXPECT_EQ(170.0, a.degree());
    a -= AngleDeg(-20.0);
    EXPECT_EQ(-170.0, a.degree());

    // The raw difference 340 wraps to -20, and -340 to 20, so subtraction gives the short signed
    // turn.
    EXPECT_EQ(-20.0, (AngleDeg(170.0) - AngleDeg(-170.0)).degree());
    EXPECT_EQ(20.0, (AngleDeg(-170.0) - AngleDeg(170.0)).degree());
    EXPECT_EQ(-160.0, (AngleDeg(170.0) + AngleDeg(30.0)).degree());
    EXPECT_EQ(-170.0, (AngleDeg(10.0) - 180.0).degree());
}

TEST(AngleDegTest, NegationSwapsTheSeamEnds) {
    // Negating 180 yields -180 rather than wrapping back to 180, so the seam value swaps ends.
    EXPECT_EQ(-180.0, (-AngleDeg(180.0)).degree());
    EXPECT_EQ(180.0, (-AngleDeg(-180.0)).degree());
    EXPECT_EQ(-30.0, (-AngleDeg(30.0)).degree());
}

TEST(AngleDegTest, TrigonometryInDegrees) {
    EXPECT_NEAR(0.5, AngleDeg(60.0).cos(), kTolerance);
    EXPECT_NEAR(-0.5, AngleDeg(-30.0).sin(), kTolerance);
    EXPECT_NEAR(-1.0, AngleDeg::cos_deg(180.0), kTolerance);
    // sin_deg and cos_deg accept unwrapped degrees: 450 behaves as 90.
    EXPECT_NEAR(1.0, AngleDeg::sin_deg(450.0), kTolerance);
    EXPECT_NEAR(M_PI, AngleDeg::deg2rad(180.0), kTolerance);
    EXPECT_NEAR(90.0, AngleDeg::rad2deg(M_PI / 2.0), kTolerance);
}

TEST(AngleDegTest, Atan2Deg) {
    // Both signed zeros give 0, where std::atan2(-0.0, -0.0) would give -pi; the argument order is
    // (y, x), as 90 for (1, 0) shows.
    EXPECT_EQ(0.0, AngleDeg::atan2_deg(0.0, 0.0));
    EXPECT_EQ(0.0, AngleDeg::atan2_deg(-0.0, -0.0));
    EXPECT_NEAR(90.0, AngleDeg::atan2_deg(1.0, 0.0), kTolerance);
    EXPECT_NEAR(-135.0, AngleDeg::atan2_deg(-1.0, -1.0), kTolerance);
    EXPECT_NEAR(180.0, AngleDeg::atan2_deg(0.0, -1.0), kTolerance);
}

// With d = other - self taken raw, the cases fix the rule: left when 0 < d < 180 or d < -180, and
// left-or-equal also when d is 0. Exactly ±180 is neither, and 180 to -180 (d = -360) counts as
// left.
TEST(AngleDegTest, Orientation) {
    struct Case {
        double self;
        double other;
        bool left;
        bool left_equal;
    };
    const Case cases[] = {
        {0.0, 10.0, true, true},       {10.0, 0.0, false, false},
        {0.0, 0.0, false, true},       {170.0, -170.0, true, true},  // diff -340: across the seam
        {-170.0, 170.0, false, false},                               // diff 340
        {10.0, -175.0, true, true},                                  // diff -185
        {10.0, -165.0, false, false},                                // diff -175
        {0.0, 179.0, true, true},      {-90.0, 90.0, false, false},  // diff exactly 180 is not left
        {90.0, -90.0, false, false},    // diff exactly -180 is not left either
        {180.0, -180.0, true, true},    // diff -360
        {-180.0, 180.0, false, false},  // diff 360
    };
    for (const Case & c : cases) {
        const AngleDeg self(c.self);
        const AngleDeg other(c.other);
        EXPECT_EQ(c.left, self.isLeftOf(other)) << c.self << " -> " << c.other;
        EXPECT_EQ(c.left_equal, self.isLeftEqualOf(other)) << c.self << " -> " << c.other;
    }
}

// The range is the arc swept from left towards increasing degrees until right, both ends included,
// so 10 to -10 covers 90, 180 and -90 but not 0.
TEST(AngleDegTest, IsWithin) {
    struct Case {
        double self;
        double left;
        double right;
        bool within;
    };
    const Case cases[] = {
        {0.0, -10.0, 10.0, true},
        {-10.0, -10.0, 10.0, true},  // both ends belong to the range
        {10.0, -10.0, 10.0, true},
        {11.0, -10.0, 10.0, false},
        {180.0, -10.0, 10.0, false},
        {180.0, 170.0, -170.0, true},  // the range crosses the seam
        {-180.0, 170.0, -170.0, true},
        {175.0, 170.0, -170.0, true},
        {-175.0, 170.0, -170.0, true},
        {0.0, 170.0, -170.0, false},
        {169.0, 170.0, -170.0, false},
        {0.0, 10.0, -10.0, false},  // the long way round from 10 to -10
        {180.0, 10.0, -10.0, true},
        {90.0, 10.0, -10.0, true},
        {-90.0, 10.0, -10.0, true},
    };
    for (const Case & c : cases) {
        EXPECT_EQ(c.within, AngleDeg(c.self).isWithin(AngleDeg(c.left), AngleDeg(c.right)))
            << c.self << " in [" << c.left << ", " << c.right << "]";
    }
}

// The result is the middle of the arc swept from left towards increasing degrees to right.
// Example: 90 to 0 sweeps 270, giving 90 + 135 = 225, i.e. -135. Equal ends count as a full turn,
// so 30 and 30 give -150.
TEST(AngleDegTest, Bisect) {
    struct Case {
        double left;
        double right;
        double mid;
    };
    const Case cases[] = {
        {0.0, 90.0, 45.0},    {90.0, 0.0, -135.0},    {-90.0, 90.0, 180.0},
        {90.0, -90.0, 180.0}, {170.0, -170.0, 180.0}, {-170.0, 170.0, 0.0},
        {-10.0, 10.0, 0.0},   {30.0, 30.0, -150.0},   {-135.0, 135.0, 0.0},
    };
    for (const Case & c : cases) {
        EXPECT_NEAR(c.mid, AngleDeg::bisect(AngleDeg(c.left), AngleDeg(c.right)).degree(),
                    kTolerance)
            << c.left << " .. " << c.right;
    }
}

// Expected bounds of cos or sin over the interval degree - err to degree + err.
struct MinMaxCase {
    double degree;
    double err;
    double min;
    double max;
};

TEST(AngleDegTest, CosMinMax) {
    // Max becomes 1 when the interval holds 0 and min becomes -1 when it holds ±180; otherwise the
    // bounds are the cosines of the ends. Example: 170 ± 20 spans 150..190, which holds 180, so
    // min is -1 and max is cos 150.
    const MinMaxCase cases[] = {
        {170.0, 20.0, -1.0, AngleDeg::cos_deg(150.0)},    // passes 180
        {-170.0, 20.0, -1.0, AngleDeg::cos_deg(-150.0)},  // passes -180
        {0.0, 30.0, AngleDeg::cos_deg(30.0), 1.0},
        {45.0, 10.0, AngleDeg::cos_deg(55.0), AngleDeg::cos_deg(35.0)},
        {0.0, 0.0, 1.0, 1.0},
        {90.0, 90.0, -1.0, 1.0},  // both ends fall on the extremes themselves
        {0.0, 180.0, -1.0, 1.0},
        {100.0, 180.0, -1.0, 1.0},
    };
    for (const MinMaxCase & c : cases) {
        // Seeded outside -1..1 so a bound the call fails to write cannot pass.
        double min = 5.0;
        double max = -5.0;
        AngleDeg(c.degree).cosMinMax(c.err, &min, &max);
        EXPECT_NEAR(c.min, min, kTolerance) << c.degree << " +- " << c.err;
        EXPECT_NEAR(c.max, max, kTolerance) << c.degree << " +- " << c.err;
    }
}

TEST(AngleDegTest, SinMinMax) {
    // Max becomes 1 when the interval holds 90 and min becomes -1 when it holds -90 or 270.
    // Example: 170 ± 20 spans 150..190 with neither, so the bounds are sin 190 and sin 150.
    const MinMaxCase cases[] = {
        {0.0, 30.0, -0.5, 0.5},
        {80.0, 20.0, AngleDeg::sin_deg(60.0), 1.0},
        {-80.0, 20.0, -1.0, AngleDeg::sin_deg(-60.0)},
        {170.0, 20.0, AngleDeg::sin_deg(190.0), AngleDeg::sin_deg(150.0)},
        {180.0, 100.0, -1.0, 1.0},   // passes 90 and 270
        {-180.0, 100.0, -1.0, 1.0},  // passes -90 and -270
        {0.0, 90.0, -1.0, 1.0},
        {-90.0, 0.0, -1.0, -1.0},
    };
    for (const MinMaxCase & c : cases) {
        double min = 5.0;
        double max = -5.0;
        AngleDeg(c.degree).sinMinMax(c.err, &min, &max);
        EXPECT_NEAR(c.min, min, kTolerance) << c.degree << " +- " << c.err;
        EXPECT_NEAR(c.max, max, kTolerance) << c.degree << " +- " << c.err;
    }
}

// An err below 0, above 180, or NaN prints one line naming the method and the value in default
// stream format, then sets the bounds to the full -1..1.
TEST(AngleDegTest, MinMaxRejectsInvalidErrorRange) {
    struct Case {
        bool use_cos;
        double err;
        const char * line;
    };
    const Case cases[] = {
        {true, 200.0, "AngleDeg::cosMinMax() invalid error range. 200\n"},
        {true, -0.5, "AngleDeg::cosMinMax() invalid error range. -0.5\n"},
        {true, std::numeric_limits<double>::quiet_NaN(),
         "AngleDeg::cosMinMax() invalid error range. nan\n"},
        {false, 180.25, "AngleDeg::sinMinMax() invalid error range. 180.25\n"},
        {false, -1.0, "AngleDeg::sinMinMax() invalid error range. -1\n"},
    };
    for (const Case & c : cases) {
        double min = 0.0;
        double max = 0.0;
        // Capture starts before the call, because the message is written during it.
        vesk::test_support::captureStderr();
        if (c.use_cos) {
            AngleDeg(0.0).cosMinMax(c.err, &min, &max);
        } else {
            AngleDeg(0.0).sinMinMax(c.err, &min, &max);
        }
        EXPECT_EQ(c.line, vesk::test_support::capturedStderr());
        EXPECT_EQ(-1.0, min);
        EXPECT_EQ(1.0, max);
    }
}

TEST(AngleDegTest, MinMaxIsSilentOnValidRange) {
    double min = 0.0;
    double max = 0.0;
    vesk::test_support::captureStderr();
    // 180 and 0 are the two ends of the accepted range and print nothing.
    AngleDeg(0.0).cosMinMax(180.0, &min, &max);
    AngleDeg(0.0).sinMinMax(0.0, &min, &max);
    EXPECT_EQ("", vesk::test_support::capturedStderr());
}

// A null output pointer is skipped while the other bound is still written.
TEST(AngleDegTest, MinMaxAcceptsMissingOutputs) {
    double max = 0.0;
    AngleDeg(0.0).cosMinMax(30.0, nullptr, &max);
    EXPECT_EQ(1.0, max);
    double min = 0.0;
    AngleDeg(0.0).sinMinMax(30.0, &min, nullptr);
    EXPECT_NEAR(-0.5, min, kTolerance);
}

TEST(AngleDegTest, PrintsDegreesWithStreamFormatting) {
    std::ostringstream os;
    // Printing writes degree() after normalisation, so -190 shows as 170, and it follows the
    // stream's precision.
    os << AngleDeg(45.0) << ' ' << AngleDeg(-190.0) << ' ';
    os.precision(3);
    os << AngleDeg(1.0 / 3.0);
    EXPECT_EQ("45 170 0.333", os.str());
}

}  // namespace vesk
