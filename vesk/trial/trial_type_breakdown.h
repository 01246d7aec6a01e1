#ifndef VESK_TRIAL_TRIAL_TYPE_BREAKDOWN_H
#define VESK_TRIAL_TRIAL_TYPE_BREAKDOWN_H

#include <ostream>
#include <string>
#include <vector>

#include "vesk/trial/trial_record.h"
#include "vesk/trial/trial_summary.h"

namespace vesk {

// The reach rate of each player type, for runs that each got a type at
// random: there the types differ by design, and a reader wants each type's
// numbers rather than a warning that the runs differ.
class TrialTypeBreakdown {
  public:
    struct Row {
        int type;
        double kickable_area;  // negative: not recorded
        TrialSummary summary;
    };

    explicit TrialTypeBreakdown(const std::vector<TrialRecord> & records);

    // True when the records hold more than one player type, the trainer set
    // every record's type (source "set") and each type has one kickable area
    // (the same id with another reach is another game's player).
    bool byDesign() const { return M_by_design; }
    // The types, the lowest first.
    const std::vector<Row> & rows() const { return M_rows; }

    // One line per type, the lowest first, for example "player type 3: 12
    // trials, reach rate 50.0 % (95 % Wilson interval 25.4 % to 74.6 %),
    // kickable area 1.139 m"; none unless byDesign(). Trials are those ended.
    std::vector<std::string> lines() const;

    // The lines under "  by player type (chosen at random for each run):",
    // indented, as the end of a summary; nothing unless byDesign().
    void print(std::ostream & os) const;

  private:
    std::vector<Row> M_rows;
    bool M_by_design = false;
};

}  // namespace vesk

#endif
