/*
 * Computes the Wilson bounds from the rate p over n trials, shrinking the centre and half-width by
 * 1 + z²/n and then clamping to [0, 1].
 */
#include "vesk/trial/wilson_interval.h"

#include <algorithm>
#include <cmath>

namespace vesk {

WilsonInterval wilsonInterval(long successes, long trials, double z) {
    if (trials <= 0) {
        return WilsonInterval{0.0, 1.0};
    }
    const double n = static_cast<double>(trials);
    const double p = static_cast<double>(successes) / n;
    const double z2 = z * z;
    const double denominator = 1.0 + z2 / n;
    const double centre = (p + z2 / (2.0 * n)) / denominator;
    const double half = z / denominator * std::sqrt(p * (1.0 - p) / n + z2 / (4.0 * n * n));
    // With 0 of 10 and z near 1.96, the centre and half-width are both about 0.139, giving [0,
    // 0.278]. The max catches rounding just below 0.
    return WilsonInterval{std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

}  // namespace vesk
