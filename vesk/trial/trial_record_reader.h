#ifndef VESK_TRIAL_TRIAL_RECORD_READER_H
#define VESK_TRIAL_TRIAL_RECORD_READER_H

#include <iosfwd>
#include <string>
#include <vector>

#include "vesk/trial/trial_record.h"

namespace vesk {

// Reads statistics files back. A bad line is reported and skipped, and the
// good lines still count: one broken line must not lose a night of runs.
// Each report is one line "***ERROR*** FILE:LINE: reason" (LINE 0 for the
// file as a whole).
class TrialRecordReader {
  public:
    explicit TrialRecordReader(std::ostream & err);

    // Appends the records of `path` to `records`; false when the file could
    // not be read or held no record. Blank lines are skipped.
    bool readFile(const std::string & path, std::vector<TrialRecord> * records);
    // The same for text from a stream; `name` stands for it in reports.
    bool read(std::istream & in, const std::string & name, std::vector<TrialRecord> * records);

    // The bad lines (and bad files) met so far.
    int errorCount() const { return M_error_count; }

  private:
    void report(const std::string & name, long line, const std::string & what);

    std::ostream & M_err;
    int M_error_count;
};

}  // namespace vesk

#endif
