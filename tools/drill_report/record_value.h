#ifndef VESK_TOOLS_DRILL_REPORT_RECORD_VALUE_H
#define VESK_TOOLS_DRILL_REPORT_RECORD_VALUE_H

#include <string>
#include <vector>

#include "vesk/trial/trial_record.h"

namespace drill_report {

// A number of each record named on the command line: a numeric var of the
// drill's own by that name, or else the record's number field of that name
// ("shot_speed", "cycles", "ball_start_x", ...). A record has no such number
// when it holds neither, when the field does not apply to it (a shot's field
// on another drill's record, a player not seen) or was left out.
class RecordValue {
  public:
    explicit RecordValue(const std::string & name);

    const std::string & name() const { return M_name; }

    // False when `record` has no such number.
    bool of(const vesk::TrialRecord & record, double * value) const;
    // Whether any of `records` has it.
    bool anyOf(const std::vector<vesk::TrialRecord> & records) const;

  private:
    std::string M_name;
};

// Whether `name` is a number field of records (a shot's or a start's, or
// one every record has).
bool isRecordNumber(const std::string & name);

// The name of the first numeric var met in `records`; empty when none has
// one.
std::string firstNumericVar(const std::vector<vesk::TrialRecord> & records);

}  // namespace drill_report

#endif
