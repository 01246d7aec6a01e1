/*
 * A UDP socket on a local address that plays the other end of a connection in tests. Binding port
 * 0 lets the system choose a free port, which getsockname reads back into port. Each receive
 * records its sender, and reply and send answer that sender. If the socket or the bind fails, the
 * descriptor is closed, so every later receive returns false.
 */
#include "tests/common/loopback_peer.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace vesk {
namespace test_support {

namespace {

// Enough for any UDP datagram.
const size_t MAX_DATAGRAM = 65536;
// 20 ms for settle() and a 5 ms pause after each send().
const int SETTLE_USEC = 20000;
const int SEND_PAUSE_USEC = 5000;

}  // namespace

sockaddr_in makeAddress(const char * host, int port) {
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof(addr));
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, host, &addr.sin_addr);
    return addr;
}

bool waitReadable(int fd, int timeout_msec) {
    pollfd p = {fd, POLLIN, 0};
    // True only when poll reports the descriptor readable within the timeout. A timeout of 0
    // checks without waiting.
    return ::poll(&p, 1, timeout_msec) == 1 && (p.revents & POLLIN);
}

void settle() {
    ::usleep(SETTLE_USEC);
}

LoopbackPeer::LoopbackPeer(const char * host, int port) : M_fd(-1), M_port(0) {
    std::memset(&M_last_sender, 0, sizeof(M_last_sender));
    M_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr = makeAddress(host, port);
    socklen_t len = sizeof(addr);
    if (M_fd < 0 || ::bind(M_fd, reinterpret_cast<sockaddr *>(&addr), len) != 0 ||
        ::getsockname(M_fd, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
        close();
        return;
    }
    M_port = ntohs(addr.sin_port);
}

LoopbackPeer::~LoopbackPeer() {
    close();
}

void LoopbackPeer::close() {
    if (M_fd >= 0) {
        ::close(M_fd);
        M_fd = -1;
    }
}

int LoopbackPeer::lastSenderPort() const {
    // Before anything has been received the sender is all zeros, so this gives 0.
    return ntohs(M_last_sender.sin_port);
}

bool LoopbackPeer::receive(std::string * data, int timeout_msec) {
    if (M_fd < 0 || !waitReadable(M_fd, timeout_msec)) {
        return false;
    }
    // A single recvfrom takes one whole datagram; 64 KB holds the largest UDP payload.
    char buf[MAX_DATAGRAM];
    socklen_t len = sizeof(M_last_sender);
    const ssize_t n =
        ::recvfrom(M_fd, buf, sizeof(buf), 0, reinterpret_cast<sockaddr *>(&M_last_sender), &len);
    if (n < 0) {
        return false;
    }
    data->assign(buf, static_cast<std::string::size_type>(n));
    return true;
}

std::string LoopbackPeer::receive(int timeout_msec) {
    std::string data;
    return receive(&data, timeout_msec) ? data : std::string();
}

std::vector<std::string> LoopbackPeer::receiveAll(int timeout_msec) {
    std::vector<std::string> all;
    // Stops at the first wait that times out, and also at an empty datagram, since both come back
    // as an empty string.
    for (std::string d = receive(timeout_msec); !d.empty(); d = receive(timeout_msec)) {
        all.push_back(d);
    }
    return all;
}

int LoopbackPeer::drain() {
    int count = 0;
    std::string ignored;
    // A timeout of 0 takes only what is already queued and never waits.
    while (receive(&ignored, 0)) {
        ++count;
    }
    return count;
}

bool LoopbackPeer::sendTo(const sockaddr_in & to, const std::string & data) {
    return ::sendto(M_fd, data.data(), data.size(), 0, reinterpret_cast<const sockaddr *>(&to),
                    sizeof(to)) == static_cast<ssize_t>(data.size());
}

bool LoopbackPeer::sendTo(int port, const std::string & data) {
    return sendTo(makeAddress("127.0.0.1", port), data);
}

bool LoopbackPeer::reply(const std::string & data) {
    return sendTo(M_last_sender, data);
}

void LoopbackPeer::send(const std::string & text) {
    // The datagram carries the text followed by a NUL byte, and the pause spaces out consecutive
    // sends.
    reply(text + '\0');
    ::usleep(SEND_PAUSE_USEC);
}

}  // namespace test_support
}  // namespace vesk
