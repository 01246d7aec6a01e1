#ifndef VESK_PARAM_PLAYER_PARAM_H
#define VESK_PARAM_PLAYER_PARAM_H

#include <memory>
#include <string>

namespace vesk {

namespace rcg {
struct player_params_t;
}

class LaterParams;
class ParamMap;

// The client's copy of the simulator's heterogeneous-player settings, with
// built-in defaults that every player_param message overwrites. The program
// reads the one instance(); a separately built set starts from the same
// defaults and changes only through its own parse and convertFrom. Every
// parameter is described once, in player_param_table.h; the defaults, the
// named registry, the positional reader and the record conversions are
// expanded from it.
class PlayerParam {
  public:
    // One DEFAULT_ constant per parameter, from the table.
#define VESK_PLAYER_PARAM(name, type, default_name, value, ...) \
    static constexpr auto default_name = value;
#define VESK_PLAYER_PARAM_UNLOGGED(name, type, default_name, value) \
    static constexpr auto default_name = value;
#include "vesk/param/player_param_table.h"

    static PlayerParam & instance();
    static const PlayerParam & i() {
        return instance();
    }

    // The built-in defaults.
    PlayerParam();
    // Not copyable: the named registry points into this object's members.
    PlayerParam(const PlayerParam &) = delete;
    PlayerParam & operator=(const PlayerParam &) = delete;
    ~PlayerParam();

    // Named form from protocol 8.0 on, positional form below.
    bool parse(const char * msg, const double & version);
    // The names newer simulators send that this set does not use, with the
    // values last read (one record for the process).
    static LaterParams & laterParams();

    // The set in the named message form, pairs sorted by name.
    std::string toStr() const;

    // The binary game-log record of this set.
    void convertTo(rcg::player_params_t & to) const;
    void convertFrom(const rcg::player_params_t & from);

    int playerTypes() const {
        return M_player_types;
    }

  private:
    void setDefaultParam();
    void createMap();
    bool parseV7(const char * msg);

    std::unique_ptr<ParamMap> M_param_map;

    // The members M_<name>, one per row of the table.
#define VESK_PLAYER_PARAM(name, type, ...) type M_##name;
#define VESK_PLAYER_PARAM_UNLOGGED(name, type, ...) type M_##name;
#include "vesk/param/player_param_table.h"
};

}  // namespace vesk

#endif
