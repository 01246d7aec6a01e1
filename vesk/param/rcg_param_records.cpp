#include "vesk/param/rcg_param_records.h"

#include <cstddef>

// The log format fixes every offset; a layout change must fail the build.
// The parameter records' offsets stand in the parameter tables
// (server_param_table.h, player_param_table.h) and are checked where the
// records are converted.

namespace vesk {
namespace rcg {

static_assert(offsetof(player_type_t, id) == 0, "id");
static_assert(offsetof(player_type_t, player_speed_max) == 4, "player_speed_max");
static_assert(offsetof(player_type_t, stamina_inc_max) == 8, "stamina_inc_max");
static_assert(offsetof(player_type_t, player_decay) == 12, "player_decay");
static_assert(offsetof(player_type_t, inertia_moment) == 16, "inertia_moment");
static_assert(offsetof(player_type_t, dash_power_rate) == 20, "dash_power_rate");
static_assert(offsetof(player_type_t, player_size) == 24, "player_size");
static_assert(offsetof(player_type_t, kickable_margin) == 28, "kickable_margin");
static_assert(offsetof(player_type_t, kick_rand) == 32, "kick_rand");
static_assert(offsetof(player_type_t, extra_stamina) == 36, "extra_stamina");
static_assert(offsetof(player_type_t, effort_max) == 40, "effort_max");
static_assert(offsetof(player_type_t, effort_min) == 44, "effort_min");

}  // namespace rcg
}  // namespace vesk
