/*
 * Starts a program as a child with its standard output and error on pipes, in files, or inherited,
 * gathers what it writes under deadlines, and records how it ended. launch forks and execs;
 * collect polls both pipes once and appends to M_out and M_err, closing a pipe at its end; reap
 * turns a waitpid status into an exit code or a terminating signal. readLine, waitForErr,
 * readToEnd and wait each loop on collect in short slices until their condition holds or the
 * deadline passes. The destructor kills and reaps a child not yet reaped.
 */
#include "tests/common/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "tests/common/test_clock.h"

namespace vesk {
namespace test_support {

namespace {

// Short polls, so that a deadline is never overrun by much.
const int POLL_SLICE_MSEC = 50;
// Pause between non-blocking reaps in wait once both pipes are closed and only the exit is
// awaited.
const int REAP_PAUSE_MSEC = 5;
// The child's exit code when chdir, a redirect or execv fails, so a launch that failed after fork
// still ends as an ordinary exit.
const int EXIT_EXEC_FAILED = 127;

// In the child: the stream fd goes to the pipe's write end, a file, or
// stays as it is.
bool redirect(int fd, const std::string & path, int pipe_write_end) {
    // An empty path means the stream goes to its pipe, which the parent reads.
    if (path.empty()) {
        return ::dup2(pipe_write_end, fd) >= 0;
    }
    if (path == ChildProcess::INHERIT) {
        return true;
    }
    // A file is created if needed with mode 0600 and truncated, so each launch starts it empty.
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    return file >= 0 && ::dup2(file, fd) >= 0;
}

void closeBoth(int fds[2]) {
    ::close(fds[0]);
    ::close(fds[1]);
}

}  // namespace

// A path equal to "-" leaves the stream as the parent's, so no file of that name can be chosen.
const char * const ChildProcess::INHERIT = "-";

std::string trainerPath() {
    return std::string(VESK_BINARY_DIR) + "/trainer";
}

std::string standinPath() {
    return std::string(VESK_BINARY_DIR) + "/standin_simulator";
}

std::string testPlayerPath() {
    return std::string(VESK_BINARY_DIR) + "/test_player";
}

ChildProcess::ChildProcess()
    : M_pid(-1), M_out_fd(-1), M_err_fd(-1), M_exited(false), M_exit_code(-1), M_term_signal(0) {}

ChildProcess::~ChildProcess() {
    if (M_pid > 0 && !M_exited) {
        ::kill(M_pid, SIGKILL);
        reap(true);
    }
    closePipes();
}

bool ChildProcess::start(const std::vector<std::string> & args, const std::string & cwd) {
    return launch(args, cwd, std::string(), std::string());
}

bool ChildProcess::startWithFiles(const std::vector<std::string> & args,
                                  const std::string & out_path, const std::string & err_path,
                                  const std::string & cwd) {
    return launch(args, cwd, out_path, err_path);
}

bool ChildProcess::launch(const std::vector<std::string> & args, const std::string & cwd,
                          const std::string & out_path, const std::string & err_path) {
    int out_pipe[2];
    int err_pipe[2];
    // Refused when there is no program or this object already started one; M_pid stays set after
    // the child ends, so each object launches at most once.
    if (args.empty() || M_pid > 0 || ::pipe2(out_pipe, O_CLOEXEC) != 0) {
        return false;
    }
    if (::pipe2(err_pipe, O_CLOEXEC) != 0) {
        closeBoth(out_pipe);
        return false;
    }
    // The pointers point into the strings of args, which live until execv in the child.
    std::vector<char *> argv;
    for (const std::string & a : args) {
        argv.push_back(const_cast<char *>(a.c_str()));
    }
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    // Both pipes are O_CLOEXEC, so the executed program keeps only the descriptors dup2 gave it,
    // which do not inherit that flag.
    if (pid == 0) {
        if ((!cwd.empty() && ::chdir(cwd.c_str()) != 0) ||
            !redirect(STDOUT_FILENO, out_path, out_pipe[1]) ||
            !redirect(STDERR_FILENO, err_path, err_pipe[1])) {
            ::_exit(EXIT_EXEC_FAILED);
        }
        ::execv(argv[0], argv.data());
        ::_exit(EXIT_EXEC_FAILED);
    }
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);
    // fork failed: both read ends were still open and are closed here.
    if (pid < 0) {
        ::close(out_pipe[0]);
        ::close(err_pipe[0]);
        return false;
    }
    M_pid = pid;
    // A stream sent elsewhere leaves its pipe without a writer: it reads as
    // closed at once, so keep only the pipes in use.
    M_out_fd = out_pipe[0];
    M_err_fd = err_pipe[0];
    if (!out_path.empty()) {
        ::close(M_out_fd);
        M_out_fd = -1;
    }
    if (!err_path.empty()) {
        ::close(M_err_fd);
        M_err_fd = -1;
    }
    return true;
}

void ChildProcess::collect(int timeout_msec) {
    // poll ignores a negative descriptor, so a pipe already closed (fd -1) is skipped.
    pollfd fds[2] = {{M_out_fd, POLLIN, 0}, {M_err_fd, POLLIN, 0}};
    if (::poll(fds, 2, timeout_msec) <= 0) {
        return;
    }
    char buf[4096];
    int * fd_of[2] = {&M_out_fd, &M_err_fd};
    std::string * text_of[2] = {&M_out, &M_err};
    for (int i = 0; i < 2; ++i) {
        if (fds[i].fd < 0 || fds[i].revents == 0) {
            continue;
        }
        // A read of zero bytes or an error closes that pipe; once both are closed pipesOpen is
        // false and the waiting loops stop.
        const ssize_t n = ::read(fds[i].fd, buf, sizeof(buf));
        if (n > 0) {
            text_of[i]->append(buf, static_cast<size_t>(n));
        } else {
            ::close(*fd_of[i]);
            *fd_of[i] = -1;
        }
    }
}

// The line is copied out without being removed from M_out.
bool ChildProcess::readLine(std::string * line, int timeout_msec) {
    const long long deadline = nowMSec() + timeout_msec;
    for (;;) {
        const std::string::size_type nl = M_out.find('\n');
        if (nl != std::string::npos) {
            *line = M_out.substr(0, nl);
            return true;
        }
        const int left = remainingMSec(deadline);
        if (left <= 0 || !pipesOpen()) {
            return false;
        }
        // Each collect waits at most 50 ms, so the deadline is overrun by little.
        collect(std::min(left, POLL_SLICE_MSEC));
    }
}

bool ChildProcess::waitForErr(const std::string & text, int timeout_msec) {
    const long long deadline = nowMSec() + timeout_msec;
    while (M_err.find(text) == std::string::npos) {
        const int left = remainingMSec(deadline);
        if (left <= 0 || !pipesOpen()) {
            return false;
        }
        collect(std::min(left, POLL_SLICE_MSEC));
    }
    return true;
}

void ChildProcess::readToEnd(int timeout_msec) {
    const long long deadline = nowMSec() + timeout_msec;
    while (pipesOpen()) {
        const int left = remainingMSec(deadline);
        if (left <= 0) {
            return;
        }
        collect(std::min(left, POLL_SLICE_MSEC));
    }
}

void ChildProcess::reap(bool block) {
    int status = 0;
    // Does nothing when no child was started or it is already reaped; without block, a child still
    // running leaves the state unchanged.
    if (M_pid <= 0 || M_exited || ::waitpid(M_pid, &status, block ? 0 : WNOHANG) != M_pid) {
        return;
    }
    M_exited = true;
    if (WIFEXITED(status)) {
        M_exit_code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        M_term_signal = WTERMSIG(status);
    }
}

bool ChildProcess::running() {
    reap(false);
    return M_pid > 0 && !M_exited;
}

// Drains the pipes before and while awaiting the exit, so a child that fills a pipe is not left
// blocked on it; true only once the exit is reaped.
bool ChildProcess::wait(int timeout_msec) {
    const long long deadline = nowMSec() + timeout_msec;
    while (pipesOpen() || running()) {
        const int left = remainingMSec(deadline);
        if (left <= 0) {
            return false;
        }
        if (pipesOpen()) {
            collect(std::min(left, POLL_SLICE_MSEC));
        } else {
            sleepMSec(REAP_PAUSE_MSEC);
        }
    }
    return M_exited;
}

bool ChildProcess::signal(int signum) const {
    return M_pid > 0 && !M_exited && ::kill(M_pid, signum) == 0;
}

void ChildProcess::stop(int grace_msec) {
    // SIGTERM first; only if the child outlasts grace_msec does SIGKILL follow with a blocking
    // reap. A child already reaped gets no signal.
    if (signal(SIGTERM) && !wait(grace_msec) && signal(SIGKILL)) {
        reap(true);
    }
}

// Reads the VmRSS entry of /proc/<pid>/status, skipping the rest of each other line; -1 when the
// entry or the process is missing.
long ChildProcess::residentKB() const {
    std::ifstream in("/proc/" + std::to_string(M_pid) + "/status");
    std::string key;
    while (in >> key) {
        if (key == "VmRSS:") {
            long kb = -1;
            in >> kb;
            return kb;
        }
        in.ignore(1 << 16, '\n');
    }
    return -1;
}

void ChildProcess::closePipes() {
    if (M_out_fd >= 0) {
        ::close(M_out_fd);
        M_out_fd = -1;
    }
    if (M_err_fd >= 0) {
        ::close(M_err_fd);
        M_err_fd = -1;
    }
}

}  // namespace test_support
}  // namespace vesk
