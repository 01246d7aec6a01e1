/*
 * Converts a record's vars to and from the "vars" object of its JSON line. writeTrialVars writes
 * every text, and each number the reader would accept, in entry order. It returns the "vars.NAME"
 * names of the numbers it left out. readTrialVars rebuilds a TrialVars from that object and checks
 * each key and value against the same bounds as set. It also refuses a name that the omitted list
 * names as well, so no var is both written and listed.
 */
#include "vesk/trial/trial_vars_json.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "vesk/trial/record_field_limits.h"

namespace vesk {

const char * const OMITTED_VAR_PREFIX = "vars.";

namespace {

using nlohmann::ordered_json;

// Whole numbers go out without a fraction: a count reads as one.
void putNumber(ordered_json & object, const std::string & name, double value) {
    // Below 2^53 every whole double converts exactly to long long, so 3.0 goes out as 3. Values
    // such as 2.5, 1e20, infinity and NaN stay doubles, because NaN fails the floor test and
    // infinity fails the size test.
    const double MAX_EXACT = 9007199254740992.0;  // 2^53
    if (value == std::floor(value) && std::fabs(value) < MAX_EXACT) {
        object[name] = static_cast<long long>(value);
    } else {
        object[name] = value;
    }
}

std::string varName(const std::string & name) {
    // A long name would make the message as long: it is not repeated.
    return name.size() <= MAX_VAR_NAME_LENGTH ? "var \"" + name + "\"" : "a var";
}

}  // namespace

bool isOmittedVar(const std::string & name) {
    const std::string prefix = OMITTED_VAR_PREFIX;
    // The prefix must match before the rest is checked: "vars.dist" passes when "dist" is a var
    // name, while "var" or "x.dist" fail on the prefix.
    return name.compare(0, prefix.size(), prefix) == 0 && isVarName(name.substr(prefix.size()));
}

std::vector<std::string> writeTrialVars(const TrialRecord & record, ordered_json * line) {
    std::vector<std::string> omitted;
    ordered_json vars = ordered_json::object();
    for (const TrialVars::Entry & entry : record.vars.entries()) {
        const std::string listed = OMITTED_VAR_PREFIX + entry.name;
        // Texts go out unchecked because set already refused any text beyond the bounds.
        if (entry.is_text) {
            vars[entry.name] = entry.text;
        } else if (record.omits(listed) || !acceptsVarNumber(entry.number)) {
            omitted.push_back(listed);
        } else {
            putNumber(vars, entry.name, entry.number);
        }
    }
    // Numbers read back as left out are no longer held, but stay named.
    for (const std::string & name : record.omitted) {
        // The find keeps each name once, even when both loops reach it.
        if (isOmittedVar(name) &&
            std::find(omitted.begin(), omitted.end(), name) == omitted.end()) {
            omitted.push_back(name);
        }
    }
    // An empty object is not written, and the reader takes a line with no "vars" key as no vars.
    if (!vars.empty()) (*line)["vars"] = vars;
    return omitted;
}

bool readTrialVars(const ordered_json & line, const std::vector<std::string> & omitted,
                   TrialVars * vars, std::string * error) {
    // Cleared first, so after a failure vars holds the entries read before the error, not its old
    // contents.
    vars->clear();
    const ordered_json::const_iterator object = line.find("vars");
    if (object == line.end()) return true;
    if (!object->is_object()) {
        *error = "field \"vars\" is not an object";
        return false;
    }
    // Checking the size before any set means slotFor's MAX_VARS limit can't silently drop a value.
    // The keys of a JSON object are unique, so every checked name gets its own slot.
    if (object->size() > MAX_VARS) {
        *error = "field \"vars\" holds more than " + std::to_string(MAX_VARS) + " values";
        return false;
    }
    for (ordered_json::const_iterator it = object->begin(); it != object->end(); ++it) {
        const std::string & name = it.key();
        if (!isVarName(name)) {
            *error = varName(name) + " is not named by up to " +
                     std::to_string(MAX_VAR_NAME_LENGTH) +
                     " letters, digits and '_' (not first a digit)";
            return false;
        }
        // A var given here that omitted also names would contradict itself, so the line is
        // refused.
        if (std::find(omitted.begin(), omitted.end(), OMITTED_VAR_PREFIX + name) != omitted.end()) {
            *error = varName(name) + " is both given and omitted";
            return false;
        }
        if (it->is_string()) {
            const std::string text = it->get<std::string>();
            if (!acceptsVarText(text)) {
                *error = varName(name) + " is longer than " + std::to_string(MAX_VAR_TEXT_LENGTH) +
                         " bytes";
                return false;
            }
            vars->set(name, text);
        } else if (it->is_number()) {
            // A whole number that putNumber wrote as an integer below 2^53 comes back as the same
            // double.
            const double value = it->get<double>();
            if (!acceptsVarNumber(value)) {
                *error = varName(name) + " is outside " + varBoundsText();
                return false;
            }
            vars->set(name, value);
        } else {
            *error = varName(name) + " is neither a number nor a text";
            return false;
        }
    }
    return true;
}

}  // namespace vesk
