#ifndef VESK_TESTS_NETWORK_TEST_PEER_H
#define VESK_TESTS_NETWORK_TEST_PEER_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace vesk {
namespace testing_net {

inline sockaddr_in makeAddress(const char * host, int port) {
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof(addr));
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, host, &addr.sin_addr);
    return addr;
}

// Waits at most timeout_msec until fd is readable.
inline bool waitReadable(int fd, int timeout_msec) {
    pollfd p;
    p.fd = fd;
    p.events = POLLIN;
    p.revents = 0;
    return ::poll(&p, 1, timeout_msec) == 1 && (p.revents & POLLIN);
}

// Gives the loopback time to queue datagrams just sent, for tests that need
// several of them waiting at once.
inline void settle() {
    ::usleep(20000);
}

// A plain loopback UDP socket playing the simulator (or a stranger) in tests.
class TestPeer {
  public:
    explicit TestPeer(const char * host = "127.0.0.1", int port = 0) : M_fd(-1), M_port(0) {
        std::memset(&M_last_sender, 0, sizeof(M_last_sender));
        M_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in addr = makeAddress(host, port);
        socklen_t len = sizeof(addr);
        if (M_fd == -1 || ::bind(M_fd, reinterpret_cast<sockaddr *>(&addr), len) != 0 ||
            ::getsockname(M_fd, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
            close();
            return;
        }
        M_port = ntohs(addr.sin_port);
    }
    ~TestPeer() { close(); }

    bool ok() const { return M_fd != -1; }
    int fd() const { return M_fd; }
    int port() const { return M_port; }
    // The address the last datagram came from.
    const sockaddr_in & lastSender() const { return M_last_sender; }

    // Receives one datagram, waiting at most timeout_msec.
    bool receive(std::string * data, int timeout_msec = 1000) {
        if (!waitReadable(M_fd, timeout_msec)) {
            return false;
        }
        char buf[65536];
        socklen_t len = sizeof(M_last_sender);
        const ssize_t n = ::recvfrom(M_fd, buf, sizeof(buf), 0,
                                     reinterpret_cast<sockaddr *>(&M_last_sender), &len);
        if (n < 0) {
            return false;
        }
        data->assign(buf, static_cast<std::string::size_type>(n));
        return true;
    }

    bool sendTo(const sockaddr_in & to, const std::string & data) {
        return ::sendto(M_fd, data.data(), data.size(), 0, reinterpret_cast<const sockaddr *>(&to),
                        sizeof(to)) == static_cast<ssize_t>(data.size());
    }

  private:
    void close() {
        if (M_fd != -1) {
            ::close(M_fd);
            M_fd = -1;
        }
    }

    int M_fd;
    int M_port;
    sockaddr_in M_last_sender;
};

}  // namespace testing_net
}  // namespace vesk

#endif
