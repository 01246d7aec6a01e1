#include "program/campaign/port_finder.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace campaign {

namespace {

// A UDP socket bound to 127.0.0.1:port (0: any free port); -1 on failure,
// with errno as bind left it.
int boundSocket(int port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return -1;
    }
    return fd;
}

const int ATTEMPTS = 100;

// The socket inodes bound to UDP `port` on any local address.
std::set<std::string> socketInodes(int port) {
    std::set<std::string> inodes;
    std::ifstream table("/proc/net/udp");
    std::string line;
    std::getline(table, line);  // the heading
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmit, uid, timeout, inode;
        if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmit >> uid >>
              timeout >> inode)) {
            continue;
        }
        const std::size_t colon = local.find(':');
        if (colon == std::string::npos) continue;
        if (std::strtol(local.c_str() + colon + 1, nullptr, 16) == port) inodes.insert(inode);
    }
    return inodes;
}

// The process group of `pid`, -1 when it cannot be read. The command name in
// the stat line may hold blanks and parentheses: the fields follow its last
// ')'.
pid_t processGroup(const std::string & pid) {
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return -1;
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(line.substr(close + 1));
    std::string state;
    long parent = 0;
    long group = -1;
    return fields >> state >> parent >> group ? static_cast<pid_t>(group) : -1;
}

// Whether process `pid` holds one of the sockets `inodes`.
bool holdsSocket(const std::string & pid, const std::set<std::string> & inodes) {
    const std::string dir = "/proc/" + pid + "/fd";
    DIR * fds = ::opendir(dir.c_str());
    if (fds == nullptr) return false;
    bool found = false;
    char target[64];
    while (dirent * fd = ::readdir(fds)) {
        const std::string link = dir + "/" + fd->d_name;
        const ssize_t n = ::readlink(link.c_str(), target, sizeof(target) - 1);
        if (n <= 0) continue;
        const std::string text(target, static_cast<std::size_t>(n));
        if (text.compare(0, 8, "socket:[") == 0 &&
            inodes.count(text.substr(8, text.size() - 9)) > 0) {
            found = true;
            break;
        }
    }
    ::closedir(fds);
    return found;
}

}  // namespace

bool PortFinder::find(PortTriple * ports) {
    std::lock_guard<std::mutex> lock(M_mutex);
    ports->player = freePort();
    ports->trainer = freePort();
    ports->coach = freePort();
    return ports->player > 0 && ports->trainer > 0 && ports->coach > 0;
}

bool PortFinder::inUse(int port) {
    const int fd = boundSocket(port);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    return errno == EADDRINUSE;
}

bool PortFinder::boundByGroup(int port, pid_t group) {
    // Without the socket table nothing can be told: the port counts as the
    // group's, as it did before this check.
    if (!std::ifstream("/proc/net/udp")) return true;
    const std::set<std::string> inodes = socketInodes(port);
    if (inodes.empty() || group <= 0) return false;
    DIR * procs = ::opendir("/proc");
    if (procs == nullptr) return false;
    bool found = false;
    while (dirent * entry = ::readdir(procs)) {
        const std::string pid = entry->d_name;
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        if (processGroup(pid) == group && holdsSocket(pid, inodes)) {
            found = true;
            break;
        }
    }
    ::closedir(procs);
    return found;
}

int PortFinder::freePort() {
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        const int fd = boundSocket(0);
        if (fd < 0) return 0;
        sockaddr_in addr{};
        socklen_t length = sizeof(addr);
        const bool named = ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &length) == 0;
        ::close(fd);
        const int port = named ? ntohs(addr.sin_port) : 0;
        if (port > 0 && M_given.insert(port).second) return port;
    }
    return 0;
}

}  // namespace campaign
