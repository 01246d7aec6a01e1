#include "vesk/param/player_param.h"

#include <cassert>
#include <map>
#include <sstream>

#include "vesk/param/later_params.h"
#include "vesk/param/param_map.h"
#include "vesk/param/positional_reader.h"
#include "vesk/param/rcss_param_parser.h"

namespace vesk {

PlayerParam & PlayerParam::instance() {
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
    M_player_types = DEFAULT_PLAYER_TYPES;
    M_subs_max = DEFAULT_SUBS_MAX;
    M_pt_max = DEFAULT_PT_MAX;
    M_allow_mult_default_type = DEFAULT_ALLOW_MULT_DEFAULT_TYPE;
    M_player_speed_max_delta_min = DEFAULT_PLAYER_SPEED_MAX_DELTA_MIN;
    M_player_speed_max_delta_max = DEFAULT_PLAYER_SPEED_MAX_DELTA_MAX;
    M_stamina_inc_max_delta_factor = DEFAULT_STAMINA_INC_MAX_DELTA_FACTOR;
    M_player_decay_delta_min = DEFAULT_PLAYER_DECAY_DELTA_MIN;
    M_player_decay_delta_max = DEFAULT_PLAYER_DECAY_DELTA_MAX;
    M_inertia_moment_delta_factor = DEFAULT_INERTIA_MOMENT_DELTA_FACTOR;
    M_dash_power_rate_delta_min = DEFAULT_DASH_POWER_RATE_DELTA_MIN;
    M_dash_power_rate_delta_max = DEFAULT_DASH_POWER_RATE_DELTA_MAX;
    M_player_size_delta_factor = DEFAULT_PLAYER_SIZE_DELTA_FACTOR;
    M_kickable_margin_delta_min = DEFAULT_KICKABLE_MARGIN_DELTA_MIN;
    M_kickable_margin_delta_max = DEFAULT_KICKABLE_MARGIN_DELTA_MAX;
    M_kick_rand_delta_factor = DEFAULT_KICK_RAND_DELTA_FACTOR;
    M_extra_stamina_delta_min = DEFAULT_EXTRA_STAMINA_DELTA_MIN;
    M_extra_stamina_delta_max = DEFAULT_EXTRA_STAMINA_DELTA_MAX;
    M_effort_max_delta_factor = DEFAULT_EFFORT_MAX_DELTA_FACTOR;
    M_effort_min_delta_factor = DEFAULT_EFFORT_MIN_DELTA_FACTOR;
    M_random_seed = DEFAULT_RANDOM_SEED;
    M_new_dash_power_rate_delta_min = DEFAULT_NEW_DASH_POWER_RATE_DELTA_MIN;
    M_new_dash_power_rate_delta_max = DEFAULT_NEW_DASH_POWER_RATE_DELTA_MAX;
    M_new_stamina_inc_max_delta_factor = DEFAULT_NEW_STAMINA_INC_MAX_DELTA_FACTOR;
}

void PlayerParam::createMap() {
    // clang-format off
    M_param_map->add()
        ("player_types", "", &M_player_types, "")
        ("subs_max", "", &M_subs_max, "")
        ("pt_max", "", &M_pt_max, "")
        ("allow_mult_default_type", "", &M_allow_mult_default_type, "")
        ("player_speed_max_delta_min", "", &M_player_speed_max_delta_min, "")
        ("player_speed_max_delta_max", "", &M_player_speed_max_delta_max, "")
        ("stamina_inc_max_delta_factor", "", &M_stamina_inc_max_delta_factor, "")
        ("player_decay_delta_min", "", &M_player_decay_delta_min, "")
        ("player_decay_delta_max", "", &M_player_decay_delta_max, "")
        ("inertia_moment_delta_factor", "", &M_inertia_moment_delta_factor, "")
        ("dash_power_rate_delta_min", "", &M_dash_power_rate_delta_min, "")
        ("dash_power_rate_delta_max", "", &M_dash_power_rate_delta_max, "")
        ("player_size_delta_factor", "", &M_player_size_delta_factor, "")
        ("kickable_margin_delta_min", "", &M_kickable_margin_delta_min, "")
        ("kickable_margin_delta_max", "", &M_kickable_margin_delta_max, "")
        ("kick_rand_delta_factor", "", &M_kick_rand_delta_factor, "")
        ("extra_stamina_delta_min", "", &M_extra_stamina_delta_min, "")
        ("extra_stamina_delta_max", "", &M_extra_stamina_delta_max, "")
        ("effort_max_delta_factor", "", &M_effort_max_delta_factor, "")
        ("effort_min_delta_factor", "", &M_effort_min_delta_factor, "")
        ("random_seed", "", &M_random_seed, "")
        ("new_dash_power_rate_delta_min", "", &M_new_dash_power_rate_delta_min, "")
        ("new_dash_power_rate_delta_max", "", &M_new_dash_power_rate_delta_max, "")
        ("new_stamina_inc_max_delta_factor", "", &M_new_stamina_inc_max_delta_factor, "");
    // clang-format on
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
    if (version >= 8.0) {
        RCSSParamParser parser(msg);
        return parser.parse(*M_param_map, laterParams().paramMap());
    }
    return parseV7(msg);
}

bool PlayerParam::parseV7(const char * msg) {
    // allow_mult_default_type, random_seed and the new_ parameters came
    // after this message form.
    PositionalReader reader(msg);
    // clang-format off
    reader
        (&M_player_types)(&M_subs_max)(&M_pt_max)(&M_player_speed_max_delta_min)  // 1-4
        (&M_player_speed_max_delta_max)(&M_stamina_inc_max_delta_factor)  // 5-6
        (&M_player_decay_delta_min)(&M_player_decay_delta_max)  // 7-8
        (&M_inertia_moment_delta_factor)(&M_dash_power_rate_delta_min)  // 9-10
        (&M_dash_power_rate_delta_max)(&M_player_size_delta_factor)  // 11-12
        (&M_kickable_margin_delta_min)(&M_kickable_margin_delta_max)  // 13-14
        (&M_kick_rand_delta_factor)(&M_extra_stamina_delta_min)  // 15-16
        (&M_extra_stamina_delta_max)(&M_effort_max_delta_factor)  // 17-18
        (&M_effort_min_delta_factor);  // 19
    // clang-format on
    return reader.good();
}

std::string PlayerParam::toStr() const {
    std::ostringstream os;
    os << "(player_param ";
    for (const auto & entry : M_param_map->longNameMap()) {
        os << '(' << entry.first << ' ';
        entry.second->printValue(os);
        os << ')';
    }
    os << ')';
    return os.str();
}

}  // namespace vesk
