#include "program/campaign/port_finder.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace campaign {
namespace {

// A UDP socket of this process bound to a free port on 127.0.0.1.
struct BoundSocket {
    BoundSocket() {
        fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(addr);
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &length) == 0) {
            port = ntohs(addr.sin_port);
        }
    }
    ~BoundSocket() {
        if (fd >= 0) ::close(fd);
    }
    int fd = -1;
    int port = 0;
};

// A run's port is its own only when its simulator's group holds it: a port
// in use by anyone else is a clash, not a simulator that listens.
TEST(PortFinderTest, TellsWhoseGroupHoldsAPort) {
    BoundSocket socket;
    ASSERT_GT(socket.port, 0);
    EXPECT_TRUE(PortFinder::inUse(socket.port));
    EXPECT_TRUE(PortFinder::boundByGroup(socket.port, ::getpgrp()));
    // Process 1's group holds none of the test's sockets.
    EXPECT_FALSE(PortFinder::boundByGroup(socket.port, 1));

    PortFinder finder;
    PortTriple ports;
    ASSERT_TRUE(finder.find(&ports));
    EXPECT_FALSE(PortFinder::boundByGroup(ports.trainer, ::getpgrp()));
}

}  // namespace
}  // namespace campaign
