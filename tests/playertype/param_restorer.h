#ifndef VESK_TESTS_PLAYERTYPE_PARAM_RESTORER_H
#define VESK_TESTS_PLAYERTYPE_PARAM_RESTORER_H

#include <fstream>
#include <string>
#include <vector>

#include "vesk/param/player_param.h"
#include "vesk/param/server_param.h"

namespace vesk {

// Tests that feed messages to the process-wide parameter sets hold one of
// these, so that every test starts from the same parameters.
class ParamRestorer {
  public:
    ParamRestorer() : M_server(ServerParam::i().toStr()), M_player(PlayerParam::i().toStr()) {}
    ~ParamRestorer() {
        ServerParam::instance().parse(M_server.c_str(), 9.0);
        PlayerParam::instance().parse(M_player.c_str(), 9.0);
    }

  private:
    const std::string M_server;
    const std::string M_player;
};

// The lines of a file under the test data directory.
inline std::vector<std::string> readDataLines(const std::string & name) {
    std::ifstream in(std::string(VESK_TEST_DATA_DIR) + "/" + name);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

}  // namespace vesk

#endif
