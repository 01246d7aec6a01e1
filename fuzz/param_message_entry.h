#ifndef VESK_FUZZ_PARAM_MESSAGE_ENTRY_H
#define VESK_FUZZ_PARAM_MESSAGE_ENTRY_H

#include <string>

#include "fuzz/fuzz_input.h"
#include "vesk/param/bool_switch.h"
#include "vesk/param/param_map.h"
#include "vesk/param/player_param.h"
#include "vesk/param/rcss_param_parser.h"
#include "vesk/param/server_param.h"

namespace vesk {
namespace fuzz {

// Puts the parameter singletons back to their defaults through their own
// message form, so that every input starts from the same state.
inline void restoreParamDefaults() {
    static const std::string S_server = ServerParam::i().toStr();
    static const std::string S_player = PlayerParam::i().toStr();
    ServerParam::instance().parse(S_server.c_str(), 9.4);
    PlayerParam::instance().parse(S_player.c_str(), 9.4);
    VESK_FUZZ_CHECK(ServerParam::i().toStr() == S_server);
    VESK_FUZZ_CHECK(PlayerParam::i().toStr() == S_player);
}

// The input is one parameter message: cut into pairs for a map with one
// entry of each kind, then read by both parameter sets in the named and the
// positional form.
inline void paramMessage(const uint8_t * data, size_t size) {
    const std::string msg = bytes(data, size);

    int int_value = 0;
    double double_value = 0.0;
    bool bool_value = false;
    bool switch_value = false;
    std::string string_value;
    ParamMap map("fuzz");
    map.add()("int", "i", &int_value)("double", "d", &double_value)("bool", "b", &bool_value)(
        "switch", "w", BoolSwitch(&switch_value))("string", "s", &string_value);
    RCSSParamParser(msg.c_str()).parse(map);

    restoreParamDefaults();
    const double versions[] = {9.4, 7.0};
    for (double version : versions) {
        ServerParam::instance().parse(msg.c_str(), version);
        PlayerParam::instance().parse(msg.c_str(), version);
    }
    ServerParam::i().toStr();
    PlayerParam::i().toStr();
    restoreParamDefaults();
}

}  // namespace fuzz
}  // namespace vesk

#endif
