// Faults around a running trainer program: the stand-in simulator dies or
// pauses, and termination signals arrive while the trainer waits, parses or
// writes.
#include <gtest/gtest.h>
#include <signal.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/reliability/live_helper.h"

namespace reliability {
namespace {

size_t countOf(const std::string & text, const std::string & what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

// The stand-in on a free port, playing until stopped, and a trainer on it.
class StandinRunTest : public testing::Test {
  protected:
    void startBoth(int wait_seconds) {
        ASSERT_TRUE(M_standin.startWithFiles(
            {standinPath(), "--port", "0", "--cycle-ms", "20", "--cycles", "100000",
             "--kick-off-wait", "5", "--left-count", "1", "--right-count", "1"},
            M_dir.file("standin.out"), "/dev/null"));
        std::string port;
        for (int i = 0; i < 200 && port.empty(); ++i) {
            sleepMSec(20);
            port = splitLines(readFile(M_dir.file("standin.out"))).empty()
                       ? ""
                       : splitLines(readFile(M_dir.file("standin.out"))).front();
        }
        ASSERT_FALSE(port.empty());
        ASSERT_TRUE(
            M_trainer.startWithFiles({trainerPath(), "--host", "127.0.0.1", "--port", port,
                                      "--server_wait_seconds", std::to_string(wait_seconds)},
                                     M_dir.file("out"), M_dir.file("err")));
        // Running once the team names are asked for a few times.
        for (int i = 0; i < 500 && sentCommands() < 5; ++i) {
            sleepMSec(10);
        }
        ASSERT_GE(sentCommands(), 5u) << readFile(M_dir.file("err"));
    }

    size_t sentCommands() const { return countOf(readFile(M_dir.file("out")), "OK send command"); }

    std::vector<std::string> errLines() const { return splitLines(readFile(M_dir.file("err"))); }

    TempDir M_dir;
    ChildProcess M_standin;
    ChildProcess M_trainer;
};

TEST_F(StandinRunTest, SimulatorStoppingMidRunEndsTheRunAfterTheWait) {
    startBoth(1);
    ASSERT_TRUE(M_standin.signal(SIGKILL));
    const long long stopped_at = nowMSec();
    ASSERT_TRUE(M_trainer.wait(8000));
    const long long took = nowMSec() - stopped_at;
    EXPECT_GE(took, 1000);
    EXPECT_LT(took, 5000);
    EXPECT_EQ(0, M_trainer.exitCode());
    ASSERT_FALSE(errLines().empty());
    EXPECT_EQ("trainer: finished.", errLines().back());
}

TEST_F(StandinRunTest, SimulatorSilentForLessThanTheWaitDoesNotEndTheRun) {
    startBoth(2);
    ASSERT_TRUE(M_standin.signal(SIGSTOP));
    sleepMSec(1200);
    const size_t sent_while_silent = sentCommands();
    ASSERT_TRUE(M_standin.signal(SIGCONT));
    sleepMSec(1500);
    EXPECT_TRUE(M_trainer.running());
    // The run went on: the trainer still decides on what the simulator sends.
    EXPECT_GT(sentCommands(), sent_while_silent);

    ASSERT_TRUE(M_standin.signal(SIGKILL));
    ASSERT_TRUE(M_trainer.wait(5000));
    EXPECT_EQ(0, M_trainer.exitCode());
}

// Where the trainer is when the signal comes.
enum Phase { WAITING, PARSING, WRITING };

struct SignalCase {
    int signum;
    Phase phase;
};

// A short name without blanks, such as "SIGINT_waiting": CTest names the
// cases by it.
void PrintTo(const SignalCase & c, std::ostream * out) {
    static const char * const PHASE_NAMES[] = {"waiting", "parsing", "writing"};
    *out << (c.signum == SIGINT    ? "SIGINT"
             : c.signum == SIGTERM ? "SIGTERM"
                                   : "SIGHUP")
         << '_' << PHASE_NAMES[c.phase];
}

class SignalTest : public testing::TestWithParam<SignalCase> {};

// Big messages take long to parse; unknown ones are written back whole on
// standard error.
std::string loadFor(Phase phase, long i) {
    if (phase == PARSING) {
        std::string sight = "(see_global " + std::to_string(i) + " ((b) 0 0 0 0)";
        while (sight.size() < 8000) {
            sight += " ((p \"A\" 1) 0.2 0 0 0 0 0)";
        }
        return sight + ")" + std::string(1, '\0');
    }
    return "(unknown " + std::string(8000, 'x') + ")" + std::string(1, '\0');
}

TEST_P(SignalTest, EndsWithTheTwoLinesAndStatusOne) {
    const SignalCase & c = GetParam();
    TempDir dir;
    LoopbackPeer simulator;
    ChildProcess trainer;
    ASSERT_TRUE(
        trainer.startWithFiles({trainerPath(), "--host", "127.0.0.1", "--port",
                                std::to_string(simulator.port()), "--server_wait_seconds", "30"},
                               "/dev/null", dir.file("err")));
    const int trainer_port = acceptTrainer(&simulator, 5000);
    ASSERT_GT(trainer_port, 0);

    if (c.phase == WAITING) {
        sleepMSec(300);
    } else {
        // Keep the trainer busy, then signal it in the middle of the load.
        for (long i = 1; i <= 400; ++i) {
            simulator.sendTo(trainer_port, loadFor(c.phase, i));
            if (i % 16 == 0) {
                sleepMSec(1);
            }
        }
    }
    ASSERT_TRUE(trainer.signal(c.signum));
    ASSERT_TRUE(trainer.wait(5000));
    EXPECT_EQ(1, trainer.exitCode());
    EXPECT_EQ(0, trainer.termSignal());
    const std::string err = readFile(dir.file("err"));
    // The handler's lines may follow a partly written line of the program.
    const std::string ending = "Killed. Exiting trainer...\ntrainer: finished.\n";
    ASSERT_GE(err.size(), ending.size());
    EXPECT_EQ(ending, err.substr(err.size() - ending.size()));
    EXPECT_EQ(std::string::npos, err.find("Sanitizer"));
    EXPECT_EQ(std::string::npos, err.find("runtime error"));
    // No goodbye: nothing more reaches the simulator once it is gone.
    simulator.drain();
    std::string data;
    EXPECT_FALSE(simulator.receive(&data, 100));
}

INSTANTIATE_TEST_SUITE_P(SignalsAndPhases, SignalTest,
                         testing::Values(SignalCase{SIGINT, WAITING}, SignalCase{SIGTERM, WAITING},
                                         SignalCase{SIGHUP, WAITING}, SignalCase{SIGINT, PARSING},
                                         SignalCase{SIGTERM, PARSING}, SignalCase{SIGHUP, PARSING},
                                         SignalCase{SIGINT, WRITING}, SignalCase{SIGTERM, WRITING},
                                         SignalCase{SIGHUP, WRITING}));

}  // namespace
}  // namespace reliability
