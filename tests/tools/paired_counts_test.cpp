#include "tools/drill_report/paired_counts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace drill_report {

namespace {

const double Z = vesk::WILSON_Z95;

// The score limits of x successes out of n found by bisection on the score
// equation |p - x/n| = z sqrt(p (1 - p) / n), not by its closed form.
struct Limits {
    double lower;
    double upper;
};

Limits scoreLimits(long x, long n) {
    const double observed = static_cast<double>(x) / n;
    // Negative between the roots, positive outside them.
    auto score = [&](double p) {
        return (p - observed) * (p - observed) - Z * Z * p * (1.0 - p) / n;
    };
    auto root = [&](double outside, double inside) {
        for (int i = 0; i < 200; ++i) {
            const double middle = 0.5 * (outside + inside);
            (score(middle) > 0.0 ? outside : inside) = middle;
        }
        return 0.5 * (outside + inside);
    };
    return Limits{x == 0 ? 0.0 : root(0.0, observed), x == n ? 1.0 : root(1.0, observed)};
}

// Newcombe's method 10, assembled from the bisected limits.
PairedCounts::Interval newcombe(long both, long only_a, long only_b, long neither) {
    const long n = both + only_a + only_b + neither;
    const double p1 = static_cast<double>(both + only_b) / n;
    const double p2 = static_cast<double>(both + only_a) / n;
    const Limits w1 = scoreLimits(both + only_b, n);
    const Limits w2 = scoreLimits(both + only_a, n);
    const double margins = static_cast<double>(both + only_b) * (only_a + neither) *
                           (both + only_a) * (only_b + neither);
    const double phi =
        margins > 0.0
            ? (static_cast<double>(both) * neither - static_cast<double>(only_b) * only_a) /
                  std::sqrt(margins)
            : 0.0;
    const double d = p1 - p2;
    const double low = d - std::sqrt(std::max(0.0, std::pow(p1 - w1.lower, 2) -
                                                       2 * phi * (p1 - w1.lower) * (w2.upper - p2) +
                                                       std::pow(w2.upper - p2, 2)));
    const double high =
        d + std::sqrt(std::max(0.0, std::pow(p2 - w2.lower, 2) -
                                        2 * phi * (p2 - w2.lower) * (w1.upper - p1) +
                                        std::pow(w1.upper - p1, 2)));
    return PairedCounts::Interval{std::max(-1.0, low), std::min(1.0, high)};
}

// 2 sum_{i <= k} C(n, i) / 2^n in whole numbers, n <= 60.
double exactMcnemar(long only_a, long only_b) {
    const long n = only_a + only_b;
    const long k = std::min(only_a, only_b);
    std::uint64_t choose = 1;
    std::uint64_t tail = 0;
    for (long i = 0; i <= k; ++i) {
        tail += choose;
        choose = choose * (n - i) / (i + 1);
    }
    return std::min(1.0, 2.0 * static_cast<double>(tail) / std::ldexp(1.0, static_cast<int>(n)));
}

}  // namespace

// Newcombe (1998), Table II: 36 pairs both, 12 only the first, 2 only the
// second, none neither; method 10 gives 0.0569 to 0.3404 for +0.2.
TEST(PairedCountsTest, NewcombesWorkedExample) {
    const PairedCounts counts(36, 2, 12, 0);
    EXPECT_EQ(50, counts.pairs());
    EXPECT_DOUBLE_EQ(38.0 / 50, counts.rateA());
    EXPECT_DOUBLE_EQ(48.0 / 50, counts.rateB());
    EXPECT_NEAR(0.2, counts.difference(), 1e-12);
    const PairedCounts::Interval interval = counts.differenceInterval();
    EXPECT_NEAR(0.0569, interval.low, 0.00005);
    EXPECT_NEAR(0.3404, interval.high, 0.00005);

    const PairedCounts::Interval mirror = PairedCounts(36, 12, 2, 0).differenceInterval();
    EXPECT_NEAR(-interval.high, mirror.low, 1e-12);
    EXPECT_NEAR(-interval.low, mirror.high, 1e-12);
}

TEST(PairedCountsTest, IntervalMatchesIndependentComputation) {
    struct Case {
        long both, only_a, only_b, neither;
    };
    for (const Case & c : std::vector<Case>{{36, 2, 12, 0},
                                            {10, 3, 1, 6},
                                            {0, 4, 0, 0},
                                            {0, 0, 7, 0},
                                            {1, 1, 1, 1},
                                            {20, 0, 7, 3},
                                            {0, 5, 9, 30},
                                            {120, 14, 31, 35}}) {
        const PairedCounts counts(c.both, c.only_a, c.only_b, c.neither);
        const PairedCounts::Interval expected = newcombe(c.both, c.only_a, c.only_b, c.neither);
        const PairedCounts::Interval interval = counts.differenceInterval();
        const std::string name = std::to_string(c.both) + " " + std::to_string(c.only_a) + " " +
                                 std::to_string(c.only_b) + " " + std::to_string(c.neither);
        EXPECT_NEAR(expected.low, interval.low, 1e-9) << name;
        EXPECT_NEAR(expected.high, interval.high, 1e-9) << name;
        EXPECT_LE(interval.low, counts.difference()) << name;
        EXPECT_GE(interval.high, counts.difference()) << name;
        EXPECT_GE(interval.low, -1.0) << name;
        EXPECT_LE(interval.high, 1.0) << name;
    }
}

TEST(PairedCountsTest, NoPairsOrAllConcordant) {
    const PairedCounts none(0, 0, 0, 0);
    EXPECT_EQ(0, none.pairs());
    EXPECT_EQ(0.0, none.rateA());
    EXPECT_EQ(0.0, none.rateB());
    EXPECT_EQ(0.0, none.difference());
    EXPECT_EQ(-1.0, none.differenceInterval().low);
    EXPECT_EQ(1.0, none.differenceInterval().high);
    EXPECT_EQ(1.0, none.mcnemarP());

    // Agreement on every pair shows no difference, yet 20 pairs cannot rule
    // out a small one either way.
    const PairedCounts::Interval agree = PairedCounts(12, 0, 0, 8).differenceInterval();
    EXPECT_LT(agree.low, -0.01);
    EXPECT_GT(agree.high, 0.01);
    EXPECT_NEAR(-agree.low, agree.high, 1e-12);
    EXPECT_EQ(1.0, PairedCounts(12, 0, 0, 8).mcnemarP());
}

TEST(PairedCountsTest, McnemarIsTheExactBinomialTail) {
    struct Case {
        long only_a, only_b;
    };
    for (const Case & c : std::vector<Case>{
             {2, 12}, {12, 2}, {0, 5}, {5, 0}, {0, 1}, {3, 4}, {7, 7}, {10, 30}, {25, 35}}) {
        const double p = PairedCounts(9, c.only_a, c.only_b, 4).mcnemarP();
        EXPECT_NEAR(exactMcnemar(c.only_a, c.only_b), p, 1e-12 * std::max(1e-3, p))
            << c.only_a << " " << c.only_b;
    }
    EXPECT_NEAR(212.0 / 16384, PairedCounts(36, 2, 12, 0).mcnemarP(), 1e-15);
    EXPECT_EQ(1.0, PairedCounts(3, 7, 7, 0).mcnemarP());
    EXPECT_EQ(1.0, PairedCounts(40, 0, 0, 10).mcnemarP());
}

// Thousands of discordant pairs neither overflow nor underflow, and agree
// with the normal approximation (continuity corrected) that such counts
// make good.
TEST(PairedCountsTest, McnemarForLargeCounts) {
    struct Case {
        long only_a, only_b;
    };
    for (const Case & c :
         std::vector<Case>{{3000, 3100}, {3100, 3000}, {3000, 3300}, {5000, 5000}}) {
        const double p = PairedCounts(0, c.only_a, c.only_b, 0).mcnemarP();
        const double z = (std::abs(c.only_a - c.only_b) - 1.0) / std::sqrt(c.only_a + c.only_b);
        const double normal = std::min(1.0, std::erfc(z / std::sqrt(2.0)));
        EXPECT_TRUE(std::isfinite(p));
        EXPECT_GT(p, 0.0);
        EXPECT_LE(p, 1.0);
        EXPECT_NEAR(normal, p, 0.05 * normal) << c.only_a << " " << c.only_b;
    }
}

}  // namespace drill_report
