/*
 * Checks Vector2D: the invalid marker, length, direction and distance, polar construction, and
 * in-place edits that return the same object for chaining. It also covers component-wise
 * arithmetic and printing. Angles pass through AngleDeg, so directions come back wrapped to
 * -180..180.
 */
#include "vesk/geometry/vector_2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace vesk {

namespace {

// Tolerance for results that go through trigonometry or square roots.
const double kTolerance = 1.0e-12;

// Constant initialisation lets other objects' static constructors use it.
static_assert(Vector2D::INVALIDATED.x == Vector2D::ERROR_VALUE, "INVALIDATED must be constant");
// These asserts compile only if INVALIDATED is a compile-time constant.
static_assert(Vector2D::INVALIDATED.y == Vector2D::ERROR_VALUE, "INVALIDATED must be constant");

}  // namespace

TEST(Vector2DTest, ValidityAndErrorValue) {
    // ERROR_VALUE is the largest finite double.
    EXPECT_EQ(1.7976931348623157e308, Vector2D::ERROR_VALUE);
    EXPECT_FALSE(Vector2D::INVALIDATED.valid());
    EXPECT_FALSE(Vector2D(Vector2D::ERROR_VALUE, 0.0).valid());
    EXPECT_FALSE(Vector2D(0.0, Vector2D::ERROR_VALUE).valid());
    // Only a component exactly equal to ERROR_VALUE marks a vector invalid; its negative and other
    // huge values stay valid.
    EXPECT_TRUE(Vector2D(-Vector2D::ERROR_VALUE, 1.0e300).valid());
    EXPECT_TRUE(Vector2D().valid());
}

TEST(Vector2DTest, LengthDirectionAndDistance) {
    const Vector2D v(3.0, 4.0);
    EXPECT_EQ(25.0, v.r2());
    EXPECT_EQ(5.0, v.r());
    EXPECT_NEAR(53.13010235415598, v.th().degree(), kTolerance);
    // The zero vector reports direction 0 rather than NaN.
    EXPECT_EQ(0.0, Vector2D(0.0, 0.0).th().degree());
    EXPECT_NEAR(180.0, Vector2D(-2.0, 0.0).th().degree(), kTolerance);
    EXPECT_NEAR(-90.0, Vector2D(0.0, -1.0).th().degree(), kTolerance);

    const Vector2D w(-1.0, 8.0);
    // From (3, 4) to (-1, 8) the squared distance is 4² + 4² = 32.
    EXPECT_EQ(32.0, v.dist2(w));
    EXPECT_NEAR(std::sqrt(32.0), v.dist(w), kTolerance);
    EXPECT_EQ(1.0, w.absX());
    EXPECT_EQ(8.0, Vector2D(2.0, -8.0).absY());
}

TEST(Vector2DTest, AssignReturnsItself) {
    Vector2D v;
    Vector2D & ref = v.assign(-1.5, 2.5);
    EXPECT_EQ(&v, &ref);
    EXPECT_EQ(-1.5, v.x);
    EXPECT_EQ(2.5, v.y);
}

// setLength scales along the current direction: (3, 4) has length 5, so length 10 doubles it to
// (6, 8). A zero vector stays zero, and a negative length reverses the direction.
TEST(Vector2DTest, SetLength) {
    Vector2D v(3.0, 4.0);
    Vector2D & ref = v.setLength(10.0);
    EXPECT_EQ(&v, &ref);
    EXPECT_NEAR(6.0, v.x, kTolerance);
    EXPECT_NEAR(8.0, v.y, kTolerance);

    Vector2D zero(0.0, 0.0);
    zero.setLength(5.0);
    EXPECT_EQ(0.0, zero.x);
    EXPECT_EQ(0.0, zero.y);

    Vector2D flip(1.0, -1.0);
    flip.setLength(-std::sqrt(2.0));
    EXPECT_NEAR(-1.0, flip.x, kTolerance);
    EXPECT_NEAR(1.0, flip.y, kTolerance);
}

TEST(Vector2DTest, Rotate) {
    Vector2D v(1.0, 0.0);
    Vector2D & ref = v.rotate(90.0);
    EXPECT_EQ(&v, &ref);
    // Exact comparison: rotating (1, 0) by 90 gives exactly cos and sin of 90 * DEG2RAD, including
    // the tiny non-zero x left by rounding.
    EXPECT_EQ(std::cos(90.0 * AngleDeg::DEG2RAD), v.x);
    EXPECT_EQ(std::sin(90.0 * AngleDeg::DEG2RAD), v.y);

    // Turning past the seam stays a plain turn.
    Vector2D w = Vector2D::polar2vector(2.0, AngleDeg(170.0));
    // 170 + 20 = 190 comes out at the -170 direction with no special handling at the seam.
    w.rotate(AngleDeg(20.0));
    EXPECT_NEAR(2.0 * AngleDeg::cos_deg(-170.0), w.x, kTolerance);
    EXPECT_NEAR(2.0 * AngleDeg::sin_deg(-170.0), w.y, kTolerance);

    const Vector2D u(3.0, 4.0);
    // rotatedVector leaves the original untouched; (3, 4) turned by -90 becomes (4, -3).
    const Vector2D r = u.rotatedVector(AngleDeg(-90.0));
    EXPECT_EQ(3.0, u.x);
    EXPECT_EQ(4.0, u.y);
    EXPECT_NEAR(4.0, r.x, kTolerance);
    EXPECT_NEAR(-3.0, r.y, kTolerance);

    Vector2D zero;
    zero.rotate(45.0);
    EXPECT_EQ(0.0, zero.x);
    EXPECT_EQ(0.0, zero.y);
}

TEST(Vector2DTest, Polar) {
    const Vector2D v = Vector2D::polar2vector(2.0, AngleDeg(90.0));
    EXPECT_NEAR(0.0, v.x, kTolerance);
    EXPECT_NEAR(2.0, v.y, kTolerance);
    const Vector2D w = Vector2D::polar2vector(20.0, AngleDeg(-120.0));
    EXPECT_NEAR(20.0, w.r(), kTolerance);
    // A looser tolerance is used because the direction is recovered from coordinates that were
    // themselves rounded at magnitude 20.
    EXPECT_NEAR(-120.0, w.th().degree(), 1.0e-10);
}

TEST(Vector2DTest, ComponentWiseArithmetic) {
    Vector2D v(1.0, -2.0);
    v += Vector2D(0.5, 4.0);
    EXPECT_EQ(1.5, v.x);
    EXPECT_EQ(2.0, v.y);
    // Scalar multiplication applies to both components.
    v *= -2.0;
    EXPECT_EQ(-3.0, v.x);
    EXPECT_EQ(-4.0, v.y);

    const Vector2D sum = Vector2D(1.0, 2.0) + Vector2D(10.0, 20.0);
    EXPECT_EQ(11.0, sum.x);
    EXPECT_EQ(22.0, sum.y);
    const Vector2D scaled = Vector2D(1.0, -3.0) * 0.5;
    EXPECT_EQ(0.5, scaled.x);
    EXPECT_EQ(-1.5, scaled.y);
    const Vector2D diff = Vector2D(1.0, 2.0) - Vector2D(10.0, 20.0);
    EXPECT_EQ(-9.0, diff.x);
    EXPECT_EQ(-18.0, diff.y);
    const Vector2D neg = -Vector2D(1.0, -2.0);
    EXPECT_EQ(-1.0, neg.x);
    EXPECT_EQ(2.0, neg.y);
}

TEST(Vector2DTest, PrintsWithStreamFormatting) {
    std::ostringstream os;
    os << Vector2D(3.0, -4.5) << ' ';
    os.precision(3);
    os << Vector2D(1.0 / 3.0, 20.0);
    // Printed as "(x, y)" using the stream's precision.
    EXPECT_EQ("(3, -4.5) (0.333, 20)", os.str());
}

}  // namespace vesk
