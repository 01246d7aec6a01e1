#ifndef VESK_TOOLS_DRILL_REPORT_TYPE_TABLE_H
#define VESK_TOOLS_DRILL_REPORT_TYPE_TABLE_H

#include <string>
#include <vector>

#include "tools/drill_report/record_set.h"
#include "vesk/trial/trial_type_breakdown.h"

namespace drill_report {

class SvgCanvas;

// The picture of each player type's reach rate, for runs that each got a
// type at random (vesk::TrialTypeBreakdown): there the types differ by
// design, and a reader wants each type's numbers rather than a warning.
class TypeTable {
  public:
    explicit TypeTable(const RecordSet & set);

    // See vesk::TrialTypeBreakdown.
    bool byDesign() const { return M_breakdown.byDesign(); }
    std::vector<std::string> lines() const { return M_breakdown.lines(); }

    // The lines under a heading, centred on `x` from the baseline `y`, each
    // with a bar as long as its reach rate; returns the baseline below them.
    double draw(SvgCanvas & canvas, double x, double y) const;

  private:
    vesk::TrialTypeBreakdown M_breakdown;
};

}  // namespace drill_report

#endif
