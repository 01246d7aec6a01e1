#include "vesk/trial/psi_estimator.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

namespace vesk {

namespace {

const double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
// Far below what rounding of the information sums leaves significant.
const double NEGLIGIBLE_MASS = 1.0e-12;

// Entropy in nats of an outcome with success probability p.
double binaryEntropy(double p) {
    if (p <= 0.0 || p >= 1.0) {
        return 0.0;
    }
    return -p * std::log(p) - (1.0 - p) * std::log(1.0 - p);
}

}  // namespace

PsiEstimator::PsiEstimator(double min, double max, const PsiGrid & grid)
    : M_valid(false), M_min(min), M_max(max), M_trials(0) {
    if (!checkArguments(grid)) {
        std::cerr << "PsiEstimator: unusable range [" << min << ", " << max << ") or grid"
                  << std::endl;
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
    if (grid.thresholds < 2 || grid.slopes < 2 || grid.stimuli < 1) {
        return false;
    }
    // Keeps the tables within a few hundred megabytes at worst.
    const double cells = double(grid.thresholds) * grid.slopes * grid.stimuli;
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
    M_stimuli.resize(grid.stimuli);
    for (int s = 0; s < grid.stimuli; ++s) {
        M_stimuli[s] = M_min + width * s / grid.stimuli;
    }
    M_posterior.resize(M_thresholds.size() * M_slopes.size());
    M_marginal.assign(M_thresholds.size(), 0.0);
    reset();
}

void PsiEstimator::reset() {
    M_trials = 0;
    if (M_posterior.empty()) {
        return;
    }
    // Uniform over the grid: uniform threshold, log-uniform slope.
    const double each = 1.0 / M_posterior.size();
    for (double & post : M_posterior) {
        post = each;
    }
}

void PsiEstimator::buildTables() {
    const std::size_t points = M_posterior.size();
    M_success.resize(points * M_stimuli.size());
    M_entropy.resize(points * M_stimuli.size());
    for (std::size_t s = 0; s < M_stimuli.size(); ++s) {
        for (std::size_t i = 0; i < M_thresholds.size(); ++i) {
            for (std::size_t j = 0; j < M_slopes.size(); ++j) {
                const std::size_t at = s * points + i * M_slopes.size() + j;
                M_success[at] = successProbability(M_stimuli[s], M_thresholds[i], M_slopes[j]);
                M_entropy[at] = binaryEntropy(M_success[at]);
            }
        }
    }
}

double PsiEstimator::successProbability(double stimulus, double threshold, double slope) {
    const double logistic = 1.0 / (1.0 + std::exp(slope * (stimulus - threshold)));
    return LAPSE_RATE + (1.0 - 2.0 * LAPSE_RATE) * logistic;
}

// The expected posterior entropy after a trial at x is H(posterior) - I(x),
// with I(x) = h(P(x)) - sum_k post_k h(p_k(x)) the information the outcome
// carries; H(posterior) does not depend on x, so maximising I is enough.
double PsiEstimator::nextStimulus() const {
    if (!M_valid) {
        return NOT_A_NUMBER;
    }
    const std::size_t points = M_posterior.size();
    std::size_t begin = 0;
    std::size_t end = 0;
    activePoints(&begin, &end);
    const double * post = M_posterior.data();
    std::size_t best = 0;
    double best_information = -std::numeric_limits<double>::infinity();
    for (std::size_t s = 0; s < M_stimuli.size(); ++s) {
        const double * success = M_success.data() + s * points;
        const double * entropy = M_entropy.data() + s * points;
        double mean_success = 0.0;
        double mean_entropy = 0.0;
        for (std::size_t k = begin; k < end; ++k) {
            mean_success += post[k] * success[k];
            mean_entropy += post[k] * entropy[k];
        }
        const double information = binaryEntropy(mean_success) - mean_entropy;
        if (information > best_information) {
            best_information = information;
            best = s;
        }
    }
    return M_stimuli[best];
}

// Threshold rows at either end that the trials have all but ruled out cannot
// sway the choice, yet would cost most of its time late in a run: the span
// kept runs from the first to the last row holding more than NEGLIGIBLE_MASS.
void PsiEstimator::activePoints(std::size_t * begin, std::size_t * end) const {
    const std::vector<double> & marginal = thresholdMarginal();
    std::size_t first = 0;
    while (first + 1 < marginal.size() && marginal[first] <= NEGLIGIBLE_MASS) {
        ++first;
    }
    std::size_t last = marginal.size() - 1;
    while (last > first && marginal[last] <= NEGLIGIBLE_MASS) {
        --last;
    }
    *begin = first * M_slopes.size();
    *end = (last + 1) * M_slopes.size();
}

bool PsiEstimator::update(double stimulus, bool success) {
    if (!M_valid || !std::isfinite(stimulus)) {
        return false;
    }
    double total = 0.0;
    for (std::size_t i = 0; i < M_thresholds.size(); ++i) {
        for (std::size_t j = 0; j < M_slopes.size(); ++j) {
            const double p = successProbability(stimulus, M_thresholds[i], M_slopes[j]);
            double & post = M_posterior[i * M_slopes.size() + j];
            post *= success ? p : 1.0 - p;
            total += post;
        }
    }
    // The lapse keeps every likelihood at least LAPSE_RATE, so the total
    // shrinks by that factor per trial at most; renormalising each time keeps
    // it far from underflow.
    for (double & post : M_posterior) {
        post /= total;
    }
    ++M_trials;
    return true;
}

const std::vector<double> & PsiEstimator::thresholdMarginal() const {
    const std::size_t slopes = M_slopes.size();
    const double * post = M_posterior.data();
    for (std::size_t i = 0; i < M_thresholds.size(); ++i) {
        double sum = 0.0;
        for (std::size_t j = 0; j < slopes; ++j) {
            sum += post[i * slopes + j];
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

double PsiEstimator::slopeEstimate() const {
    if (!M_valid) {
        return NOT_A_NUMBER;
    }
    double mean = 0.0;
    for (std::size_t i = 0; i < M_thresholds.size(); ++i) {
        for (std::size_t j = 0; j < M_slopes.size(); ++j) {
            mean += M_posterior[i * M_slopes.size() + j] * M_slopes[j];
        }
    }
    return mean;
}

}  // namespace vesk
