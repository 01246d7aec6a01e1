#ifndef VESK_TRIAL_TRIAL_RECORD_JSON_H
#define VESK_TRIAL_TRIAL_RECORD_JSON_H

#include <string>

#include "vesk/trial/trial_record.h"

namespace vesk {

// One record as one line of JSON (no newline). Fields that do not apply (no
// kicker, player not seen, type not known) are left out. Text that is not
// valid UTF-8 is replaced, so the line is valid JSON whatever a name holds.
std::string trialRecordToJson(const TrialRecord & record);

// Reads a line written by trialRecordToJson. On failure returns false with
// the reason in `error` (a broken line, a missing or unknown field, a value
// of the wrong kind) and `record` may be partly filled.
bool trialRecordFromJson(const std::string & line, TrialRecord * record, std::string * error);

}  // namespace vesk

#endif
