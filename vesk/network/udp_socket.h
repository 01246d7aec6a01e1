#ifndef VESK_NETWORK_UDP_SOCKET_H
#define VESK_NETWORK_UDP_SOCKET_H

#include "vesk/network/basic_socket.h"

namespace vesk {

// A non-blocking datagram socket. Received datagrams redirect later sends to
// their source port: the simulator answers a new client from a port of its own.
class UDPSocket : public BasicSocket {
  public:
    // A client socket towards hostname:port on a port chosen by the system.
    UDPSocket(const char * hostname, int port);
    // A socket listening on a fixed local port, with no peer host.
    explicit UDPSocket(int port);
    ~UDPSocket() override;

    int send(const char * data, unsigned int len) override;
    int receive(char * buf, unsigned int len) override;
};

}  // namespace vesk

#endif
