#include "vesk/trial/psi_estimator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

#include "vesk/common/diagnostics.h"

namespace vesk {

namespace {

const double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
// Far below what rounding of the information sums leaves significant.
const double NEGLIGIBLE_MASS = 1.0e-12;
// Steps of the entropy table over [0, 1]. The success probabilities it is
// read at stay within [FLOOR, CEILING_MAX], where linear interpolation errs
// by less than 2e-6 nats: far below the differences between candidates that
// decide a choice.
const std::size_t ENTROPY_STEPS = 4096;

// Entropy in nats of an outcome with success probability p.
double binaryEntropy(double p) {
    if (p <= 0.0 || p >= 1.0) {
        return 0.0;
    }
    return -p * std::log(p) - (1.0 - p) * std::log(1.0 - p);
}

double logistic(double stimulus, double threshold, double slope) {
    return 1.0 / (1.0 + std::exp(slope * (stimulus - threshold)));
}

}  // namespace

PsiEstimator::PsiEstimator(double min, double max, const PsiGrid & grid)
    : M_valid(false), M_min(min), M_max(max), M_trials(0), M_successes(0) {
    if (!checkArguments(grid)) {
        Diagnostics::i().error() << "PsiEstimator: unusable range [" << min << ", " << max
                                 << ") or grid" << std::endl;
        return;
    }
    M_valid = true;
    buildGrids(grid);
    buildTables();
}

bool PsiEstimator::checkArguments(const PsiGrid & grid) const {
    // The negated comparisons also reject NaN.
    if (!std::isfinite(M_min) || !std::isfinite(M_max) || !(M_min < M_max)) {
        return false;
    }
    if (!std::isfinite(M_max - M_min)) {
        return false;
    }
    if (grid.thresholds < 2 || grid.slopes < 2 || grid.stimuli < 1 || grid.ceilings < 1) {
        return false;
    }
    // Keeps the tables within a few hundred megabytes at worst.
    const double cells =
        double(grid.thresholds) * grid.slopes * std::max(grid.stimuli, grid.ceilings);
    if (cells > 1.0e7) {
        return false;
    }
    if (!(grid.slope_min_per_width > 0.0 && grid.slope_min_per_width < grid.slope_max_per_width)) {
        return false;
    }
    // A range so narrow or so wide that a slope bound leaves the doubles.
    const double width = M_max - M_min;
    return grid.slope_min_per_width / width > 0.0 &&
           std::isfinite(grid.slope_max_per_width / width);
}

void PsiEstimator::buildGrids(const PsiGrid & grid) {
    const double width = M_max - M_min;
    // Cell centres of equal cells, so that equal mass per point is a uniform
    // density over [min, max].
    M_thresholds.resize(grid.thresholds);
    for (int i = 0; i < grid.thresholds; ++i) {
        M_thresholds[i] = M_min + width * (i + 0.5) / grid.thresholds;
    }
    const double log_lo = std::log(grid.slope_min_per_width / width);
    const double log_hi = std::log(grid.slope_max_per_width / width);
    M_slopes.resize(grid.slopes);
    for (int j = 0; j < grid.slopes; ++j) {
        M_slopes[j] = std::exp(log_lo + (log_hi - log_lo) * j / (grid.slopes - 1));
    }
    // A single ceiling is the highest: the model with a fixed ceiling.
    M_ceilings.resize(grid.ceilings);
    for (int c = 0; c < grid.ceilings; ++c) {
        const int steps = std::max(1, grid.ceilings - 1);
        M_ceilings[grid.ceilings - 1 - c] = CEILING_MAX - (CEILING_MAX - CEILING_MIN) * c / steps;
    }
    M_stimuli.resize(grid.stimuli);
    for (int s = 0; s < grid.stimuli; ++s) {
        M_stimuli[s] = M_min + width * s / grid.stimuli;
    }
    M_posterior.resize(points() * M_ceilings.size());
    M_point_mass.assign(points(), 0.0);
    M_point_lift.assign(points(), 0.0);
    M_active.assign(points(), 0);
    M_marginal.assign(M_thresholds.size(), 0.0);
    reset();
}

void PsiEstimator::reset() {
    M_trials = 0;
    M_successes = 0;
    if (M_posterior.empty()) {
        return;
    }
    // Uniform threshold, log-uniform slope (both by the grid's spacing), and
    // the ceiling's weight growing as its square.
    double total = 0.0;
    for (double c : M_ceilings) {
        total += std::pow(c, CEILING_PRIOR_POWER);
    }
    total *= points();
    for (std::size_t n = 0; n < M_posterior.size(); ++n) {
        M_posterior[n] = std::pow(M_ceilings[n % M_ceilings.size()], CEILING_PRIOR_POWER) / total;
    }
}

void PsiEstimator::buildTables() {
    M_entropy.resize(ENTROPY_STEPS + 1);
    for (std::size_t n = 0; n <= ENTROPY_STEPS; ++n) {
        M_entropy[n] = binaryEntropy(double(n) / ENTROPY_STEPS);
    }
    M_logistic.resize(points() * M_stimuli.size());
    for (std::size_t s = 0; s < M_stimuli.size(); ++s) {
        for (std::size_t i = 0; i < M_thresholds.size(); ++i) {
            for (std::size_t j = 0; j < M_slopes.size(); ++j) {
                M_logistic[s * points() + i * M_slopes.size() + j] =
                    logistic(M_stimuli[s], M_thresholds[i], M_slopes[j]);
            }
        }
    }
}

double PsiEstimator::successProbability(double stimulus, double threshold, double slope) {
    return successProbability(stimulus, threshold, slope, 1.0 - LAPSE_RATE);
}

double PsiEstimator::successProbability(double stimulus, double threshold, double slope,
                                        double ceiling) {
    return FLOOR + (ceiling - FLOOR) * logistic(stimulus, threshold, slope);
}

// Two logarithms per grid point and candidate would cost most of a choice.
// The model keeps p within [FLOOR, CEILING_MAX], so no clamp is needed.
double PsiEstimator::tabledEntropy(double p) const {
    const double at = p * ENTROPY_STEPS;
    const std::size_t n = static_cast<std::size_t>(at);
    return M_entropy[n] + (at - n) * (M_entropy[n + 1] - M_entropy[n]);
}

double PsiEstimator::slopeMin() const {
    return M_valid ? M_slopes.front() : NOT_A_NUMBER;
}

double PsiEstimator::slopeMax() const {
    return M_valid ? M_slopes.back() : NOT_A_NUMBER;
}

// The model is linear in the ceiling, so at each (threshold, slope) point
// the ceiling sums out: with the point's mass m and its mean lift
// r = sum_c post_c (c - FLOOR) / m, its success probability at a stimulus is
// FLOOR + L r, with L the logistic part. Fills M_point_mass and
// M_point_lift (r) and returns how many points hold more than
// NEGLIGIBLE_MASS, listed first in M_active.
std::size_t PsiEstimator::sumOutCeiling() const {
    const std::size_t ceilings = M_ceilings.size();
    std::size_t active = 0;
    for (std::size_t k = 0; k < points(); ++k) {
        const double * post = M_posterior.data() + k * ceilings;
        double mass = 0.0;
        double lift = 0.0;
        for (std::size_t c = 0; c < ceilings; ++c) {
            mass += post[c];
            lift += post[c] * (M_ceilings[c] - FLOOR);
        }
        M_point_mass[k] = mass;
        M_point_lift[k] = mass > 0.0 ? lift / mass : 0.0;
        if (mass > NEGLIGIBLE_MASS) {
            M_active[active++] = k;
        }
    }
    return active;
}

// The expected entropy of the (threshold, slope) posterior after a trial at
// x is H(m) + sum_k m_k h(p_k(x)) - h(P(x)), with m the marginal over
// (threshold, slope), p_k the point's success probability with its ceiling
// summed out and P the overall one; H(m) does not depend on x, so
// maximising h(P) - sum_k m_k h(p_k) is enough. Points of negligible mass
// cannot sway it and are skipped, which late in a run is most of them.
double PsiEstimator::information(std::size_t stimulus, std::size_t active) const {
    const double * logistic_part = M_logistic.data() + stimulus * points();
    double mean_success = 0.0;
    double mean_entropy = 0.0;
    for (std::size_t a = 0; a < active; ++a) {
        const std::size_t k = M_active[a];
        const double p = FLOOR + logistic_part[k] * M_point_lift[k];
        mean_success += M_point_mass[k] * p;
        mean_entropy += M_point_mass[k] * tabledEntropy(p);
    }
    return binaryEntropy(mean_success) - mean_entropy;
}

double PsiEstimator::nextStimulus() const {
    if (!M_valid) {
        return NOT_A_NUMBER;
    }
    const std::size_t active = sumOutCeiling();
    std::size_t best = 0;
    double best_information = -std::numeric_limits<double>::infinity();
    for (std::size_t s = 0; s < M_stimuli.size(); ++s) {
        const double info = information(s, active);
        if (info > best_information) {
            best_information = info;
            best = s;
        }
    }
    return M_stimuli[best];
}

bool PsiEstimator::update(double stimulus, bool success) {
    if (!M_valid || !std::isfinite(stimulus)) {
        return false;
    }
    const std::size_t ceilings = M_ceilings.size();
    double total = 0.0;
    for (std::size_t i = 0; i < M_thresholds.size(); ++i) {
        for (std::size_t j = 0; j < M_slopes.size(); ++j) {
            const double part = logistic(stimulus, M_thresholds[i], M_slopes[j]);
            double * post = M_posterior.data() + (i * M_slopes.size() + j) * ceilings;
            for (std::size_t c = 0; c < ceilings; ++c) {
                const double p = FLOOR + (M_ceilings[c] - FLOOR) * part;
                post[c] *= success ? p : 1.0 - p;
                total += post[c];
            }
        }
    }
    // FLOOR and the highest ceiling keep every likelihood well above zero,
    // so the total shrinks by a bounded factor per trial; renormalising each
    // time keeps it far from underflow.
    const double scale = 1.0 / total;
    for (double & post : M_posterior) {
        post *= scale;
    }
    ++M_trials;
    M_successes += success ? 1 : 0;
    return true;
}

const std::vector<double> & PsiEstimator::thresholdMarginal() const {
    const std::size_t block = M_slopes.size() * M_ceilings.size();
    const double * post = M_posterior.data();
    for (std::size_t i = 0; i < M_thresholds.size(); ++i) {
        double sum = 0.0;
        for (std::size_t b = 0; b < block; ++b) {
            sum += post[i * block + b];
        }
        M_marginal[i] = sum;
    }
    return M_marginal;
}

double PsiEstimator::thresholdEstimate() const {
    if (!M_valid) {
        return NOT_A_NUMBER;
    }
    const std::vector<double> & marginal = thresholdMarginal();
    double mean = 0.0;
    for (std::size_t i = 0; i < marginal.size(); ++i) {
        mean += marginal[i] * M_thresholds[i];
    }
    // Rounding must not carry the mean past an end of the range.
    return std::min(M_max, std::max(M_min, mean));
}

// Grid point i stands for its cell; within a cell the mass is spread evenly,
// so the quantile is interpolated linearly.
double PsiEstimator::thresholdQuantile(const std::vector<double> & marginal, double q) const {
    const double cell = (M_max - M_min) / marginal.size();
    double below = 0.0;
    for (std::size_t i = 0; i < marginal.size(); ++i) {
        const double lo = M_min + cell * i;
        const double hi = i + 1 == marginal.size() ? M_max : lo + cell;
        if (below + marginal[i] >= q && marginal[i] > 0.0) {
            const double fraction = std::min(1.0, std::max(0.0, (q - below) / marginal[i]));
            return lo + fraction * (hi - lo);
        }
        below += marginal[i];
    }
    return M_max;
}

std::pair<double, double> PsiEstimator::thresholdInterval(double mass) const {
    if (!M_valid || !(mass >= 0.0 && mass <= 1.0)) {
        return {NOT_A_NUMBER, NOT_A_NUMBER};
    }
    const std::vector<double> & marginal = thresholdMarginal();
    const double tail = 0.5 * (1.0 - mass);
    return {thresholdQuantile(marginal, tail), thresholdQuantile(marginal, 1.0 - tail)};
}

std::vector<double> PsiEstimator::thresholdPosterior() const {
    if (!M_valid) {
        return std::vector<double>();
    }
    return thresholdMarginal();
}

double PsiEstimator::slopeEstimate() const {
    if (!M_valid) {
        return NOT_A_NUMBER;
    }
    const std::size_t ceilings = M_ceilings.size();
    double mean = 0.0;
    for (std::size_t k = 0; k < points(); ++k) {
        double mass = 0.0;
        for (std::size_t c = 0; c < ceilings; ++c) {
            mass += M_posterior[k * ceilings + c];
        }
        mean += mass * M_slopes[k % M_slopes.size()];
    }
    return mean;
}

double PsiEstimator::meanLogSlope() const {
    const std::size_t ceilings = M_ceilings.size();
    double mean = 0.0;
    for (std::size_t k = 0; k < points(); ++k) {
        double mass = 0.0;
        for (std::size_t c = 0; c < ceilings; ++c) {
            mass += M_posterior[k * ceilings + c];
        }
        mean += mass * std::log(M_slopes[k % M_slopes.size()]);
    }
    return mean;
}

double PsiEstimator::ceilingEstimate() const {
    if (!M_valid) {
        return NOT_A_NUMBER;
    }
    const std::size_t ceilings = M_ceilings.size();
    double mean = 0.0;
    for (std::size_t n = 0; n < M_posterior.size(); ++n) {
        mean += M_posterior[n] * M_ceilings[n % ceilings];
    }
    return mean;
}

double PsiEstimator::predictedSuccess(double stimulus) const {
    if (!M_valid || !std::isfinite(stimulus)) {
        return NOT_A_NUMBER;
    }
    sumOutCeiling();
    double success = 0.0;
    for (std::size_t i = 0; i < M_thresholds.size(); ++i) {
        for (std::size_t j = 0; j < M_slopes.size(); ++j) {
            const std::size_t k = i * M_slopes.size() + j;
            success += M_point_mass[k] *
                       (FLOOR + logistic(stimulus, M_thresholds[i], M_slopes[j]) * M_point_lift[k]);
        }
    }
    return success;
}

PsiLimits PsiEstimator::limits(double mass) const {
    PsiLimits limits;
    const std::pair<double, double> interval = thresholdInterval(mass);
    if (std::isnan(interval.first)) {
        return limits;
    }
    const double edge = EDGE_SHARE * (M_max - M_min);
    limits.below = interval.first < M_min + edge;
    limits.above = interval.second > M_max - edge;
    const double log_lo = std::log(M_slopes.front());
    const double log_hi = std::log(M_slopes.back());
    const double half_step = 0.5 * (log_hi - log_lo) / (M_slopes.size() - 1);
    const double log_slope = meanLogSlope();
    limits.slope_low = log_slope < log_lo + half_step;
    limits.slope_high = log_slope > log_hi - half_step;
    limits.ceiling_low = ceilingEstimate() < LOW_CEILING;
    return limits;
}

}  // namespace vesk
