/*
 * Builds the datagram socket in a fixed order: open, bind, then the peer address for a client,
 * then non-blocking mode. If any step fails, the socket is left closed with fd() == -1.
 */
#include "vesk/network/udp_socket.h"

namespace vesk {

UDPSocket::UDPSocket(const char * hostname, int port) {
    if (!open(BasicSocket::UDP) || !bind(0) || !setAddr(hostname, port) || setNonBlocking() == -1) {
        close();
    }
}

UDPSocket::UDPSocket(int port) {
    if (!open(BasicSocket::UDP) || !bind(port) || setNonBlocking() == -1) {
        close();
    }
}

UDPSocket::~UDPSocket() {}

int UDPSocket::send(const char * data, unsigned int len) {
    return sendDatagramPacket(data, len);
}

int UDPSocket::receive(char * buf, unsigned int len) {
    return receiveDatagramPacket(buf, len, true);
}

}  // namespace vesk
