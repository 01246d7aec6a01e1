#ifndef VESK_TEST_PLAYER_VEC2_H
#define VESK_TEST_PLAYER_VEC2_H

#include <cmath>

namespace test_player {

// Angles are in degrees as the simulator writes them: the pitch's y axis
// points down, so a positive angle turns clockwise on a screen.
const double PI = 3.14159265358979323846;

inline double toRad(double deg) {
    return deg * PI / 180.0;
}
inline double toDeg(double rad) {
    return rad * 180.0 / PI;
}

// The same angle in (-180, 180].
inline double normalizeDeg(double deg) {
    if (!std::isfinite(deg)) return 0.0;
    deg = std::fmod(deg, 360.0);
    if (deg > 180.0) deg -= 360.0;
    if (deg <= -180.0) deg += 360.0;
    return deg;
}

// A point or a displacement on the pitch, in metres.
struct Vec2 {
    double x = 0.0;
    double y = 0.0;

    Vec2() = default;
    Vec2(double x_, double y_) : x(x_), y(y_) {}

    static Vec2 polar(double length, double dir_deg) {
        return Vec2(length * std::cos(toRad(dir_deg)), length * std::sin(toRad(dir_deg)));
    }

    Vec2 operator+(const Vec2 & o) const { return Vec2(x + o.x, y + o.y); }
    Vec2 operator-(const Vec2 & o) const { return Vec2(x - o.x, y - o.y); }
    Vec2 operator*(double k) const { return Vec2(x * k, y * k); }
    double length() const { return std::hypot(x, y); }
    // The direction in degrees; 0 for the null vector.
    double dirDeg() const { return x == 0.0 && y == 0.0 ? 0.0 : toDeg(std::atan2(y, x)); }
    Vec2 rotated(double deg) const {
        const double c = std::cos(toRad(deg));
        const double s = std::sin(toRad(deg));
        return Vec2(x * c - y * s, x * s + y * c);
    }
};

}  // namespace test_player

#endif
