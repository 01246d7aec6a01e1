// The trainer as a program on the loopback, fed by a scripted simulator:
// garbage from the simulator's own address, datagrams from a stranger, and a
// simulator that dies while a stranger keeps talking.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/reliability/live_helper.h"

namespace reliability {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's quarantine holds freed memory back, so resident memory
// says nothing there; the leak check at exit stands in for it.
const bool SANITIZED = true;
#else
const bool SANITIZED = false;
#endif

std::vector<std::string> trainerArgs(int port, int wait_seconds) {
    return {trainerPath(),
            "--host",
            "127.0.0.1",
            "--port",
            std::to_string(port),
            "--server_wait_seconds",
            std::to_string(wait_seconds)};
}

// Receives until a datagram begins with one of the heads.
bool awaitCommand(LoopbackPeer * peer, const std::vector<std::string> & heads, int timeout_msec) {
    const long long deadline = nowMSec() + timeout_msec;
    std::string data;
    while (nowMSec() < deadline) {
        if (!peer->receive(&data, static_cast<int>(deadline - nowMSec()))) {
            return false;
        }
        for (const std::string & head : heads) {
            if (data.compare(0, head.size(), head) == 0) {
                return true;
            }
        }
    }
    return false;
}

// The first command of a decision on a kickable sight: the team names
// while they are not known, the reset of the drill once they are.
const std::vector<std::string> DECISION = {"(team_names)", "(recover)"};

bool isDecision(const std::string & datagram) {
    for (const std::string & head : DECISION) {
        if (datagram == head + std::string(1, '\0')) {
            return true;
        }
    }
    return false;
}

std::string withNul(const std::string & text) {
    return text + std::string(1, '\0');
}

// Real messages of the kinds that keep a run going (no init reply, referee,
// compression or team names, which would change the course of the run).
const char * const REAL_MESSAGES[] = {
    "(see_global 0 ((g r) 52.5 0) ((g l) -52.5 0) ((b) 0 0 0 0) ((p \"ORVANE2007\" 1) -3 -37 0 0 "
    "0 0) ((p \"ORVANE2007\" 2) -6 -37 0 0 0 0) ((p \"ORVANE2007\" 3) -9 -37 0 0 0 0) ((p \"Opp\" "
    "1 goalie) 3 -37 0 0 0 0) ((p \"Opp\" 2) 6 -37 0 0 0 0))",
    "(player_type (id 1)(player_speed_max 1.05)(stamina_inc_max 44.6811)(player_decay "
    "0.310303)(inertia_moment 2.75757)(dash_power_rate 0.00605314)(player_size "
    "0.3)(kickable_margin 0.786813)(kick_rand 0.186813)(extra_stamina 63.6219)(effort_max "
    "0.945512)(effort_min 0.545512))",
    "(player_param (dash_power_rate_delta_max 0)(dash_power_rate_delta_min 0)(player_types "
    "18)(pt_max 1)(random_seed -1)(subs_max 3))",
    "(ok look 4 ((g r) 52.5 0) ((g l) -52.5 0) ((b) 5.2 1 0 0) ((p \"ORVANE2007\" 1) -10 5 0 0 "
    "90 0))",
    "(ok check_ball 5 in_field)",
    "(error unknown_command)",
    "(hear 3 referee \"move player\")",
};

// Random bytes, real messages cut short and real messages with bytes
// replaced; lengths up to 8192.
class Garbage {
  public:
    explicit Garbage(unsigned seed) : M_rng(seed) {}

    std::string next() {
        const std::string real = REAL_MESSAGES[pick(std::size(REAL_MESSAGES))];
        switch (pick(3)) {
            case 0: {
                std::string bytes(1 + pick(8192), '\0');
                for (char & c : bytes) {
                    c = static_cast<char>(pick(256));
                }
                return bytes;
            }
            case 1:
                return real.substr(0, pick(real.size()));
            default: {
                std::string bytes = real;
                for (size_t i = 1 + pick(8); i > 0; --i) {
                    bytes[pick(bytes.size())] = static_cast<char>(pick(256));
                }
                return bytes;
            }
        }
    }

  private:
    size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(M_rng); }

    std::mt19937 M_rng;
};

TEST(LiveNetworkTest, GarbageFromTheSimulatorsAddressLeavesTheTrainerUpAndDeciding) {
    TempDir dir;
    LoopbackPeer simulator;
    ASSERT_TRUE(simulator.ok());
    ChildProcess trainer;
    ASSERT_TRUE(
        trainer.startWithFiles(trainerArgs(simulator.port(), 5), "/dev/null", dir.file("err")));
    const int trainer_port = acceptTrainer(&simulator, 5000);
    ASSERT_GT(trainer_port, 0);
    ASSERT_TRUE(simulator.reply(kickableSight(1)));
    ASSERT_TRUE(awaitCommand(&simulator, DECISION, 3000));

    const int total = 100000;
    long rss_after_warm_up = -1;
    Garbage garbage(20261216);
    for (int i = 1; i <= total; ++i) {
        simulator.sendTo(trainer_port, garbage.next());
        // Paced, so that most of it is read rather than dropped by the kernel.
        if (i % 64 == 0) {
            sleepMSec(1);
            simulator.drain();
        }
        if (i == total / 5) {
            rss_after_warm_up = trainer.residentKB();
        }
    }
    ASSERT_TRUE(trainer.running());
    // Wait until the backlog is read: the trainer stops answering.
    for (int quiet = 0, round = 0; quiet < 3 && round < 100; ++round) {
        sleepMSec(200);
        quiet = simulator.drain() == 0 ? quiet + 1 : 0;
    }
    const long rss_after_flood = trainer.residentKB();
    if (!SANITIZED) {
        ASSERT_GT(rss_after_warm_up, 0);
        EXPECT_LE(rss_after_flood - rss_after_warm_up, 1024)
            << rss_after_warm_up << " kB -> " << rss_after_flood << " kB";
    }

    ASSERT_TRUE(simulator.sendTo(trainer_port, kickableSight(1000001)));
    ASSERT_TRUE(simulator.sendTo(trainer_port, kickableSight(1000002)));
    EXPECT_TRUE(awaitCommand(&simulator, DECISION, 3000));

    ASSERT_TRUE(simulator.sendTo(trainer_port, withNul("(hear 1000003 referee time_up)")));
    ASSERT_TRUE(trainer.wait(10000));
    EXPECT_EQ(0, trainer.exitCode());
    const std::vector<std::string> err = splitLines(readFile(dir.file("err")));
    ASSERT_FALSE(err.empty());
    EXPECT_EQ("trainer: finished.", err.back());
}

TEST(LiveNetworkTest, DatagramsFromAStrangerNeverReachTheAgentNorRedirectSends) {
    TempDir dir;
    LoopbackPeer simulator;
    LoopbackPeer stranger("127.0.0.2");
    ASSERT_TRUE(simulator.ok());
    ASSERT_TRUE(stranger.ok());
    ChildProcess trainer;
    ASSERT_TRUE(
        trainer.startWithFiles(trainerArgs(simulator.port(), 5), dir.file("out"), dir.file("err")));
    const int trainer_port = acceptTrainer(&simulator, 5000);
    ASSERT_GT(trainer_port, 0);

    // Each of these would end the run, switch the codec on or name the teams
    // if the trainer took it in.
    const std::vector<std::string> spoofed = {
        withNul("(hear 5 referee time_up)"), withNul("(init error)"), withNul("(ok compression 9)"),
        withNul("(ok team_names (team l X) (team r Y))"), withNul("(server_param (synch_mode 1))")};
    int decisions = 0;
    std::string data;
    for (int cycle = 1; cycle <= 60; ++cycle) {
        for (const std::string & message : spoofed) {
            stranger.sendTo(trainer_port, message);
        }
        stranger.sendTo(trainer_port, kickableSight(cycle + 5000));
        simulator.sendTo(trainer_port, kickableSight(cycle));
        sleepMSec(10);
        while (simulator.receive(&data, 0)) {
            decisions += isDecision(data) ? 1 : 0;
        }
        ASSERT_FALSE(stranger.receive(&data, 0)) << "sent to the stranger: " << data;
    }
    while (simulator.receive(&data, 1000)) {
        decisions += isDecision(data) ? 1 : 0;
    }
    EXPECT_TRUE(trainer.running());
    // Every wake-up with a new sight of the simulator is a decision, whatever
    // the stranger sent; a slow trainer may read two sights in one wake-up.
    EXPECT_GE(decisions, 30);
    EXPECT_LE(decisions, 60);
    EXPECT_FALSE(stranger.receive(&data, 200));

    ASSERT_TRUE(simulator.sendTo(trainer_port, withNul("(hear 61 referee time_up)")));
    ASSERT_TRUE(trainer.wait(5000));
    EXPECT_EQ(0, trainer.exitCode());
    const std::string err = readFile(dir.file("err"));
    const std::string warning =
        "***WARNING*** BasicSocket::receiveDatagramPacket() ignored a datagram from [127.0.0.2:" +
        std::to_string(stranger.port()) + "].";
    EXPECT_NE(std::string::npos, err.find("\n" + warning + "\n")) << err;
}

TEST(LiveNetworkTest, AStrangerCannotKeepADeadSimulatorAlive) {
    TempDir dir;
    LoopbackPeer simulator;
    LoopbackPeer stranger("127.0.0.2");
    ASSERT_TRUE(stranger.ok());
    ChildProcess trainer;
    ASSERT_TRUE(
        trainer.startWithFiles(trainerArgs(simulator.port(), 1), "/dev/null", dir.file("err")));
    const int trainer_port = acceptTrainer(&simulator, 5000);
    ASSERT_GT(trainer_port, 0);
    ASSERT_TRUE(simulator.reply(kickableSight(1)));
    ASSERT_TRUE(awaitCommand(&simulator, DECISION, 3000));

    // The simulator is silent from here on; the stranger talks every 10 ms,
    // more often than the trainer's wait interval of 100 ms.
    const long long silent_since = nowMSec();
    while (trainer.running() && nowMSec() - silent_since < 8000) {
        stranger.sendTo(trainer_port, kickableSight(7));
        sleepMSec(10);
    }
    ASSERT_TRUE(trainer.wait(1000));
    // One second of silence allowed, plus the wait that notices it.
    EXPECT_LT(nowMSec() - silent_since, 4000);
    EXPECT_EQ(0, trainer.exitCode());
    const std::vector<std::string> err = splitLines(readFile(dir.file("err")));
    ASSERT_FALSE(err.empty());
    EXPECT_EQ("trainer: finished.", err.back());
}

}  // namespace
}  // namespace reliability
