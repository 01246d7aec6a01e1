#ifndef VESK_TESTS_AGENT_TRAINER_TEST_SUPPORT_H
#define VESK_TESTS_AGENT_TRAINER_TEST_SUPPORT_H

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "vesk/agent/trainer_agent.h"
#include "vesk/agent/trainer_agent_impl.h"
#include "vesk/network/basic_client.h"
#include "vesk/network/soccer_agent.h"
#include "vesk/param/player_param.h"
#include "vesk/param/server_param.h"

namespace vesk {
namespace trainer_test {

// A loopback UDP socket that plays the simulator: it sees what the trainer
// sends and answers to the address the trainer wrote from.
class SimulatorPeer {
  public:
    SimulatorPeer() : M_fd(::socket(AF_INET, SOCK_DGRAM, 0)), M_port(0), M_trainer() {
        sockaddr_in addr;
        std::memset(&addr, 0, sizeof(addr));
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(addr);
        if (M_fd >= 0 && ::bind(M_fd, reinterpret_cast<sockaddr *>(&addr), len) == 0 &&
            ::getsockname(M_fd, reinterpret_cast<sockaddr *>(&addr), &len) == 0) {
            M_port = ntohs(addr.sin_port);
        }
    }
    ~SimulatorPeer() {
        if (M_fd >= 0) {
            ::close(M_fd);
        }
    }

    int port() const { return M_port; }

    // One datagram as sent, waiting at most timeout_msec; empty on timeout.
    std::string receive(int timeout_msec = 1000) {
        pollfd p = {M_fd, POLLIN, 0};
        if (::poll(&p, 1, timeout_msec) != 1) {
            return std::string();
        }
        char buf[65536];
        socklen_t len = sizeof(M_trainer);
        const ssize_t n =
            ::recvfrom(M_fd, buf, sizeof(buf), 0, reinterpret_cast<sockaddr *>(&M_trainer), &len);
        return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
    }

    // Every datagram that arrives within timeout_msec of the previous one.
    std::vector<std::string> receiveAll(int timeout_msec = 50) {
        std::vector<std::string> all;
        for (std::string d = receive(timeout_msec); !d.empty(); d = receive(timeout_msec)) {
            all.push_back(d);
        }
        return all;
    }

    // Sends text with its NUL to where the trainer last wrote from, and gives
    // the loopback a moment to queue it.
    void send(const std::string & text) {
        const std::string data = text + '\0';
        ::sendto(M_fd, data.data(), data.size(), 0, reinterpret_cast<const sockaddr *>(&M_trainer),
                 sizeof(M_trainer));
        ::usleep(5000);
    }

  private:
    int M_fd;
    int M_port;
    sockaddr_in M_trainer;
};

// A trainer whose decision the test supplies; it opens the protected
// operations and records the time of every decision.
class TestTrainer : public TrainerAgent {
  public:
    using TrainerAgent::action;
    using TrainerAgent::analyzeCycle;
    using TrainerAgent::currentTime;
    using TrainerAgent::handleExit;
    using TrainerAgent::handleMessage;
    using TrainerAgent::handleStart;
    using TrainerAgent::handleTimeout;
    using TrainerAgent::parse;
    using TrainerAgent::sendCommand;
    using TrainerAgent::sendInitCommand;

    std::vector<GameTime> M_decisions;
    std::function<void(TestTrainer &)> M_on_action;

  protected:
    void actionImpl() override {
        M_decisions.push_back(currentTime());
        if (M_on_action) {
            M_on_action(*this);
        }
    }
};

// Puts the process-wide parameter sets back as they were.
class ParamGuard {
  public:
    ParamGuard() : M_server(ServerParam::i().toStr()), M_player(PlayerParam::i().toStr()) {}
    ~ParamGuard() {
        ServerParam::instance().parse(M_server.c_str(), 9.0);
        PlayerParam::instance().parse(M_player.c_str(), 9.0);
    }

  private:
    const std::string M_server;
    const std::string M_player;
};

// Runs fn with both standard streams captured.
struct Output {
    std::string out;
    std::string err;
};

inline Output capture(const std::function<void()> & fn) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    fn();
    Output o;
    o.err = ::testing::internal::GetCapturedStderr();
    o.out = ::testing::internal::GetCapturedStdout();
    return o;
}

inline std::string nul(const std::string & text) {
    return text + '\0';
}

}  // namespace trainer_test
}  // namespace vesk

#endif
