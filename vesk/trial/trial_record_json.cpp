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
    if (r.adaptive) {
        j["adapt_speed"] = r.adapt_speed;
        j["threshold"] = r.threshold;
        j["threshold_low"] = r.threshold_low;
        j["threshold_high"] = r.threshold_high;
        j["slope"] = r.slope;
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
    // Records of runs without adaptation have none of these; a record with
    // the chosen speed has the estimate too.
    if (j.contains("adapt_speed")) {
        record->adaptive = true;
        in.number("adapt_speed", &record->adapt_speed);
        in.number("threshold", &record->threshold);
        in.number("threshold_low", &record->threshold_low);
        in.number("threshold_high", &record->threshold_high);
        in.number("slope", &record->slope);
    } else {
        for (const char * name : {"threshold", "threshold_low", "threshold_high", "slope"}) {
            if (j.contains(name)) {
                in.fail(std::string("field \"") + name + "\" without \"adapt_speed\"");
                break;
            }
        }
    }
    return in.ok();
}

}  // namespace vesk
