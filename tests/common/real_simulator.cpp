/*
 * Finds a version 19 rcssserver on PATH and runs it as a child process for tests, on loopback UDP
 * ports chosen just before the start. realSimulatorPath probes the program once per process with
 * --version. start calls startOnce, which picks three fresh ports, launches the program through
 * env with its configuration folder and game log settings, and polls until the trainer port is
 * bound. When an attempt fails and the simulator's output says an address is already in use, start
 * tries again with new ports, up to five times. stop sends SIGINT and falls back to the child's
 * own stop when the process has not ended within five seconds.
 */
#include "tests/common/real_simulator.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace vesk {
namespace test_support {

namespace {

const char * const PROGRAM = "rcssserver";
const char * const VERSION_PREFIX = "rcssserver-19.";
const int VERSION_WAIT_MSEC = 10000;
const int LISTEN_WAIT_MSEC = 10000;
const int STOP_GRACE_MSEC = 5000;
const int START_ATTEMPTS = 5;

// Splits PATH on ':' and returns the first candidate the process may execute. Empty entries are
// skipped rather than turned into a path at the root, and an unset PATH gives the empty string.
std::string onPath(const std::string & name) {
    const char * path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::string candidate = dir + "/" + name;
        if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

bool isVersion19(const std::string & program) {
    ChildProcess child;
    // Fails when the child cannot start or has not finished within ten seconds, so a program that
    // hangs counts as absent instead of stalling the run.
    if (!child.start({program, "--version"}) || !child.wait(VERSION_WAIT_MSEC)) return false;
    return (child.out() + child.err()).find(VERSION_PREFIX) != std::string::npos;
}

std::string findRealSimulator() {
    const std::string found = onPath(PROGRAM);
    return !found.empty() && isVersion19(found) ? found : "";
}

// A socket bound to 127.0.0.1:port, -1 with errno set when it cannot be.
int boundSocket(int port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0) {
        // errno is saved across close because close may change it, and udpPortInUse reads errno
        // after a -1 to tell a taken port from other failures.
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return -1;
    }
    return fd;
}

// A missing file yields empty text, so start can search the output files even when an attempt
// wrote nothing.
std::string fileText(const std::string & path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

const char * const REQUIRE_REAL_SIMULATOR_VARIABLE = "VESK_REQUIRE_REAL_SIMULATOR";

std::string realSimulatorPath() {
    // The function-local static runs the PATH search and the version probe on the first call only;
    // later calls return the cached result.
    static const std::string S_path = findRealSimulator();
    return S_path;
}

bool realSimulatorRequired() {
    const char * value = std::getenv(REQUIRE_REAL_SIMULATOR_VARIABLE);
    // Only the exact value 1 demands the simulator; any other value, including true, leaves the
    // tests skippable.
    return value != nullptr && std::string(value) == "1";
}

std::string realSimulatorMissingText() {
    return std::string("no real simulator: rcssserver 19 is not on PATH") +
           (realSimulatorRequired()
                ? std::string(" and ") + REQUIRE_REAL_SIMULATOR_VARIABLE + "=1 demands it"
                : "");
}

int freeUdpPort() {
    // Binding port 0 lets the system pick a free port, which getsockname reads back. The socket is
    // closed before returning, so the port is free only at that moment, which is why start retries
    // on a taken address.
    const int fd = boundSocket(0);
    if (fd < 0) return 0;
    sockaddr_in addr{};
    socklen_t length = sizeof(addr);
    const bool named = ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &length) == 0;
    ::close(fd);
    return named ? ntohs(addr.sin_port) : 0;
}

bool udpPortInUse(int port) {
    const int fd = boundSocket(port);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    // Among bind failures only EADDRINUSE counts as in use; a bind refused for any other reason
    // reports false.
    return errno == EADDRINUSE;
}

bool RealSimulatorProcess::start(const std::string & program, const std::string & dir,
                                 const std::vector<std::string> & settings, std::string * error) {
    M_dir = dir;
    for (int attempt = 0; attempt < START_ATTEMPTS; ++attempt) {
        if (startOnce(program, settings, error)) return true;
        // Only a port someone else took is worth another try.
        const std::string said = fileText(logPath()) + fileText(errPath());
        if (said.find("Address already in use") == std::string::npos) return false;
    }
    return false;
}

bool RealSimulatorProcess::startOnce(const std::string & program,
                                     const std::vector<std::string> & settings,
                                     std::string * error) {
    // Ends the child of an earlier attempt or start before M_child is replaced.
    stop();
    M_player_port = freeUdpPort();
    M_trainer_port = freeUdpPort();
    M_coach_port = freeUdpPort();
    // env sets the configuration folder and then becomes the simulator, so
    // the pid is the simulator's.
    std::vector<std::string> args = {"/usr/bin/env",
                                     "RCSS_CONF_DIR=" + M_dir,
                                     program,
                                     "server::port=" + std::to_string(M_player_port),
                                     "server::coach_port=" + std::to_string(M_trainer_port),
                                     "server::olcoach_port=" + std::to_string(M_coach_port),
                                     "server::text_logging=false",
                                     "server::game_logging=true",
                                     "server::game_log_dir=" + M_dir,
                                     "server::game_log_fixed=true",
                                     "server::game_log_fixed_name=game",
                                     "server::game_log_compression=0"};
    // The caller's settings follow the fixed ones. The trainer port goes to the simulator as
    // server::coach_port and the coach port as server::olcoach_port.
    args.insert(args.end(), settings.begin(), settings.end());
    M_child.reset(new ChildProcess);
    if (!M_child->startWithFiles(args, logPath(), errPath(), M_dir)) {
        if (error) *error = "cannot start " + program;
        return false;
    }
    const auto limit =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(LISTEN_WAIT_MSEC);
    // A trainer port that cannot be bound is taken as the sign that the simulator listens. While
    // the port is still free, the probe binds and releases it every 10 ms.
    while (!udpPortInUse(M_trainer_port)) {
        // A child that has exited, or ten seconds without the port, ends the wait, and *error
        // carries the simulator's error output.
        if (!M_child->running() || std::chrono::steady_clock::now() > limit) {
            if (error) *error = "the simulator did not listen: " + fileText(errPath());
            stop();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void RealSimulatorProcess::stop() {
    // Does nothing without a running child, so the destructor and startOnce can both call it.
    if (!M_child || !M_child->running()) return;
    M_child->signal(SIGINT);
    if (!M_child->wait(STOP_GRACE_MSEC)) M_child->stop(1000);
}

}  // namespace test_support
}  // namespace vesk
