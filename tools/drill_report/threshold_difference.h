#ifndef VESK_TOOLS_DRILL_REPORT_THRESHOLD_DIFFERENCE_H
#define VESK_TOOLS_DRILL_REPORT_THRESHOLD_DIFFERENCE_H

#include "vesk/trial/threshold_fit.h"

namespace drill_report {

// The difference of two players' reach thresholds (B - A), from the two
// joint fits' posteriors over the threshold, taken as independent: adaptive
// runs are not paired, since each chose its speeds from its own outcomes.
// Each posterior cell's mass is read as spread evenly over the cell, as the
// fit's own interval reads it; the fits may span different speed ranges.
class ThresholdDifference {
  public:
    ThresholdDifference(const vesk::ThresholdFit & a, const vesk::ThresholdFit & b,
                        double mass = 0.95);

    bool valid() const { return M_valid; }  // both fits valid
    // b.threshold() - a.threshold(); NaN when invalid, as are the others.
    double mean() const { return M_mean; }
    // The equal-tailed interval holding `mass` of the difference's
    // distribution.
    double low() const { return M_low; }
    double high() const { return M_high; }
    // P(threshold_B > threshold_A); within their cells the thresholds are
    // continuous, so a tie has no mass.
    double probabilityBHigher() const { return M_b_higher; }

  private:
    bool M_valid;
    double M_mean;
    double M_low;
    double M_high;
    double M_b_higher;
};

}  // namespace drill_report

#endif
