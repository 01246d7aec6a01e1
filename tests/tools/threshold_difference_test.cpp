/*
 * Tests that ThresholdDifference compares two threshold fits: invalid when either fit is invalid,
 * zero and symmetric for a fit against itself, antisymmetric when the two fits swap places, and
 * matching a Monte Carlo sampling of both posteriors. Each fit comes from fitPlayer, which replays
 * an adaptive PsiEstimator run against a player drawn from the model's own curve. PosteriorSampler
 * turns a fit's threshold posterior into random thresholds for the Monte Carlo reference.
 */
#include "tools/drill_report/threshold_difference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "vesk/trial/psi_estimator.h"
#include "vesk/trial/trial_record.h"

namespace drill_report {

namespace {

// Every simulated player has this slope, so runs differ only in threshold, range, trial count and
// seed.
const double SLOPE = 20.0;

double uniform(std::mt19937 & engine) {
    // Maps the 32-bit engine output into the open interval (0, 1): an output of 0 gives 0.5 / 2^32
    // and the largest output gives 1 - 0.5 / 2^32, so a chance of 0 never succeeds and a chance of
    // 1 always does.
    return (engine() + 0.5) / 4294967296.0;
}

// A player of the model's own curve with a known threshold, tested by an
// adaptive run over [min, max] as the trainer runs it.
vesk::ThresholdFit fitPlayer(double threshold, double min, double max, int trials,
                             std::uint32_t seed) {
    vesk::PsiEstimator psi(min, max);
    std::mt19937 engine(seed);
    std::vector<vesk::TrialRecord> records;
    for (int t = 1; t <= trials; ++t) {
        vesk::TrialRecord r;
        r.trial = t;
        r.adaptive = true;
        // The stimulus comes from the estimator before the outcome is drawn, so the records hold
        // the speeds the adaptive run actually chose.
        r.adapt_speed = psi.nextStimulus();
        r.shot_speed = r.adapt_speed;
        // Recording the range lets the fit rebuild its grid over the same [min, max] that the run
        // used.
        r.shot_speed_min = min;
        r.shot_speed_max = max;
        const double chance =
            vesk::PsiEstimator::successProbability(r.adapt_speed, threshold, SLOPE);
        r.outcome = uniform(engine) < chance ? vesk::TRIAL_REACHED : vesk::TRIAL_TIMEOUT;
        // The estimator must learn each outcome before the next nextStimulus call, or the run
        // would not be adaptive.
        psi.update(r.adapt_speed, r.outcome == vesk::TRIAL_REACHED);
        records.push_back(r);
    }
    vesk::ThresholdFit fit;
    fit.fit(records);
    return fit;
}

// Draws thresholds from a fit's posterior: a cell by its mass, then a point
// evenly within it.
class PosteriorSampler {
  public:
    explicit PosteriorSampler(const vesk::ThresholdFit & fit)
        : M_min(fit.speedMin()), M_cumulative(fit.thresholdPosterior()) {
        // Turns the cell masses into a running sum, e.g. {0.2, 0.3, 0.5} becomes {0.2, 0.5, 1.0}.
        for (std::size_t i = 1; i < M_cumulative.size(); ++i) {
            M_cumulative[i] += M_cumulative[i - 1];
        }
        // All cells have the same width: range divided by cell count.
        M_width = (fit.speedMax() - fit.speedMin()) / M_cumulative.size();
    }

    double draw(std::mt19937 & engine) const {
        // Scaling by the total leaves the draw correct even when the masses do not sum to exactly
        // 1.
        const double u = uniform(engine) * M_cumulative.back();
        // With sums {0.2, 0.5, 1.0} and u = 0.3, upper_bound selects cell 1. The clamp holds the
        // index in range if rounding makes u equal the total.
        const std::size_t cell = std::min<std::size_t>(
            M_cumulative.size() - 1,
            std::upper_bound(M_cumulative.begin(), M_cumulative.end(), u) - M_cumulative.begin());
        // The point is uniform within the chosen cell, so the reference treats each cell's mass as
        // spread evenly across it.
        return M_min + M_width * (cell + uniform(engine));
    }

  private:
    double M_min;
    std::vector<double> M_cumulative;
    double M_width;
};

}  // namespace

TEST(ThresholdDifferenceTest, InvalidFitIsInvalid) {
    const vesk::ThresholdFit fitted = fitPlayer(2.5, 2.0, 3.0, 30, 1);
    const vesk::ThresholdFit none;
    for (const ThresholdDifference & d :
         {ThresholdDifference(none, fitted), ThresholdDifference(fitted, none),
          ThresholdDifference(none, none)}) {
        EXPECT_FALSE(d.valid());
        EXPECT_TRUE(std::isnan(d.mean()));
        EXPECT_TRUE(std::isnan(d.low()));
        EXPECT_TRUE(std::isnan(d.high()));
        EXPECT_TRUE(std::isnan(d.probabilityBHigher()));
    }
}

TEST(ThresholdDifferenceTest, IdenticalFitsDifferByNothing) {
    const vesk::ThresholdFit fit = fitPlayer(2.5, 2.0, 3.0, 40, 3);
    const ThresholdDifference d(fit, fit);
    ASSERT_TRUE(d.valid());
    // Equal posteriors have an exactly zero mean difference, but a spread interval on both sides
    // of it.
    EXPECT_EQ(0.0, d.mean());
    EXPECT_LT(d.low(), -0.01);
    EXPECT_NEAR(-d.low(), d.high(), 1e-9);
    EXPECT_NEAR(0.5, d.probabilityBHigher(), 1e-12);
}

// Two fits over different speed ranges, close enough that their posteriors
// overlap, against draws from each posterior.
TEST(ThresholdDifferenceTest, MatchesMonteCarloOverThePosteriors) {
    const vesk::ThresholdFit a = fitPlayer(2.45, 2.0, 3.0, 30, 11);
    const vesk::ThresholdFit b = fitPlayer(2.6, 1.5, 3.5, 30, 12);
    ASSERT_TRUE(a.valid() && b.valid());
    const PosteriorSampler sample_a(a);
    const PosteriorSampler sample_b(b);
    std::mt19937 engine(2024);
    const int draws = 400000;
    std::vector<double> differences(draws);
    double higher = 0.0;
    for (double & d : differences) {
        d = sample_b.draw(engine) - sample_a.draw(engine);
        higher += d > 0.0 ? 1.0 : 0.0;
    }
    std::sort(differences.begin(), differences.end());
    const ThresholdDifference d(a, b);
    ASSERT_TRUE(d.valid());
    EXPECT_DOUBLE_EQ(b.threshold() - a.threshold(), d.mean());
    // Of 400000 sorted draws, index 10000 is the 2.5 % quantile and index 390000 the 97.5 %
    // quantile, so the default interval is compared as a 95 % one.
    EXPECT_NEAR(differences[draws / 40], d.low(), 0.01);
    EXPECT_NEAR(differences[draws - draws / 40], d.high(), 0.01);
    EXPECT_NEAR(higher / draws, d.probabilityBHigher(), 0.005);
    // The fixture must leave the outcome open, or the comparison is void.
    EXPECT_LT(d.low(), 0.0);
    EXPECT_GT(d.high(), 0.0);

    // A mass of 0.5 gives quartiles, at indexes 100000 and 300000.
    const ThresholdDifference half(a, b, 0.5);
    EXPECT_NEAR(differences[draws / 4], half.low(), 0.01);
    EXPECT_NEAR(differences[draws - draws / 4], half.high(), 0.01);
}

TEST(ThresholdDifferenceTest, ClearDifferenceHasItsSign) {
    const vesk::ThresholdFit slow = fitPlayer(2.3, 2.0, 3.0, 120, 5);
    // The true thresholds differ by 0.45, and 120 trials each leave the interval clear of zero.
    const vesk::ThresholdFit fast = fitPlayer(2.75, 2.0, 3.0, 120, 6);
    const ThresholdDifference d(slow, fast);
    ASSERT_TRUE(d.valid());
    EXPECT_GT(d.low(), 0.0);
    EXPECT_LE(d.low(), d.mean());
    EXPECT_LE(d.mean(), d.high());
    EXPECT_NEAR(0.45, d.mean(), 0.15);
    EXPECT_GT(d.probabilityBHigher(), 0.99);

    // Swapping the fits negates the mean and interval and complements the probability.
    const ThresholdDifference mirror(fast, slow);
    EXPECT_DOUBLE_EQ(-d.mean(), mirror.mean());
    EXPECT_NEAR(-d.high(), mirror.low(), 1e-9);
    EXPECT_NEAR(-d.low(), mirror.high(), 1e-9);
    EXPECT_NEAR(1.0 - d.probabilityBHigher(), mirror.probabilityBHigher(), 1e-12);
}

}  // namespace drill_report
