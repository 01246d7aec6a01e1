// The trainer program: one sampling trainer driven by the client loop.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>

#include "program/dastel_trainer.h"
#include "vesk/common/batched_stdout.h"
#include "vesk/common/diagnostics.h"
#include "vesk/common/raw_stderr.h"
#include "vesk/network/basic_client.h"

namespace {

// Global so that the signal handler can reach it.
DastelTrainer agent;

void writeHeldLines() {
    vesk::BatchedStdout::instance().writeHeld();
}

void writeKilled() {
    static const char S_killed[] = "Killed. Exiting trainer...\n";
    vesk::writeToStderr(S_killed, sizeof(S_killed) - 1);
}

// Runs at any point of the main thread, so it may only write directly, touch
// plain flags and leave without further library clean-up.
void sig_exit_handle(int) {
    writeKilled();
    agent.finalize();
    _exit(1);
}

// Reports a failed installation with the line of its call.
bool installHandler(int signum, const struct sigaction & action, int line) {
    if (sigaction(signum, &action, nullptr) != 0) {
        std::cerr << vesk::baseName(__FILE__) << ": " << line
                  << ": could not set signal handler: " << std::strerror(errno) << std::endl;
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char ** argv) {
    // Built before any handler can reach it: a signal handler must not be
    // the first to construct it.
    vesk::BatchedStdout::instance();
    // The agent writes the held lines at the end of each wake-up and when it
    // finishes; while nothing is held back that writes nothing.
    agent.setWakeUpEndHook(&writeHeldLines);

    // One record for all three; no restart flag, so a signal interrupts the
    // client's wait.
    struct sigaction sig_action;
    std::memset(&sig_action, 0, sizeof(sig_action));
    sig_action.sa_handler = &sig_exit_handle;
    sigemptyset(&sig_action.sa_mask);
    sig_action.sa_flags = 0;

    if (!installHandler(SIGINT, sig_action, __LINE__) ||
        !installHandler(SIGTERM, sig_action, __LINE__) ||
        !installHandler(SIGHUP, sig_action, __LINE__)) {
        return 1;
    }

    int status = 1;
    {
        vesk::BasicClient client;
        if (agent.init(&client, argc, argv)) {
            // Into a file or a pipe, each wake-up's lines go out in one write;
            // the agent's handlers and the signal handler write them.
            vesk::BatchedStdout::instance().installUnlessTerminal();
            client.run(&agent);
            // Never connected, refused, records lost or no player to train:
            // the agent has said why.
            status =
                agent.connectionFailed() || agent.recordsLost() || agent.playerMissing() ? 1 : 0;
        }
        // The run is over. The handler would reach the client, which goes
        // away now, and then the agent: a late signal is held back and
        // answered here, while the client still exists, as the handler would.
        sigset_t termination;
        sigemptyset(&termination);
        sigaddset(&termination, SIGINT);
        sigaddset(&termination, SIGTERM);
        sigaddset(&termination, SIGHUP);
        sigprocmask(SIG_BLOCK, &termination, nullptr);
        vesk::BatchedStdout::instance().uninstall();
        sigset_t pending;
        sigemptyset(&pending);
        if (sigpending(&pending) == 0 &&
            (sigismember(&pending, SIGINT) == 1 || sigismember(&pending, SIGTERM) == 1 ||
             sigismember(&pending, SIGHUP) == 1)) {
            writeKilled();
            agent.finalize();
            status = 1;
        }
    }
    return status;
}
