#include "tools/drill_report/threshold_difference.h"

#include <cmath>
#include <vector>

namespace drill_report {

namespace {

// Enough halvings to bring any interval of speeds down to rounding.
const int BISECTIONS = 100;

// A fit's posterior as cells of equal width, each holding its mass evenly.
struct Cells {
    double min;
    double width;
    std::vector<double> mass;

    explicit Cells(const vesk::ThresholdFit & fit)
        : min(fit.speedMin()), width(0.0), mass(fit.thresholdPosterior()) {
        if (!mass.empty()) width = (fit.speedMax() - fit.speedMin()) / mass.size();
    }
};

// t^2 / 2 for t > 0, else 0: the integral twice over of a unit step.
double ramp(double t) {
    return t > 0.0 ? 0.5 * t * t : 0.0;
}

// P(U + V <= s) for U uniform over [0, wu] and V over [0, wv].
double uniformSumCdf(double s, double wu, double wv) {
    if (s <= 0.0) return 0.0;
    if (s >= wu + wv) return 1.0;
    const double cdf = (ramp(s) - ramp(s - wu) - ramp(s - wv) + ramp(s - wu - wv)) / (wu * wv);
    return std::fmin(1.0, std::fmax(0.0, cdf));
}

// P(B - A <= d): over every pair of cells, B - A is b0 - a1 plus the sum of
// two uniforms over the cells' widths (the fits' cells may differ in width).
double differenceCdf(const Cells & a, const Cells & b, double d) {
    double cdf = 0.0;
    for (std::size_t j = 0; j < b.mass.size(); ++j) {
        if (b.mass[j] <= 0.0) continue;
        const double b0 = b.min + b.width * j;
        for (std::size_t i = 0; i < a.mass.size(); ++i) {
            if (a.mass[i] <= 0.0) continue;
            const double a1 = a.min + a.width * (i + 1);
            cdf += a.mass[i] * b.mass[j] * uniformSumCdf(d - (b0 - a1), a.width, b.width);
        }
    }
    return cdf;
}

// The smallest difference whose distribution function reaches q.
double differenceQuantile(const Cells & a, const Cells & b, double q) {
    double low = b.min - (a.min + a.width * a.mass.size());
    double high = b.min + b.width * b.mass.size() - a.min;
    for (int n = 0; n < BISECTIONS && high - low > 0.0; ++n) {
        const double middle = 0.5 * (low + high);
        if (differenceCdf(a, b, middle) >= q) {
            high = middle;
        } else {
            low = middle;
        }
    }
    return high;
}

}  // namespace

ThresholdDifference::ThresholdDifference(const vesk::ThresholdFit & a, const vesk::ThresholdFit & b,
                                         double mass)
    : M_valid(false), M_mean(NAN), M_low(NAN), M_high(NAN), M_b_higher(NAN) {
    const Cells cells_a(a);
    const Cells cells_b(b);
    if (!a.valid() || !b.valid() || cells_a.mass.empty() || cells_b.mass.empty()) return;
    M_valid = true;
    const double tail = 0.5 * (1.0 - (mass >= 0.0 && mass <= 1.0 ? mass : 0.95));
    M_mean = b.threshold() - a.threshold();
    M_low = differenceQuantile(cells_a, cells_b, tail);
    M_high = differenceQuantile(cells_a, cells_b, 1.0 - tail);
    // The difference has a density, so ties have no mass.
    M_b_higher = 1.0 - differenceCdf(cells_a, cells_b, 0.0);
}

}  // namespace drill_report
