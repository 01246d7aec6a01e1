#ifndef VESK_TOOLS_DRILL_REPORT_COMPARISON_REPORT_H
#define VESK_TOOLS_DRILL_REPORT_COMPARISON_REPORT_H

#include <string>
#include <vector>

#include "tools/drill_report/drill_report.h"
#include "tools/drill_report/paired_summary.h"
#include "tools/drill_report/paired_trials.h"
#include "tools/drill_report/record_set.h"
#include "tools/drill_report/threshold_comparison.h"

namespace drill_report {

class SvgCanvas;

// The picture of a comparison of two players, A and B side by side, each in
// his own colour: the names, counts and verdict on top; the reach rate
// against a number of the records (the shot speed by default) and against
// the angle between shot and bearing, both players' bars in one chart each.
//
// Over paired trials the rates are the paired trials' own, the placements
// show which shots only one player reached (in his colour; the pairs both or
// neither reached faint), each dot naming its seed and trial, and a table
// holds the paired counts. Over adaptive runs, which do not pair, the rates
// are over every trial, and one chart holds both fitted reach curves with
// their thresholds' bands.
class ComparisonReport {
  public:
    struct Names {
        std::string a;
        std::string b;
    };

    ComparisonReport(const PairedTrials & trials, const PairedSummary & summary,
                     const Names & names, const DrillReport::Axes & axes);
    ComparisonReport(const RecordSet & a, const RecordSet & b,
                     const ThresholdComparison & thresholds, const Names & names,
                     const DrillReport::Axes & axes);

    // The whole SVG document.
    std::string svg() const;

  private:
    // Returns the baseline below the header's last line.
    double drawHeader(SvgCanvas & canvas) const;
    void drawPairs(SvgCanvas & canvas, double left, double top) const;
    void drawCounts(SvgCanvas & canvas, double left, double top) const;
    void drawCurves(SvgCanvas & canvas, double left, double top) const;
    // A pair's dot: its tooltip and colour, and whether it is discordant.
    std::string pairTitle(const PairedTrials::Pair & pair) const;

    const RecordSet & M_a;
    const RecordSet & M_b;
    const PairedTrials * M_trials;             // null over adaptive runs
    const ThresholdComparison * M_thresholds;  // null over paired trials
    Names M_names;
    DrillReport::Axes M_axes;
    std::string M_about;  // the line on how the trials paired
    std::string M_verdict;
    // The records the rates are drawn from.
    std::vector<vesk::TrialRecord> M_rated_a;
    std::vector<vesk::TrialRecord> M_rated_b;
};

}  // namespace drill_report

#endif
