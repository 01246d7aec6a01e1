/*
 * Tests UDPSocket and its base BasicSocket on loopback. A connected UDPSocket sends to the sender
 * of the last accepted datagram and drops datagrams from other hosts with a warning, reporting at
 * most ten. A socket bound only to a port accepts any sender. The remaining tests cover failed
 * setup, open and close on a bare BasicSocket subclass, and stream transfer over a TCP connection
 * to a plain listener.
 */
#include "vesk/network/udp_socket.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "tests/common/loopback_peer.h"
#include "tests/common/stream_capture.h"

namespace vesk {

using test_support::LoopbackPeer;
using test_support::waitReadable;

namespace {

const int WAIT_MSEC = 1000;

// "<nothing>" means nothing arrived within WAIT_MSEC. A datagram that arrives but is dropped as
// foreign makes receive return 0, shown as "<0>".
std::string receiveFrom(BasicSocket & socket) {
    char buf[8192];
    if (!waitReadable(socket.fd(), WAIT_MSEC)) {
        return "<nothing>";
    }
    const int n = socket.receive(buf, sizeof(buf));
    return n > 0 ? std::string(buf, n) : "<" + std::to_string(n) + ">";
}

// Returns the socket's bound port in host byte order, used to address sockets bound to port 0.
int localPort(int fd) {
    sockaddr_in addr;
    socklen_t len = sizeof(addr);
    getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len);
    return ntohs(addr.sin_port);
}

// Only the tenth report carries a suffix, placed after the closing "].".
std::string ignoredLine(const LoopbackPeer & stranger, const char * suffix = "") {
    return "***WARNING*** BasicSocket::receiveDatagramPacket() ignored a datagram from "
           "[127.0.0.2:" +
           std::to_string(stranger.port()) + "]." + suffix + "\n";
}

// Opens sockets of any type, for the stream operations and open's own checks.
class PlainSocket : public BasicSocket {
  public:
    // Routing send and receive through the stream helpers lets one subclass serve both the UDP and
    // the TCP checks.
    int send(const char * data, unsigned int len) override { return writeToStream(data, len); }
    int receive(char * buf, unsigned int len) override { return readFromStream(buf, len); }
};

}  // namespace

class UDPSocketTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.ok());
        ASSERT_TRUE(reply_port.ok());
        ASSERT_TRUE(stranger.ok()) << "127.0.0.2 must be a loopback address";
    }

    // Connects the client to the server and learns the client's address.
    void greet(UDPSocket & client) {
        ASSERT_NE(-1, client.fd());
        // Eight bytes: seven characters plus the terminating NUL.
        ASSERT_EQ(8, client.send("(init)\n", 8));
        std::string data;
        ASSERT_TRUE(server.receive(&data));
        EXPECT_EQ(std::string("(init)\n", 8), data);
        client_addr = server.lastSender();
    }

    LoopbackPeer server;
    LoopbackPeer reply_port;
    LoopbackPeer stranger{"127.0.0.2"};
    sockaddr_in client_addr;
};

TEST_F(UDPSocketTest, SendsFollowTheSourcePortOfTheLastReply) {
    UDPSocket client("127.0.0.1", server.port());
    greet(client);

    // The simulator answers from a port of its own.
    ASSERT_TRUE(reply_port.sendTo(client_addr, "(init ok)"));
    EXPECT_EQ("(init ok)", receiveFrom(client));
    // After that reply, sends go to reply_port; within 50 ms the server sees nothing.
    ASSERT_EQ(5, client.send("(eye)", 5));
    std::string data;
    ASSERT_TRUE(reply_port.receive(&data));
    EXPECT_EQ("(eye)", data);
    EXPECT_FALSE(server.receive(&data, 50));

    // A reply from the first port switches back.
    ASSERT_TRUE(server.sendTo(client_addr, "(ok)"));
    EXPECT_EQ("(ok)", receiveFrom(client));
    ASSERT_EQ(5, client.send("(ear)", 5));
    ASSERT_TRUE(server.receive(&data));
    EXPECT_EQ("(ear)", data);
}

TEST_F(UDPSocketTest, DatagramsFromOtherHostsAreDroppedAndTheNextIsRead) {
    UDPSocket client("127.0.0.1", server.port());
    greet(client);

    ASSERT_TRUE(stranger.sendTo(client_addr, "(evil)"));
    // Both datagrams wait together after settle, so one receive drops the stranger's and returns
    // the next.
    ASSERT_TRUE(reply_port.sendTo(client_addr, "(good)"));
    test_support::settle();
    vesk::test_support::captureStderr();
    EXPECT_EQ("(good)", receiveFrom(client));
    EXPECT_EQ(ignoredLine(stranger), vesk::test_support::capturedStderr());

    // Alone, a foreign datagram leaves nothing to deliver and redirects nothing.
    ASSERT_TRUE(stranger.sendTo(client_addr, "(evil)"));
    vesk::test_support::captureStderr();
    // The socket is readable, yet there is nothing to deliver: receive returns 0 and the send
    // target stays reply_port, which the stranger never hears from.
    EXPECT_EQ("<0>", receiveFrom(client));
    EXPECT_EQ(ignoredLine(stranger), vesk::test_support::capturedStderr());
    ASSERT_EQ(5, client.send("(eye)", 5));
    std::string data;
    ASSERT_TRUE(reply_port.receive(&data));
    EXPECT_EQ("(eye)", data);
    EXPECT_FALSE(stranger.receive(&data, 50));
}

TEST_F(UDPSocketTest, IgnoredDatagramsAreReportedTenTimesAtMost) {
    UDPSocket client("127.0.0.1", server.port());
    greet(client);

    // 70 strangers' datagrams and then the server's: one receive drops at most
    // 64 of them, so the server's datagram comes with the second receive.
    for (int i = 0; i < 70; ++i) {
        ASSERT_TRUE(stranger.sendTo(client_addr, "(flood)"));
    }
    ASSERT_TRUE(server.sendTo(client_addr, "(good)"));
    test_support::settle();
    vesk::test_support::captureStderr();
    EXPECT_EQ("<0>", receiveFrom(client));
    EXPECT_EQ("(good)", receiveFrom(client));
    const std::string err = vesk::test_support::capturedStderr();

    // Nine plain lines plus one with the suffix make the ten reports; the other 60 dropped
    // datagrams print nothing.
    std::string expected;
    for (int i = 1; i < 10; ++i) {
        expected += ignoredLine(stranger);
    }
    expected += ignoredLine(stranger, " Further ignored datagrams are not reported.");
    EXPECT_EQ(expected, err);
}

TEST_F(UDPSocketTest, WildcardPeerHostAcceptsOnlyLoopbackReplies) {
    UDPSocket client("0.0.0.0", server.port());
    greet(client);

    ASSERT_TRUE(stranger.sendTo(client_addr, "(evil)"));
    ASSERT_TRUE(reply_port.sendTo(client_addr, "(init ok)"));
    test_support::settle();
    vesk::test_support::captureStderr();
    EXPECT_EQ("(init ok)", receiveFrom(client));
    EXPECT_EQ(ignoredLine(stranger), vesk::test_support::capturedStderr());
}

TEST_F(UDPSocketTest, ListeningSocketAcceptsAnySender) {
    // Port 0 lets the system pick the port, which localPort then finds. Both senders are delivered
    // in order and nothing is printed.
    UDPSocket listener(0);
    ASSERT_NE(-1, listener.fd());
    const sockaddr_in to = test_support::makeAddress("127.0.0.1", localPort(listener.fd()));
    ASSERT_TRUE(stranger.sendTo(to, "(a)"));
    ASSERT_TRUE(server.sendTo(to, "(b)"));
    vesk::test_support::captureStderr();
    EXPECT_EQ("(a)", receiveFrom(listener));
    EXPECT_EQ("(b)", receiveFrom(listener));
    EXPECT_EQ("", vesk::test_support::capturedStderr());
}

TEST_F(UDPSocketTest, ReceiveWithNothingWaitingReturnsZeroSilently) {
    UDPSocket client("127.0.0.1", server.port());
    ASSERT_NE(-1, client.fd());
    char buf[16];
    vesk::test_support::captureStderr();
    // The socket does not block: an empty queue gives 0 and no warning.
    EXPECT_EQ(0, client.receive(buf, sizeof(buf)));
    EXPECT_EQ("", vesk::test_support::capturedStderr());
}

TEST_F(UDPSocketTest, FailedSetupLeavesAClosedSocket) {
    vesk::test_support::captureStderr();
    // The server already holds this port, so bind fails and the socket is left with fd -1.
    UDPSocket taken(server.port());
    EXPECT_EQ(-1, taken.fd());
    EXPECT_EQ("***ERROR*** BasicSocket::bind() failed to bind.\n",
              vesk::test_support::capturedStderr());

    // A name the resolver rejects without asking any name server.
    vesk::test_support::captureStderr();
    UDPSocket unknown("bad host name", 6001);
    EXPECT_EQ(-1, unknown.fd());
    EXPECT_EQ(
        "***ERROR*** BasicSocket::setAddr() failed to find host [bad host name]\n"
        "BasicSocket. error " +
            std::to_string(EAI_NONAME) + gai_strerror(EAI_NONAME) + "\n",
        vesk::test_support::capturedStderr());
}

TEST(BasicSocketTest, OpenRejectsAnUnknownType) {
    PlainSocket socket;
    vesk::test_support::captureStderr();
    // open rejects type 2 with an error and leaves the fd at -1.
    EXPECT_FALSE(socket.open(static_cast<BasicSocket::SocketType>(2)));
    EXPECT_EQ("***ERROR*** BasicSocket::open() unknown socket type.\n",
              vesk::test_support::capturedStderr());
    EXPECT_EQ(-1, socket.fd());
}

TEST(BasicSocketTest, CloseOnAClosedSocketDoesNothing) {
    PlainSocket socket;
    // Closing with no fd returns 0. open marks the new descriptor close-on-exec.
    EXPECT_EQ(0, socket.close());
    ASSERT_TRUE(socket.open(BasicSocket::UDP));
    EXPECT_NE(-1, socket.fd());
    EXPECT_EQ(FD_CLOEXEC, fcntl(socket.fd(), F_GETFD) & FD_CLOEXEC);
    EXPECT_EQ(0, socket.close());
    EXPECT_EQ(-1, socket.fd());
    EXPECT_EQ(0, socket.close());
}

TEST(BasicSocketTest, StreamTransferOverAConnectedSocket) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_NE(-1, listener);
    sockaddr_in addr = test_support::makeAddress("127.0.0.1", 0);
    ASSERT_EQ(0, ::bind(listener, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)));
    ASSERT_EQ(0, ::listen(listener, 1));

    PlainSocket socket;
    ASSERT_TRUE(socket.open(BasicSocket::TCP));
    ASSERT_TRUE(socket.setAddr("127.0.0.1", localPort(listener)));
    // connectToPresetAddr uses the address set just before, and 0 means connected; the listener's
    // backlog of 1 lets accept take the connection.
    ASSERT_EQ(0, socket.connectToPresetAddr());
    const int accepted = ::accept(listener, nullptr, nullptr);
    ASSERT_NE(-1, accepted);
    ASSERT_NE(-1, socket.setNonBlocking());

    char buf[16];
    // After setNonBlocking, an empty stream gives 0 instead of blocking.
    EXPECT_EQ(0, socket.receive(buf, sizeof(buf)));
    EXPECT_EQ(4, socket.send("ping", 4));
    EXPECT_EQ(4, ::recv(accepted, buf, sizeof(buf), 0));
    EXPECT_EQ(4, ::send(accepted, "pong", 4, 0));
    // Waiting for "pong" first matters because the non-blocking receive would otherwise return 0.
    ASSERT_TRUE(waitReadable(socket.fd(), WAIT_MSEC));
    ASSERT_EQ(4, socket.receive(buf, sizeof(buf)));
    EXPECT_EQ("pong", std::string(buf, 4));
    ::close(accepted);
    ::close(listener);
}

}  // namespace vesk
