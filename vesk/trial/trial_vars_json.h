#ifndef VESK_TRIAL_TRIAL_VARS_JSON_H
#define VESK_TRIAL_TRIAL_VARS_JSON_H

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "vesk/trial/trial_record.h"

namespace vesk {

// The part of a record's line that holds its vars: the object "vars". Used
// by trial_record_json.cpp alone.

// The prefix that names a var's number in a record's "omitted".
extern const char * const OMITTED_VAR_PREFIX;
// Whether `name` in a record's "omitted" names a var's number: "vars.NAME"
// with a name a var may have.
bool isOmittedVar(const std::string & name);

// Puts `record`'s vars on `line` as the object "vars" (nothing when no
// value is written) and returns the names ("vars.NAME") of the numbers left
// out: those the reader would refuse, and those the record lists as
// omitted, whether or not it holds them.
std::vector<std::string> writeTrialVars(const TrialRecord & record, nlohmann::ordered_json * line);

// Reads the object "vars" of `line`, when there is one, into `vars`; false
// with the reason in `error` for anything but an object of bounded names
// and values, or a var both given and named in `omitted`.
bool readTrialVars(const nlohmann::ordered_json & line, const std::vector<std::string> & omitted,
                   TrialVars * vars, std::string * error);

}  // namespace vesk

#endif
