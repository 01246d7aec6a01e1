/*
 * Turns a name given on the command line into one number per trial record. A numeric var of that
 * name in the record wins; failing that, a fixed table maps the name to a getter over the record's
 * fields. Each row also says which records the field applies to and whether a negative value means
 * unknown, so of() refuses a value instead of reporting a placeholder. anyOf, isRecordNumber and
 * firstNumericVar reuse the same lookup to check a name against records or pick a default one.
 */
#include "tools/drill_report/record_value.h"

#include <cmath>

namespace drill_report {

namespace {

// Which records a field applies to.
enum Kind { ANY, SHOT, START, ADAPTIVE };

// One row of the name table; `get` returns the field as a double, so integer fields such as cycles
// come back as whole numbers.
struct Field {
    const char * name;
    Kind kind;
    double (*get)(const vesk::TrialRecord &);
    // A negative value marks "not seen, not known" for this field.
    bool negative_absent;
};

// Searched in order with an exact, case-sensitive match, so a name listed twice would resolve to
// its first row.
const Field FIELDS[] = {
    {"trial", ANY, [](const vesk::TrialRecord & r) { return double(r.trial); }, false},
    {"seed", ANY, [](const vesk::TrialRecord & r) { return double(r.seed); }, true},
    {"unum", ANY, [](const vesk::TrialRecord & r) { return double(r.unum); }, false},
    {"cycles", ANY, [](const vesk::TrialRecord & r) { return double(r.cycles); }, false},
    {"ball_x", ANY, [](const vesk::TrialRecord & r) { return r.ball_x; }, false},
    {"ball_y", ANY, [](const vesk::TrialRecord & r) { return r.ball_y; }, false},
    {"player_dist", ANY, [](const vesk::TrialRecord & r) { return r.player_dist; }, true},
    {"player_type", ANY, [](const vesk::TrialRecord & r) { return double(r.player_type); }, true},
    {"kickable_area", ANY, [](const vesk::TrialRecord & r) { return r.kickable_area; }, true},
    {"trial_cycles", ANY, [](const vesk::TrialRecord & r) { return double(r.trial_cycles); }, true},
    {"shot_cycle", SHOT, [](const vesk::TrialRecord & r) { return double(r.shot_cycle); }, false},
    {"place_x", SHOT, [](const vesk::TrialRecord & r) { return r.place_x; }, false},
    {"place_y", SHOT, [](const vesk::TrialRecord & r) { return r.place_y; }, false},
    {"shot_speed", SHOT, [](const vesk::TrialRecord & r) { return r.shot_speed; }, false},
    {"shot_dir", SHOT, [](const vesk::TrialRecord & r) { return r.shot_dir; }, false},
    {"angle_to_bearing", SHOT, [](const vesk::TrialRecord & r) { return r.angle_to_bearing; },
     false},
    {"seen_shot_speed", SHOT, [](const vesk::TrialRecord & r) { return r.seen_shot_speed; }, true},
    {"dist_at_shot", SHOT, [](const vesk::TrialRecord & r) { return r.dist_at_shot; }, true},
    {"adapt_speed", ADAPTIVE, [](const vesk::TrialRecord & r) { return r.adapt_speed; }, false},
    {"start_cycle", START, [](const vesk::TrialRecord & r) { return double(r.start_cycle); },
     false},
    {"ball_start_x", START, [](const vesk::TrialRecord & r) { return r.ball_start_x; }, false},
    {"ball_start_y", START, [](const vesk::TrialRecord & r) { return r.ball_start_y; }, false},
    {"ball_start_vx", START, [](const vesk::TrialRecord & r) { return r.ball_start_vx; }, false},
    {"ball_start_vy", START, [](const vesk::TrialRecord & r) { return r.ball_start_vy; }, false},
};

const Field * fieldNamed(const std::string & name) {
    for (const Field & field : FIELDS) {
        if (name == field.name) return &field;
    }
    return nullptr;
}

// START fields belong to records that are not shots, ADAPTIVE ones only to shots from adaptive
// runs; ANY falls to the default and applies to every record.
bool applies(Kind kind, const vesk::TrialRecord & r) {
    switch (kind) {
        case SHOT:
            return r.shot;
        case START:
            return !r.shot;
        case ADAPTIVE:
            return r.shot && r.adaptive;
        default:
            return true;
    }
}

}  // namespace

RecordValue::RecordValue(const std::string & name) : M_name(name) {}

// The var lookup comes first, so a drill var named like a field (say "cycles") hides the field and
// skips its kind and omission checks. For a field with negative_absent, a value such as seed -1
// gives false, not -1.
bool RecordValue::of(const vesk::TrialRecord & record, double * value) const {
    double v = 0.0;
    if (!record.vars.number(M_name, &v)) {
        const Field * field = fieldNamed(M_name);
        if (!field || !applies(field->kind, record) || record.omits(M_name)) return false;
        v = field->get(record);
        if (field->negative_absent && v < 0.0) return false;
    }
    // Checked on both paths: a NaN or infinite value, from a var or a field, counts as no number.
    if (!std::isfinite(v)) return false;
    *value = v;
    return true;
}

bool RecordValue::anyOf(const std::vector<vesk::TrialRecord> & records) const {
    double v = 0.0;
    for (const vesk::TrialRecord & r : records) {
        if (of(r, &v)) return true;
    }
    return false;
}

bool isRecordNumber(const std::string & name) {
    return fieldNamed(name) != nullptr;
}

// Records and each record's entries are scanned in order, so the result depends on which file was
// read first.
std::string firstNumericVar(const std::vector<vesk::TrialRecord> & records) {
    for (const vesk::TrialRecord & r : records) {
        for (const vesk::TrialVars::Entry & entry : r.vars.entries()) {
            if (!entry.is_text) return entry.name;
        }
    }
    return "";
}

}  // namespace drill_report
