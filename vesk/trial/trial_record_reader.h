#ifndef VESK_TRIAL_TRIAL_RECORD_READER_H
#define VESK_TRIAL_TRIAL_RECORD_READER_H

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "vesk/trial/trial_record.h"

namespace vesk {

// Reads statistics files back. A bad line is reported and skipped, and the
// good lines still count: one broken line must not lose a night of runs.
// Each report is one line "***ERROR*** FILE:LINE: reason" (LINE 0 for the
// file as a whole). A line longer than the bound is refused unread: it is
// skipped to its end without being kept, so memory stays bounded whatever
// the file holds.
class TrialRecordReader {
  public:
    // Far above any record a run writes (a few hundred bytes), far below
    // what would strain the memory of the machine reading them.
    static const std::size_t DEFAULT_MAX_LINE_LENGTH = 65536;

    explicit TrialRecordReader(std::ostream & err,
                               std::size_t max_line_length = DEFAULT_MAX_LINE_LENGTH);

    // The longest line read, in bytes without its newline (at least 1).
    void setMaxLineLength(std::size_t length) { M_max_line_length = length > 0 ? length : 1; }
    std::size_t maxLineLength() const { return M_max_line_length; }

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
    std::size_t M_max_line_length;
    int M_error_count;
};

}  // namespace vesk

#endif
