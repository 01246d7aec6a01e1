#include "vesk/trial/threshold_fit.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "vesk/trial/psi_estimator.h"

namespace vesk {

namespace {

const double FALLBACK_SPEED_MIN = 2.0;

bool teaches(const TrialRecord & r) {
    return r.adaptive && r.outcome != TRIAL_UNFINISHED && std::isfinite(r.adapt_speed);
}

}  // namespace

ThresholdFit::ThresholdFit()
    : M_valid(false),
      M_trials(0),
      M_threshold(NAN),
      M_threshold_low(NAN),
      M_threshold_high(NAN),
      M_slope(NAN),
      M_ceiling(NAN),
      M_speed_min(NAN),
      M_speed_max(NAN),
      M_tested_min(NAN),
      M_tested_max(NAN),
      M_fits(true) {}

void ThresholdFit::fit(const std::vector<TrialRecord> & records) {
    *this = ThresholdFit();
    double low = INFINITY;
    double high = -INFINITY;
    double tested_low = INFINITY;
    double tested_high = -INFINITY;
    for (const TrialRecord & r : records) {
        if (!teaches(r)) continue;
        low = std::min(low, r.shot_speed_min >= 0.0 ? r.shot_speed_min : FALLBACK_SPEED_MIN);
        high = std::max(high, r.shot_speed_max >= 0.0 ? r.shot_speed_max : r.adapt_speed);
        tested_low = std::min(tested_low, r.adapt_speed);
        tested_high = std::max(tested_high, r.adapt_speed);
        ++M_trials;
    }
    if (M_trials == 0 || !(high > low)) return;
    PsiEstimator estimator(low, high);
    if (!estimator.valid()) return;
    for (const TrialRecord & r : records) {
        if (teaches(r)) estimator.update(r.adapt_speed, r.outcome == TRIAL_REACHED);
    }
    const std::pair<double, double> interval = estimator.thresholdInterval();
    M_valid = true;
    M_threshold = estimator.thresholdEstimate();
    M_threshold_low = interval.first;
    M_threshold_high = interval.second;
    M_slope = estimator.slopeEstimate();
    M_ceiling = 1.0 - PsiEstimator::LAPSE_RATE;
    M_speed_min = low;
    M_speed_max = high;
    M_tested_min = tested_low;
    M_tested_max = tested_high;
}

double ThresholdFit::reachProbability(double speed) const {
    if (!M_valid) return NAN;
    return PsiEstimator::successProbability(speed, M_threshold, M_slope);
}

}  // namespace vesk
