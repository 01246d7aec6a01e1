#include "program/campaign/child_process_group.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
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

// What the keeper tells start() once: the program runs (value: its pid) or
// could not be run (value: errno).
struct Report {
    int started;
    int value;
};

// The keeper's program, whose group the keeper kills when the campaign goes.
volatile sig_atomic_t g_keeper_group = 0;

void keeperOrphaned(int signum) {
    if (g_keeper_group > 0) ::kill(-g_keeper_group, SIGKILL);
    ::signal(signum, SIG_DFL);
    ::kill(::getpid(), signum);
}

void writeReport(int fd, int started, int value) {
    const Report report = {started, value};
    (void)!::write(fd, &report, sizeof(report));
}

// The keeper holds none of the campaign's files: a pipe end of another
// start() held open would keep that start() waiting, the folder's lock
// would outlive the campaign.
void closeAllBut(int keep) {
    const unsigned first = 3;
    if ((keep > 3 && ::close_range(first, keep - 1, 0) != 0) ||
        ::close_range(keep + 1, ~0U, 0) != 0) {
        struct rlimit limit;
        const long max = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < 65536
                             ? static_cast<long>(limit.rlim_cur)
                             : 65536;
        for (long fd = first; fd < max; ++fd) {
            if (fd != keep) ::close(static_cast<int>(fd));
        }
    }
}

// The program itself, in a process group of its own (the keeper's child).
// Only async-signal-safe calls; any failure is told to the keeper through
// `report` as an errno value.
[[noreturn]] void becomeProgram(const ChildProcessGroup::Launch & launch, char * const * argv,
                                char * const * envp, pid_t keeper, const sigset_t & mask,
                                int report) {
    ::setpgid(0, 0);
    // Should the keeper itself be killed, the program at least goes too.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != keeper) ::_exit(127);
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGTERM, SIG_DFL);
    ::sigprocmask(SIG_SETMASK, &mask, nullptr);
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

// Ends the keeper as its program ended, so that the campaign reads the
// program's own exit status or signal.
[[noreturn]] void endAs(int status) {
    if (WIFSIGNALED(status)) {
        const int signum = WTERMSIG(status);
        const struct rlimit no_core = {0, 0};
        ::setrlimit(RLIMIT_CORE, &no_core);
        ::signal(signum, SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, signum);
        ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
        ::kill(::getpid(), signum);
        ::_exit(128 + signum);
    }
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
}

// The keeper, the campaign's child between fork and exit (no exec: only
// async-signal-safe calls). It starts the program in a group of its own and
// waits for it. When the thread that started it ends (the campaign died,
// SIGKILL included) it is sent SIGTERM and kills the program's whole group
// (a wrapper script's children too) before it goes; when the program ends,
// it kills what the program left in its group and ends as the program did.
[[noreturn]] void becomeKeeper(const ChildProcessGroup::Launch & launch, char * const * argv,
                               char * const * envp, pid_t parent, int report) {
    ::setpgid(0, 0);
    sigset_t term;
    sigset_t mask;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    ::sigprocmask(SIG_BLOCK, &term, &mask);
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = &keeperOrphaned;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The parent may have died before the line above took effect.
    if (::getppid() != parent) ::_exit(127);
    closeAllBut(report);
    int inner[2];
    if (::pipe2(inner, O_CLOEXEC) != 0) {
        writeReport(report, 0, errno);
        ::_exit(127);
    }
    const pid_t keeper = ::getpid();
    const pid_t program = ::fork();
    if (program == 0) becomeProgram(launch, argv, envp, keeper, mask, inner[1]);
    ::close(inner[1]);
    if (program < 0) {
        writeReport(report, 0, errno);
        ::_exit(127);
    }
    ::setpgid(program, program);
    g_keeper_group = program;
    ::sigprocmask(SIG_SETMASK, &mask, nullptr);
    int child_errno = 0;
    ssize_t n;
    while ((n = ::read(inner[0], &child_errno, sizeof(child_errno))) < 0 && errno == EINTR) {
    }
    writeReport(report, n == static_cast<ssize_t>(sizeof(child_errno)) ? 0 : 1,
                n == static_cast<ssize_t>(sizeof(child_errno)) ? child_errno : program);
    ::close(report);
    int status = 0;
    while (::waitpid(program, &status, 0) < 0 && errno == EINTR) {
    }
    ::sigprocmask(SIG_BLOCK, &term, nullptr);
    ::kill(-program, SIGKILL);
    endAs(status);
}

}  // namespace

ChildProcessGroup::ChildProcessGroup() : M_pid(-1), M_group(-1), M_ended(false), M_status(0) {}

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
        becomeKeeper(launch, argv.data(), envp.data(), parent, report[1]);
    }
    ::close(report[1]);
    if (pid < 0) {
        ::close(report[0]);
        *error = std::string("cannot fork: ") + std::strerror(errno);
        return false;
    }
    M_pid = pid;
    M_group = -1;
    M_ended = false;
    Report said = {0, 0};
    ssize_t n;
    while ((n = ::read(report[0], &said, sizeof(said))) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    if (n != static_cast<ssize_t>(sizeof(said)) || said.started == 0) {
        stop(0);
        *error = n == static_cast<ssize_t>(sizeof(said))
                     ? "cannot run " + args[0] + ": " + std::strerror(said.value)
                     : "cannot start a process";
        return false;
    }
    M_group = said.value;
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
        if (M_group > 0) ::kill(-M_group, SIGINT);
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(grace_msec);
        while (running() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(REAP_PAUSE_MSEC));
        }
    }
    // A keeper that ended by itself killed its program's group first; the
    // group's number may be another's by now.
    if (!M_ended) {
        if (M_group > 0) ::kill(-M_group, SIGKILL);
        ::kill(M_pid, SIGKILL);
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
