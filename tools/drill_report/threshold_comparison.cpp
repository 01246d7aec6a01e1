/*
 * Compares two record sets from adaptive runs by the reach threshold fitted to each. The
 * constructor fits both sets and builds their difference from the two finished fits. print()
 * writes each fit with its notes, then the difference when comparable(), then a verdict line whose
 * wording depends on whether the 95 % interval of the difference excludes zero.
 */
#include "tools/drill_report/threshold_comparison.h"

#include <cmath>
#include <ostream>

#include "tools/drill_report/number_text.h"

namespace drill_report {

namespace {

vesk::ThresholdFit fitOf(const RecordSet & set) {
    vesk::ThresholdFit fit;
    fit.fit(set.records());
    return fit;
}

}  // namespace

ThresholdComparison::ThresholdComparison(const RecordSet & a, const RecordSet & b,
                                         const std::string & name_a, const std::string & name_b)
    : M_a(name_a),
      M_b(name_b),
      M_fit_a(fitOf(a)),
      M_fit_b(fitOf(b)),
      M_difference(M_fit_a, M_fit_b) {}

void ThresholdComparison::print(std::ostream & os) const {
    os << "adaptive runs: trials are not paired (each run chose its speeds from its own "
          "outcomes)\n";
    printFit(os, M_a, M_fit_a);
    printFit(os, M_b, M_fit_b);
    // Without comparable() the difference line is skipped; the verdict alone then says which side
    // has no ended trial.
    if (comparable()) {
        os << "difference " << M_b << " - " << M_a << ": " << signedText(M_difference.mean(), 2)
           << ", 95 % interval " << signedText(M_difference.low(), 2) << " to "
           << signedText(M_difference.high(), 2) << "; " << higherText() << '\n';
    }
    os << "verdict: " << verdict() << std::endl;
}

void ThresholdComparison::printFit(std::ostream & os, const std::string & name,
                                   const vesk::ThresholdFit & fit) const {
    // An invalid fit prints one line and skips the note and the curve check.
    if (!fit.valid()) {
        os << "threshold " << name << ": not estimated (no adaptive trial ended)\n";
        return;
    }
    os << "threshold " << name << ": " << fixedText(fit.threshold(), 2) << " (95 % interval "
       << fixedText(fit.thresholdLow(), 2) << " to " << fixedText(fit.thresholdHigh(), 2)
       << ") over " << fit.trials() << " trials\n";
    if (!fit.note().empty()) os << "warning: threshold " << name << ": " << fit.note() << '\n';
    if (!fit.fitsData()) {
        os << "warning: threshold " << name
           << ": the fitted curve does not match the observed reach: read it with care\n";
    }
}

std::string ThresholdComparison::higherText() const {
    return "P(" + M_b + " higher) " + probabilityText(M_difference.probabilityBHigher());
}

std::string ThresholdComparison::verdict() const {
    if (!comparable()) {
        // A valid fit for a blames b; otherwise a is named, including when both fits fail.
        return "nothing to compare: " + (M_fit_a.valid() ? M_b : M_a) +
               " has no adaptive trial that ended";
    }
    const ThresholdDifference & d = M_difference;
    const std::string tail = ", " + higherText() + ", " + std::to_string(M_fit_a.trials()) +
                             " and " + std::to_string(M_fit_b.trials()) + " trials";
    // Called clear only when the 95 % interval excludes zero. For a lower result the bounds are
    // swapped and made positive, so an interval of -0.30 to -0.10 reads "0.10 to 0.30" lower.
    if (d.low() > 0.0 || d.high() < 0.0) {
        const bool higher = d.low() > 0.0;
        return M_b + "'s reach threshold is " + fixedText(std::fabs(d.mean()), 2) +
               (higher ? " higher" : " lower") + " than " + M_a + "'s (95 % interval " +
               fixedText(std::fabs(higher ? d.low() : d.high()), 2) + " to " +
               fixedText(std::fabs(higher ? d.high() : d.low()), 2) + ")" + tail;
    }
    // An interval touching or spanning zero, such as -0.05 to 0.20, is shown with signed values.
    return "no clear difference in reach threshold: " + M_b + " - " + M_a + " is " +
           signedText(d.mean(), 2) + " (95 % interval " + signedText(d.low(), 2) + " to " +
           signedText(d.high(), 2) + ")" + tail;
}

}  // namespace drill_report
