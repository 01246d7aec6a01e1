#ifndef VESK_TESTS_COMMON_PARAM_RESTORER_H
#define VESK_TESTS_COMMON_PARAM_RESTORER_H

#include <string>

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

}  // namespace vesk

#endif
