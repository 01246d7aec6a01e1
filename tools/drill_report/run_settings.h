#ifndef VESK_TOOLS_DRILL_REPORT_RUN_SETTINGS_H
#define VESK_TOOLS_DRILL_REPORT_RUN_SETTINGS_H

#include <string>
#include <vector>

#include "tools/drill_report/record_set.h"

namespace drill_report {

// What the runs behind a set of records were set up with, as their records
// say: seed, cycle limit, shot speed range (when a record is a shot's),
// player type (how it is known and its reach in that game) and protocol
// version. Numbers measured with other settings do not mix, so a report over
// merged files says where they differ.
class RunSettings {
  public:
    explicit RunSettings(const RecordSet & set);

    // One line naming every value met, for example
    // "settings: seed 3, 7; trial cycles 25; shot speed 2.00 to 3.00 m/cycle;
    // player type 0 (start, kickable area 1.085 m); protocol 19".
    std::string line() const;
    // Empty when the runs agree; otherwise one line naming each setting whose
    // recorded values differ (seeds differ by design and are not compared,
    // nor are player types when each run got one at random: TypeTable)
    // and the files that hold each value, for example "warning: the runs'
    // settings differ: trial cycles 25 in a.jsonl versus 40 in b.jsonl";
    // each file is named once, with the first value it holds ("... 25 in
    // stats.jsonl versus 40" for one merged file).
    // A value that was not recorded (older files) differs from none.
    std::string warning() const;

  private:
    struct Value {
        std::string text;
        std::vector<std::string> files;
    };
    struct Setting {
        std::string name;
        bool compared = true;
        bool unrecorded = false;  // some record lacks it
        std::vector<Value> values;
    };

    void collect(const RecordSet & set, Setting * setting,
                 std::string (*text)(const vesk::TrialRecord &)) const;

    std::vector<Setting> M_settings;
};

}  // namespace drill_report

#endif
