/*
 * Runs external programs as child processes for tests and captures their standard output and
 * standard error through pipes. It also provides a loopback UDP socket, a temporary directory and
 * small text helpers. start forks and execs with both output streams redirected. collect polls the
 * read ends and appends whatever arrives to the captured text, closing a pipe once it reads end of
 * file or fails. readLine, waitForErr and wait call collect in slices of at most 50 ms until their
 * condition holds or their deadline passes. reap records the exit code or terminating signal, and
 * a child still running at timeout or destruction is sent SIGKILL.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/program/trainer_process.h"

namespace vesk {
namespace program_test {

// Uses the steady clock, so deadlines ignore wall-clock changes; its epoch is arbitrary, so only
// differences between two calls mean anything.
long long nowMSec() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A descriptor of -1 marks a closed or absent pipe; the exit code stays -1 and the signal 0 until
// reap sees the child end.
ChildProcess::ChildProcess()
    : M_pid(-1), M_out_fd(-1), M_err_fd(-1), M_exited(false), M_exit_code(-1), M_term_signal(0) {}

ChildProcess::~ChildProcess() {
    // A child still running is killed and reaped with a blocking wait so it does not outlive the
    // object; the pipes are closed after that.
    if (M_pid > 0 && !M_exited) {
        ::kill(M_pid, SIGKILL);
        reap(true);
    }
    closePipes();
}

bool ChildProcess::start(const std::vector<std::string> & args, const std::string & cwd) {
    int out_pipe[2];
    int err_pipe[2];
    // O_CLOEXEC keeps the pipe ends out of the exec'd program; only the dup2 copies on descriptors
    // 1 and 2 survive, because dup2 clears that flag on the new descriptor. Empty args fail before
    // any pipe is made.
    if (args.empty() || ::pipe2(out_pipe, O_CLOEXEC) != 0) {
        return false;
    }
    if (::pipe2(err_pipe, O_CLOEXEC) != 0) {
        ::close(out_pipe[0]);
        ::close(out_pipe[1]);
        return false;
    }
    // argv points into the strings of args, which live through the fork and exec; execv needs the
    // terminating null pointer.
    std::vector<char *> argv;
    for (const std::string & a : args) {
        argv.push_back(const_cast<char *>(a.c_str()));
    }
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        // In the child, a failed chdir or redirection exits with 126 and a failed execv with 127;
        // the parent sees these only as ordinary exit codes. _exit skips the parent's exit
        // handlers and stdio flushing.
        if ((!cwd.empty() && ::chdir(cwd.c_str()) != 0) || ::dup2(out_pipe[1], 1) < 0 ||
            ::dup2(err_pipe[1], 2) < 0) {
            ::_exit(126);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);
    // The parent closes its write ends before checking pid, so the read ends see end of file once
    // the child and its copies are gone; on fork failure the read ends are closed too.
    if (pid < 0) {
        ::close(out_pipe[0]);
        ::close(err_pipe[0]);
        return false;
    }
    M_pid = pid;
    M_out_fd = out_pipe[0];
    M_err_fd = err_pipe[0];
    return true;
}

void ChildProcess::collect(int timeout_msec) {
    // A closed stream carries fd -1, which poll skips with revents 0, so collect keeps working
    // after one stream has ended.
    pollfd fds[2] = {{M_out_fd, POLLIN, 0}, {M_err_fd, POLLIN, 0}};
    // A timeout or poll error returns without reading; callers loop until their own deadline.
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
        // At most one read of up to 4096 bytes per ready stream per call. A result of 0 (end of
        // file, also signalled by POLLHUP) or an error closes that pipe.
        const ssize_t n = ::read(fds[i].fd, buf, sizeof(buf));
        if (n > 0) {
            text_of[i]->append(buf, static_cast<size_t>(n));
        } else {
            ::close(*fd_of[i]);
            *fd_of[i] = -1;
        }
    }
}

// The line is not removed from M_out, so a second call returns the same first line.
bool ChildProcess::readLine(std::string * line, int timeout_msec) {
    const long long deadline = nowMSec() + timeout_msec;
    for (;;) {
        const std::string::size_type nl = M_out.find('\n');
        if (nl != std::string::npos) {
            *line = M_out.substr(0, nl);
            return true;
        }
        const long long left = deadline - nowMSec();
        // Gives up at the deadline or once both pipes are closed, since no more output can arrive.
        if (left <= 0 || (M_out_fd < 0 && M_err_fd < 0)) {
            return false;
        }
        // 50 ms slices keep the deadline checked often: a quiet 5000 ms wait makes about 100
        // polls.
        collect(static_cast<int>(std::min<long long>(left, 50)));
    }
}

bool ChildProcess::waitForErr(const std::string & text, int timeout_msec) {
    const long long deadline = nowMSec() + timeout_msec;
    // Searches all stderr gathered so far, so text that arrived before the call matches at once.
    while (M_err.find(text) == std::string::npos) {
        const long long left = deadline - nowMSec();
        if (left <= 0 || (M_out_fd < 0 && M_err_fd < 0)) {
            return false;
        }
        collect(static_cast<int>(std::min<long long>(left, 50)));
    }
    return true;
}

void ChildProcess::reap(bool block) {
    int status = 0;
    // A non-blocking waitpid that returns 0 (still running) or fails leaves M_exited false; once
    // the child is reaped, later calls do nothing.
    if (M_exited || ::waitpid(M_pid, &status, block ? 0 : WNOHANG) != M_pid) {
        return;
    }
    M_exited = true;
    // Only one of exit code or terminating signal is set; the other keeps its constructor value.
    if (WIFEXITED(status)) {
        M_exit_code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        M_term_signal = WTERMSIG(status);
    }
}

bool ChildProcess::wait(int timeout_msec) {
    const long long deadline = nowMSec() + timeout_msec;
    // Waits for end of file on both pipes and for the exit, so output written just before exiting
    // is still captured.
    while (M_out_fd >= 0 || M_err_fd >= 0 || !M_exited) {
        const long long left = deadline - nowMSec();
        if (left <= 0) {
            ::kill(M_pid, SIGKILL);
            reap(true);
            return false;
        }
        // Once both pipes are closed, the loop sleeps 5 ms between non-blocking reaps instead of
        // polling.
        if (M_out_fd >= 0 || M_err_fd >= 0) {
            collect(static_cast<int>(std::min<long long>(left, 50)));
        } else {
            ::usleep(5000);
        }
        reap(false);
    }
    return true;
}

bool ChildProcess::signal(int signum) {
    // Refuses when no child was started or it has already been reaped, so no reused pid gets the
    // signal.
    return M_pid > 0 && !M_exited && ::kill(M_pid, signum) == 0;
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

// A socket failure leaves M_fd negative and the port 0. Binding loopback with port 0 lets the
// kernel pick a port, which getsockname reads back; port 0 therefore means failure.
SilentPort::SilentPort() : M_fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)), M_port(0) {
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof(addr));
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    if (M_fd >= 0 && ::bind(M_fd, reinterpret_cast<sockaddr *>(&addr), len) == 0 &&
        ::getsockname(M_fd, reinterpret_cast<sockaddr *>(&addr), &len) == 0) {
        M_port = ntohs(addr.sin_port);
    }
}

SilentPort::~SilentPort() {
    if (M_fd >= 0) {
        ::close(M_fd);
    }
}

std::string SilentPort::receive(int timeout_msec) {
    pollfd p = {M_fd, POLLIN, 0};
    // A timeout, a poll error and an empty datagram all give an empty string; 65536 bytes hold any
    // UDP datagram.
    if (::poll(&p, 1, timeout_msec) != 1) {
        return std::string();
    }
    char buf[65536];
    const ssize_t n = ::recv(M_fd, buf, sizeof(buf), 0);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

TempDir::TempDir() {
    // mkdtemp fills the X's in place; on failure M_path stays empty, which callers check.
    char templ[] = "/tmp/vesk_trainer_test_XXXXXX";
    if (::mkdtemp(templ) != nullptr) {
        M_path = templ;
    }
}

TempDir::~TempDir() {
    if (!M_path.empty()) {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing.
        std::filesystem::remove_all(M_path, ec);
    }
}

bool TempDir::write(const std::string & relative_path, const std::string & content) const {
    // relative_path may hold subdirectories. An error from create_directories is ignored; the open
    // then fails and false is returned.
    const std::filesystem::path path = std::filesystem::path(M_path) / relative_path;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path);
    out << content;
    return static_cast<bool>(out);
}

// A file that cannot be opened yields an empty string.
std::string readFile(const std::string & path) {
    std::ifstream in(path);
    std::ostringstream os;
    os << in.rdbuf();
    return os.str();
}

// A trailing newline adds no empty element: "a\n\nb" gives {"a", "", "b"}, "a\n" gives {"a"}, and
// "" gives none.
std::vector<std::string> splitLines(const std::string & text) {
    std::vector<std::string> lines;
    std::string::size_type begin = 0;
    while (begin < text.size()) {
        std::string::size_type nl = text.find('\n', begin);
        if (nl == std::string::npos) {
            nl = text.size();
        }
        lines.push_back(text.substr(begin, nl - begin));
        begin = nl + 1;
    }
    return lines;
}

}  // namespace program_test
}  // namespace vesk
