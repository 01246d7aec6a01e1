/*
 * Wraps one IPv4 UDP socket descriptor, which is -1 while closed. open() resolves the host,
 * creates a non-blocking, close-on-exec datagram socket and binds it. After that, connectTo() can
 * fix a single peer for send(), while sendTo() and receive() take explicit addresses. open()
 * closes any earlier socket first, close() may be called any number of times, and the destructor
 * calls it. Failed system calls come back as -1 with errno as the call left it, except that
 * receive() turns "nothing waiting" and interruptions into 0.
 */
#include "tools/standin_simulator/udp_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

namespace standin {

namespace {

// Only IPv4 datagram addresses are requested and the first result is used. getaddrinfo is given no
// service, so the port is set afterwards in network byte order.
bool resolve(const std::string & host, int port, sockaddr_in * addr) {
    addrinfo hints;
    std::memset(&hints, 0, sizeof(hints));
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo * found = nullptr;
    const int rc = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (rc != 0 || found == nullptr) {
        std::cerr << "standin_simulator: cannot resolve [" << host << "]: " << gai_strerror(rc)
                  << '\n';
        return false;
    }
    // Copying sizeof(sockaddr_in) bytes fits because ai_family was restricted to AF_INET.
    std::memcpy(addr, found->ai_addr, sizeof(*addr));
    addr->sin_port = htons(static_cast<uint16_t>(port));
    freeaddrinfo(found);
    return true;
}

}  // namespace

UdpSocket::UdpSocket() : M_fd(-1) {}

UdpSocket::~UdpSocket() {
    close();
}

bool UdpSocket::open(const std::string & host, int port) {
    // Closing first keeps a second open() from leaking the earlier descriptor.
    close();
    sockaddr_in addr;
    if (!resolve(host, port, &addr)) {
        return false;
    }
    M_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (M_fd < 0) {
        std::cerr << "standin_simulator: socket: " << std::strerror(errno) << '\n';
        return false;
    }
    if (::bind(M_fd, reinterpret_cast<const sockaddr *>(&addr), sizeof(addr)) != 0) {
        std::cerr << "standin_simulator: cannot bind " << host << ':' << port << ": "
                  << std::strerror(errno) << '\n';
        // Closing on a failed bind leaves M_fd at -1, so isOpen() reports false.
        close();
        return false;
    }
    return true;
}

bool UdpSocket::connectTo(const sockaddr_in & peer) {
    if (::connect(M_fd, reinterpret_cast<const sockaddr *>(&peer), sizeof(peer)) != 0) {
        std::cerr << "standin_simulator: connect: " << std::strerror(errno) << '\n';
        return false;
    }
    return true;
}

void UdpSocket::close() {
    if (M_fd >= 0) {
        ::close(M_fd);
        M_fd = -1;
    }
}

int UdpSocket::localPort() const {
    sockaddr_in addr;
    socklen_t len = sizeof(addr);
    // A closed socket (M_fd of -1) makes getsockname fail, which gives -1 here.
    if (::getsockname(M_fd, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
        return -1;
    }
    return ntohs(addr.sin_port);
}

int UdpSocket::receive(char * buf, int size, sockaddr_in * from) {
    socklen_t len = sizeof(*from);
    const ssize_t n = ::recvfrom(M_fd, buf, static_cast<size_t>(size), 0,
                                 reinterpret_cast<sockaddr *>(from), &len);
    if (n < 0) {
        // On this non-blocking socket, an empty queue or a signal counts as nothing received, so a
        // polling loop can simply try again.
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
    }
    // An empty datagram is as good as none.
    return static_cast<int>(n);
}

int UdpSocket::sendTo(const std::string & data, const sockaddr_in & to) {
    const ssize_t n = ::sendto(M_fd, data.data(), data.size(), 0,
                               reinterpret_cast<const sockaddr *>(&to), sizeof(to));
    return n < 0 ? -1 : static_cast<int>(n);
}

int UdpSocket::send(const std::string & data) {
    const ssize_t n = ::send(M_fd, data.data(), data.size(), 0);
    return n < 0 ? -1 : static_cast<int>(n);
}

}  // namespace standin
