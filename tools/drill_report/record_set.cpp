#include "tools/drill_report/record_set.h"

#include "vesk/trial/duplicate_trials.h"

namespace drill_report {

RecordSet::RecordSet() : M_run_count(0), M_duplicate_count(0) {}

void RecordSet::readFile(vesk::TrialRecordReader & reader, const std::string & path) {
    std::vector<vesk::TrialRecord> records;
    reader.readFile(path, &records);
    add(path, records);
}

void RecordSet::add(const std::string & name, const std::vector<vesk::TrialRecord> & records) {
    M_files.push_back(name);
    // The records kept so far repeat no trial, and the first of each trial
    // wins: dropping repeats over them and the new ones keeps every old one
    // in its place, so the file and run of each old record still line up.
    const std::size_t first = M_records.size();
    M_records.insert(M_records.end(), records.begin(), records.end());
    M_duplicate_count += vesk::dropDuplicateTrials(&M_records);
    for (std::size_t i = first; i < M_records.size(); ++i) {
        const vesk::TrialRecord & r = M_records[i];
        const bool same_run =
            i > first && r.seed == M_records[i - 1].seed && r.trial > M_records[i - 1].trial;
        if (!same_run) ++M_run_count;
        M_file_of.push_back(M_files.size() - 1);
        M_run_of.push_back(M_run_count - 1);
    }
}

std::string RecordSet::sizeText() const {
    return std::to_string(size()) + (size() == 1 ? " record" : " records") + " from " +
           std::to_string(fileCount()) + (fileCount() == 1 ? " file" : " files");
}

std::string RecordSet::duplicateWarning() const {
    if (M_duplicate_count == 0) return "";
    const bool one = M_duplicate_count == 1;
    return "warning: " + std::to_string(M_duplicate_count) +
           (one ? " record repeats" : " records repeat") +
           " a (seed, trial) already read; the first of each counts";
}

}  // namespace drill_report
