#ifndef VESK_TESTS_COMMON_REAL_SIMULATOR_H
#define VESK_TESTS_COMMON_REAL_SIMULATOR_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/common/child_process.h"

namespace vesk {
namespace test_support {

// The environment variable that makes a missing real simulator a failure
// (CI sets it); without it, tests of the real simulator are skipped by name.
extern const char * const REQUIRE_REAL_SIMULATOR_VARIABLE;

// The real simulator (rcssserver 19.x) on PATH; empty when there is none or
// its version is another.
std::string realSimulatorPath();
// Whether the run demands the real simulator.
bool realSimulatorRequired();
// What a test says when the real simulator is not there.
std::string realSimulatorMissingText();

// The real simulator as a child process in a folder of its own (its working
// directory and RCSS_CONF_DIR), on free loopback ports, with a text game log
// in that folder. Stopped by its pid with SIGINT, and killed if it does not
// end, whatever happens to the test.
class RealSimulatorProcess {
  public:
    // The settings every start passes: ports, the folder, the game log.
    // `settings` adds or overrides others ("server::synch_mode=true").
    RealSimulatorProcess() = default;
    ~RealSimulatorProcess() { stop(); }
    RealSimulatorProcess(const RealSimulatorProcess &) = delete;
    RealSimulatorProcess & operator=(const RealSimulatorProcess &) = delete;

    // Starts `program` and waits until it listens on its trainer port. A
    // port taken by someone else between the choice and the start is tried
    // again with new ports. False, with *error set, when it did not come up.
    bool start(const std::string & program, const std::string & dir,
               const std::vector<std::string> & settings, std::string * error);

    int playerPort() const { return M_player_port; }
    int trainerPort() const { return M_trainer_port; }
    int coachPort() const { return M_coach_port; }
    pid_t pid() const { return M_child ? M_child->pid() : -1; }
    bool running() { return M_child && M_child->running(); }
    // The text game log, complete once the simulator has stopped.
    std::string gameLogPath() const { return M_dir + "/game.rcg"; }
    // Its standard output and error.
    std::string logPath() const { return M_dir + "/simulator.log"; }
    std::string errPath() const { return M_dir + "/simulator.err"; }

    // SIGINT, then SIGKILL when it has not ended within a few seconds.
    void stop();

  private:
    bool startOnce(const std::string & program, const std::vector<std::string> & settings,
                   std::string * error);

    std::unique_ptr<ChildProcess> M_child;
    std::string M_dir;
    int M_player_port = 0;
    int M_trainer_port = 0;
    int M_coach_port = 0;
};

// A free UDP port on 127.0.0.1 (0 when the system gives none).
int freeUdpPort();
// Whether something has UDP `port` bound on 127.0.0.1.
bool udpPortInUse(int port);

}  // namespace test_support
}  // namespace vesk

// Makes `var` the real simulator's path, or skips the test (fails it when
// the run demands the simulator).
#define VESK_REAL_SIMULATOR_OR_SKIP(var)                                  \
    const std::string var = ::vesk::test_support::realSimulatorPath();    \
    if (var.empty()) {                                                    \
        if (::vesk::test_support::realSimulatorRequired()) {              \
            FAIL() << ::vesk::test_support::realSimulatorMissingText();   \
        }                                                                 \
        GTEST_SKIP() << ::vesk::test_support::realSimulatorMissingText(); \
    }

#endif
