#ifndef VESK_TESTS_COMMON_LOOPBACK_PEER_H
#define VESK_TESTS_COMMON_LOOPBACK_PEER_H

#include <netinet/in.h>

#include <string>
#include <vector>

namespace vesk {
namespace test_support {

sockaddr_in makeAddress(const char * host, int port);

// Waits at most timeout_msec until fd is readable.
bool waitReadable(int fd, int timeout_msec);

// Gives the loopback time to queue datagrams just sent, for tests that need
// several of them waiting at once.
void settle();

// A UDP socket on a loopback address that plays the simulator, the trainer or
// a stranger in tests. It remembers who wrote last, so that it can answer.
class LoopbackPeer {
  public:
    explicit LoopbackPeer(const char * host = "127.0.0.1", int port = 0);
    ~LoopbackPeer();
    LoopbackPeer(const LoopbackPeer &) = delete;
    LoopbackPeer & operator=(const LoopbackPeer &) = delete;

    bool ok() const { return M_fd >= 0; }
    int fd() const { return M_fd; }
    int port() const { return M_port; }
    const sockaddr_in & lastSender() const { return M_last_sender; }
    int lastSenderPort() const;

    // One datagram within timeout_msec; remembers its sender.
    bool receive(std::string * data, int timeout_msec = 1000);
    // One datagram as sent; empty on timeout.
    std::string receive(int timeout_msec = 1000);
    // Every datagram that arrives within timeout_msec of the previous one.
    std::vector<std::string> receiveAll(int timeout_msec = 50);
    // Whatever is waiting now is dropped; returns the count.
    int drain();

    bool sendTo(const sockaddr_in & to, const std::string & data);
    // To port on 127.0.0.1.
    bool sendTo(int port, const std::string & data);
    // The bytes as they are, to the last sender.
    bool reply(const std::string & data);
    // A message with its NUL to the last sender, then a moment for the
    // loopback to queue it.
    void send(const std::string & text);

    void close();

  private:
    int M_fd;
    int M_port;
    sockaddr_in M_last_sender;
};

}  // namespace test_support
}  // namespace vesk

#endif
