#ifndef VESK_TOOLS_DRILL_REPORT_BOOTSTRAP_MEDIAN_H
#define VESK_TOOLS_DRILL_REPORT_BOOTSTRAP_MEDIAN_H

#include <vector>

namespace drill_report {

// The median of paired differences with a percentile bootstrap interval.
// Seeded, so that a report read twice says the same; resampling draws
// indices with its own mapping from std::mt19937 output (not
// std::uniform_int_distribution, whose results differ between standard
// libraries).
class BootstrapMedian {
  public:
    static constexpr int DEFAULT_RESAMPLES = 2000;
    static constexpr unsigned long DEFAULT_SEED = 1;
    static constexpr double DEFAULT_MASS = 0.95;

    // Non-finite values are left out. Fewer than one resample counts as
    // one; a mass outside [0, 1] as DEFAULT_MASS.
    BootstrapMedian(const std::vector<double> & values, unsigned long seed = DEFAULT_SEED,
                    int resamples = DEFAULT_RESAMPLES, double mass = DEFAULT_MASS);

    bool valid() const { return !M_values.empty(); }  // false with no values
    long count() const { return static_cast<long>(M_values.size()); }
    // Of the values (mean of the two middle ones when even); NaN when invalid.
    double median() const { return M_median; }
    // The equal-tailed percentile interval of the resampled medians holding
    // `mass` of them; NaN when invalid.
    double low() const { return M_low; }
    double high() const { return M_high; }
    int resamples() const { return M_resamples; }
    unsigned long seed() const { return M_seed; }

  private:
    std::vector<double> M_values;  // sorted
    unsigned long M_seed;
    int M_resamples;
    double M_median;
    double M_low;
    double M_high;

    void resample(double mass);
};

}  // namespace drill_report

#endif
