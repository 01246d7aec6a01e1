/*
 * Plays the simulator's side of a live test: it answers the trainer's init and builds a see_global
 * sight.
 */
#include "tests/reliability/live_helper.h"

namespace reliability {

// Returns the trainer's port, or -1 on timeout or when the first message is not an init.
int acceptTrainer(LoopbackPeer * simulator, int timeout_msec) {
    std::string init;
    if (!simulator->receive(&init, timeout_msec) || init.compare(0, 6, "(init ") != 0) {
        return -1;
    }
    // The length 10 keeps the terminating NUL that also ends kickableSight's messages.
    simulator->reply(std::string("(init ok)", 10));
    return simulator->lastSenderPort();
}

std::string kickableSight(long cycle) {
    return "(see_global " + std::to_string(cycle) +
           " ((g r) 52.5 0) ((g l) -52.5 0) ((b) 0 0 0 0) ((p \"A\" 1) 0.2 0 0 0 0 0) "
           "((p \"B\" 1) 30 10 0 0 0 0))" +
           std::string(1, '\0');
}

}  // namespace reliability
