/*
 * Expands player_param_table.h several times to give PlayerParam its defaults, its named registry,
 * its positional reader and build-time checks of the table. The constructor first gives every
 * member its DEFAULT_ constant, then registers each member's address in the map. parse reads the
 * named form through that map from protocol 8.0 on and the positional form below it. toStr walks
 * the same map.
 */
#include "vesk/param/player_param.h"

#include <cassert>
#include <map>
#include <sstream>
#include <type_traits>

#include "vesk/param/later_params.h"
#include "vesk/param/param_map.h"
#include "vesk/param/param_table_checks.h"
#include "vesk/param/positional_reader.h"
#include "vesk/param/rcss_param_parser.h"

namespace vesk {

namespace {

// Each row's v7 column in row order, with 0 for rows the positional message lacks.
constexpr int V7_POSITIONS[] = {
#define VESK_PLAYER_PARAM(name, type, default_name, value, v7, ...) v7,
#include "vesk/param/player_param_table.h"
};
static_assert(param_table::positionsRunInOrder(V7_POSITIONS),
              "player_param_table.h: positions out of message order");

// Only the default-type check is wanted here, so each row macro drops the other columns.
#define VESK_PLAYER_PARAM(name, type, default_name, ...) \
    VESK_PARAM_TABLE_CHECK_DEFAULT(PlayerParam, name, type, default_name)
#define VESK_PLAYER_PARAM_UNLOGGED(name, type, default_name, value) \
    VESK_PARAM_TABLE_CHECK_DEFAULT(PlayerParam, name, type, default_name)
#include "vesk/param/player_param_table.h"

}  // namespace

PlayerParam & PlayerParam::instance() {
    // A function-local static, built on the first call and shared by every later caller.
    static PlayerParam S_instance;
    return S_instance;
}

PlayerParam::PlayerParam() : M_param_map(new ParamMap("player_param")) {
    assert(M_param_map);
    setDefaultParam();
    createMap();
}

PlayerParam::~PlayerParam() {}

void PlayerParam::setDefaultParam() {
#define VESK_PLAYER_PARAM(name, type, default_name, ...) M_##name = default_name;
#define VESK_PLAYER_PARAM_UNLOGGED(name, type, default_name, value) M_##name = default_name;
#include "vesk/param/player_param_table.h"
}

void PlayerParam::createMap() {
    ParamMap::Registrar & registrar = M_param_map->add();
// Every row, unlogged ones included, is registered by name with an empty short name.
#define VESK_PLAYER_PARAM(name, ...) registrar(#name, "", &M_##name, "");
#define VESK_PLAYER_PARAM_UNLOGGED(name, ...) registrar(#name, "", &M_##name, "");
#include "vesk/param/player_param_table.h"
}

// Named by the simulator from protocol 14 on; not used here.
LaterParams & PlayerParam::laterParams() {
    static LaterParams S_later("player_param",
                               {"catchable_area_l_stretch_max", "catchable_area_l_stretch_min",
                                "foul_detect_probability_delta_factor", "kick_power_rate_delta_max",
                                "kick_power_rate_delta_min"});
    return S_later;
}

bool PlayerParam::parse(const char * msg, const double & version) {
    // Example: version 7.0 takes parseV7, while 8.0 and 14.0 take the named parser, which also
    // gets the map of names this set does not use.
    if (version >= 8.0) {
        RCSSParamParser parser(msg);
        return parser.parse(*M_param_map, laterParams().paramMap());
    }
    return parseV7(msg);
}

// The values stand in the order of the table's positioned rows;
// allow_mult_default_type, random_seed and the new_ parameters came after
// this message form.
bool PlayerParam::parseV7(const char * msg) {
    PositionalReader reader(msg);
#define VESK_PLAYER_PARAM(name, type, default_name, value, v7, ...) \
    if (v7 != 0) reader(&M_##name);
#include "vesk/param/player_param_table.h"
    // False once any positioned value fails to convert; that member and every later one keep their
    // values.
    return reader.good();
}

std::string PlayerParam::toStr() const {
    std::ostringstream os;
    os << "(player_param ";
    // The long-name map is a std::map, so pairs come out sorted by name, not in table order.
    for (const auto & entry : M_param_map->longNameMap()) {
        os << '(' << entry.first << ' ';
        entry.second->printValue(os);
        os << ')';
    }
    os << ')';
    return os.str();
}

}  // namespace vesk
