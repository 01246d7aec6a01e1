#ifndef VESK_STANDIN_SIMULATOR_UDP_SOCKET_H
#define VESK_STANDIN_SIMULATOR_UDP_SOCKET_H

#include <netinet/in.h>

#include <string>

namespace standin {

// A non-blocking IPv4 UDP socket.
class UdpSocket {
  public:
    // Big enough for any datagram on loopback.
    static constexpr int MAX_DATAGRAM = 65536;

    UdpSocket();
    ~UdpSocket();
    UdpSocket(const UdpSocket &) = delete;
    UdpSocket & operator=(const UdpSocket &) = delete;

    // Binds to host:port; port 0 lets the system pick. Prints the error line on failure.
    bool open(const std::string & host, int port);
    // Sends only to peer and receives only from it from now on.
    bool connectTo(const sockaddr_in & peer);
    void close();

    bool isOpen() const { return M_fd >= 0; }
    int fd() const { return M_fd; }
    int localPort() const;

    // Bytes received into buf, 0 when nothing waits, -1 on an error (errno kept).
    int receive(char * buf, int size, sockaddr_in * from);
    // Bytes sent, -1 on an error (errno kept).
    int sendTo(const std::string & data, const sockaddr_in & to);
    int send(const std::string & data);

  private:
    int M_fd;
};

}  // namespace standin

#endif
