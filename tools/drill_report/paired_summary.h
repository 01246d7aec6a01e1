#ifndef VESK_TOOLS_DRILL_REPORT_PAIRED_SUMMARY_H
#define VESK_TOOLS_DRILL_REPORT_PAIRED_SUMMARY_H

#include <iosfwd>
#include <string>

#include "tools/drill_report/paired_trials.h"

namespace drill_report {

// The printed comparison of two players over paired trials: how the trials
// paired and what was left out (each differing pair on a line of its own,
// ten at most), the paired counts, both reach rates, their difference B - A
// with Tango's score interval, McNemar's exact p, the paired
// difference in cycles to reach with a bootstrap interval, and one line of
// verdict that claims no more than the interval supports. The players are
// called by the names given.
class PairedSummary {
  public:
    static constexpr int MAX_LISTED = 10;

    PairedSummary(const PairedTrials & trials, const std::string & name_a,
                  const std::string & name_b);

    // Whether any pair counts: without one there is nothing to compare.
    bool comparable() const { return !M_trials.pairs().empty(); }

    // Every line, the verdict last.
    void print(std::ostream & os) const;
    // "pairs: 40 by seed and trial; left out: 1 whose shot differs, 2 only
    // in A, 0 only in B, 0 unfinished".
    std::string pairsLine() const;
    // The verdict without "verdict: ", for example "B reaches 20.0 points
    // more often than A (95 % interval 6.1 to 32.9), p = 0.021, 40 pairs".
    std::string verdict() const;

  private:
    void printDiffering(std::ostream & os) const;
    void printStatistics(std::ostream & os) const;
    std::string cyclesLine() const;

    const PairedTrials & M_trials;
    std::string M_a;
    std::string M_b;
};

}  // namespace drill_report

#endif
