#include "tests/reliability/live_helper.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace reliability {

std::string trainerPath() {
    return std::string(VESK_BINARY_DIR) + "/trainer";
}

std::string standinPath() {
    return std::string(VESK_BINARY_DIR) + "/standin_simulator";
}

TempDir::TempDir() {
    char dir[] = "/tmp/vesk-reliability-XXXXXX";
    if (mkdtemp(dir) != nullptr) {
        M_path = dir;
    }
}

TempDir::~TempDir() {
    if (!M_path.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(M_path, ignored);
    }
}

std::string readFile(const std::string & path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool writeFile(const std::string & path, const std::string & content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    out.close();
    return !out.fail();
}

std::vector<std::string> lines(const std::string & text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        result.push_back(line);
    }
    return result;
}

Child::~Child() {
    if (M_pid > 0 && running()) {
        ::kill(M_pid, SIGKILL);
        wait(5000);
    }
}

bool Child::start(const std::vector<std::string> & args, const std::string & out_path,
                  const std::string & err_path) {
    std::vector<char *> argv;
    for (const std::string & arg : args) {
        argv.push_back(const_cast<char *>(arg.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        return false;
    }
    if (pid == 0) {
        const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || ::dup2(out, STDOUT_FILENO) < 0 ||
            ::dup2(err, STDERR_FILENO) < 0) {
            ::_exit(127);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    M_pid = pid;
    M_status = -1;
    return true;
}

bool Child::running() {
    if (M_pid <= 0 || M_status != -1) {
        return false;
    }
    int status = 0;
    if (::waitpid(M_pid, &status, WNOHANG) == M_pid) {
        M_status = status;
        return false;
    }
    return true;
}

bool Child::wait(int timeout_msec) {
    const long long deadline = nowMSec() + timeout_msec;
    while (running()) {
        if (nowMSec() >= deadline) {
            return false;
        }
        sleepMSec(5);
    }
    return true;
}

bool Child::signal(int signum) const {
    return M_pid > 0 && ::kill(M_pid, signum) == 0;
}

int Child::exitCode() const {
    return M_status != -1 && WIFEXITED(M_status) ? WEXITSTATUS(M_status) : -1;
}

int Child::termSignal() const {
    return M_status != -1 && WIFSIGNALED(M_status) ? WTERMSIG(M_status) : 0;
}

long Child::residentKB() const {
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

Peer::Peer(const char * host) : M_fd(-1), M_port(0) {
    std::memset(&M_last_sender, 0, sizeof(M_last_sender));
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof(addr));
    addr.sin_family = AF_INET;
    ::inet_pton(AF_INET, host, &addr.sin_addr);
    socklen_t len = sizeof(addr);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&addr), len) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        return;
    }
    M_fd = fd;
    M_port = ntohs(addr.sin_port);
}

Peer::~Peer() {
    if (M_fd >= 0) {
        ::close(M_fd);
    }
}

bool Peer::receive(std::string * data, int timeout_msec) {
    pollfd p = {M_fd, POLLIN, 0};
    if (::poll(&p, 1, timeout_msec) != 1) {
        return false;
    }
    char buf[65536];
    socklen_t len = sizeof(M_last_sender);
    const ssize_t n =
        ::recvfrom(M_fd, buf, sizeof(buf), 0, reinterpret_cast<sockaddr *>(&M_last_sender), &len);
    if (n < 0) {
        return false;
    }
    data->assign(buf, static_cast<size_t>(n));
    return true;
}

int Peer::drain() {
    int count = 0;
    std::string ignored;
    while (receive(&ignored, 0)) {
        ++count;
    }
    return count;
}

bool Peer::reply(const std::string & data) {
    return ::sendto(M_fd, data.data(), data.size(), 0,
                    reinterpret_cast<const sockaddr *>(&M_last_sender),
                    sizeof(M_last_sender)) == static_cast<ssize_t>(data.size());
}

bool Peer::sendTo(int port, const std::string & data) {
    sockaddr_in to;
    std::memset(&to, 0, sizeof(to));
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return ::sendto(M_fd, data.data(), data.size(), 0, reinterpret_cast<const sockaddr *>(&to),
                    sizeof(to)) == static_cast<ssize_t>(data.size());
}

int Peer::lastSenderPort() const {
    return ntohs(M_last_sender.sin_port);
}

int acceptTrainer(Peer * simulator, int timeout_msec) {
    std::string init;
    if (!simulator->receive(&init, timeout_msec) || init.compare(0, 6, "(init ") != 0) {
        return -1;
    }
    simulator->reply(std::string("(init ok)", 10));
    return simulator->lastSenderPort();
}

std::string kickableSight(long cycle) {
    return "(see_global " + std::to_string(cycle) +
           " ((g r) 52.5 0) ((g l) -52.5 0) ((b) 0 0 0 0) ((p \"A\" 1) 0.2 0 0 0 0 0) "
           "((p \"B\" 1) 30 10 0 0 0 0))" +
           std::string(1, '\0');
}

long long nowMSec() {
    timespec ts;
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void sleepMSec(int msec) {
    ::usleep(static_cast<useconds_t>(msec) * 1000);
}

}  // namespace reliability
