// test_player: one player of a team on the simulator's player port, for the
// tests and the demo. It plays one role (passive, see_chaser, full_chaser,
// kicker) until the simulator falls silent or a signal asks it to leave.
// It is a peer of the simulator and owes nothing to the vesk library.
#include <csignal>
#include <iostream>

#include "tools/test_player/player_options.h"
#include "tools/test_player/test_player.h"

namespace {

const int EXIT_BAD_OPTION = 2;

volatile std::sig_atomic_t g_stop_requested = 0;

void requestStop(int) {
    g_stop_requested = 1;
}

// Without SA_RESTART, so that a signal cuts a wait short.
void installStopHandlers() {
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

int main(int argc, char ** argv) {
    test_player::PlayerOptions options;
    if (!options.parse(argc, argv, std::cerr)) return EXIT_BAD_OPTION;
    if (options.help()) {
        test_player::PlayerOptions::printHelp(std::cout);
        return 0;
    }
    installStopHandlers();
    test_player::TestPlayer player(options);
    return player.run(g_stop_requested);
}
