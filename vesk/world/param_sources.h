#ifndef VESK_WORLD_PARAM_SOURCES_H
#define VESK_WORLD_PARAM_SOURCES_H

#include "vesk/param/player_param.h"
#include "vesk/param/server_param.h"
#include "vesk/world/player_type_set.h"

namespace vesk {

// The parameter sets and the player type set that a world model and its type
// analyser read. A default ParamSources reads the process-wide instances, at
// each read, so it follows them as the server's messages change them; given
// objects must outlive every reader.
class ParamSources {
  public:
    ParamSources() : M_server(nullptr), M_player(nullptr), M_types(nullptr) {}
    ParamSources(const ServerParam & server, const PlayerParam & player,
                 const PlayerTypeSet & types)
        : M_server(&server), M_player(&player), M_types(&types) {}

    const ServerParam & server() const { return M_server ? *M_server : ServerParam::i(); }
    const PlayerParam & player() const { return M_player ? *M_player : PlayerParam::i(); }
    const PlayerTypeSet & types() const { return M_types ? *M_types : PlayerTypeSet::i(); }

  private:
    const ServerParam * M_server;
    const PlayerParam * M_player;
    const PlayerTypeSet * M_types;
};

}  // namespace vesk

#endif
