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
    double slope_min_per_width = 2.0;
    double slope_max_per_width = 100.0;
};

// Adaptive estimate of the point where a trial starts to fail, by the Psi
// method (Kontsevich & Tyler 1999): a Bayesian posterior over a grid of
// (threshold, slope), and each next stimulus chosen from a fixed candidate set
// to minimise the posterior's expected entropy after the trial.
//
// Model: difficulty grows with the stimulus v, and
//   P(success | v) = LAPSE_RATE + (1 - 2 LAPSE_RATE) / (1 + exp(slope (v - threshold)))
// The lapse is symmetric so that the threshold stays the 50 % point of the
// whole curve; it keeps one unexpected outcome from ruling a region out.
// Priors: threshold uniform over [min, max], slope uniform in its logarithm.
//
// Deterministic (ties go to the lowest stimulus); memory is sized once at
// construction and update() allocates nothing.
class PsiEstimator {
  public:
    static constexpr double LAPSE_RATE = 0.02;
    static constexpr double DEFAULT_INTERVAL_MASS = 0.95;

    // An empty or non-finite range, or a grid with fewer than two points on an
    // axis or an unusable slope prior, leaves the estimator invalid: an error
    // line on standard error, valid() false, NaN estimates, update() false.
    PsiEstimator(double min, double max, const PsiGrid & grid = PsiGrid());

    bool valid() const { return M_valid; }
    double min() const { return M_min; }
    double max() const { return M_max; }
    int trials() const { return M_trials; }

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
    // Posterior mean of the slope (per unit of the stimulus).
    double slopeEstimate() const;

    // The model's success probability for the given parameters.
    static double successProbability(double stimulus, double threshold, double slope);

  private:
    bool M_valid;
    double M_min;
    double M_max;
    int M_trials;
    std::vector<double> M_thresholds;
    std::vector<double> M_slopes;
    std::vector<double> M_stimuli;
    // Posterior over (threshold i, slope j) at index i * slopes + j.
    std::vector<double> M_posterior;
    // Per candidate s and grid point k at s * grid + k: the success
    // probability and its binary entropy, so the choice needs no logarithms.
    std::vector<double> M_success;
    std::vector<double> M_entropy;
    // Scratch for the threshold marginal, kept to avoid allocating per query.
    mutable std::vector<double> M_marginal;

    bool checkArguments(const PsiGrid & grid) const;
    void buildGrids(const PsiGrid & grid);
    void buildTables();
    const std::vector<double> & thresholdMarginal() const;
    void activePoints(std::size_t * begin, std::size_t * end) const;
    double thresholdQuantile(const std::vector<double> & marginal, double q) const;
};

}  // namespace vesk

#endif
