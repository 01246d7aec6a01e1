/*
 * Checks Size2D and Rect2D using a pitch-shaped rectangle. Size2D keeps absolute values of both
 * dimensions. A Rect2D is built from its top-left corner and a size: right is left + length and
 * bottom is top + width. contains() counts points on the border as inside.
 */
#include "vesk/geometry/rect_2d.h"

#include <gtest/gtest.h>

#include "vesk/geometry/size_2d.h"

namespace vesk {

TEST(Size2DTest, StoresAbsoluteValues) {
    const Size2D s(-3.0, 2.0);
    EXPECT_EQ(3.0, s.length());
    EXPECT_EQ(2.0, s.width());
    EXPECT_EQ(4.0, Size2D(4.0, -0.0).length());
    EXPECT_EQ(5.0, Size2D(0.0, -5.0).width());
}

TEST(Rect2DTest, Borders) {
    // A top-left of (-52.5, -34) with a 105 x 68 size puts the other edges at 52.5 and 34,
    // centring the pitch on the origin.
    const Rect2D pitch(Vector2D(-52.5, -34.0), Size2D(105.0, 68.0));
    EXPECT_EQ(-52.5, pitch.left());
    EXPECT_EQ(-34.0, pitch.top());
    EXPECT_EQ(52.5, pitch.right());
    EXPECT_EQ(34.0, pitch.bottom());
    EXPECT_EQ(105.0, pitch.size().length());
    EXPECT_EQ(68.0, pitch.size().width());
}

TEST(Rect2DTest, ContainsItsBorders) {
    const Rect2D pitch(Vector2D(-52.5, -34.0), Size2D(105.0, 68.0));
    struct Case {
        double x;
        double y;
        bool inside;
    };
    // Every border and corner is inside, while a step of 0.1 or 0.01 past an edge is outside.
    const Case cases[] = {
        {0.0, 0.0, true},     {52.5, 34.0, true},  {-52.5, -34.0, true}, {52.5, -34.0, true},
        {-52.5, 0.0, true},   {52.6, 0.0, false},  {-52.6, 0.0, false},  {0.0, 34.01, false},
        {0.0, -34.01, false}, {60.0, 40.0, false},
    };
    for (const Case & c : cases) {
        EXPECT_EQ(c.inside, pitch.contains(Vector2D(c.x, c.y))) << c.x << ", " << c.y;
    }
}

TEST(Rect2DTest, NegativeSizeStillExtendsFromTopLeft) {
    // The negative size turns into 2 x 3, so the rectangle still runs from (1, 1) to (3, 4) rather
    // than back towards (-1, -2).
    const Rect2D r(Vector2D(1.0, 1.0), Size2D(-2.0, -3.0));
    EXPECT_EQ(3.0, r.right());
    EXPECT_EQ(4.0, r.bottom());
    EXPECT_TRUE(r.contains(Vector2D(3.0, 4.0)));
    EXPECT_FALSE(r.contains(Vector2D(0.0, 0.0)));
}

}  // namespace vesk
