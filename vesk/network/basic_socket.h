#ifndef VESK_NETWORK_BASIC_SOCKET_H
#define VESK_NETWORK_BASIC_SOCKET_H

#include <memory>

namespace vesk {

struct AddrImpl;

// One IPv4 socket descriptor and the address of its peer. Failures are
// reported on Diagnostics::error() and returned as plain results; a socket whose
// setup failed stays usable as a closed socket (fd() == -1).
class BasicSocket {
  public:
    enum SocketType {
        UDP = 0,
        TCP = 1,
    };

    virtual ~BasicSocket();

    virtual int send(const char * data, unsigned int len) = 0;
    virtual int receive(char * buf, unsigned int len) = 0;

    int fd() const { return M_fd; }

    bool open(SocketType type);
    bool bind(int port);
    // Resolves the host name and stores it with the port as the peer address.
    bool setAddr(const char * hostname, int port);
    int setNonBlocking();
    int connectToPresetAddr();
    int close();

    int sendDatagramPacket(const char * data, unsigned int len);
    // Only datagrams from the peer's host are delivered (any sender while no
    // peer host is set); with dst_port_update the source port of a delivered
    // datagram becomes the peer's port.
    int receiveDatagramPacket(char * buf, unsigned int len, bool dst_port_update);

    int writeToStream(const char * data, unsigned int len);
    int readFromStream(char * buf, unsigned int len);

  protected:
    BasicSocket();

  private:
    BasicSocket(const BasicSocket &) = delete;
    BasicSocket & operator=(const BasicSocket &) = delete;

    int M_fd;
    std::unique_ptr<AddrImpl> M_addr;
};

}  // namespace vesk

#endif
