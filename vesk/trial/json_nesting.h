#ifndef VESK_TRIAL_JSON_NESTING_H
#define VESK_TRIAL_JSON_NESTING_H

#include <string>

namespace vesk {

enum JsonNesting {
    JSON_NESTING_OK,        // valid JSON, nested no deeper than asked
    JSON_NESTING_TOO_DEEP,  // an object or array deeper than asked
    JSON_NESTING_INVALID,   // not valid JSON
};

// Checks `text` as JSON without building it: the check stops at the first
// object or array deeper than `max_depth` (the outermost one is depth 1), so
// a line of a million brackets costs no more than a short one.
JsonNesting checkJsonNesting(const std::string & text, int max_depth);

}  // namespace vesk

#endif
