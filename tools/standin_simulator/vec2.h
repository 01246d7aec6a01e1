/*
 * A plain two-component value with component-wise sum and difference, scaling, Euclidean length
 * and a zero test. isZero compares exactly, so any tiny leftover component counts as nonzero.
 */
#ifndef VESK_STANDIN_SIMULATOR_VEC2_H
#define VESK_STANDIN_SIMULATOR_VEC2_H

#include <cmath>

namespace standin {

// A point or velocity on the pitch, in metres.
struct Vec2 {
    double x;
    double y;

    Vec2() : x(0.0), y(0.0) {}
    Vec2(double x_, double y_) : x(x_), y(y_) {}

    Vec2 operator+(const Vec2 & o) const { return Vec2(x + o.x, y + o.y); }
    Vec2 operator-(const Vec2 & o) const { return Vec2(x - o.x, y - o.y); }
    Vec2 operator*(double k) const { return Vec2(x * k, y * k); }
    double length() const { return std::sqrt(x * x + y * y); }
    bool isZero() const { return x == 0.0 && y == 0.0; }
};

}  // namespace standin

#endif
