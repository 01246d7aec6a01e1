#include "tools/drill_report/bootstrap_median.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace drill_report {

namespace {

double medianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// The distribution of the median of n draws with replacement from n values,
// from all n^n equally likely draws: each possible median and the chance of
// a median at or below it.
std::map<double, double> exactMedianCdf(const std::vector<double> & values) {
    const std::size_t n = values.size();
    std::map<double, double> counts;
    std::vector<std::size_t> index(n, 0);
    std::vector<double> drawn(n);
    double total = 0.0;
    for (;;) {
        for (std::size_t i = 0; i < n; ++i) drawn[i] = values[index[i]];
        counts[medianOf(drawn)] += 1.0;
        total += 1.0;
        std::size_t digit = 0;
        while (digit < n && ++index[digit] == n) index[digit++] = 0;
        if (digit == n) break;
    }
    double below = 0.0;
    for (auto & entry : counts) {
        below += entry.second;
        entry.second = below / total;
    }
    return counts;
}

// The smallest possible median whose chance at or below reaches q, after
// checking that no neighbour's chance lies within `margin` of q: a quantile
// on a knife edge would make the comparison a matter of luck.
double exactQuantile(const std::map<double, double> & cdf, double q, double margin) {
    for (const auto & entry : cdf) {
        EXPECT_GT(std::abs(entry.second - q), margin) << "knife edge at " << entry.first;
    }
    for (const auto & entry : cdf) {
        if (entry.second >= q) return entry.first;
    }
    return cdf.rbegin()->first;
}

}  // namespace

TEST(BootstrapMedianTest, MedianOfOddAndEvenSamples) {
    EXPECT_EQ(2.0, BootstrapMedian({10.0, 1.0, 2.0}).median());
    EXPECT_EQ(3.5, BootstrapMedian({8.0, -1.0, 3.0, 4.0}).median());
    EXPECT_EQ(-2.0, BootstrapMedian({-2.0}).median());
    const BootstrapMedian some({5.0, 1.0, 4.0, 2.0, 3.0, 9.0});
    EXPECT_TRUE(some.valid());
    EXPECT_EQ(6, some.count());
    EXPECT_EQ(3.5, some.median());
    EXPECT_EQ(BootstrapMedian::DEFAULT_RESAMPLES, some.resamples());
    EXPECT_EQ(BootstrapMedian::DEFAULT_SEED, some.seed());
}

TEST(BootstrapMedianTest, NoValuesIsInvalid) {
    const BootstrapMedian none({});
    EXPECT_FALSE(none.valid());
    EXPECT_EQ(0, none.count());
    EXPECT_TRUE(std::isnan(none.median()));
    EXPECT_TRUE(std::isnan(none.low()));
    EXPECT_TRUE(std::isnan(none.high()));
}

TEST(BootstrapMedianTest, SingleValueIsItsOwnInterval) {
    const BootstrapMedian one({7.0});
    EXPECT_EQ(7.0, one.median());
    EXPECT_EQ(7.0, one.low());
    EXPECT_EQ(7.0, one.high());
}

TEST(BootstrapMedianTest, SeedRepeatsAndIntervalStaysWithinTheData) {
    const std::vector<double> values{3, -1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3, 2, 3, 8, 4};
    const BootstrapMedian first(values, 17);
    const BootstrapMedian again(values, 17);
    EXPECT_EQ(first.low(), again.low());
    EXPECT_EQ(first.high(), again.high());
    for (unsigned long seed : {1UL, 2UL, 17UL, 4294967297UL}) {
        const BootstrapMedian other(values, seed);
        EXPECT_EQ(seed, other.seed());
        EXPECT_EQ(first.median(), other.median());
        EXPECT_LE(-1.0, other.low()) << seed;
        EXPECT_LE(other.low(), other.median()) << seed;
        EXPECT_LE(other.median(), other.high()) << seed;
        EXPECT_LE(other.high(), 9.0) << seed;
    }
}

// With many resamples the percentile ends land on the exact quantiles of
// the resampled median's distribution, which the test finds by enumerating
// every possible resample.
TEST(BootstrapMedianTest, IntervalIsTheExactBootstrapQuantiles) {
    const std::vector<std::vector<double>> samples{
        {1, 2, 10}, {0, 1, 3, 4}, {20, 0, 4, 1, 8, 3}, {1, 2, 4, 7, 11, 16, 22}};
    for (const std::vector<double> & sample : samples) {
        const std::map<double, double> cdf = exactMedianCdf(sample);
        const double low = exactQuantile(cdf, 0.025, 0.005);
        const double high = exactQuantile(cdf, 0.975, 0.005);
        for (unsigned long seed : {1UL, 2UL, 3UL}) {
            const BootstrapMedian bootstrap(sample, seed, 20000);
            EXPECT_EQ(low, bootstrap.low()) << sample.size() << " values, seed " << seed;
            EXPECT_EQ(high, bootstrap.high()) << sample.size() << " values, seed " << seed;
        }
    }
}

}  // namespace drill_report
