#include "vesk/trial/psi_estimator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "tests/trial/simulated_player.h"

namespace vesk {

namespace {

const double INF = std::numeric_limits<double>::infinity();
const double NAN_VALUE = std::numeric_limits<double>::quiet_NaN();

// The drill's speed range against a simulator whose ball_speed_max is 3.
const double SPEED_MIN = 2.0;
const double SPEED_MAX = 3.0;

// Runs `trials` adaptive trials; returns the stimuli chosen.
std::vector<double> runTrials(PsiEstimator & psi, SimulatedPlayer & player, int trials) {
    std::vector<double> chosen;
    for (int t = 0; t < trials; ++t) {
        const double speed = psi.nextStimulus();
        chosen.push_back(speed);
        psi.update(speed, player.reaches(speed));
    }
    return chosen;
}

}  // namespace

TEST(PsiEstimatorTest, UnusableRangeOrGridLeavesItInvalid) {
    struct Case {
        double min;
        double max;
        PsiGrid grid;
    };
    PsiGrid one_threshold;
    one_threshold.thresholds = 1;
    PsiGrid one_slope;
    one_slope.slopes = 1;
    PsiGrid no_stimuli;
    no_stimuli.stimuli = 0;
    PsiGrid no_ceiling;
    no_ceiling.ceilings = 0;
    PsiGrid zero_slope;
    zero_slope.slope_min_per_width = 0.0;
    PsiGrid crossed_slopes;
    crossed_slopes.slope_min_per_width = 50.0;
    crossed_slopes.slope_max_per_width = 5.0;
    PsiGrid nan_slope;
    nan_slope.slope_max_per_width = NAN_VALUE;
    PsiGrid huge;
    huge.thresholds = 100000;
    huge.slopes = 100000;
    const Case cases[] = {
        {2.0, 2.0, PsiGrid()},          {3.0, 2.0, PsiGrid()},     {NAN_VALUE, 3.0, PsiGrid()},
        {2.0, NAN_VALUE, PsiGrid()},    {2.0, INF, PsiGrid()},     {-INF, 3.0, PsiGrid()},
        {-1.0e308, 1.0e308, PsiGrid()}, {2.0, 3.0, one_threshold}, {2.0, 3.0, one_slope},
        {2.0, 3.0, no_stimuli},         {2.0, 3.0, zero_slope},    {2.0, 3.0, crossed_slopes},
        {2.0, 3.0, nan_slope},          {2.0, 3.0, huge},          {0.0, 1.0e-310, PsiGrid()},
        {2.0, 3.0, no_ceiling},
    };
    for (const Case & c : cases) {
        PsiEstimator psi(c.min, c.max, c.grid);
        EXPECT_FALSE(psi.valid()) << c.min << ' ' << c.max;
        EXPECT_TRUE(std::isnan(psi.nextStimulus()));
        EXPECT_FALSE(psi.update(2.5, true));
        EXPECT_EQ(0, psi.trials());
        EXPECT_TRUE(std::isnan(psi.thresholdEstimate()));
        EXPECT_TRUE(std::isnan(psi.thresholdInterval().first));
        EXPECT_TRUE(std::isnan(psi.thresholdInterval().second));
        EXPECT_TRUE(std::isnan(psi.slopeEstimate()));
        EXPECT_TRUE(std::isnan(psi.ceilingEstimate()));
        EXPECT_TRUE(std::isnan(psi.predictedSuccess(2.5)));
        EXPECT_FALSE(psi.limits().any());
    }
}

TEST(PsiEstimatorTest, ModelCurve) {
    const double lapse = PsiEstimator::LAPSE_RATE;
    EXPECT_DOUBLE_EQ(0.5, PsiEstimator::successProbability(2.5, 2.5, 10.0));
    // Slope 10: from 73 % to 27 % over 0.2 around the threshold, squeezed by the lapse.
    const double above = lapse + (1.0 - 2.0 * lapse) / (1.0 + std::exp(1.0));
    EXPECT_DOUBLE_EQ(above, PsiEstimator::successProbability(2.6, 2.5, 10.0));
    EXPECT_DOUBLE_EQ(1.0 - above, PsiEstimator::successProbability(2.4, 2.5, 10.0));
    EXPECT_DOUBLE_EQ(lapse, PsiEstimator::successProbability(100.0, 2.5, 10.0));
    EXPECT_DOUBLE_EQ(1.0 - lapse, PsiEstimator::successProbability(-100.0, 2.5, 10.0));
    // With a ceiling: halfway between floor and ceiling at the threshold.
    EXPECT_DOUBLE_EQ(0.5 * (lapse + 0.3), PsiEstimator::successProbability(2.5, 2.5, 10.0, 0.3));
    EXPECT_DOUBLE_EQ(0.3, PsiEstimator::successProbability(-100.0, 2.5, 10.0, 0.3));
    EXPECT_DOUBLE_EQ(lapse, PsiEstimator::successProbability(100.0, 2.5, 10.0, 0.3));
}

TEST(PsiEstimatorTest, PriorBeforeAnyTrial) {
    PsiEstimator psi(SPEED_MIN, SPEED_MAX);
    ASSERT_TRUE(psi.valid());
    EXPECT_EQ(0, psi.trials());
    EXPECT_NEAR(2.5, psi.thresholdEstimate(), 1.0e-12);
    // A uniform threshold prior: the 95 % interval cuts 2.5 % off each end.
    const auto interval = psi.thresholdInterval(0.95);
    EXPECT_NEAR(2.025, interval.first, 1.0e-9);
    EXPECT_NEAR(2.975, interval.second, 1.0e-9);
    // Log-uniform slope prior between 2 and 100 per unit: its mean.
    const double expected_slope_mean = [] {
        double sum = 0.0;
        for (int j = 0; j < 12; ++j) {
            sum += 2.0 * std::pow(50.0, j / 11.0);
        }
        return sum / 12.0;
    }();
    EXPECT_NEAR(expected_slope_mean, psi.slopeEstimate(), 1.0e-9);
    // 20 ceilings from 0.05 to 0.98, weighted by their square.
    const double expected_ceiling_mean = [] {
        double weighted = 0.0;
        double weights = 0.0;
        for (int c = 0; c < 20; ++c) {
            const double ceiling = 0.05 + 0.93 * c / 19.0;
            weighted += ceiling * ceiling * ceiling;
            weights += ceiling * ceiling;
        }
        return weighted / weights;
    }();
    EXPECT_NEAR(expected_ceiling_mean, psi.ceilingEstimate(), 1.0e-9);
    // Nothing known yet: a stimulus near the middle of the range teaches most.
    EXPECT_NEAR(2.5, psi.nextStimulus(), 0.1);
    // Nothing known: the interval spans the range.
    const PsiLimits limits = psi.limits();
    EXPECT_TRUE(limits.below);
    EXPECT_TRUE(limits.above);
}

TEST(PsiEstimatorTest, IntervalNestsAndRejectsBadMass) {
    PsiEstimator psi(SPEED_MIN, SPEED_MAX);
    SimulatedPlayer player(2.4, 10.0, 7);
    runTrials(psi, player, 30);
    const auto wide = psi.thresholdInterval(0.95);
    const auto narrow = psi.thresholdInterval(0.5);
    const auto point = psi.thresholdInterval(0.0);
    EXPECT_LE(SPEED_MIN, wide.first);
    EXPECT_LT(wide.first, narrow.first);
    EXPECT_LT(narrow.first, point.first);
    EXPECT_DOUBLE_EQ(point.first, point.second);
    EXPECT_LT(point.second, narrow.second);
    EXPECT_LT(narrow.second, wide.second);
    EXPECT_GE(SPEED_MAX, wide.second);
    const auto all = psi.thresholdInterval(1.0);
    EXPECT_LE(SPEED_MIN, all.first);
    EXPECT_GE(SPEED_MAX, all.second);
    for (double bad : {-0.1, 1.5, NAN_VALUE}) {
        EXPECT_TRUE(std::isnan(psi.thresholdInterval(bad).first)) << bad;
        EXPECT_TRUE(std::isnan(psi.thresholdInterval(bad).second)) << bad;
    }
}

// The threshold's posterior after two trials on a small grid, against
// Bayes' rule worked out here from the model's curve and the priors.
TEST(PsiEstimatorTest, ThresholdPosteriorFollowsBayesRule) {
    PsiGrid grid;
    grid.thresholds = 5;
    grid.slopes = 2;
    grid.ceilings = 2;
    PsiEstimator psi(SPEED_MIN, SPEED_MAX, grid);
    const std::vector<double> prior = psi.thresholdPosterior();
    ASSERT_EQ(5u, prior.size());
    for (double mass : prior) EXPECT_NEAR(0.2, mass, 1.0e-12);

    psi.update(2.3, true);
    psi.update(2.7, false);
    std::vector<double> expected(5, 0.0);
    double total = 0.0;
    for (int i = 0; i < 5; ++i) {
        const double threshold = SPEED_MIN + (i + 0.5) / 5.0;
        for (double slope : {2.0, 100.0}) {
            for (double ceiling : {PsiEstimator::CEILING_MIN, PsiEstimator::CEILING_MAX}) {
                expected[i] +=
                    ceiling * ceiling *
                    PsiEstimator::successProbability(2.3, threshold, slope, ceiling) *
                    (1.0 - PsiEstimator::successProbability(2.7, threshold, slope, ceiling));
            }
        }
        total += expected[i];
    }
    const std::vector<double> posterior = psi.thresholdPosterior();
    ASSERT_EQ(5u, posterior.size());
    double mean = 0.0;
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(expected[i] / total, posterior[i], 1.0e-12) << i;
        mean += posterior[i] * (SPEED_MIN + (i + 0.5) / 5.0);
    }
    EXPECT_NEAR(mean, psi.thresholdEstimate(), 1.0e-12);
    EXPECT_TRUE(PsiEstimator(3.0, 2.0).thresholdPosterior().empty());
}

TEST(PsiEstimatorTest, NonFiniteStimulusChangesNothing) {
    PsiEstimator psi(SPEED_MIN, SPEED_MAX);
    ASSERT_TRUE(psi.update(2.3, true));
    const double estimate = psi.thresholdEstimate();
    const double next = psi.nextStimulus();
    for (double bad : {NAN_VALUE, INF, -INF}) {
        EXPECT_FALSE(psi.update(bad, false));
    }
    EXPECT_EQ(1, psi.trials());
    EXPECT_EQ(estimate, psi.thresholdEstimate());
    EXPECT_EQ(next, psi.nextStimulus());
}

TEST(PsiEstimatorTest, StimuliStayOnCandidatesWithinRange) {
    PsiEstimator psi(SPEED_MIN, SPEED_MAX);
    SimulatedPlayer player(2.7, 5.0, 11);
    for (double speed : runTrials(psi, player, 80)) {
        EXPECT_LE(SPEED_MIN, speed);
        EXPECT_GT(SPEED_MAX, speed);
        // Candidates are 2.0 + i / 30.
        const double steps = (speed - SPEED_MIN) * 30.0;
        EXPECT_NEAR(std::round(steps), steps, 1.0e-9) << speed;
    }
    EXPECT_EQ(80, psi.trials());
}

TEST(PsiEstimatorTest, ResetForgetsEveryTrial) {
    PsiEstimator fresh(SPEED_MIN, SPEED_MAX);
    PsiEstimator used(SPEED_MIN, SPEED_MAX);
    SimulatedPlayer player(2.3, 10.0, 5);
    runTrials(used, player, 25);
    ASSERT_NE(fresh.thresholdEstimate(), used.thresholdEstimate());
    used.reset();
    EXPECT_EQ(0, used.trials());
    EXPECT_EQ(fresh.thresholdEstimate(), used.thresholdEstimate());
    EXPECT_EQ(fresh.thresholdInterval(), used.thresholdInterval());
    EXPECT_EQ(fresh.slopeEstimate(), used.slopeEstimate());
    SimulatedPlayer again(2.3, 10.0, 5);
    SimulatedPlayer twin(2.3, 10.0, 5);
    EXPECT_EQ(runTrials(fresh, again, 25), runTrials(used, twin, 25));
}

TEST(PsiEstimatorTest, SameOutcomesRepeatExactly) {
    std::vector<double> first_run;
    double first_estimate = 0.0;
    std::pair<double, double> first_interval;
    for (int run = 0; run < 2; ++run) {
        PsiEstimator psi(SPEED_MIN, SPEED_MAX);
        SimulatedPlayer player(2.55, 10.0, 3);
        const std::vector<double> chosen = runTrials(psi, player, 40);
        if (run == 0) {
            first_run = chosen;
            first_estimate = psi.thresholdEstimate();
            first_interval = psi.thresholdInterval();
        } else {
            EXPECT_EQ(first_run, chosen);
            EXPECT_EQ(first_estimate, psi.thresholdEstimate());
            EXPECT_EQ(first_interval, psi.thresholdInterval());
        }
    }
}

// The 95 % interval after 60 trials, over 200 simulated players whose
// thresholds spread over the inner part of the range with slope 10 per m/s.
TEST(PsiEstimatorTest, IntervalCoversTrueThresholdAndNarrows) {
    const int runs = 200;
    const int trials = 60;
    const double slope = 10.0;
    std::mt19937_64 thresholds(20261216);
    PsiEstimator psi(SPEED_MIN, SPEED_MAX);
    int covered = 0;
    double width_sum = 0.0;
    for (int run = 0; run < runs; ++run) {
        const double truth = 2.2 + 0.6 * ((thresholds() >> 11) * (1.0 / 9007199254740992.0));
        psi.reset();
        SimulatedPlayer player(truth, slope, 1000 + run);
        runTrials(psi, player, trials);
        const auto interval = psi.thresholdInterval(0.95);
        if (interval.first <= truth && truth <= interval.second) {
            ++covered;
        }
        width_sum += interval.second - interval.first;
    }
    EXPECT_GE(covered, 180) << "of " << runs;
    // The free ceiling costs some width: a low ceiling with a higher
    // threshold is never quite ruled out.
    EXPECT_LE(width_sum / runs, 0.25);
}

// Shallower and steeper players than the drill's example, and a threshold at a
// fixed point: coverage must not depend on the slope being 10.
TEST(PsiEstimatorTest, IntervalCoversForOtherSlopes) {
    const int runs = 100;
    PsiEstimator psi(SPEED_MIN, SPEED_MAX);
    for (double slope : {4.0, 40.0}) {
        int covered = 0;
        for (int run = 0; run < runs; ++run) {
            psi.reset();
            SimulatedPlayer player(2.35, slope, 5000 + run);
            runTrials(psi, player, 60);
            const auto interval = psi.thresholdInterval(0.95);
            if (interval.first <= 2.35 && 2.35 <= interval.second) {
                ++covered;
            }
        }
        EXPECT_GE(covered, 90) << "slope " << slope << " of " << runs;
    }
}

TEST(PsiEstimatorTest, SlopeEstimateFindsTheSteepness) {
    PsiEstimator psi(SPEED_MIN, SPEED_MAX);
    for (double slope : {4.0, 10.0, 30.0}) {
        double log_ratio_sum = 0.0;
        const int runs = 12;
        for (int run = 0; run < runs; ++run) {
            psi.reset();
            SimulatedPlayer player(2.5, slope, 9000 + run);
            runTrials(psi, player, 100);
            log_ratio_sum += std::log(psi.slopeEstimate() / slope);
        }
        // Within a factor of 1.5 on average (in the geometric sense).
        EXPECT_LT(std::fabs(log_ratio_sum / runs), std::log(1.5)) << "slope " << slope;
    }
}

// A threshold at or beyond an end of the range: the interval reaches that
// end, never outside the range, and the limit says so. Below the range the
// estimate itself may stay off the end: a player who never reaches the ball
// might as well have a low ceiling.
TEST(PsiEstimatorTest, ThresholdAtAnEndStaysThere) {
    struct Case {
        double truth;
        double end;
    };
    const Case cases[] = {{2.0, 2.0}, {1.5, 2.0}, {3.0, 3.0}, {3.6, 3.0}};
    PsiEstimator psi(SPEED_MIN, SPEED_MAX);
    for (const Case & c : cases) {
        for (int run = 0; run < 5; ++run) {
            psi.reset();
            SimulatedPlayer player(c.truth, 10.0, 300 + run);
            runTrials(psi, player, 60);
            const double estimate = psi.thresholdEstimate();
            const auto interval = psi.thresholdInterval();
            EXPECT_LE(SPEED_MIN, estimate) << c.truth;
            EXPECT_GE(SPEED_MAX, estimate) << c.truth;
            EXPECT_LE(SPEED_MIN, interval.first) << c.truth;
            EXPECT_GE(SPEED_MAX, interval.second) << c.truth;
            const bool low_end = c.end == SPEED_MIN;
            EXPECT_NEAR(c.end, low_end ? interval.first : interval.second, 0.03) << c.truth;
            EXPECT_EQ(low_end, psi.limits().below) << c.truth;
            EXPECT_EQ(!low_end, psi.limits().above) << c.truth;
            if (!low_end) {
                EXPECT_NEAR(c.end, estimate, 0.1) << c.truth;
            }
        }
    }
}

// Any difficulty variable: a range far from the drill's, in other units.
TEST(PsiEstimatorTest, AdaptsAnyVariable) {
    const double min = -40.0;
    const double max = 60.0;
    const double truth = 23.0;
    const double slope = 0.1;  // 73 % to 27 % over 20 units, a fifth of the range
    PsiEstimator psi(min, max);
    for (int run = 0; run < 5; ++run) {
        psi.reset();
        SimulatedPlayer player(truth, slope, 700 + run);
        for (double x : runTrials(psi, player, 60)) {
            EXPECT_LE(min, x);
            EXPECT_GT(max, x);
        }
        const auto interval = psi.thresholdInterval();
        EXPECT_LE(interval.first, truth) << run;
        EXPECT_GE(interval.second, truth) << run;
        EXPECT_LT(interval.second - interval.first, 40.0) << run;
    }
}

// A player who reaches at most 30 % of the slowest balls, and one who
// reaches nearly all of them: the ceiling tells them apart, and the
// threshold stays the point where each one's reach halves.
TEST(PsiEstimatorTest, CeilingIsEstimated) {
    PsiEstimator psi(SPEED_MIN, SPEED_MAX);
    for (double ceiling : {0.3, 0.95}) {
        double ceiling_sum = 0.0;
        int covered = 0;
        int low = 0;
        const int runs = 10;
        for (int run = 0; run < runs; ++run) {
            psi.reset();
            SimulatedPlayer player(2.5, 10.0, 4000 + run, ceiling);
            runTrials(psi, player, 150);
            ceiling_sum += psi.ceilingEstimate();
            low += psi.limits().ceiling_low ? 1 : 0;
            const auto interval = psi.thresholdInterval();
            covered += interval.first <= 2.5 && 2.5 <= interval.second ? 1 : 0;
        }
        // The prior leans towards high ceilings; 150 trials near the
        // threshold overcome most of it.
        EXPECT_NEAR(ceiling, ceiling_sum / runs, 0.15) << ceiling;
        EXPECT_GE(covered, 8) << ceiling;
        EXPECT_GE(ceiling < PsiEstimator::LOW_CEILING ? low : runs - low, 8) << ceiling;
    }
}

// One ceiling only: the model with the fixed, symmetric lapse.
TEST(PsiEstimatorTest, SingleCeilingIsTheFixedModel) {
    PsiGrid grid;
    grid.ceilings = 1;
    PsiEstimator psi(SPEED_MIN, SPEED_MAX, grid);
    ASSERT_TRUE(psi.valid());
    EXPECT_NEAR(1.0 - PsiEstimator::LAPSE_RATE, psi.ceilingEstimate(), 1.0e-12);
    SimulatedPlayer player(2.4, 10.0, 17);
    runTrials(psi, player, 40);
    EXPECT_NEAR(1.0 - PsiEstimator::LAPSE_RATE, psi.ceilingEstimate(), 1.0e-12);
    EXPECT_NEAR(1.0 - PsiEstimator::LAPSE_RATE, psi.predictedSuccess(-100.0), 1.0e-9);
    EXPECT_NEAR(PsiEstimator::LAPSE_RATE, psi.predictedSuccess(100.0), 1.0e-9);
}

// The posterior's prediction falls with the speed, from near the player's
// chance at the slow end to near his chance at the fast end.
TEST(PsiEstimatorTest, PredictionFollowsThePlayer) {
    PsiEstimator psi(SPEED_MIN, SPEED_MAX);
    SimulatedPlayer player(2.5, 10.0, 23);
    runTrials(psi, player, 120);
    double before = 1.0;
    for (int i = 0; i <= 20; ++i) {
        const double speed = SPEED_MIN + (SPEED_MAX - SPEED_MIN) * i / 20.0;
        const double predicted = psi.predictedSuccess(speed);
        EXPECT_LE(predicted, before) << speed;
        EXPECT_NEAR(player.chance(speed), predicted, 0.15) << speed;
        before = predicted;
    }
    EXPECT_TRUE(std::isnan(psi.predictedSuccess(NAN_VALUE)));
}

}  // namespace vesk
