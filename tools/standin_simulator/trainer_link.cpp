/*
 * Holds the socket opened for one trainer and connected to its address, together with its version
 * and its eye, ear and compression settings. send appends a NUL and compresses when a codec is
 * set, and receive and decode undo the compression. A failed send or receive with ECONNREFUSED
 * sets a flag that stays on until close, and the simulator polls it to drop the link. close resets
 * eye, ear, the flag and compression but keeps the peer and version.
 */
#include "tools/standin_simulator/trainer_link.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <vector>

namespace standin {

TrainerLink::TrainerLink() : M_version(0.0), M_eye(false), M_ear(false), M_refused(false) {
    std::memset(&M_peer, 0, sizeof(M_peer));
}

bool TrainerLink::open(const std::string & host, const sockaddr_in & peer, double version) {
    close();
    // Port 0 lets the system choose the dedicated port. Connecting limits the socket to the
    // trainer's address and lets the trainer's absence show up as ECONNREFUSED.
    if (!M_socket.open(host, 0) || !M_socket.connectTo(peer)) {
        M_socket.close();
        return false;
    }
    M_peer = peer;
    M_version = version;
    return true;
}

void TrainerLink::close() {
    M_socket.close();
    M_eye = false;
    M_ear = false;
    M_refused = false;
    M_codec.reset();
}

bool TrainerLink::isPeer(const sockaddr_in & from) const {
    // Address and port are compared as stored, in network byte order.
    return connected() && from.sin_addr.s_addr == M_peer.sin_addr.s_addr &&
           from.sin_port == M_peer.sin_port;
}

void TrainerLink::setCompression(int level) {
    // The old codec goes first, so a failed start leaves compression off rather than at the old
    // level.
    M_codec.reset();
    if (level >= 0) {
        M_codec.reset(new DatagramCodec(level));
        if (!M_codec->ok()) {
            std::cerr << "standin_simulator: cannot start compression level " << level << '\n';
            M_codec.reset();
        }
    }
}

bool TrainerLink::send(const std::string & text) {
    if (!connected()) {
        return false;
    }
    std::string datagram = text;
    // The NUL is added before compression, so it travels inside the compressed payload.
    datagram.push_back('\0');
    if (M_codec) {
        std::string packed;
        if (!M_codec->compress(datagram, &packed)) {
            // A compression failure drops the message without setting refused.
            return false;
        }
        datagram.swap(packed);
    }
    if (M_socket.send(datagram) < 0) {
        M_refused = M_refused || errno == ECONNREFUSED;
        return false;
    }
    return true;
}

void TrainerLink::hearReferee(long time, const std::string & text) {
    if (M_ear) {
        send("(hear referee " + std::to_string(time) + ' ' + text + ')');
    }
}

int TrainerLink::receive(std::string * text) {
    static std::vector<char> S_buf(UdpSocket::MAX_DATAGRAM);
    sockaddr_in from;
    const int n = M_socket.receive(S_buf.data(), static_cast<int>(S_buf.size()), &from);
    if (n < 0) {
        M_refused = M_refused || errno == ECONNREFUSED;
        return -1;
    }
    // An empty datagram is reported like nothing waiting, which ends drainTrainer's loop.
    if (n == 0) {
        return -1;
    }
    return decode(S_buf.data(), n, text) ? 1 : 0;
}

bool TrainerLink::decode(const char * data, int size, std::string * text) {
    if (M_codec) {
        return M_codec->decompress(data, size, text);
    }
    // Without a codec the bytes are copied as they are, NULs included.
    text->assign(data, static_cast<std::string::size_type>(size));
    return true;
}

}  // namespace standin
