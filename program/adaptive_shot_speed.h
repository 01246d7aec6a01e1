#ifndef VESK_PROGRAM_ADAPTIVE_SHOT_SPEED_H
#define VESK_PROGRAM_ADAPTIVE_SHOT_SPEED_H

#include <memory>

#include "vesk/trial/psi_estimator.h"
#include "vesk/trial/trial_record.h"

// The shot speeds of a run that measures the trained player's reach
// threshold: each speed in [min, max) is the one the estimator
// learns most from, and each trial's outcome is fed back. Reached counts as
// a success, intercepted, timeout and out as failures; an unfinished trial
// says nothing about the player and is left out.
class AdaptiveShotSpeed {
  public:
    AdaptiveShotSpeed();

    // The speed of the next shot; false when `max_speed` (the server's
    // ball_speed_max) leaves no range, and the drill then draws as without
    // adaptation. The estimator is built at the first shot, when the
    // server's parameters are known, and kept for the run.
    bool next(double min_speed, double max_speed, double * speed);

    // Folds the outcome of the trial shot at `speed` into the estimate and
    // writes the speed and the estimate after it, with its limits in words,
    // into `record`.
    void finish(double speed, vesk::TrialOutcome outcome, vesk::TrialRecord * record);

    // Whether an estimate exists, and the width of its 95 % interval.
    bool active() const { return M_estimator != nullptr; }
    double intervalWidth() const;
    // Whether the estimate may end the run: enough trials with both
    // outcomes, no limit (threshold at an end of the range, slope at its
    // prior's bound), and its interval at most `precision` wide.
    bool preciseEnough(double precision) const;

  private:
    std::unique_ptr<vesk::PsiEstimator> M_estimator;
};

#endif
