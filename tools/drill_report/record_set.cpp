#include "tools/drill_report/record_set.h"

namespace drill_report {

RecordSet::RecordSet() : M_run_count(0) {}

void RecordSet::readFile(vesk::TrialRecordReader & reader, const std::string & path) {
    std::vector<vesk::TrialRecord> records;
    reader.readFile(path, &records);
    add(path, records);
}

void RecordSet::add(const std::string & name, const std::vector<vesk::TrialRecord> & records) {
    M_files.push_back(name);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const vesk::TrialRecord & r = records[i];
        const bool same_run =
            i > 0 && r.seed == records[i - 1].seed && r.trial > records[i - 1].trial;
        if (!same_run) ++M_run_count;
        M_records.push_back(r);
        M_file_of.push_back(M_files.size() - 1);
        M_run_of.push_back(M_run_count - 1);
    }
}

}  // namespace drill_report
