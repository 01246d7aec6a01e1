/*
 * Implements AngleDeg's folding into [-180, 180], trigonometry in degrees, ordering on the circle,
 * and the bounds of cosine and sine over an error interval. The ordering tests compare raw
 * differences of the stored values, and isWithin and bisect are built on those tests. cosMinMax
 * and sinMinMax gather the extremes reached strictly inside the interval plus the values at its
 * two ends, then take the smallest and largest of these candidates.
 */
#include "vesk/geometry/angle_deg.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "vesk/common/diagnostics.h"

namespace vesk {

namespace {

// Writes the smallest and largest of the n candidates to the outputs that are
// present.
void storeMinMax(const double * values, int n, double * min_value, double * max_value) {
    // n is at least 2, since both interval ends are always added as candidates.
    const double * lo = std::min_element(values, values + n);
    const double * hi = std::max_element(values, values + n);
    if (min_value) *min_value = *lo;
    if (max_value) *max_value = *hi;
}

// A NaN range fails both comparisons and so counts as invalid.
bool validErrorRange(double err) {
    return err >= 0.0 && err <= 180.0;
}

void storeFullRange(double * min_value, double * max_value) {
    if (min_value) *min_value = -1.0;
    if (max_value) *max_value = 1.0;
}

}  // namespace

// Example: 725 folds to 5, 200 to -160, and -540 to -180, which is kept because the range includes
// both ends.
void AngleDeg::normalizeOutOfRange() {
    if (M_degree < -360.0 || 360.0 < M_degree) {
        M_degree = std::fmod(M_degree, 360.0);
    }
    if (M_degree < -180.0) {
        M_degree += 360.0;
    }
    if (M_degree > 180.0) {
        M_degree -= 360.0;
    }
}

double AngleDeg::cos() const {
    return std::cos(M_degree * DEG2RAD);
}

double AngleDeg::sin() const {
    return std::sin(M_degree * DEG2RAD);
}

// The difference is taken on the stored values without normalising it again,
// so it lies in [-360, 360]; below -180 the short way round is to the left.
bool AngleDeg::isLeftOf(const AngleDeg & other) const {
    const double diff = other.M_degree - M_degree;
    // Example: this 170 and other -170 give a difference of -340, which is true just as a
    // difference of 20 would be.
    return (0.0 < diff && diff < 180.0) || diff < -180.0;
}

bool AngleDeg::isLeftEqualOf(const AngleDeg & other) const {
    const double diff = other.M_degree - M_degree;
    return (0.0 <= diff && diff < 180.0) || diff < -180.0;
}

bool AngleDeg::isWithin(const AngleDeg & left, const AngleDeg & right) const {
    // When the arc from left to right is shorter than 180, this must lie on both sides of it. A
    // wider arc needs only one side, so left -90, right 90 contains 0 but not 180.
    if (left.isLeftEqualOf(right)) {
        return left.isLeftEqualOf(*this) && isLeftEqualOf(right);
    }
    return isLeftEqualOf(right) || left.isLeftEqualOf(*this);
}

void AngleDeg::cosMinMax(double err, double * min_cos, double * max_cos) const {
    if (!validErrorRange(err)) {
        Diagnostics::i().error() << "AngleDeg::cosMinMax() invalid error range. " << err
                                 << std::endl;
        storeFullRange(min_cos, max_cos);
        return;
    }

    // Since err is at most 180, lo and hi lie in [-360, 360], so the wrap is checked at both -180
    // and 180.
    const double lo = M_degree - err;
    const double hi = M_degree + err;

    double candidates[4];
    int n = 0;
    // Example: 170 with err 20 spans 150..190 and crosses 180, giving the range [-1, cos 150 ≈
    // -0.866].
    if ((lo < -180.0 && -180.0 < hi) || (lo < 180.0 && 180.0 < hi)) {
        candidates[n++] = -1.0;
    }
    if (lo < 0.0 && 0.0 < hi) {
        candidates[n++] = 1.0;
    }
    candidates[n++] = cos_deg(lo);
    candidates[n++] = cos_deg(hi);
    storeMinMax(candidates, n, min_cos, max_cos);
}

void AngleDeg::sinMinMax(double err, double * min_sin, double * max_sin) const {
    if (!validErrorRange(err)) {
        Diagnostics::i().error() << "AngleDeg::sinMinMax() invalid error range. " << err
                                 << std::endl;
        storeFullRange(min_sin, max_sin);
        return;
    }

    const double lo = M_degree - err;
    const double hi = M_degree + err;

    double candidates[4];
    int n = 0;
    // Within that span, sine is -1 at -90 and 270 and +1 at 90 and -270.
    if ((lo < -90.0 && -90.0 < hi) || (lo < 270.0 && 270.0 < hi)) {
        candidates[n++] = -1.0;
    }
    if ((lo < 90.0 && 90.0 < hi) || (lo < -270.0 && -270.0 < hi)) {
        candidates[n++] = 1.0;
    }
    candidates[n++] = sin_deg(lo);
    candidates[n++] = sin_deg(hi);
    storeMinMax(candidates, n, min_sin, max_sin);
}

AngleDeg AngleDeg::bisect(const AngleDeg & left, const AngleDeg & right) {
    const AngleDeg rel = right - left;
    AngleDeg mid(left.degree() + 0.5 * rel.degree());
    // If left is not to the left of right, the arc runs the long way, so the midpoint turns half
    // round: left 30, right 10 gives 20 + 180, stored as -160.
    if (!left.isLeftOf(right)) {
        mid += 180.0;
    }
    return mid;
}

double AngleDeg::cos_deg(double deg) {
    return std::cos(deg2rad(deg));
}

double AngleDeg::sin_deg(double deg) {
    return std::sin(deg2rad(deg));
}

double AngleDeg::atan2_deg(double y, double x) {
    // Both zero gives 0 without calling atan2.
    if (x == 0.0 && y == 0.0) {
        return 0.0;
    }
    return rad2deg(std::atan2(y, x));
}

}  // namespace vesk
