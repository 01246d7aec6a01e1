#include "program/campaign/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "program/campaign/manifest.h"

namespace campaign {

namespace {

const std::size_t HOLDER_MAX_BYTES = 512;
// A holder writes its line just after taking the lock: a refusal in between
// waits this long for the line before naming no one.
const int HOLDER_WAIT_MSEC = 200;
const int HOLDER_POLL_MSEC = 20;

std::string hostName() {
    char name[256];
    if (::gethostname(name, sizeof(name) - 1) != 0) return "?";
    name[sizeof(name) - 1] = '\0';
    return name;
}

}  // namespace

FolderLock::FolderLock() : M_fd(-1) {}

FolderLock::~FolderLock() {
    if (M_fd >= 0) ::close(M_fd);
}

std::string FolderLock::holderOf(int fd) {
    char text[HOLDER_MAX_BYTES];
    const ssize_t n = ::pread(fd, text, sizeof(text), 0);
    std::string holder(text, n > 0 ? static_cast<std::size_t>(n) : 0);
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == '\r')) holder.pop_back();
    return holder.find('\n') == std::string::npos ? holder : holder.substr(0, holder.find('\n'));
}

bool FolderLock::acquire(const std::string & dir, const std::string & who, std::string * error) {
    const std::string path = dir + "/" + FILE_NAME;
    // Not truncated on open: a refused process must leave the holder's line.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int lock_errno = errno;
        std::string holder = holderOf(fd);
        for (int waited = 0; holder.empty() && waited < HOLDER_WAIT_MSEC;
             waited += HOLDER_POLL_MSEC) {
            std::this_thread::sleep_for(std::chrono::milliseconds(HOLDER_POLL_MSEC));
            holder = holderOf(fd);
        }
        ::close(fd);
        *error = lock_errno == EWOULDBLOCK
                     ? dir + " is in use by " + (holder.empty() ? "another process" : holder) +
                           "; wait for it to end, or give another folder"
                     : "cannot lock " + path + ": " + std::strerror(lock_errno);
        return false;
    }
    const std::string line = who + " (pid " + std::to_string(::getpid()) + " on host " +
                             hostName() + ", started " + utcNow() + ")\n";
    // The lock holds without the line (a full disk, say): a refused process
    // then names no holder.
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, line.data(), line.size(), 0);
    M_fd = fd;
    return true;
}

}  // namespace campaign
