/*
 * Out-of-line Vector2D helpers for lengths, distances, scaling to a given length and rotation.
 */
#include "vesk/geometry/vector_2d.h"

#include <cmath>

namespace vesk {

double Vector2D::absX() const {
    return std::fabs(x);
}

double Vector2D::absY() const {
    return std::fabs(y);
}

double Vector2D::r() const {
    return std::sqrt(r2());
}

double Vector2D::dist(const Vector2D & p) const {
    return std::sqrt(dist2(p));
}

Vector2D & Vector2D::setLength(double len) {
    const double mag = r();
    // Returning early avoids dividing by a zero length.
    if (mag == 0.0) {
        return *this;
    }
    return *this *= len / mag;
}

Vector2D & Vector2D::rotate(double deg) {
    const double mag = r();
    // Rotation goes through polar form, so (1, 0) turned by 90 comes out near (0, 1) but not
    // exactly.
    const double rad = (th().degree() + deg) * AngleDeg::DEG2RAD;
    x = mag * std::cos(rad);
    y = mag * std::sin(rad);
    return *this;
}

std::ostream & Vector2D::print(std::ostream & os) const {
    return os << '(' << x << ", " << y << ')';
}

}  // namespace vesk
