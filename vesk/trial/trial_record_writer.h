#ifndef VESK_TRIAL_TRIAL_RECORD_WRITER_H
#define VESK_TRIAL_TRIAL_RECORD_WRITER_H

#include <cstdio>
#include <string>

#include "vesk/trial/trial_record.h"

namespace vesk {

// Appends records to a statistics file, one JSON line each. Every line is
// flushed as it is written, so a run that is killed leaves whole lines, and
// the files of many runs can simply be read together.
class TrialRecordWriter {
  public:
    TrialRecordWriter();
    ~TrialRecordWriter();

    TrialRecordWriter(const TrialRecordWriter &) = delete;
    TrialRecordWriter & operator=(const TrialRecordWriter &) = delete;

    // Opens `path` for appending; false (with an error line) when it cannot.
    bool open(const std::string & path);
    bool isOpen() const { return M_file != nullptr; }
    const std::string & path() const { return M_path; }

    // False (with an error line) when the line could not be written whole.
    bool write(const TrialRecord & record);

    void close();

  private:
    std::FILE * M_file;
    std::string M_path;
};

}  // namespace vesk

#endif
