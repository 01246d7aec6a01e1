#include "tests/tools/standin_simulator_helper.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace standin_test {

namespace {

typedef std::chrono::steady_clock Clock;

int remainingMs(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

sockaddr_in loopback(int port) {
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof(addr));
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return addr;
}

bool isNumber(const std::string & token) {
    if (token.empty()) {
        return false;
    }
    char * end = nullptr;
    std::strtod(token.c_str(), &end);
    return *end == '\0';
}

}  // namespace

StandinProcess::StandinProcess() : M_pid(-1), M_out(-1) {}

StandinProcess::~StandinProcess() {
    stop();
}

bool StandinProcess::startOnFreePort(const std::vector<std::string> & args) {
    std::vector<std::string> all = {"--port", "0"};
    all.insert(all.end(), args.begin(), args.end());
    return start(all);
}

bool StandinProcess::start(const std::vector<std::string> & args) {
    int fds[2];
    if (::pipe(fds) != 0) {
        return false;
    }
    const std::string binary = VESK_BINARY_DIR "/standin_simulator";
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(binary.c_str()));
    for (const std::string & a : args) {
        argv.push_back(const_cast<char *>(a.c_str()));
    }
    argv.push_back(nullptr);
    M_pid = ::fork();
    if (M_pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execv(binary.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    M_out = fds[0];
    if (M_pid < 0) {
        return false;
    }
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    char c = 0;
    while (true) {
        pollfd p = {M_out, POLLIN, 0};
        if (::poll(&p, 1, remainingMs(deadline)) <= 0 || ::read(M_out, &c, 1) != 1) {
            return false;
        }
        if (c == '\n') {
            return true;
        }
        M_first_line.push_back(c);
    }
}

int StandinProcess::port() const {
    return std::atoi(M_first_line.c_str());
}

std::string StandinProcess::readRest(int timeout_ms) {
    std::string rest;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    char buf[256];
    while (M_out >= 0) {
        pollfd p = {M_out, POLLIN, 0};
        if (::poll(&p, 1, remainingMs(deadline)) <= 0) {
            break;
        }
        const ssize_t n = ::read(M_out, buf, sizeof(buf));
        if (n <= 0) {
            break;
        }
        rest.append(buf, static_cast<std::string::size_type>(n));
    }
    return rest;
}

bool StandinProcess::waitExit(int timeout_ms, int * status) {
    if (M_pid <= 0) {
        return false;
    }
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (true) {
        int raw = 0;
        const pid_t done = ::waitpid(M_pid, &raw, WNOHANG);
        if (done == M_pid) {
            M_pid = -1;
            *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            return true;
        }
        if (done < 0 || Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void StandinProcess::stop() {
    if (M_pid > 0) {
        ::kill(M_pid, SIGTERM);
        int status = 0;
        if (!waitExit(3000, &status) && M_pid > 0) {
            ::kill(M_pid, SIGKILL);
            ::waitpid(M_pid, &status, 0);
            M_pid = -1;
        }
    }
    if (M_out >= 0) {
        ::close(M_out);
        M_out = -1;
    }
}

TrainerClient::TrainerClient() : M_fd(-1), M_peer_port(0) {
    M_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const sockaddr_in addr = loopback(0);
    ::bind(M_fd, reinterpret_cast<const sockaddr *>(&addr), sizeof(addr));
}

TrainerClient::~TrainerClient() {
    close();
}

void TrainerClient::close() {
    if (M_fd >= 0) {
        ::close(M_fd);
        M_fd = -1;
    }
}

bool TrainerClient::sendTo(int port, const std::string & bytes) {
    const sockaddr_in to = loopback(port);
    return ::sendto(M_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr *>(&to),
                    sizeof(to)) == static_cast<ssize_t>(bytes.size());
}

bool TrainerClient::send(const std::string & bytes) {
    return sendTo(M_peer_port, bytes);
}

bool TrainerClient::receive(int timeout_ms, std::string * bytes, int * from_port) {
    pollfd p = {M_fd, POLLIN, 0};
    if (::poll(&p, 1, timeout_ms) <= 0) {
        return false;
    }
    static char S_buf[65536];
    sockaddr_in from;
    socklen_t len = sizeof(from);
    const ssize_t n =
        ::recvfrom(M_fd, S_buf, sizeof(S_buf), 0, reinterpret_cast<sockaddr *>(&from), &len);
    if (n < 0) {
        return false;
    }
    bytes->assign(S_buf, static_cast<std::string::size_type>(n));
    if (from_port != nullptr) {
        *from_port = ntohs(from.sin_port);
    }
    return true;
}

bool TrainerClient::receiveReply(int timeout_ms, std::string * bytes,
                                 std::vector<std::string> * sights) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (receive(remainingMs(deadline), bytes)) {
        if (isSight(*bytes)) {
            if (sights != nullptr) {
                sights->push_back(*bytes);
            }
        } else if (text(*bytes) != "(think)") {
            return true;
        }
    }
    return false;
}

bool TrainerClient::receiveSight(int timeout_ms, std::string * bytes) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (receive(remainingMs(deadline), bytes)) {
        if (isSight(*bytes)) {
            return true;
        }
    }
    return false;
}

bool TrainerClient::init(int port, const std::string & version, int expected,
                         std::vector<std::string> * got) {
    if (!sendTo(port, "(init (version " + version + "))" + std::string(1, '\0'))) {
        return false;
    }
    for (int i = 0; i < expected; ++i) {
        std::string bytes;
        int from = 0;
        if (!receive(5000, &bytes, &from)) {
            return false;
        }
        if (i == 0) {
            adopt(from);
        }
        if (got != nullptr) {
            got->push_back(bytes);
        }
    }
    return true;
}

std::string text(const std::string & datagram) {
    if (!datagram.empty() && datagram.back() == '\0') {
        return datagram.substr(0, datagram.size() - 1);
    }
    return datagram;
}

bool isSight(const std::string & datagram) {
    return datagram.compare(0, 12, "(see_global ") == 0 || datagram.compare(0, 5, "(see ") == 0;
}

long cycleOf(const std::string & message) {
    static const char * const S_heads[] = {"(see_global ",   "(see ",           "(ok look ",
                                           "(hear referee ", "(ok check_ball ", "(hear "};
    for (const char * head : S_heads) {
        const std::string::size_type len = std::strlen(head);
        if (message.compare(0, len, head) == 0) {
            char * end = nullptr;
            const long t = std::strtol(message.c_str() + len, &end, 10);
            return end == message.c_str() + len ? -1 : t;
        }
    }
    return -1;
}

std::string shape(const std::string & message) {
    std::string result;
    std::string token;
    for (char c : message) {
        if (c == ' ' || c == '(' || c == ')' || c == '\n' || c == '\0') {
            result += isNumber(token) ? "#" : token;
            token.clear();
            result.push_back(c);
        } else {
            token.push_back(c);
        }
    }
    return result + (isNumber(token) ? "#" : token);
}

std::vector<std::string> loadLines(const std::string & path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

std::string jsonString(const std::string & quoted) {
    std::string s;
    for (std::string::size_type i = 1; i + 1 < quoted.size(); ++i) {
        if (quoted[i] != '\\') {
            s.push_back(quoted[i]);
            continue;
        }
        const char e = quoted[++i];
        if (e == 'n') {
            s.push_back('\n');
        } else if (e == 'u') {
            s.push_back(
                static_cast<char>(std::strtol(quoted.substr(i + 1, 4).c_str(), nullptr, 16)));
            i += 4;
        } else {
            s.push_back(e);
        }
    }
    return s;
}

std::vector<std::string> loadJsonLines(const std::string & path) {
    std::vector<std::string> result;
    for (const std::string & line : loadLines(path)) {
        result.push_back(jsonString(line));
    }
    return result;
}

std::string fromHex(const std::string & hex) {
    std::string bytes;
    for (std::string::size_type i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16)));
    }
    return bytes;
}

std::string toHex(const std::string & bytes) {
    static const char S_digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex.push_back(S_digits[c >> 4]);
        hex.push_back(S_digits[c & 15]);
    }
    return hex;
}

bool inflateDatagram(const std::string & bytes, std::string * out) {
    z_stream z;
    std::memset(&z, 0, sizeof(z));
    if (inflateInit(&z) != Z_OK) {
        return false;
    }
    char buf[65536];
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef *>(buf);
    z.avail_out = sizeof(buf);
    const int rc = inflate(&z, Z_SYNC_FLUSH);
    out->assign(buf, sizeof(buf) - z.avail_out);
    const bool all_read = z.avail_in == 0;
    inflateEnd(&z);
    return (rc == Z_OK || rc == Z_STREAM_END) && all_read;
}

std::string deflateDatagram(const std::string & bytes, int level, bool finish) {
    z_stream z;
    std::memset(&z, 0, sizeof(z));
    deflateInit(&z, level);
    char buf[65536];
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef *>(buf);
    z.avail_out = sizeof(buf);
    deflate(&z, finish ? Z_FINISH : Z_SYNC_FLUSH);
    const std::string out(buf, sizeof(buf) - z.avail_out);
    deflateEnd(&z);
    return out;
}

}  // namespace standin_test
