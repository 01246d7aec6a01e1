/*
 * Fits one reach threshold over the adaptive trials of any set of records. fit() resets the
 * object, scans the records once to find the speed range, builds a PsiEstimator over that range
 * and replays every finished outcome into it. It then copies the estimates, bands the trials by
 * speed and tests the fit with a chi-square deviance. The estimator is kept behind a shared
 * pointer so reachProbability() and thresholdPosterior() can query it later. The static helpers
 * serve a running adaptive drill: they word an estimate's limits, decide when it may stop, and
 * write it into a record that a later fit reads back.
 */
#include "vesk/trial/threshold_fit.h"

#include <algorithm>
#include <boost/math/special_functions/gamma.hpp>
#include <cmath>
#include <cstdio>
#include <utility>

namespace vesk {

namespace {

// Older files hold no speed range: their runs drew from 2.0 up to the
// server's ball_speed_max, 3.0 unless changed.
const double FALLBACK_SPEED_MIN = 2.0;
const double FALLBACK_SPEED_MAX = 3.0;

// fit() and fillBins() both use this one filter, so the trial count, the estimator's updates and
// the band counts agree.
bool teaches(const TrialRecord & r) {
    return r.adaptive && r.outcome != TRIAL_UNFINISHED && std::isfinite(r.adapt_speed);
}

// Older files hold no range (-1); a range that holds no speed is none.
bool holdsRange(const TrialRecord & r) {
    // The -1 of an older file fails the first test and equal ends fail the second; a NaN fails
    // both.
    return r.shot_speed_min >= 0.0 && r.shot_speed_max > r.shot_speed_min;
}

// For example fixed(2.5, 2) gives "2.50".
std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof(text), "%.*f", decimals, value);
    return text;
}

void append(std::string * note, const std::string & part) {
    if (!note->empty()) note->append("; ");
    note->append(part);
}

// k ln(k / expected), 0 for k = 0.
double devianceTerm(double k, double expected) {
    return k > 0.0 ? k * std::log(k / expected) : 0.0;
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
      M_fits(true),
      M_deviance(NAN),
      M_fit_chance(NAN) {}

// Resetting first means a second call on the same object drops the earlier bins, note and
// estimator.
void ThresholdFit::fit(const std::vector<TrialRecord> & records) {
    *this = ThresholdFit();
    double low = INFINITY;
    double high = -INFINITY;
    double tested_low = INFINITY;
    double tested_high = -INFINITY;
    for (const TrialRecord & r : records) {
        if (!teaches(r)) continue;
        // Suppose one record holds the range [1.5, 3.5] and an older record shot at 3.2. Then low
        // = min(1.5, 2.0) = 1.5 and high = max(3.5, max(3.0, 3.2)) = 3.5.
        low = std::min(low, holdsRange(r) ? r.shot_speed_min : FALLBACK_SPEED_MIN);
        high = std::max(
            high, holdsRange(r) ? r.shot_speed_max : std::max(FALLBACK_SPEED_MAX, r.adapt_speed));
        tested_low = std::min(tested_low, r.adapt_speed);
        tested_high = std::max(tested_high, r.adapt_speed);
        ++M_trials;
    }
    // Returning here leaves valid() false, though trials() still counts the teaching records
    // found.
    if (M_trials == 0 || !(high > low)) return;
    std::shared_ptr<PsiEstimator> estimator = std::make_shared<PsiEstimator>(low, high);
    if (!estimator->valid()) return;
    // The second pass feeds the same trials, in the records' order, into an estimator whose range
    // is now known.
    for (const TrialRecord & r : records) {
        if (teaches(r)) estimator->update(r.adapt_speed, r.outcome == TRIAL_REACHED);
    }
    const std::pair<double, double> interval = estimator->thresholdInterval();
    M_valid = true;
    M_threshold = estimator->thresholdEstimate();
    M_threshold_low = interval.first;
    M_threshold_high = interval.second;
    M_slope = estimator->slopeEstimate();
    M_ceiling = estimator->ceilingEstimate();
    M_speed_min = low;
    M_speed_max = high;
    M_tested_min = tested_low;
    M_tested_max = tested_high;
    M_note = limitNote(*estimator);
    // This must be set before fillBins(), which asks it for predictions; testFit() in turn needs
    // the bins.
    M_estimator = estimator;
    fillBins(records);
    testFit();
}

void ThresholdFit::fillBins(const std::vector<TrialRecord> & records) {
    // The last band's upper end is set to M_speed_max exactly, so rounding in width * FIT_BANDS
    // leaves no gap at the top.
    const double width = (M_speed_max - M_speed_min) / FIT_BANDS;
    std::vector<Bin> bands(FIT_BANDS);
    for (int b = 0; b < FIT_BANDS; ++b) {
        bands[b].speed_low = M_speed_min + width * b;
        bands[b].speed_high = b + 1 == FIT_BANDS ? M_speed_max : M_speed_min + width * (b + 1);
    }
    for (const TrialRecord & r : records) {
        if (!teaches(r)) continue;
        // With the range [2, 3] the width is 0.2, so a speed of 2.95 gives floor(4.75) = 4. A
        // speed of exactly 3.0 gives 5, which is clamped to band 4, and a speed below the range is
        // clamped to band 0.
        const double at = std::floor((r.adapt_speed - M_speed_min) / width);
        Bin & band = bands[static_cast<std::size_t>(std::min(FIT_BANDS - 1.0, std::max(0.0, at)))];
        ++band.trials;
        band.reached += r.outcome == TRIAL_REACHED ? 1 : 0;
        // This sums the prediction per trial; the loop below divides it into the band's mean.
        band.predicted += M_estimator->predictedSuccess(r.adapt_speed);
    }
    for (Bin & band : bands) {
        // Empty bands are dropped, so only bands with trials become degrees of freedom.
        if (band.trials == 0) continue;
        band.predicted /= band.trials;
        M_bins.push_back(band);
    }
}

// The deviance G2 = 2 sum (k ln(k / n p) + (n - k) ln((n - k) / n (1 - p)))
// over the bands. The prediction was fitted to these very trials, so
// counting one degree of freedom per band errs towards calling it a fit.
void ThresholdFit::testFit() {
    double deviance = 0.0;
    for (const Bin & band : M_bins) {
        const double n = static_cast<double>(band.trials);
        const double k = static_cast<double>(band.reached);
        // For a band with n = 10, k = 10 and p = 0.8, the sum is 10 ln(10 / 8) + 0 ≈ 2.23, so the
        // band adds 4.46.
        deviance += 2.0 * (devianceTerm(k, n * band.predicted) +
                           devianceTerm(n - k, n * (1.0 - band.predicted)));
    }
    // Clamping at 0 absorbs a tiny negative sum left by rounding.
    M_deviance = std::max(0.0, deviance);
    // The model keeps every prediction strictly between 0 and 1, so the
    // deviance is finite; the chance is then well defined.
    M_fit_chance = std::isfinite(M_deviance)
                       ? boost::math::gamma_q(0.5 * M_bins.size(), 0.5 * M_deviance)
                       : 0.0;
    // The constructor sets M_fits to true, so a fit that never became valid still reports
    // fitsData() as true.
    M_fits = M_fit_chance >= MISFIT_CHANCE;
}

double ThresholdFit::reachProbability(double speed) const {
    // Gives NaN before any valid fit, because M_estimator is unset until then.
    if (!M_valid) return NAN;
    return M_estimator->predictedSuccess(speed);
}

std::vector<double> ThresholdFit::thresholdPosterior() const {
    if (!M_valid) return std::vector<double>();
    return M_estimator->thresholdPosterior();
}

// Only one of the three threshold messages can appear. The slope message needs a located
// threshold, while the ceiling message stands on its own, so up to three parts are joined.
std::string ThresholdFit::limitNote(const PsiEstimator & estimator) {
    if (!estimator.valid()) return std::string();
    const PsiLimits limits = estimator.limits();
    const std::string range =
        "(" + fixed(estimator.min(), 2) + " to " + fixed(estimator.max(), 2) + ")";
    std::string note;
    if (limits.below && limits.above) {
        append(&note, "threshold not located: its interval spans the tested range " + range);
    } else if (limits.below) {
        append(&note,
               "threshold below the tested range " + range + ": widen it with --shot_speed_min");
    } else if (limits.above) {
        append(&note,
               "threshold above the tested range " + range + ": widen it with --shot_speed_max");
    }
    // Beyond the range the slope has nothing to describe.
    const bool located = !limits.below && !limits.above;
    if (located && limits.slope_high) {
        append(&note, "slope at its prior's upper bound (" + fixed(estimator.slopeMax(), 1) +
                          " per m/cycle): reach falls more steeply than the trials can resolve");
    } else if (located && limits.slope_low) {
        append(&note, "slope at its prior's lower bound (" + fixed(estimator.slopeMin(), 1) +
                          " per m/cycle): reach barely changes over the tested range");
    }
    if (limits.ceiling_low) {
        append(&note, "reach below " + fixed(100.0 * PsiEstimator::LOW_CEILING, 0) +
                          " % even of the slowest balls (ceiling " +
                          fixed(100.0 * estimator.ceilingEstimate(), 0) +
                          " %): the threshold is where that low reach halves");
    }
    return note;
}

bool ThresholdFit::preciseEnough(const PsiEstimator & estimator, double precision) {
    // Checks run cheapest first, and the interval is computed only after all of them pass. For
    // example, an interval of (2.31, 2.49) is 0.18 wide and passes a precision of 0.2.
    if (!estimator.valid() || estimator.trials() < MIN_STOP_TRIALS || estimator.successes() == 0 ||
        estimator.failures() == 0 || estimator.limits().any()) {
        return false;
    }
    const std::pair<double, double> interval = estimator.thresholdInterval();
    return interval.second - interval.first <= precision;
}

void ThresholdFit::writeEstimate(const PsiEstimator & estimator, TrialRecord * record) {
    const std::pair<double, double> interval = estimator.thresholdInterval();
    // Marking the record adaptive lets teaches() count it in a later fit, once its outcome is set
    // and adapt_speed holds a finite speed.
    record->adaptive = true;
    record->threshold = estimator.thresholdEstimate();
    record->threshold_low = interval.first;
    record->threshold_high = interval.second;
    record->slope = estimator.slopeEstimate();
    record->ceiling = estimator.ceilingEstimate();
    record->adapt_note = limitNote(estimator);
    // The speeds were chosen from exactly this range, whatever the options
    // said; a fit over the records must use it to agree with the estimate.
    record->shot_speed_min = estimator.min();
    record->shot_speed_max = estimator.max();
}

}  // namespace vesk
