#ifndef VESK_TRIAL_TRIAL_RECORD_WRITER_H
#define VESK_TRIAL_TRIAL_RECORD_WRITER_H

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>

#include "vesk/trial/trial_record.h"

namespace vesk {

// Appends records to a statistics file, one JSON line each, so the files of
// many runs can simply be read together, and several runs may append to one
// file at once.
//
// Each line goes out in a single write(2) of the whole line, whatever its
// length, to a file opened for appending: a run that is killed, or another
// run appending beside it, never splits a line. A write that fails part way
// is cut back: when the piece it left is still the end of the file, the
// file is truncated to where the piece began. When another run has appended
// after it in between, the piece stays, and it stays a line of its own: a
// writer that finds the file not ending in a newline starts its line with
// one. A reader then refuses the piece alone.
class TrialRecordWriter {
  public:
    // Stands for write(2): tests put one that fails in its place.
    typedef std::function<long(int fd, const void * data, std::size_t size)> WriteCall;

    // Errors go to `err`, one line each; without it, to Diagnostics::error()
    // as it is when the line is written.
    explicit TrialRecordWriter(std::ostream & err);
    TrialRecordWriter();
    ~TrialRecordWriter();

    TrialRecordWriter(const TrialRecordWriter &) = delete;
    TrialRecordWriter & operator=(const TrialRecordWriter &) = delete;

    // Opens `path` for appending, creating it when missing; false (with an
    // error line) when it cannot. Anything but a regular file (a FIFO, a
    // device such as /dev/full) is refused: it would block the start or
    // swallow the records.
    bool open(const std::string & path);
    bool isOpen() const { return M_fd >= 0; }
    const std::string & path() const { return M_path; }

    // False (with an error line naming the file and the error) when the
    // line could not be written whole; nothing of it is then left behind
    // unless another writer appended after it (see above).
    bool write(const TrialRecord & record);

    void close();

    void setWriteCall(const WriteCall & call) { M_write = call; }

  private:
    bool endsWithNewline() const;
    void cutBack(long written);
    void report(const char * what, const std::string & reason) const;

    // Null: Diagnostics::error().
    std::ostream * M_err;
    int M_fd;
    // Whether the file could be opened for reading as well: only then can
    // its last byte be looked at.
    bool M_readable;
    std::string M_path;
    WriteCall M_write;
};

}  // namespace vesk

#endif
