#include "program/campaign/port_finder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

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
