#include "tools/drill_report/paired_counts.h"

#include <algorithm>
#include <cmath>

namespace drill_report {

namespace {

double rate(long successes, long trials) {
    return trials > 0 ? static_cast<double>(successes) / trials : 0.0;
}

// A rounding error may leave a sum of squares a hair below zero.
double safeRoot(double x) {
    return std::sqrt(std::max(0.0, x));
}

// ln C(n, k).
double logChoose(long n, long k) {
    return std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0);
}

}  // namespace

PairedCounts::PairedCounts(long both, long only_a, long only_b, long neither)
    : M_both(std::max(0L, both)),
      M_only_a(std::max(0L, only_a)),
      M_only_b(std::max(0L, only_b)),
      M_neither(std::max(0L, neither)) {}

double PairedCounts::rateA() const {
    return rate(M_both + M_only_a, pairs());
}

double PairedCounts::rateB() const {
    return rate(M_both + M_only_b, pairs());
}

double PairedCounts::difference() const {
    return rateB() - rateA();
}

// The discordant pairs alone carry the difference: only B reached (n12)
// against only A (n21). Under a difference delta = p12 - p21 the likelihood
// of p21 = q is greatest at the root of 2n q^2 - B q - n21 delta (1 - delta)
// below, and the variance of n12 - n21 is then n (2q + delta - delta^2).
double PairedCounts::score(double delta) const {
    const double n = static_cast<double>(pairs());
    const double n12 = static_cast<double>(M_only_b);
    const double n21 = static_cast<double>(M_only_a);
    const double b = n12 + n21 - delta * (2.0 * n - n12 + n21);
    const double q = (b + safeRoot(b * b + 8.0 * n * n21 * delta * (1.0 - delta))) / (4.0 * n);
    const double variance = n * (2.0 * q + delta - delta * delta);
    const double excess = n12 - n21 - n * delta;
    if (variance > 0.0) return excess / std::sqrt(variance);
    if (excess == 0.0) return 0.0;
    return excess > 0.0 ? HUGE_VAL : -HUGE_VAL;
}

double PairedCounts::scoreCrossing(double level) const {
    double low = -1.0;
    double high = 1.0;
    for (int i = 0; i < 100 && high - low > 1e-13; ++i) {
        const double middle = 0.5 * (low + high);
        (score(middle) > level ? low : high) = middle;
    }
    return 0.5 * (low + high);
}

// B's rate is the first proportion, so the difference is B - A.
PairedCounts::Interval PairedCounts::differenceInterval(double z) const {
    if (pairs() == 0) return Interval{-1.0, 1.0};
    const double d = difference();
    const double low = score(-1.0) <= z ? -1.0 : scoreCrossing(z);
    const double high = score(1.0) >= -z ? 1.0 : scoreCrossing(-z);
    return Interval{std::max(-1.0, std::min(low, d)), std::min(1.0, std::max(high, d))};
}

// The tail sum runs down from its largest term, the one at k = min(only_a,
// only_b) <= n / 2, by the ratio C(n, i - 1) / C(n, i) = i / (n - i + 1);
// only that largest term needs logarithms, so nothing overflows.
double PairedCounts::mcnemarP() const {
    const long n = M_only_a + M_only_b;
    if (n == 0) return 1.0;
    const long k = std::min(M_only_a, M_only_b);
    double term = 1.0;
    double sum = 1.0;
    for (long i = k; i > 0 && term > 1.0e-300; --i) {
        term *= static_cast<double>(i) / (n - i + 1);
        sum += term;
    }
    const double largest = std::exp(logChoose(n, k) - n * std::log(2.0));
    return std::min(1.0, 2.0 * largest * sum);
}

}  // namespace drill_report
