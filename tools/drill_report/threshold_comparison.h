#ifndef VESK_TOOLS_DRILL_REPORT_THRESHOLD_COMPARISON_H
#define VESK_TOOLS_DRILL_REPORT_THRESHOLD_COMPARISON_H

#include <iosfwd>
#include <string>

#include "tools/drill_report/record_set.h"
#include "tools/drill_report/threshold_difference.h"
#include "vesk/trial/threshold_fit.h"

namespace drill_report {

// The printed comparison of two players' adaptive runs. Their trials do not
// pair (each run chose its speeds from its own outcomes), so each player's
// reach threshold is fitted jointly over all his adaptive trials, and the
// two fits are compared: the difference B - A with its 95 % interval and the
// probability that B's threshold is the higher, then one line of verdict
// that claims no more than the interval supports. What makes a fit doubtful
// is named under it.
class ThresholdComparison {
  public:
    ThresholdComparison(const RecordSet & a, const RecordSet & b, const std::string & name_a,
                        const std::string & name_b);

    // Whether both fits are valid: each player has an adaptive trial that
    // ended.
    bool comparable() const { return M_difference.valid(); }

    void print(std::ostream & os) const;
    // The verdict without "verdict: ", for example "B's reach threshold is
    // 0.32 higher than A's (95 % interval 0.14 to 0.51), P(B higher) =
    // 0.998, 60 and 58 trials".
    std::string verdict() const;

    const vesk::ThresholdFit & fitA() const { return M_fit_a; }
    const vesk::ThresholdFit & fitB() const { return M_fit_b; }

  private:
    void printFit(std::ostream & os, const std::string & name,
                  const vesk::ThresholdFit & fit) const;
    std::string higherText() const;

    std::string M_a;
    std::string M_b;
    vesk::ThresholdFit M_fit_a;
    vesk::ThresholdFit M_fit_b;
    ThresholdDifference M_difference;
};

}  // namespace drill_report

#endif
