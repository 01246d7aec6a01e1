#include "tools/drill_report/bootstrap_median.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

namespace drill_report {

namespace {

// The median of sorted values.
double sortedMedian(const std::vector<double> & sorted) {
    const std::size_t n = sorted.size();
    return n % 2 == 1 ? sorted[n / 2] : 0.5 * (sorted[n / 2 - 1] + sorted[n / 2]);
}

// A uniform index below n from 32-bit draws: draws at or above the largest
// multiple of n are redrawn, so no index is favoured and the result is the
// same with every standard library.
std::size_t drawIndex(std::mt19937 & engine, std::uint32_t n) {
    const std::uint64_t span = std::uint64_t(1) << 32;
    const std::uint64_t limit = span - span % n;
    std::uint64_t u = engine();
    while (u >= limit) u = engine();
    return static_cast<std::size_t>(u % n);
}

// The smallest sorted value with at least a share q of the values at or
// below it: the inverse of the resampled medians' distribution function.
double quantile(const std::vector<double> & sorted, double q) {
    const double rank = std::ceil(q * sorted.size() - 1.0e-9);
    const std::size_t at = static_cast<std::size_t>(std::max(1.0, rank)) - 1;
    return sorted[std::min(at, sorted.size() - 1)];
}

}  // namespace

BootstrapMedian::BootstrapMedian(const std::vector<double> & values, unsigned long seed,
                                 int resamples, double mass)
    : M_seed(seed), M_resamples(std::max(1, resamples)), M_median(NAN), M_low(NAN), M_high(NAN) {
    for (double v : values) {
        if (std::isfinite(v)) M_values.push_back(v);
    }
    if (M_values.empty()) return;
    std::sort(M_values.begin(), M_values.end());
    M_median = sortedMedian(M_values);
    resample(mass >= 0.0 && mass <= 1.0 ? mass : DEFAULT_MASS);
}

void BootstrapMedian::resample(double mass) {
    // Both halves of the seed, so that no two seeds share a sequence.
    std::seed_seq words{static_cast<std::uint32_t>(M_seed & 0xffffffffUL),
                        static_cast<std::uint32_t>((M_seed >> 16) >> 16)};
    std::mt19937 engine(words);
    const std::uint32_t n = static_cast<std::uint32_t>(M_values.size());
    std::vector<double> drawn(n);
    std::vector<double> medians(M_resamples);
    for (double & median : medians) {
        for (double & d : drawn) d = M_values[drawIndex(engine, n)];
        std::sort(drawn.begin(), drawn.end());
        median = sortedMedian(drawn);
    }
    std::sort(medians.begin(), medians.end());
    const double tail = 0.5 * (1.0 - mass);
    M_low = quantile(medians, tail);
    M_high = quantile(medians, 1.0 - tail);
}

}  // namespace drill_report
