#include "vesk/trial/trial_record_json.h"

#include <nlohmann/json.hpp>
#include <type_traits>

namespace vesk {

namespace {

using nlohmann::json;

const char * sideName(SideID side) {
    return side == LEFT ? "l" : side == RIGHT ? "r" : "";
}

// The reader of one object: takes fields by name, remembers the first fault.
class FieldReader {
  public:
    FieldReader(const json & object, std::string * error) : M_object(object), M_error(error) {}

    bool ok() const { return M_ok; }

    template <typename T>
    void number(const char * name, T * value, bool required = true) {
        const json * field = find(name, required);
        if (!field) return;
        if (!field->is_number()) {
            fail(std::string("field \"") + name + "\" is not a number");
            return;
        }
        if (std::is_integral<T>::value && !field->is_number_integer()) {
            fail(std::string("field \"") + name + "\" is not a whole number");
            return;
        }
        *value = field->get<T>();
    }

    void text(const char * name, std::string * value, bool required = true) {
        const json * field = find(name, required);
        if (!field) return;
        if (!field->is_string()) {
            fail(std::string("field \"") + name + "\" is not a text");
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
            if (required) fail(std::string("field \"") + name + "\" is missing");
            return nullptr;
        }
        return &*it;
    }

    const json & M_object;
    std::string * M_error;
    bool M_ok = true;
};

const char * const KNOWN_FIELDS[] = {
    "trial",
    "shot_cycle",
    "place_x",
    "place_y",
    "shot_speed",
    "shot_dir",
    "angle_to_bearing",
    "outcome",
    "kicker_side",
    "kicker_unum",
    "cycles",
    "ball_x",
    "ball_y",
    "player_dist",
    "player_type",
    "seed",
    "team",
    "unum",
    "adapt_speed",
    "threshold",
    "threshold_low",
    "threshold_high",
    "slope",
    "player_type_source",
    "kickable_area",
    "seen_shot_speed",
    "seen_shot_dir",
    "player_x_at_shot",
    "player_y_at_shot",
    "dist_at_shot",
    "trial_cycles",
    "shot_speed_min",
    "shot_speed_max",
    "version",
    "ceiling",
    "adapt_note",
};

bool isKnownField(const std::string & name) {
    for (const char * known : KNOWN_FIELDS) {
        if (name == known) return true;
    }
    return false;
}

}  // namespace

std::string trialRecordToJson(const TrialRecord & r) {
    // An ordered object keeps the fields in this order on the line.
    nlohmann::ordered_json j;
    j["trial"] = r.trial;
    j["team"] = r.team;
    j["unum"] = r.unum;
    j["seed"] = r.seed;
    j["shot_cycle"] = r.shot_cycle;
    j["place_x"] = r.place_x;
    j["place_y"] = r.place_y;
    j["shot_speed"] = r.shot_speed;
    j["shot_dir"] = r.shot_dir;
    j["angle_to_bearing"] = r.angle_to_bearing;
    j["outcome"] = trialOutcomeName(r.outcome);
    if (r.hasKicker()) {
        j["kicker_side"] = sideName(r.kicker_side);
        j["kicker_unum"] = r.kicker_unum;
    }
    j["cycles"] = r.cycles;
    j["ball_x"] = r.ball_x;
    j["ball_y"] = r.ball_y;
    if (r.player_dist >= 0.0) j["player_dist"] = r.player_dist;
    if (r.player_type >= 0) j["player_type"] = r.player_type;
    if (!r.player_type_source.empty()) j["player_type_source"] = r.player_type_source;
    if (r.kickable_area >= 0.0) j["kickable_area"] = r.kickable_area;
    if (r.seen_shot_speed >= 0.0) {
        j["seen_shot_speed"] = r.seen_shot_speed;
        j["seen_shot_dir"] = r.seen_shot_dir;
    }
    if (r.dist_at_shot >= 0.0) {
        j["player_x_at_shot"] = r.player_x_at_shot;
        j["player_y_at_shot"] = r.player_y_at_shot;
        j["dist_at_shot"] = r.dist_at_shot;
    }
    if (r.trial_cycles >= 0) j["trial_cycles"] = r.trial_cycles;
    if (r.shot_speed_min >= 0.0) j["shot_speed_min"] = r.shot_speed_min;
    if (r.shot_speed_max >= 0.0) j["shot_speed_max"] = r.shot_speed_max;
    if (r.version > 0.0) j["version"] = r.version;
    if (r.adaptive) {
        j["adapt_speed"] = r.adapt_speed;
        j["threshold"] = r.threshold;
        j["threshold_low"] = r.threshold_low;
        j["threshold_high"] = r.threshold_high;
        j["slope"] = r.slope;
        j["ceiling"] = r.ceiling;
        if (!r.adapt_note.empty()) j["adapt_note"] = r.adapt_note;
    }
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool trialRecordFromJson(const std::string & line, TrialRecord * record, std::string * error) {
    const json j = json::parse(line, nullptr, false);
    if (j.is_discarded()) {
        *error = "not valid JSON";
        return false;
    }
    if (!j.is_object()) {
        *error = "not a JSON object";
        return false;
    }
    for (json::const_iterator it = j.begin(); it != j.end(); ++it) {
        if (!isKnownField(it.key())) {
            *error = "unknown field \"" + it.key() + "\"";
            return false;
        }
    }

    *record = TrialRecord();
    FieldReader in(j, error);
    in.number("trial", &record->trial);
    in.text("team", &record->team);
    in.number("unum", &record->unum);
    in.number("seed", &record->seed);
    in.number("shot_cycle", &record->shot_cycle);
    in.number("place_x", &record->place_x);
    in.number("place_y", &record->place_y);
    in.number("shot_speed", &record->shot_speed);
    in.number("shot_dir", &record->shot_dir);
    in.number("angle_to_bearing", &record->angle_to_bearing);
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
    if (in.ok() && !record->player_type_source.empty() && record->player_type_source != "set" &&
        record->player_type_source != "start" && record->player_type_source != "estimated") {
        in.fail("unknown player_type_source \"" + record->player_type_source + "\"");
    }
    // Records of runs without adaptation have none of these; a record with
    // the chosen speed has the estimate too.
    if (j.contains("adapt_speed")) {
        record->adaptive = true;
        in.number("adapt_speed", &record->adapt_speed);
        in.number("threshold", &record->threshold);
        in.number("threshold_low", &record->threshold_low);
        in.number("threshold_high", &record->threshold_high);
        in.number("slope", &record->slope);
        // Older adaptive records have neither.
        in.number("ceiling", &record->ceiling, false);
        in.text("adapt_note", &record->adapt_note, false);
    } else {
        for (const char * name :
             {"threshold", "threshold_low", "threshold_high", "slope", "ceiling", "adapt_note"}) {
            if (j.contains(name)) {
                in.fail(std::string("field \"") + name + "\" without \"adapt_speed\"");
                break;
            }
        }
    }
    return in.ok();
}

}  // namespace vesk
