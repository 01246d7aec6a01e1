#ifndef VESK_TRIAL_TRIAL_RECORD_JSON_H
#define VESK_TRIAL_TRIAL_RECORD_JSON_H

#include <string>

#include "vesk/trial/trial_record.h"

namespace vesk {

// One record as one line of JSON (no newline). Fields that do not apply (no
// kicker, player not seen, type not known) are left out. A number outside
// what a real run can measure (see record_field_limits.h), non-finite
// included, is left out too and named in the field "omitted", as are the
// fields the record itself lists there; so the line is always one that
// trialRecordFromJson accepts. Text that is not valid UTF-8 is replaced, so
// the line is valid JSON whatever a name holds.
std::string trialRecordToJson(const TrialRecord & record);

// Reads a line written by trialRecordToJson. On failure returns false with
// the reason in `error` (a broken or too deeply nested line, a missing or
// unknown field, a value of the wrong kind or outside its bounds) and
// `record` may be partly filled. A field named in "omitted" may be missing
// and keeps its default.
bool trialRecordFromJson(const std::string & line, TrialRecord * record, std::string * error);

}  // namespace vesk

#endif
