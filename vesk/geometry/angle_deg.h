#ifndef VESK_GEOMETRY_ANGLE_DEG_H
#define VESK_GEOMETRY_ANGLE_DEG_H

#include <ostream>

namespace vesk {

// A direction in degrees, measured from the positive x axis with the sign of
// atan2(y, x). The stored value always lies in [-180, 180], both ends included.
class AngleDeg {
  public:
    static constexpr double EPSILON = 1.0e-5;
    static constexpr double DEG2RAD = 3.14159265358979323846 / 180.0;
    static constexpr double RAD2DEG = 180.0 / 3.14159265358979323846;

    AngleDeg() : M_degree(0.0) {}
    // Implicit on purpose: plain degrees take part in angle arithmetic.
    AngleDeg(double deg) : M_degree(deg) { normalize(); }

    AngleDeg & operator=(double deg) {
        M_degree = deg;
        normalize();
        return *this;
    }

    double degree() const { return M_degree; }
    double cos() const;
    double sin() const;

    AngleDeg operator-() const { return AngleDeg(-M_degree); }
    AngleDeg & operator+=(double deg) {
        M_degree += deg;
        normalize();
        return *this;
    }
    AngleDeg & operator-=(const AngleDeg & other) {
        M_degree -= other.M_degree;
        normalize();
        return *this;
    }

    bool isLeftOf(const AngleDeg & other) const;
    bool isLeftEqualOf(const AngleDeg & other) const;
    bool isWithin(const AngleDeg & left, const AngleDeg & right) const;

    // Range of the cosine (sine) over the directions within err degrees of
    // this one. An err outside [0, 180] is reported and yields [-1, 1].
    void cosMinMax(double err, double * min_cos, double * max_cos) const;
    void sinMinMax(double err, double * min_sin, double * max_sin) const;

    // The direction halfway along the arc that runs from left to right.
    static AngleDeg bisect(const AngleDeg & left, const AngleDeg & right);

    static double deg2rad(double deg) { return deg * DEG2RAD; }
    static double rad2deg(double rad) { return rad * RAD2DEG; }
    static double cos_deg(double deg);
    static double sin_deg(double deg);
    static double atan2_deg(double y, double x);

    std::ostream & print(std::ostream & os) const { return os << M_degree; }

  private:
    // Inline, since nearly every value is already in range.
    void normalize() {
        if (M_degree < -180.0 || 180.0 < M_degree) normalizeOutOfRange();
    }
    void normalizeOutOfRange();

    double M_degree;
};

inline AngleDeg operator+(const AngleDeg & lhs, const AngleDeg & rhs) {
    return AngleDeg(lhs.degree() + rhs.degree());
}

inline AngleDeg operator-(const AngleDeg & lhs, const AngleDeg & rhs) {
    return AngleDeg(lhs.degree() - rhs.degree());
}

inline std::ostream & operator<<(std::ostream & os, const AngleDeg & a) {
    return a.print(os);
}

}  // namespace vesk

#endif
