/*
 * Collects, for each run setting, the distinct values the records hold and the files each value
 * came from, then renders them as a summary line and a warning. The constructor builds one Setting
 * per row of a local table; each row has a function turning a record into text, where empty means
 * not recorded. collect groups records by that text in first-seen order. line() shows every value,
 * while warning() looks only at compared settings with two or more recorded values, so an
 * unrecorded value never raises a warning.
 */
#include "tools/drill_report/run_settings.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

#include "tools/drill_report/type_table.h"

namespace drill_report {

namespace {

// Long lists are cut: the line must stay readable on the picture.
const std::size_t MAX_VALUES = 6;
// warning() names at most this many files per value, then adds "and N more".
const std::size_t MAX_FILES = 3;

// Each setting's value as text; empty when the record does not hold it.
std::string seedText(const vesk::TrialRecord & r) {
    return r.seed >= 0 ? std::to_string(r.seed) : "";
}

// A limit of 0 is shown as "0 (no limit)" so it is not read as missing, which is any negative
// value.
std::string cyclesText(const vesk::TrialRecord & r) {
    if (r.trial_cycles < 0) return "";
    return r.trial_cycles == 0 ? "0 (no limit)" : std::to_string(r.trial_cycles);
}

// Both ends must be recorded; one negative end leaves the whole range unrecorded.
std::string speedText(const vesk::TrialRecord & r) {
    if (r.shot_speed_min < 0.0 || r.shot_speed_max < 0.0) return "";
    std::ostringstream os;
    os << std::fixed << std::setprecision(2) << r.shot_speed_min << " to " << r.shot_speed_max
       << " m/cycle";
    return os.str();
}

// Joins the type source and the kickable area, either of which may be missing: source "start" with
// area 1.085 gives "0 (start, kickable area 1.085 m)", and neither gives just "0".
std::string typeText(const vesk::TrialRecord & r) {
    if (r.player_type < 0) return "";
    std::ostringstream os;
    os << r.player_type;
    std::string how = r.player_type_source;
    if (r.kickable_area >= 0.0) {
        std::ostringstream area;
        area << std::fixed << std::setprecision(3) << "kickable area " << r.kickable_area << " m";
        how += (how.empty() ? "" : ", ") + area.str();
    }
    if (!how.empty()) os << " (" << how << ')';
    return os.str();
}

// Written as !(version > 0) so a NaN version counts as not recorded, like zero or a negative one.
std::string versionText(const vesk::TrialRecord & r) {
    if (!(r.version > 0.0)) return "";
    std::ostringstream os;
    os << r.version;
    return os.str();
}

// "a, b, c and 2 more".
std::string joined(const std::vector<std::string> & items, std::size_t most) {
    std::string out;
    // With 5 items and most 3, shown is 3 and the tail reads " and 2 more"; an empty list gives an
    // empty string.
    const std::size_t shown = std::min(items.size(), most);
    for (std::size_t i = 0; i < shown; ++i) out += (i == 0 ? "" : ", ") + items[i];
    if (items.size() > shown) out += " and " + std::to_string(items.size() - shown) + " more";
    return out;
}

}  // namespace

// Settings keep the table's order, which is the order line() and warning() print them in.
RunSettings::RunSettings(const RecordSet & set) {
    const struct {
        const char * name;
        bool compared;
        std::string (*text)(const vesk::TrialRecord &);
    } kinds[] = {{"seed", false, &seedText},
                 {"trial cycles", true, &cyclesText},
                 {"shot speed", true, &speedText},
                 {"player type", true, &typeText},
                 {"protocol", true, &versionText}};
    // A drill that shoots no ball has no speed range to name.
    const bool shots = std::any_of(set.records().begin(), set.records().end(),
                                   [](const vesk::TrialRecord & r) { return r.shot; });
    // Runs that each got a type at random differ in type by design.
    const bool random_types = TypeTable(set).byDesign();
    // With no shot in the set the speed row is left out entirely rather than marked unrecorded.
    // Player type is still listed under random types, just not compared.
    for (const auto & kind : kinds) {
        if (!shots && kind.text == &speedText) continue;
        Setting setting;
        setting.name = kind.name;
        setting.compared = kind.compared && !(random_types && kind.text == &typeText);
        collect(set, &setting, kind.text);
        M_settings.push_back(setting);
    }
}

// Values keep their order of first appearance over all records, and each value lists a file once,
// in the order its records were met. A record lacking the setting only sets unrecorded.
void RunSettings::collect(const RecordSet & set, Setting * setting,
                          std::string (*text)(const vesk::TrialRecord &)) const {
    for (std::size_t i = 0; i < set.size(); ++i) {
        const std::string value = text(set.records()[i]);
        if (value.empty()) {
            setting->unrecorded = true;
            continue;
        }
        auto known = std::find_if(setting->values.begin(), setting->values.end(),
                                  [&](const Value & v) { return v.text == value; });
        if (known == setting->values.end()) {
            setting->values.push_back(Value{value, {}});
            known = setting->values.end() - 1;
        }
        const std::string & file = set.fileOf(i);
        if (std::find(known->files.begin(), known->files.end(), file) == known->files.end()) {
            known->files.push_back(file);
        }
    }
}

std::string RunSettings::line() const {
    std::string out = "settings:";
    for (std::size_t s = 0; s < M_settings.size(); ++s) {
        const Setting & setting = M_settings[s];
        std::vector<std::string> texts;
        for (const Value & v : setting.values) texts.push_back(v.text);
        if (setting.unrecorded) texts.push_back("not recorded");
        out += (s == 0 ? " " : "; ") + setting.name + ' ' + joined(texts, MAX_VALUES);
    }
    return out;
}

std::string RunSettings::warning() const {
    std::string differences;
    for (const Setting & setting : M_settings) {
        // Fewer than two distinct recorded values leaves nothing to contrast, even if some records
        // left the setting out.
        if (!setting.compared || setting.values.size() < 2) continue;
        differences += (differences.empty() ? "" : "; ") + setting.name + ' ';
        // A merged file holds many values: it is named once, with the first.
        std::vector<std::string> named;
        // `named` is shared across one setting's values, so a file holding 25 and 40 is named only
        // after 25, and its 40 then shows without " in".
        for (std::size_t v = 0; v < setting.values.size(); ++v) {
            const Value & value = setting.values[v];
            std::vector<std::string> files;
            for (const std::string & file : value.files) {
                if (std::find(named.begin(), named.end(), file) == named.end()) {
                    files.push_back(file);
                    named.push_back(file);
                }
            }
            differences += (v == 0 ? "" : " versus ") + value.text +
                           (files.empty() ? "" : " in " + joined(files, MAX_FILES));
        }
    }
    return differences.empty() ? "" : "warning: the runs' settings differ: " + differences;
}

}  // namespace drill_report
