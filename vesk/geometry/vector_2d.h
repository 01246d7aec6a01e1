#ifndef VESK_GEOMETRY_VECTOR_2D_H
#define VESK_GEOMETRY_VECTOR_2D_H

#include <limits>
#include <ostream>

#include "vesk/geometry/angle_deg.h"

namespace vesk {

// A 2-D vector in pitch coordinates: metres, or metres per cycle.
class Vector2D {
  public:
    // Marks a coordinate as not set.
    static constexpr double ERROR_VALUE = std::numeric_limits<double>::max();
    // Stands for an absent vector. Constant-initialised (defined below), so it
    // is usable from other objects' static construction.
    static const Vector2D INVALIDATED;

    double x;
    double y;

    constexpr Vector2D() : x(0.0), y(0.0) {}
    constexpr Vector2D(double xx, double yy) : x(xx), y(yy) {}

    Vector2D & assign(double xx, double yy) {
        x = xx;
        y = yy;
        return *this;
    }

    bool valid() const { return x != ERROR_VALUE && y != ERROR_VALUE; }

    double absX() const;
    double absY() const;
    double r2() const { return x * x + y * y; }
    double r() const;
    AngleDeg th() const { return AngleDeg(AngleDeg::atan2_deg(y, x)); }

    double dist2(const Vector2D & p) const {
        const double dx = x - p.x;
        const double dy = y - p.y;
        return dx * dx + dy * dy;
    }
    double dist(const Vector2D & p) const;

    // A zero vector has no direction and is left unchanged.
    Vector2D & setLength(double len);
    // Recomputes the vector from its length and the turned direction.
    Vector2D & rotate(double deg);
    Vector2D & rotate(const AngleDeg & angle) { return rotate(angle.degree()); }
    Vector2D rotatedVector(const AngleDeg & angle) const {
        return Vector2D(*this).rotate(angle.degree());
    }

    static Vector2D polar2vector(double mag, const AngleDeg & angle) {
        return Vector2D(mag * angle.cos(), mag * angle.sin());
    }

    Vector2D operator-() const { return Vector2D(-x, -y); }
    Vector2D & operator+=(const Vector2D & v) {
        x += v.x;
        y += v.y;
        return *this;
    }
    Vector2D & operator-=(const Vector2D & v) {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    Vector2D & operator*=(double s) {
        x *= s;
        y *= s;
        return *this;
    }

    std::ostream & print(std::ostream & os) const;
};

inline constexpr Vector2D Vector2D::INVALIDATED(Vector2D::ERROR_VALUE, Vector2D::ERROR_VALUE);

inline Vector2D operator+(const Vector2D & lhs, const Vector2D & rhs) {
    return Vector2D(lhs.x + rhs.x, lhs.y + rhs.y);
}

inline Vector2D operator-(const Vector2D & lhs, const Vector2D & rhs) {
    return Vector2D(lhs.x - rhs.x, lhs.y - rhs.y);
}

inline Vector2D operator*(const Vector2D & v, double s) {
    return Vector2D(v.x * s, v.y * s);
}

inline std::ostream & operator<<(std::ostream & os, const Vector2D & v) {
    return v.print(os);
}

}  // namespace vesk

#endif
