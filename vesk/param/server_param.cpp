/*
 * Keeps the client's parameter set, with nearly every step expanded from server_param_table.h by
 * defining its row macros before each include: the position list, the default checks, the default
 * assignment, the name registry and the positional reader. Construction assigns defaults, derives
 * values and then registers the members by address. parse reads by name from protocol 8.0 on and
 * by position below, and recomputes the derived values after either. toStr writes the registry
 * back out in message form.
 */
#include "vesk/param/server_param.h"

#include <cassert>
#include <cmath>
#include <map>
#include <sstream>
#include <type_traits>

#include "vesk/param/bool_switch.h"
#include "vesk/param/later_params.h"
#include "vesk/param/param_map.h"
#include "vesk/param/param_table_checks.h"
#include "vesk/param/positional_reader.h"
#include "vesk/param/rcss_param_parser.h"

namespace vesk {

namespace {

// One entry per positioned or derived row, in table order; parseV7 skips the rows whose entry is
// 0.
constexpr int V7_POSITIONS[] = {
#define VESK_SERVER_PARAM(name, type, default_name, value, registration, v7, ...) v7,
#define VESK_SERVER_PARAM_DERIVED(name, type, v7, offset) v7,
#include "vesk/param/server_param_table.h"
};
// The build fails on positions out of message order, since parseV7 reads values in row order.
static_assert(param_table::positionsRunInOrder(V7_POSITIONS),
              "server_param_table.h: positions out of message order");

#define VESK_SERVER_PARAM(name, type, default_name, ...) \
    VESK_PARAM_TABLE_CHECK_DEFAULT(ServerParam, name, type, default_name)
#define VESK_SERVER_PARAM_UNLOGGED(name, type, default_name, ...) \
    VESK_PARAM_TABLE_CHECK_DEFAULT(ServerParam, name, type, default_name)
#include "vesk/param/server_param_table.h"

}  // namespace

ServerParam & ServerParam::instance() {
    static ServerParam S_instance;
    return S_instance;
}

ServerParam::ServerParam() : M_param_map(new ParamMap("server_param")) {
    assert(M_param_map);
    setDefaultParam();
    createMap();
}

ServerParam::~ServerParam() {}

void ServerParam::setDefaultParam() {
#define VESK_SERVER_PARAM(name, type, default_name, ...) M_##name = default_name;
#define VESK_SERVER_PARAM_UNLOGGED(name, type, default_name, ...) M_##name = default_name;
#include "vesk/param/server_param_table.h"
    setAdditionalParam();
}

// Registration by the table's registration column.
#define VESK_REGISTER_NAMED(name) registrar(#name, "", &M_##name, "");
// HIDDEN rows expand to nothing, so no named message can set them.
#define VESK_REGISTER_SWITCH(name) registrar(#name, "", BoolSwitch(&M_##name), "");
#define VESK_REGISTER_HIDDEN(name)

void ServerParam::createMap() {
    ParamMap::Registrar & registrar = M_param_map->add();
// The registration column picks the macro: a NAMED row becomes VESK_REGISTER_NAMED(name).
#define VESK_SERVER_PARAM(name, type, default_name, value, registration, ...) \
    VESK_REGISTER_##registration(name)
#define VESK_SERVER_PARAM_UNLOGGED(name, type, default_name, value, registration) \
    VESK_REGISTER_##registration(name)
#include "vesk/param/server_param_table.h"
}

#undef VESK_REGISTER_NAMED
#undef VESK_REGISTER_SWITCH
#undef VESK_REGISTER_HIDDEN

void ServerParam::setAdditionalParam() {
    M_kickable_area = M_kickable_margin + M_ball_size + M_player_size;
    const double half_width = M_catchable_area_w * 0.5;
    // The diagonal from the middle of one short side to a far corner: width 1.0 and length 2.0
    // give sqrt(0.25 + 4.0), about 2.06.
    M_catchable_area = std::sqrt(half_width * half_width + M_catchable_area_l * M_catchable_area_l);
    M_control_radius_width = M_control_radius - M_player_size;
    // A decay of 1 or more never bounds the speed: only player_speed_max does.
    if (M_player_decay >= 1.0) {
        M_real_speed_max = M_player_speed_max;
        return;
    }
    // Each full dash adds maxpower * dash_power_rate * effort while the speed keeps the fraction
    // player_decay, so the speed tends to gain / (1 - decay): 100 * 0.006 * 1.0 / 0.6 = 1.0.
    M_real_speed_max = M_maxpower * M_dash_power_rate * M_effort_init / (1.0 - M_player_decay);
    if (M_real_speed_max > M_player_speed_max) {
        M_real_speed_max = M_player_speed_max;
    }
}

// Named by the simulator from protocol 14 on; not used here.
LaterParams & ServerParam::laterParams() {
    // Built on first use; parse looks up here the names M_param_map lacks, so these are read
    // without an error report.
    static LaterParams S_later(
        "server_param",
        {"dist_noise_rate", "fixed_teamname_l", "fixed_teamname_r", "focus_dist_noise_rate",
         "foul_cycles", "foul_detect_probability", "foul_exponent", "golden_goal",
         "illegal_defense_dist_x", "illegal_defense_duration", "illegal_defense_number",
         "illegal_defense_width", "land_dist_noise_rate", "land_focus_dist_noise_rate",
         "max_catch_angle", "min_catch_angle", "red_card_probability", "tackle_rand_factor"});
    return S_later;
}

bool ServerParam::parse(const char * msg, const double & version) {
    bool result = false;
    if (version >= 8.0) {
        RCSSParamParser parser(msg);
        result = parser.parse(*M_param_map, laterParams().paramMap());
    } else {
        result = parseV7(msg);
    }
    // Runs after a failed parse too, so the derived values match whatever was read.
    setAdditionalParam();
    return result;
}

// The values stand in the order of the table's positioned rows.
bool ServerParam::parseV7(const char * msg) {
    // Each row with a nonzero position takes the next value of the message.
    PositionalReader reader(msg);
#define VESK_SERVER_PARAM(name, type, default_name, value, registration, v7, ...) \
    if (v7 != 0) reader(&M_##name);
#define VESK_SERVER_PARAM_DERIVED(name, type, v7, offset) \
    if (v7 != 0) reader(&M_##name);
#include "vesk/param/server_param_table.h"
    return reader.good();
}

std::string ServerParam::toStr() const {
    std::ostringstream os;
    os << "(server_param ";
    for (const auto & entry : M_param_map->longNameMap()) {
        os << '(' << entry.first << ' ';
        if (entry.second->isString()) {
            os << '"';
            entry.second->printValue(os);
            os << '"';
        } else {
            entry.second->printValue(os);
        }
        os << ')';
    }
    os << ')';
    return os.str();
}

}  // namespace vesk
