/*
 * Puts a picture on disk whole or not at all, and finds the input that an output path would
 * overwrite. writeWhole resolves the path's target, writes the content into a fresh temporary file
 * beside it with the old file's permissions, syncs it, and renames it over the target. A path that
 * exists but is neither a regular file nor a directory is written in place through writeInto
 * instead. Every failure leaves the text of errno, as it stood at the first failing call, in
 * `error`.
 */
#include "tools/drill_report/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace drill_report {

namespace {

// Writes all of `content` to `fd`, through short writes and interruptions.
bool writeAll(int fd, const std::string & content) {
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        // An interrupted write is retried; a write of 0 bytes is given EIO so that fail() still
        // has a cause to report.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool fail(std::string * error) {
    *error = std::strerror(errno);
    return false;
}

bool writeInto(const std::string & path, const std::string & content, std::string * error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return fail(error);
    const bool written = writeAll(fd, content);
    // close() may change errno, so the write's errno is kept and put back when the write was what
    // failed; otherwise close's own errno is reported.
    const int saved = errno;
    const bool closed = ::close(fd) == 0;
    if (!written) errno = saved;
    return written && closed ? true : fail(error);
}

// The file a path ends at, links followed; the path itself when it names
// nothing yet.
std::string target(const std::string & path) {
    char resolved[PATH_MAX];
    // realpath fails when nothing exists at the path yet, and the path is then used as given;
    // renaming over the resolved file leaves a link in place.
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

mode_t modeFor(const std::string & path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    // The umask can only be read by setting it, so it is set to 0 and restored at once: a umask of
    // 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

std::string inputAt(const std::string & output, const std::vector<std::string> & inputs) {
    // A plain name match is checked first, so it is found even when the output does not exist yet.
    for (const std::string & input : inputs) {
        if (input == output) return input;
    }
    struct stat out;
    // An output that does not exist cannot be any input by another path.
    if (::stat(output.c_str(), &out) != 0) return "";
    for (const std::string & input : inputs) {
        struct stat in;
        // The same device and inode mean the same file, as with "a.jsonl" and "./a.jsonl".
        if (::stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino) {
            return input;
        }
    }
    return "";
}

bool writeWhole(const std::string & path, const std::string & content, std::string * error) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        return writeInto(path, content, error);
    }
    const std::string final_path = target(path);
    // The temporary file sits beside the target so that the rename stays on one file system;
    // mkstemp fills in the X's.
    std::string name = final_path + ".tmp-XXXXXX";
    const int fd = ::mkstemp(&name[0]);
    if (fd < 0) return fail(error);
    // Each step runs only if the previous one succeeded, and fsync comes before the rename so that
    // the new name never points at unwritten data.
    bool ok = ::fchmod(fd, modeFor(final_path)) == 0 && writeAll(fd, content) && ::fsync(fd) == 0;
    int saved = errno;
    // A close error counts only when nothing failed before, keeping the earlier cause.
    if (::close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (ok && ::rename(name.c_str(), final_path.c_str()) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        ::unlink(name.c_str());
        errno = saved;
        return fail(error);
    }
    return true;
}

}  // namespace drill_report
