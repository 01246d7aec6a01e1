#ifndef VESK_TRIAL_THRESHOLD_FIT_H
#define VESK_TRIAL_THRESHOLD_FIT_H

#include <string>
#include <vector>

#include "vesk/trial/trial_record.h"

namespace vesk {

// The reach threshold fitted jointly over every adaptive trial of a set of
// records, one run or many merged: not the last record's estimate, which
// knows only its own run. Reached counts as a success, intercepted, timeout
// and out as failures; unfinished trials say nothing about the player.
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

    ThresholdFit();

    // Fits over the adaptive records among `records`. The speed range is the
    // records' own (shot_speed_min, shot_speed_max); records that hold none
    // (older files) get 2.0 up to their highest speed.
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

    // The fitted probability of reaching a ball shot at `speed`.
    double reachProbability(double speed) const;

    // Empty, or in words why the threshold is not to be trusted (at an end
    // of the range, slope at its prior's bound).
    const std::string & note() const { return M_note; }
    // Observed against predicted per band of speeds, and whether the model
    // fits them.
    const std::vector<Bin> & bins() const { return M_bins; }
    bool fitsData() const { return M_fits; }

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
};

}  // namespace vesk

#endif
