#include "program/campaign/child_process_group.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

extern char ** environ;

namespace campaign {

namespace {

const int DESTRUCTOR_GRACE_MSEC = 500;
const int REAP_PAUSE_MSEC = 10;
const std::size_t TAIL_BYTES = 4096;

std::vector<char *> pointers(std::vector<std::string> & texts) {
    std::vector<char *> result;
    for (std::string & text : texts) result.push_back(&text[0]);
    result.push_back(nullptr);
    return result;
}

// In the child, between fork and exec: only async-signal-safe calls. Any
// failure is told to the parent through `report` as an errno value.
[[noreturn]] void becomeChild(const ChildProcessGroup::Launch & launch, char * const * argv,
                              char * const * envp, pid_t parent, int report) {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have died before the line above took effect.
    if (::getppid() != parent) ::_exit(127);
    // A campaign interrupted from the terminal stops its children itself.
    ::signal(SIGINT, SIG_DFL);
    const int log = ::open(launch.log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null_in = ::open("/dev/null", O_RDONLY);
    if (log < 0 || null_in < 0 || ::dup2(null_in, 0) < 0 || ::dup2(log, 1) < 0 ||
        ::dup2(log, 2) < 0 || (!launch.cwd.empty() && ::chdir(launch.cwd.c_str()) != 0)) {
        const int error = errno;
        (void)!::write(report, &error, sizeof(error));
        ::_exit(127);
    }
    ::execvpe(argv[0], argv, envp);
    const int error = errno;
    (void)!::write(report, &error, sizeof(error));
    ::_exit(127);
}

}  // namespace

ChildProcessGroup::ChildProcessGroup() : M_pid(-1), M_ended(false), M_status(0) {}

ChildProcessGroup::~ChildProcessGroup() {
    stop(DESTRUCTOR_GRACE_MSEC);
}

bool ChildProcessGroup::start(const Launch & launch, std::string * error) {
    // Everything the child needs is built before the fork: the child of a
    // threaded program may not allocate.
    std::vector<std::string> args = launch.args;
    std::vector<std::string> env = launch.env;
    for (char ** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    std::vector<char *> argv = pointers(args);
    std::vector<char *> envp = pointers(env);
    int report[2];
    if (args.empty() || ::pipe2(report, O_CLOEXEC) != 0) {
        *error = "cannot start a process";
        return false;
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        becomeChild(launch, argv.data(), envp.data(), parent, report[1]);
    }
    ::close(report[1]);
    if (pid < 0) {
        ::close(report[0]);
        *error = std::string("cannot fork: ") + std::strerror(errno);
        return false;
    }
    // Set here too, so that the group exists before start() returns.
    ::setpgid(pid, pid);
    M_pid = pid;
    M_ended = false;
    int child_errno = 0;
    const ssize_t n = ::read(report[0], &child_errno, sizeof(child_errno));
    ::close(report[0]);
    if (n == static_cast<ssize_t>(sizeof(child_errno))) {
        stop(0);
        *error = "cannot run " + args[0] + ": " + std::strerror(child_errno);
        return false;
    }
    return true;
}

bool ChildProcessGroup::runToEnd(const Launch & launch, int limit_msec, std::string * error) {
    const int POLL_MSEC = 20;
    if (!start(launch, error)) return false;
    for (int waited = 0; running() && waited < limit_msec; waited += POLL_MSEC) {
        std::this_thread::sleep_for(std::chrono::milliseconds(POLL_MSEC));
    }
    stop(0);
    return true;
}

bool ChildProcessGroup::running() {
    if (M_pid <= 0 || M_ended) return false;
    int status = 0;
    const pid_t r = ::waitpid(M_pid, &status, WNOHANG);
    if (r == M_pid || (r < 0 && errno == ECHILD)) {
        M_ended = true;
        M_status = status;
    }
    return !M_ended;
}

std::string ChildProcessGroup::endDescription() const {
    if (WIFSIGNALED(M_status)) {
        const int sig = WTERMSIG(M_status);
        const char * name = ::strsignal(sig);
        return "was killed by signal " + std::to_string(sig) + " (" + (name ? name : "?") + ")";
    }
    return "exited with status " + std::to_string(WEXITSTATUS(M_status));
}

bool ChildProcessGroup::exitedWithZero() const {
    return M_ended && WIFEXITED(M_status) && WEXITSTATUS(M_status) == 0;
}

void ChildProcessGroup::stop(int grace_msec) {
    if (M_pid <= 0) return;
    if (running()) {
        ::kill(-M_pid, SIGINT);
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(grace_msec);
        while (running() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(REAP_PAUSE_MSEC));
        }
    }
    // Whatever the leader left in its group goes too.
    ::kill(-M_pid, SIGKILL);
    if (!M_ended) {
        int status = 0;
        if (::waitpid(M_pid, &status, 0) == M_pid) M_status = status;
        M_ended = true;
    }
}

std::string logTail(const std::string & path, int lines) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "";
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    const std::streamoff from = size > static_cast<std::streamoff>(TAIL_BYTES)
                                    ? size - static_cast<std::streamoff>(TAIL_BYTES)
                                    : 0;
    in.seekg(from);
    std::string text(static_cast<std::size_t>(size - from), '\0');
    in.read(&text[0], static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    // The last lines, the first of them perhaps cut by the byte bound.
    std::vector<std::string> all;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t nl = text.find('\n', begin);
        if (nl == std::string::npos) nl = text.size();
        all.push_back(text.substr(begin, nl - begin));
        begin = nl + 1;
    }
    std::string tail;
    const std::size_t first = all.size() > static_cast<std::size_t>(lines) ? all.size() - lines : 0;
    for (std::size_t i = first; i < all.size(); ++i) {
        tail += all[i];
        if (i + 1 < all.size()) tail += '\n';
    }
    return tail;
}

}  // namespace campaign
