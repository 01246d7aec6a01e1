/*
 * Wraps one UDP socket aimed at the simulator. open sets the first peer; followLastSender, called
 * once the answer has come, repoints commands at that answer's address, and from then on datagrams
 * from any other address are dropped. receive polls with a timeout and hands over at most one
 * datagram through readOne, which records the sender and counts drops.
 */
#include "tools/test_player/player_link.h"

#include <arpa/inet.h>
#include <errno.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace test_player {

namespace {

bool sameAddress(const sockaddr_in & a, const sockaddr_in & b) {
    return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}

}  // namespace

PlayerLink::PlayerLink() : M_fd(-1), M_peer(), M_last_sender(), M_following(false), M_dropped(0) {}

PlayerLink::~PlayerLink() {
    if (M_fd >= 0) ::close(M_fd);
}

bool PlayerLink::open(const std::string & host, int port, std::string * error) {
    M_peer = sockaddr_in();
    M_peer.sin_family = AF_INET;
    M_peer.sin_port = htons(static_cast<uint16_t>(port));
    if (::inet_pton(AF_INET, host.c_str(), &M_peer.sin_addr) != 1) {
        *error = "not an IPv4 address: " + host;
        return false;
    }
    M_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (M_fd < 0) {
        *error = std::string("cannot open a UDP socket: ") + std::strerror(errno);
        return false;
    }
    return true;
}

void PlayerLink::followLastSender() {
    M_peer = M_last_sender;
    M_following = true;
}

bool PlayerLink::send(const std::string & text) {
    // One byte more than the text sends the NUL that c_str ends with, and a short send counts as a
    // failure.
    const std::size_t length = text.size() + 1;
    const ssize_t sent = ::sendto(M_fd, text.c_str(), length, 0,
                                  reinterpret_cast<const sockaddr *>(&M_peer), sizeof(M_peer));
    return sent == static_cast<ssize_t>(length);
}

PlayerLink::Wait PlayerLink::receive(int timeout_msec, std::string * text) {
    pollfd fd = {M_fd, POLLIN, 0};
    const int ready = ::poll(&fd, 1, timeout_msec);
    // A signal that interrupts the poll ends the wait as NOTHING, not FAILED, so a stop request is
    // not taken for a broken socket.
    if (ready < 0) return errno == EINTR ? Wait::NOTHING : Wait::FAILED;
    if (ready == 0) return Wait::NOTHING;
    return readOne(text) ? Wait::MESSAGE : Wait::NOTHING;
}

bool PlayerLink::receiveWaiting(std::string * text) {
    return receive(0, text) == Wait::MESSAGE;
}

bool PlayerLink::readOne(std::string * text) {
    sockaddr_in from{};
    socklen_t from_length = sizeof(from);
    // MSG_TRUNC makes recvfrom tell the datagram's whole length, so that one
    // cut short by the buffer is known and dropped, not read in part.
    const ssize_t length = ::recvfrom(M_fd, M_buffer, sizeof(M_buffer), MSG_DONTWAIT | MSG_TRUNC,
                                      reinterpret_cast<sockaddr *>(&from), &from_length);
    // Zero or an error, including nothing waiting under MSG_DONTWAIT, reads as no message.
    if (length <= 0) return false;
    const bool stranger = M_following && !sameAddress(from, M_peer);
    if (stranger || length > static_cast<ssize_t>(sizeof(M_buffer))) {
        ++M_dropped;
        return false;
    }
    M_last_sender = from;
    // The text is clipped at the first NUL, so a terminating NUL and anything after it stay out.
    text->assign(M_buffer, ::strnlen(M_buffer, static_cast<std::size_t>(length)));
    return true;
}

}  // namespace test_player
