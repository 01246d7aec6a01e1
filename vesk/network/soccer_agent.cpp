#include "vesk/network/soccer_agent.h"

#include <cassert>
#include <cstdlib>
#include <string>

#include "vesk/param/cmd_line_parser.h"

namespace vesk {

bool SoccerAgent::isOffline = false;
bool SoccerAgent::isOfflineFinished = false;

bool SoccerAgent::init(BasicClient * client, int argc, const char * const * argv) {
    assert(client != nullptr);
    if (client == nullptr) {
        // Builds without assertions must stop here too.
        std::abort();
    }
    M_client = client;
    CmdLineParser cmd_parser(argc, argv, SoccerAgent::isOffline, std::string());
    return initImpl(cmd_parser);
}

}  // namespace vesk
