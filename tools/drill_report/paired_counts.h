#ifndef VESK_TOOLS_DRILL_REPORT_PAIRED_COUNTS_H
#define VESK_TOOLS_DRILL_REPORT_PAIRED_COUNTS_H

#include "vesk/trial/wilson_interval.h"

namespace drill_report {

// Two players' outcomes over the same trials, pair by pair: how many pairs
// both reached, only A, only B, neither. Pairing removes what the shots have
// in common, so a difference shows with far fewer trials than two separate
// samples need.
class PairedCounts {
  public:
    // Negative counts are taken as 0.
    PairedCounts(long both, long only_a, long only_b, long neither);

    long both() const { return M_both; }
    long onlyA() const { return M_only_a; }
    long onlyB() const { return M_only_b; }
    long neither() const { return M_neither; }
    long pairs() const { return M_both + M_only_a + M_only_b + M_neither; }

    double rateA() const;       // (both + only_a) / pairs; 0 with no pairs
    double rateB() const;       // (both + only_b) / pairs; 0 with no pairs
    double difference() const;  // rateB - rateA

    // Tango's score interval for the difference of paired proportions
    // (Tango 1998): every difference whose score test, with the discordant
    // rates fitted under that difference, does not reject at `z`. [-1, 1]
    // with no pairs; always contains difference() and stays within
    // [-1, 1]. Unlike intervals built from each rate's own limits, it keeps
    // an honest width when the two players agree on every pair: 20 pairs
    // without a discordant one leave +-z^2 / (20 + z^2), 16 points.
    struct Interval {
        double low;
        double high;
    };
    Interval differenceInterval(double z = vesk::WILSON_Z95) const;

    // The exact two-sided McNemar p-value: twice the binomial(only_a +
    // only_b, 1/2) tail at min(only_a, only_b), at most 1; 1 with no
    // discordant pair. Exact for any count (log-space or recurrence; no
    // overflow for thousands of pairs).
    double mcnemarP() const;

  private:
    long M_both;
    long M_only_a;
    long M_only_b;
    long M_neither;

    // The score statistic of the discordant counts were the difference
    // `delta`: decreasing in delta, +-infinity where no pair could differ.
    double score(double delta) const;
    // The difference where score() crosses `level`, by bisection.
    double scoreCrossing(double level) const;
};

}  // namespace drill_report

#endif
