#include "tools/drill_report/paired_counts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace drill_report {

namespace {

const double Z = vesk::WILSON_Z95;

// The score statistic of a paired difference delta, with the discordant
// rates fitted under delta by searching the likelihood itself (concave in
// q = p21), not by the closed-form root.
double scoreByLikelihood(long both, long only_a, long only_b, long neither, double delta) {
    const double n = static_cast<double>(both + only_a + only_b + neither);
    const double n12 = only_b;
    const double n21 = only_a;
    const double rest = n - n12 - n21;
    auto logLikelihood = [&](double q) {
        auto term = [](double count, double p) { return count > 0 ? count * std::log(p) : 0.0; };
        return term(n12, q + delta) + term(n21, q) + term(rest, 1.0 - 2.0 * q - delta);
    };
    double low = std::max(0.0, -delta);
    double high = (1.0 - delta) / 2.0;
    for (int i = 0; i < 300; ++i) {
        const double left = low + (high - low) / 3.0;
        const double right = high - (high - low) / 3.0;
        (logLikelihood(left) < logLikelihood(right) ? low : high) =
            logLikelihood(left) < logLikelihood(right) ? left : right;
    }
    const double q = 0.5 * (low + high);
    return (n12 - n21 - n * delta) / std::sqrt(n * (2.0 * q + delta - delta * delta));
}

// Every delta the score test at Z does not reject, found by scanning and
// then bisecting each end.
PairedCounts::Interval scoreInterval(long both, long only_a, long only_b, long neither) {
    auto accepted = [&](double delta) {
        return std::abs(scoreByLikelihood(both, only_a, only_b, neither, delta)) <= Z;
    };
    const double observed = static_cast<double>(only_b - only_a) /
                            static_cast<double>(both + only_a + only_b + neither);
    auto edge = [&](double inside, double outside) {
        if (accepted(outside)) return outside;
        for (int i = 0; i < 200; ++i) {
            const double middle = 0.5 * (inside + outside);
            (accepted(middle) ? inside : outside) = middle;
        }
        return 0.5 * (inside + outside);
    };
    const double end = 1.0 - 1e-12;
    return PairedCounts::Interval{edge(observed, -end), edge(observed, end)};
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

// Fagerland, Lydersen and Laake (2014), their worked example of paired
// proportions (airway hyper-responsiveness: 1 both, 1 only the first, 7
// only the second, 12 neither): Tango's interval -0.517 to -0.026 for
// -0.286.
TEST(PairedCountsTest, PublishedWorkedExample) {
    const PairedCounts counts(1, 7, 1, 12);
    EXPECT_EQ(21, counts.pairs());
    EXPECT_DOUBLE_EQ(8.0 / 21, counts.rateA());
    EXPECT_DOUBLE_EQ(2.0 / 21, counts.rateB());
    EXPECT_NEAR(-6.0 / 21, counts.difference(), 1e-12);
    const PairedCounts::Interval interval = counts.differenceInterval();
    EXPECT_NEAR(-0.517, interval.low, 0.0005);
    EXPECT_NEAR(-0.026, interval.high, 0.0005);

    const PairedCounts::Interval mirror = PairedCounts(1, 1, 7, 12).differenceInterval();
    EXPECT_NEAR(-interval.high, mirror.low, 1e-9);
    EXPECT_NEAR(-interval.low, mirror.high, 1e-9);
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
        const PairedCounts::Interval expected =
            scoreInterval(c.both, c.only_a, c.only_b, c.neither);
        const PairedCounts::Interval interval = counts.differenceInterval();
        const std::string name = std::to_string(c.both) + " " + std::to_string(c.only_a) + " " +
                                 std::to_string(c.only_b) + " " + std::to_string(c.neither);
        EXPECT_NEAR(expected.low, interval.low, 1e-6) << name;
        EXPECT_NEAR(expected.high, interval.high, 1e-6) << name;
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

    // Agreement on every pair shows no difference, yet n pairs cannot rule
    // out a small one either way: with no discordant pair the score test
    // accepts exactly |delta| <= z^2 / (n + z^2), however the agreeing pairs
    // split (at an even split, intervals built from each rate's own limits
    // shrink to nothing).
    struct Case {
        long both, neither;
    };
    for (const Case & c : std::vector<Case>{{12, 8}, {10, 10}, {20, 0}, {0, 40}, {150, 50}}) {
        const PairedCounts agree(c.both, 0, 0, c.neither);
        const double n = static_cast<double>(c.both + c.neither);
        const PairedCounts::Interval interval = agree.differenceInterval();
        EXPECT_NEAR(-Z * Z / (n + Z * Z), interval.low, 1e-9) << c.both << " " << c.neither;
        EXPECT_NEAR(Z * Z / (n + Z * Z), interval.high, 1e-9) << c.both << " " << c.neither;
        EXPECT_EQ(1.0, agree.mcnemarP());
    }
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
