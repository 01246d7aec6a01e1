#ifndef VESK_TOOLS_DRILL_REPORT_DRILL_REPORT_H
#define VESK_TOOLS_DRILL_REPORT_DRILL_REPORT_H

#include <cstddef>
#include <string>

#include "tools/drill_report/record_set.h"
#include "vesk/trial/trial_record.h"

namespace drill_report {

class SvgCanvas;

// The picture of a set of trials, perhaps from many runs: the runs'
// settings, where the player was put and how each trial ended, the reach
// rate against shot speed and against the angle between shot and bearing,
// and how many cycles reaching took. Every trial's dot names the trial in
// its tooltip, so that a reader finds it in the files.
class DrillReport {
  public:
    explicit DrillReport(const RecordSet & set);

    // The whole SVG document.
    std::string svg() const;

  private:
    struct Bin {
        long reached = 0;
        long counted = 0;  // trials that take part in rates
    };
    // A reach rate chart: the value a trial is binned by, its bins' width
    // (wider when the data spans many) and the range the axis may take.
    struct RateChart {
        const char * title;
        const char * x_label;
        const char * unit;
        double step;
        double lowest;
        double highest;
        double (*value)(const vesk::TrialRecord &);
    };

    void drawHeader(SvgCanvas & canvas) const;
    void drawPlacements(SvgCanvas & canvas) const;
    // Half the side of the placement chart: room for every placement, within
    // bounds.
    double placementExtent() const;
    void drawRate(SvgCanvas & canvas, double left, double top, const RateChart & chart) const;
    void drawCycles(SvgCanvas & canvas) const;

    const RecordSet & M_set;
};

// The colour an outcome is drawn in.
const char * outcomeColour(vesk::TrialOutcome outcome);

// The tooltip of record `i`'s dot: its file when there are several, trial,
// seed, speed, direction (with the ball's as first seen when recorded),
// outcome and cycles.
std::string trialTitle(const RecordSet & set, std::size_t i);

}  // namespace drill_report

#endif
