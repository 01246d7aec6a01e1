#ifndef VESK_TOOLS_DRILL_REPORT_TYPE_TABLE_H
#define VESK_TOOLS_DRILL_REPORT_TYPE_TABLE_H

#include <string>
#include <vector>

#include "tools/drill_report/record_set.h"
#include "vesk/trial/trial_summary.h"

namespace drill_report {

class SvgCanvas;

// The reach rate of each player type, for runs that each got a type at
// random: there the types differ by design, and a reader wants each type's
// numbers rather than a warning that the runs differ.
class TypeTable {
  public:
    explicit TypeTable(const RecordSet & set);

    // True when the records hold more than one player type, the trainer set
    // every record's type (source "set") and each type has one kickable area
    // (the same id with another reach is another game's player).
    bool byDesign() const { return M_by_design; }

    // One line per type, the lowest first, for example "player type 3: 12
    // trials, reach rate 50.0 % (95 % Wilson interval 25.4 % to 74.6 %),
    // kickable area 1.139 m"; none unless byDesign(). Trials are those ended.
    std::vector<std::string> lines() const;

    // The lines under a heading, centred on `x` from the baseline `y`, each
    // with a bar as long as its reach rate; returns the baseline below them.
    double draw(SvgCanvas & canvas, double x, double y) const;

  private:
    struct Row {
        int type;
        double kickable_area;
        vesk::TrialSummary summary;
    };

    std::vector<Row> M_rows;
    bool M_by_design = false;
};

}  // namespace drill_report

#endif
