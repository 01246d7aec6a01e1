/*
 * Builds a PsiEstimator at the first next() call and keeps it for the run. finish() feeds outcomes
 * back and writes the estimate. Without an estimator, finish does nothing, intervalWidth is NaN
 * and preciseEnough is false.
 */
#include "program/adaptive_shot_speed.h"

#include <cmath>
#include <utility>

#include "vesk/trial/threshold_fit.h"

AdaptiveShotSpeed::AdaptiveShotSpeed() {}

bool AdaptiveShotSpeed::next(double min_speed, double max_speed, double * speed) {
    if (!M_estimator) {
        // The negation also refuses NaN.
        if (!(max_speed > min_speed) || !std::isfinite(max_speed) || !std::isfinite(min_speed)) {
            return false;
        }
        M_estimator.reset(new vesk::PsiEstimator(min_speed, max_speed));
        if (!M_estimator->valid()) {
            // An estimator that is not valid is dropped, so the next call tries again with the
            // range it is then given.
            M_estimator.reset();
            return false;
        }
    }
    *speed = M_estimator->nextStimulus();
    return true;
}

void AdaptiveShotSpeed::finish(double speed, vesk::TrialOutcome outcome,
                               vesk::TrialRecord * record) {
    if (!M_estimator) {
        return;
    }
    // An unfinished trial still writes its speed and the current estimate, but leaves the estimate
    // unchanged.
    if (outcome != vesk::TRIAL_UNFINISHED) {
        M_estimator->update(speed, outcome == vesk::TRIAL_REACHED);
    }
    record->adapt_speed = speed;
    vesk::ThresholdFit::writeEstimate(*M_estimator, record);
}

double AdaptiveShotSpeed::intervalWidth() const {
    if (!M_estimator) {
        return NAN;
    }
    const std::pair<double, double> interval = M_estimator->thresholdInterval();
    return interval.second - interval.first;
}

bool AdaptiveShotSpeed::preciseEnough(double precision) const {
    return active() && vesk::ThresholdFit::preciseEnough(*M_estimator, precision);
}
