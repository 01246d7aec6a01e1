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

double PairedCounts::phi() const {
    const double product = static_cast<double>(M_both + M_only_b) * (M_only_a + M_neither) *
                           (M_both + M_only_a) * (M_only_b + M_neither);
    if (!(product > 0.0)) return 0.0;
    const double cross =
        static_cast<double>(M_both) * M_neither - static_cast<double>(M_only_b) * M_only_a;
    return cross / std::sqrt(product);
}

// Each rate's Wilson limits say how far it may lie from its estimate; the
// pairs' correlation shrinks the combined distance, which is what pairing
// gains. B's rate is the first proportion, so the difference is B - A.
PairedCounts::Interval PairedCounts::differenceInterval(double z) const {
    if (pairs() == 0) return Interval{-1.0, 1.0};
    const double p1 = rateB();
    const double p2 = rateA();
    const vesk::WilsonInterval w1 = vesk::wilsonInterval(M_both + M_only_b, pairs(), z);
    const vesk::WilsonInterval w2 = vesk::wilsonInterval(M_both + M_only_a, pairs(), z);
    const double r = phi();
    const double d = p1 - p2;
    const double down1 = p1 - w1.lower;
    const double up1 = w1.upper - p1;
    const double down2 = p2 - w2.lower;
    const double up2 = w2.upper - p2;
    const double low = d - safeRoot(down1 * down1 - 2.0 * r * down1 * up2 + up2 * up2);
    const double high = d + safeRoot(down2 * down2 - 2.0 * r * down2 * up1 + up1 * up1);
    return Interval{std::max(-1.0, low), std::min(1.0, high)};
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
