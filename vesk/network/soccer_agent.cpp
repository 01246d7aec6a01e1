/*
 * Binds the agent to its client and checks the command line before the loop starts. init() lets
 * the parser update the client's offline flag and then runs the agent's own initImpl(). Offline,
 * it also checks that the replay file opens, so a missing file fails at start instead of replaying
 * as empty.
 */
#include "vesk/network/soccer_agent.h"

#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>
#include <string>

#include "vesk/common/diagnostics.h"
#include "vesk/network/basic_client.h"
#include "vesk/param/cmd_line_parser.h"

namespace vesk {

bool SoccerAgent::init(BasicClient * client, int argc, const char * const * argv) {
    assert(client != nullptr);
    if (client == nullptr) {
        // Builds without assertions must stop here too.
        std::abort();
    }
    M_client = client;
    bool offline = client->isOffline();
    CmdLineParser cmd_parser(argc, argv, offline, std::string());
    client->setOffline(offline);
    if (!initImpl(cmd_parser)) {
        return false;
    }
    return !client->isOffline() || replayFileOpens();
}

// Without its file a replay would end at once and look like a finished run.
bool SoccerAgent::replayFileOpens() const {
    // errno is cleared first, so an open that fails without a system error prints no leftover
    // reason.
    errno = 0;
    std::ifstream replay(M_client->replayFile());
    if (replay.is_open()) {
        return true;
    }
    const int error = errno;
    Diagnostics::i().error() << "***ERROR*** offline replay file \"" << M_client->replayFile()
                             << "\" cannot be opened"
                             << (error != 0 ? std::string(" (") + std::strerror(error) + ")"
                                            : std::string())
                             << std::endl;
    return false;
}

}  // namespace vesk
