#include "vesk/trial/trial_record_json.h"

#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>
#include <type_traits>
#include <vector>

#include "vesk/trial/json_nesting.h"
#include "vesk/trial/record_field_limits.h"
#include "vesk/trial/trial_vars_json.h"

namespace vesk {

namespace {

// Parsed in order: a record's vars are written back in the order they came.
using json = nlohmann::ordered_json;

// A record is an object; its deepest parts, the list of omitted fields and
// the vars, sit one level below.
const int RECORD_DEPTH = 2;

const char * const THRESHOLD_FIELDS[] = {"threshold", "threshold_low", "threshold_high"};

// The fields of a shot: only the shooting drill's records have them.
const char * const SHOT_FIELDS[] = {
    "shot_cycle",       "place_x",         "place_y",        "shot_speed",       "shot_dir",
    "angle_to_bearing", "seen_shot_speed", "seen_shot_dir",  "player_x_at_shot", "player_y_at_shot",
    "dist_at_shot",     "shot_speed_min",  "shot_speed_max", "adapt_speed",      "threshold",
    "threshold_low",    "threshold_high",  "slope",          "ceiling",          "adapt_note",
};

// Where any other drill's trial started: only its records have them.
const char * const START_FIELDS[] = {
    "start_cycle", "ball_start_x", "ball_start_y", "ball_start_vx", "ball_start_vy",
};

const char * sideName(SideID side) {
    return side == LEFT ? "l" : side == RIGHT ? "r" : "";
}

std::string quoted(const std::string & name) {
    return "field \"" + name + "\"";
}

// Puts the fields of one record on its line. A number the reader would
// refuse, or one the record already lists as omitted, is named in
// "omitted" instead.
class FieldWriter {
  public:
    FieldWriter(const TrialRecord & record, nlohmann::ordered_json * line)
        : M_record(record), M_line(*line) {}

    // `present` false: the field does not apply and is not written.
    void whole(const char * name, long long value, bool present = true) {
        if (M_record.omits(name) || (present && !acceptsWhole(name, value))) {
            M_omitted.push_back(name);
        } else if (present) {
            M_line[name] = value;
        }
    }

    void real(const char * name, double value, bool present = true) {
        if (M_record.omits(name) || (present && !acceptsReal(name, value))) {
            M_omitted.push_back(name);
        } else if (present) {
            M_line[name] = value;
        }
    }

    // A threshold estimate must also lie within the speed range on the line.
    void threshold(const char * name, double value) {
        const bool range = M_line.contains("shot_speed_min") && M_line.contains("shot_speed_max");
        if (range && !withinSpeedRange(value, M_record.shot_speed_min, M_record.shot_speed_max)) {
            M_omitted.push_back(name);
        } else {
            real(name, value);
        }
    }

    void omit(const std::string & name) { M_omitted.push_back(name); }

    // Ends the line with the names of the fields left out.
    void finish() {
        if (!M_omitted.empty()) M_line["omitted"] = M_omitted;
    }

  private:
    const TrialRecord & M_record;
    nlohmann::ordered_json & M_line;
    std::vector<std::string> M_omitted;
};

// A whole number of the line as a long long; false when it is beyond one.
bool wholeValue(const json & field, long long * value) {
    if (field.is_number_unsigned()) {
        const std::uint64_t u = field.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(LLONG_MAX)) return false;
        *value = static_cast<long long>(u);
        return true;
    }
    *value = field.get<std::int64_t>();
    return true;
}

// The reader of one object: takes fields by name, remembers the first fault.
// Every number is checked against its bounds before it is converted.
class FieldReader {
  public:
    FieldReader(const json & object, const std::vector<std::string> & omitted, std::string * error)
        : M_object(object), M_omitted(omitted), M_error(error) {}

    bool ok() const { return M_ok; }

    template <typename T>
    void number(const char * name, T * value, bool required = true) {
        const json * field = find(name, required);
        if (!field) return;
        if (!field->is_number()) {
            fail(quoted(name) + " is not a number");
            return;
        }
        if constexpr (std::is_integral<T>::value) {
            long long whole = 0;
            if (!field->is_number_integer()) {
                fail(quoted(name) + " is not a whole number");
            } else if (!wholeValue(*field, &whole) || !acceptsWhole(name, whole)) {
                fail(quoted(name) + " is outside " + fieldBoundsText(name));
            } else {
                // The bounds fit every field's type.
                *value = static_cast<T>(whole);
            }
        } else {
            const double real = field->get<double>();
            if (!acceptsReal(name, real)) {
                fail(quoted(name) + " is outside " + fieldBoundsText(name));
            } else {
                *value = real;
            }
        }
    }

    void text(const char * name, std::string * value, bool required = true) {
        const json * field = find(name, required);
        if (!field) return;
        if (!field->is_string()) {
            fail(quoted(name) + " is not a text");
            return;
        }
        *value = field->get<std::string>();
    }

    void fail(const std::string & what) {
        if (M_ok) *M_error = what;
        M_ok = false;
    }

  private:
    const json * find(const char * name, bool required) {
        const json::const_iterator it = M_object.find(name);
        if (it == M_object.end()) {
            if (required && !isOmitted(name)) fail(quoted(name) + " is missing");
            return nullptr;
        }
        return &*it;
    }

    bool isOmitted(const std::string & name) const {
        for (const std::string & omitted : M_omitted) {
            if (omitted == name) return true;
        }
        return false;
    }

    const json & M_object;
    const std::vector<std::string> & M_omitted;
    std::string * M_error;
    bool M_ok = true;
};

// The line as a whole: an object of known fields only.
bool checkShape(const json & j, std::string * error) {
    if (!j.is_object()) {
        *error = "not a JSON object";
        return false;
    }
    for (json::const_iterator it = j.begin(); it != j.end(); ++it) {
        if (!isRecordField(it.key())) {
            *error = "unknown field \"" + it.key() + "\"";
            return false;
        }
    }
    return true;
}

// The list of fields left out: names of number fields the line lacks.
bool readOmitted(const json & j, std::vector<std::string> * omitted, std::string * error) {
    const json::const_iterator list = j.find("omitted");
    if (list == j.end()) return true;
    if (!list->is_array()) {
        *error = quoted("omitted") + " is not a list of field names";
        return false;
    }
    for (const json & entry : *list) {
        if (!entry.is_string()) {
            *error = quoted("omitted") + " is not a list of field names";
            return false;
        }
        const std::string name = entry.get<std::string>();
        if (!isNumberField(name) && !isOmittedVar(name)) {
            *error = quoted("omitted") + " names \"" + name + "\", which cannot be left out";
            return false;
        }
        if (j.contains(name)) {
            *error = quoted(name) + " is both given and omitted";
            return false;
        }
        omitted->push_back(name);
    }
    return true;
}

// A shot's fields belong to a shot's record, a start's to any other.
void checkKind(const json & j, bool shot, FieldReader * in) {
    if (shot) {
        for (const char * name : START_FIELDS) {
            if (j.contains(name)) in->fail(quoted(name) + " beside \"shot_cycle\"");
        }
    } else {
        for (const char * name : SHOT_FIELDS) {
            if (j.contains(name)) in->fail(quoted(name) + " without \"shot_cycle\"");
        }
    }
}

void readAdaptive(const json & j, FieldReader * in, TrialRecord * record) {
    // Records of runs without adaptation have none of these; a record with
    // the chosen speed has the estimate too.
    if (record->adaptive) {
        in->number("adapt_speed", &record->adapt_speed);
        in->number("threshold", &record->threshold);
        in->number("threshold_low", &record->threshold_low);
        in->number("threshold_high", &record->threshold_high);
        in->number("slope", &record->slope);
        // Older adaptive records have neither.
        in->number("ceiling", &record->ceiling, false);
        in->text("adapt_note", &record->adapt_note, false);
    } else {
        for (const char * name :
             {"threshold", "threshold_low", "threshold_high", "slope", "ceiling", "adapt_note"}) {
            if (j.contains(name)) {
                in->fail(quoted(name) + " without \"adapt_speed\"");
                return;
            }
        }
    }
    if (!in->ok() || !record->adaptive || !j.contains("shot_speed_min") ||
        !j.contains("shot_speed_max")) {
        return;
    }
    const double values[] = {record->threshold, record->threshold_low, record->threshold_high};
    for (int i = 0; i < 3; ++i) {
        const char * name = THRESHOLD_FIELDS[i];
        if (j.contains(name) &&
            !withinSpeedRange(values[i], record->shot_speed_min, record->shot_speed_max)) {
            std::ostringstream what;
            what << quoted(name) << " is outside the speed range [" << record->shot_speed_min
                 << ", " << record->shot_speed_max << ']';
            in->fail(what.str());
            return;
        }
    }
}

// The shot that started a shooting drill's trial.
void writeShot(const TrialRecord & r, FieldWriter & out) {
    out.whole("shot_cycle", r.shot_cycle);
    out.real("place_x", r.place_x);
    out.real("place_y", r.place_y);
    out.real("shot_speed", r.shot_speed);
    out.real("shot_dir", r.shot_dir);
    out.real("angle_to_bearing", r.angle_to_bearing);
}

// Where any other drill started its trial.
void writeStart(const TrialRecord & r, FieldWriter & out) {
    out.whole("start_cycle", r.start_cycle);
    out.real("ball_start_x", r.ball_start_x);
    out.real("ball_start_y", r.ball_start_y);
    out.real("ball_start_vx", r.ball_start_vx);
    out.real("ball_start_vy", r.ball_start_vy);
}

// The ball as first seen after the shot, and the player at the shot.
void writeShotSeen(const TrialRecord & r, FieldWriter & out) {
    // A pair stands or falls with its first part's mark; a part left out
    // does not take the other with it.
    const bool seen_shot = !(r.seen_shot_speed < 0.0) || r.omits("seen_shot_speed");
    out.real("seen_shot_speed", r.seen_shot_speed, seen_shot);
    out.real("seen_shot_dir", r.seen_shot_dir, seen_shot);
    const bool seen_at_shot = !(r.dist_at_shot < 0.0) || r.omits("dist_at_shot");
    out.real("player_x_at_shot", r.player_x_at_shot, seen_at_shot);
    out.real("player_y_at_shot", r.player_y_at_shot, seen_at_shot);
    out.real("dist_at_shot", r.dist_at_shot, seen_at_shot);
}

void writeAdaptive(const TrialRecord & r, FieldWriter & out, nlohmann::ordered_json & j) {
    out.real("adapt_speed", r.adapt_speed);
    out.threshold("threshold", r.threshold);
    out.threshold("threshold_low", r.threshold_low);
    out.threshold("threshold_high", r.threshold_high);
    out.real("slope", r.slope);
    out.real("ceiling", r.ceiling);
    if (!r.adapt_note.empty()) j["adapt_note"] = r.adapt_note;
}

}  // namespace

std::string trialRecordToJson(const TrialRecord & r) {
    // An ordered object keeps the fields in this order on the line.
    nlohmann::ordered_json j;
    FieldWriter out(r, &j);
    out.whole("trial", r.trial);
    j["team"] = r.team;
    out.whole("unum", r.unum);
    out.whole("seed", r.seed);
    if (r.shot) {
        writeShot(r, out);
    } else {
        writeStart(r, out);
    }
    j["outcome"] = trialOutcomeName(r.outcome);
    if (r.hasKicker()) j["kicker_side"] = sideName(r.kicker_side);
    out.whole("kicker_unum", r.kicker_unum, r.hasKicker());
    out.whole("cycles", r.cycles);
    out.real("ball_x", r.ball_x);
    out.real("ball_y", r.ball_y);
    // Negative: not seen, not known. NaN is no such mark: it is left out
    // with a note like any other value that cannot be.
    out.real("player_dist", r.player_dist, !(r.player_dist < 0.0));
    out.whole("player_type", r.player_type, r.player_type >= 0);
    // The trainer's own words; any other is nothing the reader knows.
    if (isPlayerTypeSource(r.player_type_source)) {
        j["player_type_source"] = r.player_type_source;
    }
    out.real("kickable_area", r.kickable_area, !(r.kickable_area < 0.0));
    if (r.shot) writeShotSeen(r, out);
    out.whole("trial_cycles", r.trial_cycles, r.trial_cycles >= 0);
    if (r.shot) {
        out.real("shot_speed_min", r.shot_speed_min, !(r.shot_speed_min < 0.0));
        out.real("shot_speed_max", r.shot_speed_max, !(r.shot_speed_max < 0.0));
    }
    out.real("version", r.version, !(r.version <= 0.0));
    if (r.shot && r.adaptive) writeAdaptive(r, out, j);
    for (const std::string & name : writeTrialVars(r, &j)) out.omit(name);
    out.finish();
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool trialRecordFromJson(const std::string & line, TrialRecord * record, std::string * error) {
    // The nesting is checked before anything is built: a line of brackets
    // must not become a tree.
    const JsonNesting nesting = checkJsonNesting(line, RECORD_DEPTH);
    if (nesting != JSON_NESTING_OK) {
        *error =
            nesting == JSON_NESTING_TOO_DEEP ? "nested deeper than a record" : "not valid JSON";
        return false;
    }
    const json j = json::parse(line, nullptr, false);
    if (j.is_discarded()) {
        *error = "not valid JSON";
        return false;
    }
    std::vector<std::string> omitted;
    if (!checkShape(j, error) || !readOmitted(j, &omitted, error)) {
        return false;
    }

    *record = TrialRecord();
    record->omitted = omitted;
    FieldReader in(j, omitted, error);
    // A line without either start is taken for a shot's, whose start it lacks.
    const auto has = [&](const char * name) { return j.contains(name) || record->omits(name); };
    record->shot = has("shot_cycle") || !has("start_cycle");
    checkKind(j, record->shot, &in);
    in.number("trial", &record->trial);
    in.text("team", &record->team);
    in.number("unum", &record->unum);
    in.number("seed", &record->seed);
    if (record->shot) {
        in.number("shot_cycle", &record->shot_cycle);
        in.number("place_x", &record->place_x);
        in.number("place_y", &record->place_y);
        in.number("shot_speed", &record->shot_speed);
        in.number("shot_dir", &record->shot_dir);
        in.number("angle_to_bearing", &record->angle_to_bearing);
    } else {
        in.number("start_cycle", &record->start_cycle);
        in.number("ball_start_x", &record->ball_start_x);
        in.number("ball_start_y", &record->ball_start_y);
        in.number("ball_start_vx", &record->ball_start_vx);
        in.number("ball_start_vy", &record->ball_start_vy);
    }
    std::string outcome;
    in.text("outcome", &outcome);
    if (in.ok() && !parseTrialOutcome(outcome, &record->outcome)) {
        in.fail("unknown outcome \"" + outcome + "\"");
    }
    std::string side;
    in.text("kicker_side", &side, false);
    in.number("kicker_unum", &record->kicker_unum, false);
    if (in.ok() && !side.empty()) {
        if (side != "l" && side != "r") {
            in.fail("unknown kicker_side \"" + side + "\"");
        }
        record->kicker_side = side == "l" ? LEFT : RIGHT;
    }
    in.number("cycles", &record->cycles);
    in.number("ball_x", &record->ball_x);
    in.number("ball_y", &record->ball_y);
    in.number("player_dist", &record->player_dist, false);
    in.number("player_type", &record->player_type, false);
    in.text("player_type_source", &record->player_type_source, false);
    in.number("kickable_area", &record->kickable_area, false);
    in.number("seen_shot_speed", &record->seen_shot_speed, false);
    in.number("seen_shot_dir", &record->seen_shot_dir, false);
    in.number("player_x_at_shot", &record->player_x_at_shot, false);
    in.number("player_y_at_shot", &record->player_y_at_shot, false);
    in.number("dist_at_shot", &record->dist_at_shot, false);
    in.number("trial_cycles", &record->trial_cycles, false);
    in.number("shot_speed_min", &record->shot_speed_min, false);
    in.number("shot_speed_max", &record->shot_speed_max, false);
    in.number("version", &record->version, false);
    if (in.ok() && !record->player_type_source.empty() &&
        !isPlayerTypeSource(record->player_type_source)) {
        in.fail("unknown player_type_source \"" + record->player_type_source + "\"");
    }
    record->adaptive = j.contains("adapt_speed") || record->omits("adapt_speed");
    readAdaptive(j, &in, record);
    if (in.ok() && !readTrialVars(j, omitted, &record->vars, error)) return false;
    return in.ok();
}

}  // namespace vesk
