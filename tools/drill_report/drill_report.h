#ifndef VESK_TOOLS_DRILL_REPORT_DRILL_REPORT_H
#define VESK_TOOLS_DRILL_REPORT_DRILL_REPORT_H

#include <string>
#include <vector>

#include "vesk/trial/trial_record.h"

namespace drill_report {

// The picture of a set of trials, perhaps from many runs: where the player
// was put and how each trial ended, the reach rate against shot speed and
// against the angle between shot and bearing, and how many cycles reaching
// took.
class DrillReport {
  public:
    DrillReport(const std::vector<vesk::TrialRecord> & records, int file_count);

    // The whole SVG document.
    std::string svg() const;

  private:
    struct Bin {
        long reached = 0;
        long counted = 0;  // trials that take part in rates
    };

    void drawHeader(class SvgCanvas & canvas) const;
    void drawPlacements(class SvgCanvas & canvas) const;
    // Reach rate per bin of `value` (speed or angle).
    void drawRate(class SvgCanvas & canvas, double left, double top, const std::string & title,
                  const std::string & x_label, double step,
                  double (*value)(const vesk::TrialRecord &)) const;
    void drawCycles(class SvgCanvas & canvas) const;

    const std::vector<vesk::TrialRecord> & M_records;
    int M_file_count;
};

// The colour an outcome is drawn in.
const char * outcomeColour(vesk::TrialOutcome outcome);

}  // namespace drill_report

#endif
