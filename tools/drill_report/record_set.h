#ifndef VESK_TOOLS_DRILL_REPORT_RECORD_SET_H
#define VESK_TOOLS_DRILL_REPORT_RECORD_SET_H

#include <cstddef>
#include <string>
#include <vector>

#include "vesk/trial/trial_record.h"
#include "vesk/trial/trial_record_reader.h"

namespace drill_report {

// The trial records of every file given, in order, each with the file it
// came from and the run it belongs to. A statistics file is appended to run
// after run, so one file may hold several runs: a run starts at a file's
// first record and wherever the seed changes or the trial number does not
// go up. A trial read twice (a file named twice, files merged by hand, two
// runs that drew the same seed) counts once: the first record of each
// (seed, trial) read is kept, the others are dropped and counted.
class RecordSet {
  public:
    RecordSet();

    // Appends the good records of `path`; `reader` reports the bad lines.
    void readFile(vesk::TrialRecordReader & reader, const std::string & path);
    // Appends records as if read from a file called `name`, but those that
    // repeat a trial already held.
    void add(const std::string & name, const std::vector<vesk::TrialRecord> & records);

    const std::vector<vesk::TrialRecord> & records() const { return M_records; }
    bool empty() const { return M_records.empty(); }
    std::size_t size() const { return M_records.size(); }
    // The files named, whether or not they held a record.
    std::size_t fileCount() const { return M_files.size(); }
    std::size_t runCount() const { return M_run_count; }
    // How many records from how many files: "40 records from 2 files".
    std::string sizeText() const;
    // The records dropped as repeats, and a line saying so ("warning: 3
    // records repeat a (seed, trial) already read; the first of each
    // counts"), empty when there were none.
    std::size_t duplicateCount() const { return M_duplicate_count; }
    std::string duplicateWarning() const;

    // The file and the run (counted from 0 over all files) of record `i`.
    const std::string & fileOf(std::size_t i) const { return M_files[M_file_of[i]]; }
    std::size_t runOf(std::size_t i) const { return M_run_of[i]; }

  private:
    std::vector<vesk::TrialRecord> M_records;
    std::vector<std::string> M_files;
    std::vector<std::size_t> M_file_of;
    std::vector<std::size_t> M_run_of;
    std::size_t M_run_count;
    std::size_t M_duplicate_count;
};

}  // namespace drill_report

#endif
