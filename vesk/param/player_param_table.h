// The heterogeneous-player settings, one row each. There is deliberately no
// include guard: a user defines the row macros it needs, includes this file,
// and gets one expansion per row; a row kind left undefined expands to
// nothing, and every row macro is undefined again at the end.
//
// VESK_PLAYER_PARAM(name, type, DEFAULT_NAME, value, v7, offset, codec)
//   A parameter the binary record carries.
// VESK_PLAYER_PARAM_UNLOGGED(name, type, DEFAULT_NAME, value)
//   A parameter that neither the record nor the positional message carries.
//
// name          the name in the named message; the member is M_<name> and the
//               record's field is <name>
// type          the member's type
// DEFAULT_NAME  the public constant that holds the default, and its value;
//   value       the literal decides the constant's type
// v7            the position in the positional (protocol 7) message, 0 when
//               it is absent; rows with a position stand in message order
// offset        the byte offset of the field in rcg::player_params_t
// codec         what a reader of the record takes back (rcg::FieldCodec)

#ifndef VESK_PLAYER_PARAM
#define VESK_PLAYER_PARAM(name, type, default_name, value, v7, offset, codec)
#endif
#ifndef VESK_PLAYER_PARAM_UNLOGGED
#define VESK_PLAYER_PARAM_UNLOGGED(name, type, default_name, value)
#endif

// clang-format off
VESK_PLAYER_PARAM         (player_types,                     int,    DEFAULT_PLAYER_TYPES,                     7,        1,  0,   any())
VESK_PLAYER_PARAM         (subs_max,                         int,    DEFAULT_SUBS_MAX,                         3,        2,  2,   any())
VESK_PLAYER_PARAM         (pt_max,                           int,    DEFAULT_PT_MAX,                           3,        3,  4,   any())
VESK_PLAYER_PARAM         (allow_mult_default_type,          bool,   DEFAULT_ALLOW_MULT_DEFAULT_TYPE,          true,     0,  112, writeOnly())
VESK_PLAYER_PARAM         (player_speed_max_delta_min,       double, DEFAULT_PLAYER_SPEED_MAX_DELTA_MIN,       0.0,      4,  8,   any())
VESK_PLAYER_PARAM         (player_speed_max_delta_max,       double, DEFAULT_PLAYER_SPEED_MAX_DELTA_MAX,       0.0,      5,  12,  any())
VESK_PLAYER_PARAM         (stamina_inc_max_delta_factor,     double, DEFAULT_STAMINA_INC_MAX_DELTA_FACTOR,     0.0,      6,  16,  any())
VESK_PLAYER_PARAM         (player_decay_delta_min,           double, DEFAULT_PLAYER_DECAY_DELTA_MIN,           0.0,      7,  20,  any())
VESK_PLAYER_PARAM         (player_decay_delta_max,           double, DEFAULT_PLAYER_DECAY_DELTA_MAX,           0.2,      8,  24,  any())
VESK_PLAYER_PARAM         (inertia_moment_delta_factor,      double, DEFAULT_INERTIA_MOMENT_DELTA_FACTOR,      25.0,     9,  28,  any())
VESK_PLAYER_PARAM         (dash_power_rate_delta_min,        double, DEFAULT_DASH_POWER_RATE_DELTA_MIN,        0.0,      10, 32,  any())
VESK_PLAYER_PARAM         (dash_power_rate_delta_max,        double, DEFAULT_DASH_POWER_RATE_DELTA_MAX,        0.0,      11, 36,  any())
VESK_PLAYER_PARAM         (player_size_delta_factor,         double, DEFAULT_PLAYER_SIZE_DELTA_FACTOR,         -100.0,   12, 40,  any())
VESK_PLAYER_PARAM         (kickable_margin_delta_min,        double, DEFAULT_KICKABLE_MARGIN_DELTA_MIN,        0.0,      13, 44,  any())
VESK_PLAYER_PARAM         (kickable_margin_delta_max,        double, DEFAULT_KICKABLE_MARGIN_DELTA_MAX,        0.2,      14, 48,  any())
VESK_PLAYER_PARAM         (kick_rand_delta_factor,           double, DEFAULT_KICK_RAND_DELTA_FACTOR,           0.5,      15, 52,  any())
VESK_PLAYER_PARAM         (extra_stamina_delta_min,          double, DEFAULT_EXTRA_STAMINA_DELTA_MIN,          0.0,      16, 56,  any())
VESK_PLAYER_PARAM         (extra_stamina_delta_max,          double, DEFAULT_EXTRA_STAMINA_DELTA_MAX,          100.0,    17, 60,  any())
VESK_PLAYER_PARAM         (effort_max_delta_factor,          double, DEFAULT_EFFORT_MAX_DELTA_FACTOR,          -0.002,   18, 64,  any())
VESK_PLAYER_PARAM         (effort_min_delta_factor,          double, DEFAULT_EFFORT_MIN_DELTA_FACTOR,          -0.002,   19, 68,  any())
VESK_PLAYER_PARAM_UNLOGGED(random_seed,                      int,    DEFAULT_RANDOM_SEED,                      -1)
VESK_PLAYER_PARAM         (new_dash_power_rate_delta_min,    double, DEFAULT_NEW_DASH_POWER_RATE_DELTA_MIN,    0.0,      0,  76,  any())
VESK_PLAYER_PARAM         (new_dash_power_rate_delta_max,    double, DEFAULT_NEW_DASH_POWER_RATE_DELTA_MAX,    0.002,    0,  80,  any())
VESK_PLAYER_PARAM         (new_stamina_inc_max_delta_factor, double, DEFAULT_NEW_STAMINA_INC_MAX_DELTA_FACTOR, -10000.0, 0,  84,  any())
// clang-format on

#undef VESK_PLAYER_PARAM
#undef VESK_PLAYER_PARAM_UNLOGGED
