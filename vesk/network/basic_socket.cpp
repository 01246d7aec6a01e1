/*
 * Wraps one IPv4 descriptor, keeping the peer address in a separately allocated AddrImpl. open()
 * creates the descriptor and records its type, which setAddr() uses when it resolves the host.
 * bind() and setAddr() close the socket when they fail, and closing also clears the stored peer
 * address. Sends go to the stored address. Datagram receives filter senders by the peer's host and
 * can move the peer port to the sender's port. System errors are printed through Diagnostics and
 * returned as -1 or false, while "nothing waiting" on a non-blocking socket is returned as 0.
 */
#include "vesk/network/basic_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

#include "vesk/common/diagnostics.h"

namespace vesk {

struct AddrImpl {
    AddrImpl() : M_socket_type(-1), M_ignored_count(0) {
        std::memset(&M_sockaddr, 0, sizeof(M_sockaddr));
    }

    // The peer address stays zeroed until setAddr() fills it. A zeroed address has family 0, which
    // fromPeerHost() reads as no peer host set.
    sockaddr_in M_sockaddr;
    // SOCK_DGRAM or SOCK_STREAM after open(); setAddr() passes it to getaddrinfo() as the socket
    // type hint.
    int M_socket_type;
    // Datagrams dropped from unexpected senders; only the first few are reported.
    long M_ignored_count;
};

namespace {

// Reports of ignored datagrams stop after this many, so a flood of foreign
// datagrams cannot flood the output.
const long MAX_REPORTED_IGNORED = 10;
// One receive call drops at most this many foreign datagrams in a row; what
// is left stays queued and wakes the next select.
const int MAX_IGNORED_PER_RECEIVE = 64;

void printSystemError(const char * what, int err) {
    Diagnostics::i().error() << what << ": " << std::strerror(err) << '\n';
}

// With a peer host set only datagrams from that host are accepted; the
// wildcard host means this host, whose replies come from the loopback address.
bool fromPeerHost(const sockaddr_in & peer, const sockaddr_in & from, socklen_t from_len) {
    // No peer address yet (family still 0): every sender is accepted.
    if (peer.sin_family != AF_INET) {
        return true;
    }
    // A truncated or non-IPv4 source address cannot be matched, so it is refused.
    if (from_len < static_cast<socklen_t>(sizeof(from)) || from.sin_family != AF_INET) {
        return false;
    }
    const in_addr_t expected =
        peer.sin_addr.s_addr == htonl(INADDR_ANY) ? htonl(INADDR_LOOPBACK) : peer.sin_addr.s_addr;
    return from.sin_addr.s_addr == expected;
}

void reportIgnored(AddrImpl & addr, const sockaddr_in & from) {
    ++addr.M_ignored_count;
    // The count keeps growing past the limit, so the closing notice below is printed only once,
    // with the tenth report.
    if (addr.M_ignored_count > MAX_REPORTED_IGNORED) {
        return;
    }
    char host[INET_ADDRSTRLEN] = "?";
    inet_ntop(AF_INET, &from.sin_addr, host, sizeof(host));
    Diagnostics::i().error()
        << "***WARNING*** BasicSocket::receiveDatagramPacket() ignored a datagram from [" << host
        << ':' << ntohs(from.sin_port) << "].";
    if (addr.M_ignored_count == MAX_REPORTED_IGNORED) {
        Diagnostics::i().error() << " Further ignored datagrams are not reported.";
    }
    Diagnostics::i().error() << '\n';
}

}  // namespace

BasicSocket::BasicSocket() : M_fd(-1), M_addr(new AddrImpl) {}

BasicSocket::~BasicSocket() {
    close();
}

bool BasicSocket::open(SocketType type) {
    int sock_type = -1;
    // Only UDP and TCP are known; any other value fails before the old descriptor is touched.
    switch (type) {
        case UDP:
            sock_type = SOCK_DGRAM;
            break;
        case TCP:
            sock_type = SOCK_STREAM;
            break;
        default:
            Diagnostics::i().error()
                << "***ERROR*** BasicSocket::open() unknown socket type." << std::endl;
            return false;
    }

    if (M_fd != -1) {
        // Reopening must not leak the old descriptor.
        ::close(M_fd);
    }
    M_addr->M_socket_type = sock_type;
    M_fd = ::socket(AF_INET, sock_type, 0);
    if (M_fd == -1) {
        // errno is saved before any Diagnostics output, which could change it.
        const int err = errno;
        Diagnostics::i().error() << "***ERROR*** BasicSocket::open() failed to open a socket."
                                 << '\n';
        printSystemError("socket", err);
        Diagnostics::i().error() << err << std::endl;
        return false;
    }
    ::fcntl(M_fd, F_SETFD, FD_CLOEXEC);
    return true;
}

bool BasicSocket::bind(int port) {
    if (M_fd == -1) {
        return false;
    }
    sockaddr_in my_addr;
    std::memset(&my_addr, 0, sizeof(my_addr));
    my_addr.sin_family = AF_INET;
    // Binds on all local interfaces; port 0 lets the system choose a free port.
    my_addr.sin_addr.s_addr = htonl(INADDR_ANY);
    my_addr.sin_port = htons(static_cast<uint16_t>(port));
    if (::bind(M_fd, reinterpret_cast<const sockaddr *>(&my_addr), sizeof(my_addr)) < 0) {
        Diagnostics::i().error() << "***ERROR*** BasicSocket::bind() failed to bind." << std::endl;
        // A failed bind closes the socket, so fd() becomes -1.
        close();
        return false;
    }
    return true;
}

bool BasicSocket::setAddr(const char * hostname, int port) {
    addrinfo hints;
    std::memset(&hints, 0, sizeof(hints));
    hints.ai_family = AF_INET;
    hints.ai_socktype = M_addr->M_socket_type;
    hints.ai_protocol = 0;

    addrinfo * res = nullptr;
    // Only the host is resolved, with no service; the port is stored afterwards in network byte
    // order.
    const int err = ::getaddrinfo(hostname, nullptr, &hints, &res);
    if (err != 0) {
        Diagnostics::i().error() << "***ERROR*** BasicSocket::setAddr() failed to find host ["
                                 << (hostname ? hostname : "") << "]" << '\n'
                                 << "BasicSocket. error " << err << gai_strerror(err) << std::endl;
        close();
        return false;
    }

    // The first result is taken. With AF_INET in the hints, its address is a sockaddr_in.
    const sockaddr_in * found = reinterpret_cast<const sockaddr_in *>(res->ai_addr);
    M_addr->M_sockaddr.sin_family = AF_INET;
    M_addr->M_sockaddr.sin_addr.s_addr = found->sin_addr.s_addr;
    M_addr->M_sockaddr.sin_port = htons(static_cast<uint16_t>(port));
    ::freeaddrinfo(res);
    return true;
}

int BasicSocket::setNonBlocking() {
    const int flags = ::fcntl(M_fd, F_GETFL, 0);
    if (flags == -1) {
        return -1;
    }
    // Adds O_NONBLOCK to the existing flags. A result of -1 makes the UDPSocket constructors close
    // the socket.
    return ::fcntl(M_fd, F_SETFL, O_NONBLOCK | flags);
}

int BasicSocket::connectToPresetAddr() {
    const int ret = ::connect(M_fd, reinterpret_cast<const sockaddr *>(&M_addr->M_sockaddr),
                              sizeof(M_addr->M_sockaddr));
    if (ret == -1) {
        printSystemError("connect", errno);
    }
    return ret;
}

int BasicSocket::close() {
    if (M_fd == -1) {
        return 0;
    }
    const int ret = ::close(M_fd);
    M_fd = -1;
    // Forgets the peer as well, so a reopened socket accepts any sender until setAddr() runs
    // again.
    std::memset(&M_addr->M_sockaddr, 0, sizeof(M_addr->M_sockaddr));
    return ret;
}

int BasicSocket::sendDatagramPacket(const char * data, unsigned int len) {
    const ssize_t n =
        ::sendto(M_fd, data, len, 0, reinterpret_cast<const sockaddr *>(&M_addr->M_sockaddr),
                 sizeof(M_addr->M_sockaddr));
    // A partial send counts as a failure and returns -1.
    if (n != static_cast<ssize_t>(len)) {
        printSystemError("sendto", errno);
        return -1;
    }
    return static_cast<int>(len);
}

int BasicSocket::receiveDatagramPacket(char * buf, unsigned int len, bool dst_port_update) {
    // Each pass takes one datagram. A refused datagram is dropped and the next one is tried, up to
    // MAX_IGNORED_PER_RECEIVE in a row.
    for (int ignored = 0; ignored < MAX_IGNORED_PER_RECEIVE; ++ignored) {
        sockaddr_in from;
        std::memset(&from, 0, sizeof(from));
        socklen_t from_len = sizeof(from);
        const ssize_t n =
            ::recvfrom(M_fd, buf, len, 0, reinterpret_cast<sockaddr *>(&from), &from_len);
        if (n == -1) {
            // An empty queue on the non-blocking socket gives 0, not an error.
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                return 0;
            }
            printSystemError("recvfrom", errno);
            return -1;
        }
        if (!fromPeerHost(M_addr->M_sockaddr, from, from_len)) {
            reportIgnored(*M_addr, from);
            continue;
        }
        // A zero source port is never copied, so the stored peer port keeps its last non-zero
        // value.
        if (dst_port_update && from.sin_port != 0) {
            M_addr->M_sockaddr.sin_port = from.sin_port;
        }
        return static_cast<int>(n);
    }
    // After 64 foreign datagrams in a row the call returns 0, as if nothing were waiting.
    return 0;
}

int BasicSocket::writeToStream(const char * data, unsigned int len) {
    const ssize_t n = ::send(M_fd, data, len, 0);
    if (n == -1) {
        printSystemError("send", errno);
    }
    // The byte count, which can be smaller than len, or -1 on error.
    return static_cast<int>(n);
}

int BasicSocket::readFromStream(char * buf, unsigned int len) {
    const ssize_t n = ::recv(M_fd, buf, len, 0);
    if (n == -1) {
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return 0;
        }
        printSystemError("recv", errno);
        return -1;
    }
    // recv() also returns 0 when the peer has closed the stream.
    return static_cast<int>(n);
}

}  // namespace vesk
