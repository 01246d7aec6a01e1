#ifndef VESK_TRIAL_PSI_ESTIMATOR_H
#define VESK_TRIAL_PSI_ESTIMATOR_H

#include <cstddef>
#include <utility>
#include <vector>

namespace vesk {

// Grid sizes and slope prior of a PsiEstimator. The slope bounds are given
// relative to the width w of the stimulus range (slope = bound / w), so that a
// drill adapting any variable gets a sensible prior without knowing its units:
// with the defaults a curve may fall from 73 % to 27 % over anything from
// 100 % (shallow) down to 2 % (nearly a step) of the range.
struct PsiGrid {
    int thresholds = 50;  // equal threshold cells over [min, max], one point each
    int slopes = 12;      // slope grid points, log-spaced
    int stimuli = 30;     // candidate stimuli min + i * w / stimuli, i < stimuli
    int ceilings = 20;    // equally spaced over [CEILING_MIN, CEILING_MAX]; 1: CEILING_MAX only
    double slope_min_per_width = 2.0;
    double slope_max_per_width = 100.0;
};

// What the data leave an estimate unable to tell: the threshold's interval
// comes within EDGE_SHARE of the range's width to an end of the range (the
// threshold may lie beyond it); the slope's posterior mean, in its
// logarithm, lies within half a grid step of an end of its prior; or the
// ceiling is so low that no stimulus succeeds half of the time.
struct PsiLimits {
    bool below = false;        // interval reaches the range's lower end
    bool above = false;        // interval reaches the range's upper end
    bool slope_low = false;    // at the prior's shallowest slope
    bool slope_high = false;   // at the prior's steepest slope
    bool ceiling_low = false;  // ceiling estimate below LOW_CEILING

    bool any() const { return below || above || slope_low || slope_high || ceiling_low; }
};

// Adaptive estimate of the point where a trial starts to fail, by the
// Psi-marginal method (Prins 2013): a Bayesian posterior over a grid of
// (threshold, slope, ceiling); threshold and slope are what is estimated,
// the ceiling is a nuisance summed out, and each next stimulus is chosen from
// a fixed candidate set to minimise the expected entropy of the posterior
// over (threshold, slope) alone after the trial.
//
// Model: difficulty grows with the stimulus v, and
//   P(success | v) = FLOOR + (ceiling - FLOOR) / (1 + exp(slope (v - threshold)))
// The ceiling is the success rate at the easiest stimuli; leaving it free
// lets a subject who rarely succeeds even there get a fit that says so,
// rather than a threshold pushed to the range's floor. The fixed FLOOR keeps
// one lucky success from ruling a region out. The threshold is the point
// halfway between floor and ceiling.
// Priors: threshold uniform over [min, max], slope uniform in its logarithm,
// ceiling over [CEILING_MIN, CEILING_MAX] with a weight growing as its
// square: most subjects succeed at the easiest stimuli, and a flat prior
// would drag every ceiling, and with it every threshold, towards a poor
// subject's. Enough trials showing a low ceiling overcome it.
//
// Deterministic (ties go to the lowest stimulus); memory is sized once at
// construction and update() allocates nothing.
class PsiEstimator {
  public:
    // The success rate far beyond the threshold, and the ceiling that
    // successProbability() without one assumes: a symmetric lapse.
    static constexpr double LAPSE_RATE = 0.02;
    static constexpr double FLOOR = LAPSE_RATE;
    static constexpr double CEILING_MIN = 0.05;
    static constexpr double CEILING_MAX = 1.0 - LAPSE_RATE;
    static constexpr double CEILING_PRIOR_POWER = 2.0;
    static constexpr double DEFAULT_INTERVAL_MASS = 0.95;
    // An interval end this share of the range's width or closer to an end
    // of the range reaches that end.
    static constexpr double EDGE_SHARE = 0.05;
    // A ceiling estimate below this is a limit: the threshold then marks
    // where a low success rate halves, not a 50 % point.
    static constexpr double LOW_CEILING = 0.5;

    // An empty or non-finite range, or a grid with fewer than two points on
    // the threshold or slope axis, no ceiling or stimulus, or an unusable
    // slope prior, leaves the estimator invalid: an error line on standard
    // error, valid() false, NaN estimates, update() false.
    PsiEstimator(double min, double max, const PsiGrid & grid = PsiGrid());

    bool valid() const { return M_valid; }
    double min() const { return M_min; }
    double max() const { return M_max; }
    int trials() const { return M_trials; }
    int successes() const { return M_successes; }
    int failures() const { return M_trials - M_successes; }
    // The slope prior's bounds, per unit of the stimulus.
    double slopeMin() const;
    double slopeMax() const;

    // Forgets every trial: back to the prior. The tables stay, so this is far
    // cheaper than constructing anew.
    void reset();

    // The candidate stimulus in [min, max) with the least expected entropy.
    double nextStimulus() const;

    // Folds one outcome at the given stimulus (any finite value, not only a
    // candidate) into the posterior. False, posterior unchanged, for a
    // non-finite stimulus or an invalid estimator.
    bool update(double stimulus, bool success);

    // Posterior mean of the threshold; always within [min, max].
    double thresholdEstimate() const;
    // Equal-tailed interval holding `mass` of the threshold's marginal
    // posterior, read as a piecewise-constant density over the grid cells.
    std::pair<double, double> thresholdInterval(double mass = DEFAULT_INTERVAL_MASS) const;
    // The threshold's marginal posterior: the mass of each of the grid's
    // equal threshold cells over [min, max], lowest first, summing to 1;
    // empty when invalid. Within a cell the mass is read as spread evenly.
    std::vector<double> thresholdPosterior() const;
    // Posterior mean of the slope (per unit of the stimulus).
    double slopeEstimate() const;
    // Posterior mean of the ceiling: the success rate at the easiest stimuli.
    double ceilingEstimate() const;
    // The posterior's success probability at `stimulus`: the model's
    // probability averaged over every grid point by its weight.
    double predictedSuccess(double stimulus) const;
    // The estimate's limits, with the threshold interval of `mass`.
    PsiLimits limits(double mass = DEFAULT_INTERVAL_MASS) const;

    // The model's success probability for the given parameters; without a
    // ceiling, the symmetric one (1 - LAPSE_RATE).
    static double successProbability(double stimulus, double threshold, double slope);
    static double successProbability(double stimulus, double threshold, double slope,
                                     double ceiling);

  private:
    bool M_valid;
    double M_min;
    double M_max;
    int M_trials;
    int M_successes;
    std::vector<double> M_thresholds;
    std::vector<double> M_slopes;
    std::vector<double> M_ceilings;
    std::vector<double> M_stimuli;
    // Posterior over (threshold i, slope j, ceiling c) at index
    // (i * slopes + j) * ceilings + c.
    std::vector<double> M_posterior;
    // Per candidate s and (threshold, slope) point k at s * points + k: the
    // logistic part of the model, which does not depend on the ceiling.
    std::vector<double> M_logistic;
    // Binary entropy at equal steps over [0, 1].
    std::vector<double> M_entropy;
    // Scratch, kept to avoid allocating per query: per (threshold, slope)
    // point its mass and its mean ceiling above the floor, the points whose
    // mass is not negligible, and the threshold marginal.
    mutable std::vector<double> M_point_mass;
    mutable std::vector<double> M_point_lift;
    mutable std::vector<std::size_t> M_active;
    mutable std::vector<double> M_marginal;

    bool checkArguments(const PsiGrid & grid) const;
    void buildGrids(const PsiGrid & grid);
    void buildTables();
    std::size_t points() const { return M_thresholds.size() * M_slopes.size(); }
    std::size_t sumOutCeiling() const;
    double information(std::size_t stimulus, std::size_t active) const;
    double tabledEntropy(double p) const;
    const std::vector<double> & thresholdMarginal() const;
    double thresholdQuantile(const std::vector<double> & marginal, double q) const;
    double meanLogSlope() const;
};

}  // namespace vesk

#endif
