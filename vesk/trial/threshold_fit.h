#ifndef VESK_TRIAL_THRESHOLD_FIT_H
#define VESK_TRIAL_THRESHOLD_FIT_H

#include <memory>
#include <string>
#include <vector>

#include "vesk/trial/psi_estimator.h"
#include "vesk/trial/trial_record.h"

namespace vesk {

// The reach threshold fitted jointly over every adaptive trial of a set of
// records, one run or many merged: not the last record's estimate, which
// knows only its own run. Reached counts as a success, intercepted, timeout
// and out as failures; unfinished trials say nothing about the player.
// The model and grid are the adaptive run's own, so over one run's records
// the fit is that run's last estimate.
class ThresholdFit {
  public:
    // Observed against predicted reach over one band of tested speeds.
    struct Bin {
        double speed_low = 0.0;
        double speed_high = 0.0;
        long trials = 0;
        long reached = 0;
        double predicted = 0.0;  // the fitted curve's mean reach over the band's trials
    };

    // The precision stop wants at least this many trials, both outcomes
    // among them: fewer leave the slope and ceiling to the prior.
    static constexpr int MIN_STOP_TRIALS = 20;
    // Equal bands of the speed range for the goodness of fit.
    static constexpr int FIT_BANDS = 5;
    // Below this chance of a deviance as large, the model does not fit.
    static constexpr double MISFIT_CHANCE = 0.01;

    ThresholdFit();

    // Fits over the adaptive records among `records`, in their order. The
    // speed range spans the records' own (shot_speed_min, shot_speed_max);
    // a record that holds none (older files), or an empty one, counts as 2.0
    // up to the simulator's default ball_speed_max, 3.0, or its own speed if
    // higher.
    void fit(const std::vector<TrialRecord> & records);

    // Whether there was anything to fit.
    bool valid() const { return M_valid; }
    long trials() const { return M_trials; }
    double threshold() const { return M_threshold; }
    double thresholdLow() const { return M_threshold_low; }
    double thresholdHigh() const { return M_threshold_high; }
    double slope() const { return M_slope; }
    // The fitted probability of reaching the slowest ball.
    double ceiling() const { return M_ceiling; }
    double speedMin() const { return M_speed_min; }
    double speedMax() const { return M_speed_max; }
    // The lowest and highest speed actually tested.
    double testedMin() const { return M_tested_min; }
    double testedMax() const { return M_tested_max; }

    // The fitted probability of reaching a ball shot at `speed`: the
    // model's, averaged over the posterior.
    double reachProbability(double speed) const;
    // The threshold's posterior: the mass of each equal cell of
    // [speedMin(), speedMax()], lowest first, summing to 1 (see
    // PsiEstimator::thresholdPosterior()); empty when not valid.
    std::vector<double> thresholdPosterior() const;

    // Empty, or in words why the threshold is not to be trusted (at an end
    // of the range, slope at its prior's bound, a low ceiling).
    const std::string & note() const { return M_note; }
    // Observed against predicted per band of speeds (bands without trials
    // left out), and whether the model fits them: the deviance of the
    // observed counts from the predicted ones, and the chance of one as
    // large were the model right (chi-square, one degree per band).
    const std::vector<Bin> & bins() const { return M_bins; }
    bool fitsData() const { return M_fits; }
    double deviance() const { return M_deviance; }
    double fitChance() const { return M_fit_chance; }

    // The words for an estimate's limits over its range of speeds; empty
    // when it has none. Several limits are joined by "; ".
    static std::string limitNote(const PsiEstimator & estimator);
    // Whether an estimate may end a run on precision: MIN_STOP_TRIALS
    // trials with both outcomes, no limit, and its 95 % interval at most
    // `precision` wide.
    static bool preciseEnough(const PsiEstimator & estimator, double precision);
    // Writes the estimate into the adaptive fields of `record` (all but the
    // speed chosen), and the estimator's range into its speed range.
    static void writeEstimate(const PsiEstimator & estimator, TrialRecord * record);

  private:
    bool M_valid;
    long M_trials;
    double M_threshold;
    double M_threshold_low;
    double M_threshold_high;
    double M_slope;
    double M_ceiling;
    double M_speed_min;
    double M_speed_max;
    double M_tested_min;
    double M_tested_max;
    std::string M_note;
    std::vector<Bin> M_bins;
    bool M_fits;
    double M_deviance;
    double M_fit_chance;
    // Kept for reachProbability(); shared, so that fits copy cheaply.
    std::shared_ptr<const PsiEstimator> M_estimator;

    void fillBins(const std::vector<TrialRecord> & records);
    void testFit();
};

}  // namespace vesk

#endif
