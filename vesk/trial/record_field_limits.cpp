/*
 * Checks the fields of a statistics record against fixed, inclusive bounds. Each number field has
 * one row in a whole-number table or a real-number table, and each check finds that row by a
 * linear scan on the field's name. Text fields are only listed, and have no bounds. A trial's vars
 * are checked against the constants from the header instead of a table.
 */
#include "vesk/trial/record_field_limits.h"

#include <climits>
#include <cmath>
#include <sstream>

namespace vesk {

namespace {

// The one upper bound for every cycle count and trial number, so all of them print as at most nine
// digits.
const long long CYCLE_MAX = 999999999LL;
const double POSITION_MAX = 1000.0;
const double SPEED_MAX = 100.0;
const double ANGLE_MAX = 360.0;
const double DISTANCE_MAX = 2000.0;

// Inclusive [low, high] for a field that holds a long long; the real-number row below has the same
// shape with doubles.
struct WholeLimits {
    const char * name;
    long long low;
    long long high;
};

struct RealLimits {
    const char * name;
    double low;
    double high;
};

// No name appears in both tables. fieldBoundsText looks in this table first, so a name added to
// both would report whole-number bounds. The seed's low end of -1 is the record's "not known".
const WholeLimits WHOLE_FIELDS[] = {
    {"trial", 1, CYCLE_MAX},        {"shot_cycle", 0, CYCLE_MAX},  {"cycles", 0, CYCLE_MAX},
    {"trial_cycles", 0, CYCLE_MAX}, {"start_cycle", 0, CYCLE_MAX}, {"unum", 1, 11},
    {"kicker_unum", 1, 11},         {"player_type", 0, 999},       {"seed", -1, LLONG_MAX},
};

const RealLimits REAL_FIELDS[] = {
    {"place_x", -POSITION_MAX, POSITION_MAX},
    {"place_y", -POSITION_MAX, POSITION_MAX},
    {"ball_x", -POSITION_MAX, POSITION_MAX},
    {"ball_y", -POSITION_MAX, POSITION_MAX},
    {"player_x_at_shot", -POSITION_MAX, POSITION_MAX},
    {"player_y_at_shot", -POSITION_MAX, POSITION_MAX},
    {"ball_start_x", -POSITION_MAX, POSITION_MAX},
    {"ball_start_y", -POSITION_MAX, POSITION_MAX},
    {"ball_start_vx", -SPEED_MAX, SPEED_MAX},
    {"ball_start_vy", -SPEED_MAX, SPEED_MAX},
    {"shot_speed", 0.0, SPEED_MAX},
    {"seen_shot_speed", 0.0, SPEED_MAX},
    {"adapt_speed", 0.0, SPEED_MAX},
    {"shot_speed_min", 0.0, SPEED_MAX},
    {"shot_speed_max", 0.0, SPEED_MAX},
    {"threshold", 0.0, SPEED_MAX},
    {"threshold_low", 0.0, SPEED_MAX},
    {"threshold_high", 0.0, SPEED_MAX},
    {"shot_dir", -ANGLE_MAX, ANGLE_MAX},
    {"seen_shot_dir", -ANGLE_MAX, ANGLE_MAX},
    {"angle_to_bearing", -ANGLE_MAX, ANGLE_MAX},
    {"player_dist", 0.0, DISTANCE_MAX},
    {"dist_at_shot", 0.0, DISTANCE_MAX},
    {"kickable_area", 0.0, DISTANCE_MAX},
    {"slope", 0.0, 1e9},
    {"ceiling", 0.0, 1.0},
    {"version", 1.0, 1000.0},
};

// These count as record fields, but isNumberField is false for them, so none of them can be named
// as left out.
const char * const TEXT_FIELDS[] = {
    "team", "outcome", "kicker_side", "player_type_source", "adapt_note", "omitted", "vars",
};

// Returns a pointer into the static table, valid for the whole program, or nullptr for any name
// not listed, the empty name included.
const WholeLimits * wholeLimits(const std::string & name) {
    for (const WholeLimits & limits : WHOLE_FIELDS) {
        if (name == limits.name) return &limits;
    }
    return nullptr;
}

const RealLimits * realLimits(const std::string & name) {
    for (const RealLimits & limits : REAL_FIELDS) {
        if (name == limits.name) return &limits;
    }
    return nullptr;
}

// Uses the stream's default format of six significant digits. CYCLE_MAX, a long long, prints as
// "999999999", the slope's 1e9, a double, as "1e+09", and the seed's LLONG_MAX in full.
template <typename T>
std::string boundsText(T low, T high) {
    std::ostringstream text;
    text << '[' << low << ", " << high << ']';
    return text.str();
}

}  // namespace

bool isRecordField(const std::string & name) {
    if (isNumberField(name)) return true;
    for (const char * text : TEXT_FIELDS) {
        if (name == text) return true;
    }
    return false;
}

bool isNumberField(const std::string & name) {
    return wholeLimits(name) != nullptr || realLimits(name) != nullptr;
}

bool isWholeField(const std::string & name) {
    return wholeLimits(name) != nullptr;
}

bool acceptsWhole(const std::string & name, long long value) {
    const WholeLimits * limits = wholeLimits(name);
    // An unknown name yields a null pointer, which the && stops on before any bound is read.
    return limits && limits->low <= value && value <= limits->high;
}

bool acceptsReal(const std::string & name, double value) {
    const RealLimits * limits = realLimits(name);
    // NaN fails both comparisons; an infinity the second or the first.
    return limits && limits->low <= value && value <= limits->high;
}

std::string fieldBoundsText(const std::string & name) {
    if (const WholeLimits * limits = wholeLimits(name)) {
        return boundsText(limits->low, limits->high);
    }
    if (const RealLimits * limits = realLimits(name)) {
        return boundsText(limits->low, limits->high);
    }
    return std::string();
}

// A NaN min or max also fails min <= max, so it too returns true.
bool withinSpeedRange(double value, double min, double max) {
    if (!(min <= max)) return true;
    // The estimator's arithmetic may land a rounding beyond an end.
    const double slack = 1e-9 * std::fmax(1.0, std::fabs(max));
    return min - slack <= value && value <= max + slack;
}

// Only ASCII letters, digits and '_' pass, so any byte of a multi-byte character fails. "_x1" is a
// name and "1x" is not.
bool isVarName(const std::string & name) {
    if (name.empty() || name.size() > MAX_VAR_NAME_LENGTH) return false;
    if (name[0] >= '0' && name[0] <= '9') return false;
    for (char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9') && c != '_') return false;
    }
    return true;
}

bool acceptsVarText(const std::string & text) {
    // Counts bytes and never looks at the content.
    return text.size() <= MAX_VAR_TEXT_LENGTH;
}

bool acceptsVarNumber(double value) {
    // NaN fails both comparisons; an infinity one of them.
    return -VAR_NUMBER_MAX <= value && value <= VAR_NUMBER_MAX;
}

std::string varBoundsText() {
    // With the default format this gives "[-1e+15, 1e+15]".
    return boundsText(-VAR_NUMBER_MAX, VAR_NUMBER_MAX);
}

bool isPlayerTypeSource(const std::string & source) {
    // An exact, case-sensitive match, so the empty string of an unknown source is refused.
    return source == "start" || source == "set" || source == "estimated";
}

}  // namespace vesk
