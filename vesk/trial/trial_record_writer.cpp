#include "vesk/trial/trial_record_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

#include "vesk/common/diagnostics.h"
#include "vesk/trial/trial_record_json.h"

namespace vesk {

namespace {

long systemWrite(int fd, const void * data, std::size_t size) {
    return static_cast<long>(::write(fd, data, size));
}

// O_NONBLOCK: a FIFO put in place after the check must not block the open.
const int OPEN_FLAGS = O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK;

}  // namespace

TrialRecordWriter::TrialRecordWriter(std::ostream & err)
    : M_err(&err), M_fd(-1), M_readable(false), M_write(&systemWrite) {}

TrialRecordWriter::TrialRecordWriter()
    : M_err(nullptr), M_fd(-1), M_readable(false), M_write(&systemWrite) {}

TrialRecordWriter::~TrialRecordWriter() {
    close();
}

bool TrialRecordWriter::open(const std::string & path) {
    close();
    M_path = path;
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        report("cannot open", "not a regular file");
        return false;
    }
    M_fd = ::open(path.c_str(), O_RDWR | OPEN_FLAGS, 0666);
    M_readable = M_fd >= 0;
    if (M_fd < 0 && errno == EACCES) {
        // A file we may write but not read: no look at its end then.
        M_fd = ::open(path.c_str(), O_WRONLY | OPEN_FLAGS, 0666);
    }
    if (M_fd < 0) {
        report("cannot open", std::strerror(errno));
        return false;
    }
    if (::fstat(M_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close();
        report("cannot open", "not a regular file");
        return false;
    }
    return true;
}

bool TrialRecordWriter::write(const TrialRecord & record) {
    if (M_fd < 0) {
        return false;
    }
    std::string line;
    if (!endsWithNewline()) {
        line += '\n';  // after a piece that some other writer left
    }
    line += trialRecordToJson(record);
    line += '\n';
    long written = 0;
    do {
        written = M_write(M_fd, line.data(), line.size());
    } while (written < 0 && errno == EINTR);
    if (written == static_cast<long>(line.size())) {
        return true;
    }
    if (written < 0) {
        report("cannot write", std::strerror(errno));
        return false;
    }
    cutBack(written);
    report("cannot write", "only " + std::to_string(written) + " of " +
                               std::to_string(line.size()) + " bytes written");
    return false;
}

// An empty file, or one that cannot be read, counts as ending a line.
bool TrialRecordWriter::endsWithNewline() const {
    struct stat st;
    if (!M_readable || ::fstat(M_fd, &st) != 0 || st.st_size == 0) {
        return true;
    }
    char last = '\n';
    return ::pread(M_fd, &last, 1, st.st_size - 1) != 1 || last == '\n';
}

// Appending leaves the offset just past what was written: the piece began
// `written` bytes before it. Only a piece still at the end is cut: cutting
// one that another writer has appended after would cut that writer's lines.
void TrialRecordWriter::cutBack(long written) {
    const off_t end = ::lseek(M_fd, 0, SEEK_CUR);
    struct stat st;
    if (end >= written && ::fstat(M_fd, &st) == 0 && st.st_size == end) {
        if (::ftruncate(M_fd, end - written) != 0) {
            // The piece stays; the next writer starts on a fresh line.
        }
    }
}

void TrialRecordWriter::report(const char * what, const std::string & reason) const {
    std::ostream & err = M_err ? *M_err : Diagnostics::i().error();
    err << "***ERROR*** TrialRecordWriter. " << what << " [" << M_path << "]: " << reason
        << std::endl;
}

void TrialRecordWriter::close() {
    if (M_fd >= 0) {
        ::close(M_fd);
        M_fd = -1;
    }
}

}  // namespace vesk
