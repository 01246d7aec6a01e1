#include "vesk/param/rcg_param_records.h"

#include <cstddef>

// The log format fixes every offset; a layout change must fail the build.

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
static_assert(offsetof(player_params_t, player_types) == 0, "player_types");
static_assert(offsetof(player_params_t, subs_max) == 2, "subs_max");
static_assert(offsetof(player_params_t, pt_max) == 4, "pt_max");
static_assert(offsetof(player_params_t, player_speed_max_delta_min) == 8,
              "player_speed_max_delta_min");
static_assert(offsetof(player_params_t, player_speed_max_delta_max) == 12,
              "player_speed_max_delta_max");
static_assert(offsetof(player_params_t, stamina_inc_max_delta_factor) == 16,
              "stamina_inc_max_delta_factor");
static_assert(offsetof(player_params_t, player_decay_delta_min) == 20, "player_decay_delta_min");
static_assert(offsetof(player_params_t, player_decay_delta_max) == 24, "player_decay_delta_max");
static_assert(offsetof(player_params_t, inertia_moment_delta_factor) == 28,
              "inertia_moment_delta_factor");
static_assert(offsetof(player_params_t, dash_power_rate_delta_min) == 32,
              "dash_power_rate_delta_min");
static_assert(offsetof(player_params_t, dash_power_rate_delta_max) == 36,
              "dash_power_rate_delta_max");
static_assert(offsetof(player_params_t, player_size_delta_factor) == 40,
              "player_size_delta_factor");
static_assert(offsetof(player_params_t, kickable_margin_delta_min) == 44,
              "kickable_margin_delta_min");
static_assert(offsetof(player_params_t, kickable_margin_delta_max) == 48,
              "kickable_margin_delta_max");
static_assert(offsetof(player_params_t, kick_rand_delta_factor) == 52, "kick_rand_delta_factor");
static_assert(offsetof(player_params_t, extra_stamina_delta_min) == 56, "extra_stamina_delta_min");
static_assert(offsetof(player_params_t, extra_stamina_delta_max) == 60, "extra_stamina_delta_max");
static_assert(offsetof(player_params_t, effort_max_delta_factor) == 64, "effort_max_delta_factor");
static_assert(offsetof(player_params_t, effort_min_delta_factor) == 68, "effort_min_delta_factor");
static_assert(offsetof(player_params_t, new_dash_power_rate_delta_min) == 76,
              "new_dash_power_rate_delta_min");
static_assert(offsetof(player_params_t, new_dash_power_rate_delta_max) == 80,
              "new_dash_power_rate_delta_max");
static_assert(offsetof(player_params_t, new_stamina_inc_max_delta_factor) == 84,
              "new_stamina_inc_max_delta_factor");
static_assert(offsetof(player_params_t, allow_mult_default_type) == 112, "allow_mult_default_type");
static_assert(offsetof(server_params_t, goal_width) == 0, "goal_width");
static_assert(offsetof(server_params_t, inertia_moment) == 4, "inertia_moment");
static_assert(offsetof(server_params_t, player_size) == 8, "player_size");
static_assert(offsetof(server_params_t, player_decay) == 12, "player_decay");
static_assert(offsetof(server_params_t, player_rand) == 16, "player_rand");
static_assert(offsetof(server_params_t, player_weight) == 20, "player_weight");
static_assert(offsetof(server_params_t, player_speed_max) == 24, "player_speed_max");
static_assert(offsetof(server_params_t, player_accel_max) == 28, "player_accel_max");
static_assert(offsetof(server_params_t, stamina_max) == 32, "stamina_max");
static_assert(offsetof(server_params_t, stamina_inc_max) == 36, "stamina_inc_max");
static_assert(offsetof(server_params_t, recover_init) == 40, "recover_init");
static_assert(offsetof(server_params_t, recover_dec_thr) == 44, "recover_dec_thr");
static_assert(offsetof(server_params_t, recover_min) == 48, "recover_min");
static_assert(offsetof(server_params_t, recover_dec) == 52, "recover_dec");
static_assert(offsetof(server_params_t, effort_init) == 56, "effort_init");
static_assert(offsetof(server_params_t, effort_dec_thr) == 60, "effort_dec_thr");
static_assert(offsetof(server_params_t, effort_min) == 64, "effort_min");
static_assert(offsetof(server_params_t, effort_dec) == 68, "effort_dec");
static_assert(offsetof(server_params_t, effort_inc_thr) == 72, "effort_inc_thr");
static_assert(offsetof(server_params_t, effort_inc) == 76, "effort_inc");
static_assert(offsetof(server_params_t, kick_rand) == 80, "kick_rand");
static_assert(offsetof(server_params_t, team_actuator_noise) == 84, "team_actuator_noise");
static_assert(offsetof(server_params_t, prand_factor_l) == 88, "prand_factor_l");
static_assert(offsetof(server_params_t, prand_factor_r) == 92, "prand_factor_r");
static_assert(offsetof(server_params_t, kick_rand_factor_l) == 96, "kick_rand_factor_l");
static_assert(offsetof(server_params_t, kick_rand_factor_r) == 100, "kick_rand_factor_r");
static_assert(offsetof(server_params_t, ball_size) == 104, "ball_size");
static_assert(offsetof(server_params_t, ball_decay) == 108, "ball_decay");
static_assert(offsetof(server_params_t, ball_rand) == 112, "ball_rand");
static_assert(offsetof(server_params_t, ball_weight) == 116, "ball_weight");
static_assert(offsetof(server_params_t, ball_speed_max) == 120, "ball_speed_max");
static_assert(offsetof(server_params_t, ball_accel_max) == 124, "ball_accel_max");
static_assert(offsetof(server_params_t, dash_power_rate) == 128, "dash_power_rate");
static_assert(offsetof(server_params_t, kick_power_rate) == 132, "kick_power_rate");
static_assert(offsetof(server_params_t, kickable_margin) == 136, "kickable_margin");
static_assert(offsetof(server_params_t, control_radius) == 140, "control_radius");
static_assert(offsetof(server_params_t, control_radius_width) == 144, "control_radius_width");
static_assert(offsetof(server_params_t, maxpower) == 148, "maxpower");
static_assert(offsetof(server_params_t, minpower) == 152, "minpower");
static_assert(offsetof(server_params_t, maxmoment) == 156, "maxmoment");
static_assert(offsetof(server_params_t, minmoment) == 160, "minmoment");
static_assert(offsetof(server_params_t, maxneckmoment) == 164, "maxneckmoment");
static_assert(offsetof(server_params_t, minneckmoment) == 168, "minneckmoment");
static_assert(offsetof(server_params_t, maxneckang) == 172, "maxneckang");
static_assert(offsetof(server_params_t, minneckang) == 176, "minneckang");
static_assert(offsetof(server_params_t, visible_angle) == 180, "visible_angle");
static_assert(offsetof(server_params_t, visible_distance) == 184, "visible_distance");
static_assert(offsetof(server_params_t, wind_dir) == 188, "wind_dir");
static_assert(offsetof(server_params_t, wind_force) == 192, "wind_force");
static_assert(offsetof(server_params_t, wind_ang) == 196, "wind_ang");
static_assert(offsetof(server_params_t, wind_rand) == 200, "wind_rand");
static_assert(offsetof(server_params_t, kickable_area) == 204, "kickable_area");
static_assert(offsetof(server_params_t, catchable_area_l) == 208, "catchable_area_l");
static_assert(offsetof(server_params_t, catchable_area_w) == 212, "catchable_area_w");
static_assert(offsetof(server_params_t, catch_probability) == 216, "catch_probability");
static_assert(offsetof(server_params_t, goalie_max_moves) == 220, "goalie_max_moves");
static_assert(offsetof(server_params_t, ckick_margin) == 224, "ckick_margin");
static_assert(offsetof(server_params_t, offside_active_area_size) == 228,
              "offside_active_area_size");
static_assert(offsetof(server_params_t, wind_none) == 232, "wind_none");
static_assert(offsetof(server_params_t, wind_random) == 234, "wind_random");
static_assert(offsetof(server_params_t, say_coach_cnt_max) == 236, "say_coach_cnt_max");
static_assert(offsetof(server_params_t, say_coach_msg_size) == 238, "say_coach_msg_size");
static_assert(offsetof(server_params_t, clang_win_size) == 240, "clang_win_size");
static_assert(offsetof(server_params_t, clang_define_win) == 242, "clang_define_win");
static_assert(offsetof(server_params_t, clang_meta_win) == 244, "clang_meta_win");
static_assert(offsetof(server_params_t, clang_advice_win) == 246, "clang_advice_win");
static_assert(offsetof(server_params_t, clang_info_win) == 248, "clang_info_win");
static_assert(offsetof(server_params_t, clang_mess_delay) == 250, "clang_mess_delay");
static_assert(offsetof(server_params_t, clang_mess_per_cycle) == 252, "clang_mess_per_cycle");
static_assert(offsetof(server_params_t, half_time) == 254, "half_time");
static_assert(offsetof(server_params_t, simulator_step) == 256, "simulator_step");
static_assert(offsetof(server_params_t, send_step) == 258, "send_step");
static_assert(offsetof(server_params_t, recv_step) == 260, "recv_step");
static_assert(offsetof(server_params_t, sense_body_step) == 262, "sense_body_step");
static_assert(offsetof(server_params_t, reserved_step) == 264, "reserved_step");
static_assert(offsetof(server_params_t, say_msg_size) == 266, "say_msg_size");
static_assert(offsetof(server_params_t, hear_max) == 268, "hear_max");
static_assert(offsetof(server_params_t, hear_inc) == 270, "hear_inc");
static_assert(offsetof(server_params_t, hear_decay) == 272, "hear_decay");
static_assert(offsetof(server_params_t, catch_ban_cycle) == 274, "catch_ban_cycle");
static_assert(offsetof(server_params_t, slow_down_factor) == 276, "slow_down_factor");
static_assert(offsetof(server_params_t, use_offside) == 278, "use_offside");
static_assert(offsetof(server_params_t, forbid_kick_off_offside) == 280, "forbid_kick_off_offside");
static_assert(offsetof(server_params_t, offside_kick_margin) == 284, "offside_kick_margin");
static_assert(offsetof(server_params_t, audio_cut_dist) == 288, "audio_cut_dist");
static_assert(offsetof(server_params_t, quantize_step) == 292, "quantize_step");
static_assert(offsetof(server_params_t, quantize_step_l) == 296, "quantize_step_l");
static_assert(offsetof(server_params_t, dir_quantize_step) == 300, "dir_quantize_step");
static_assert(offsetof(server_params_t, dist_quantize_step_l) == 304, "dist_quantize_step_l");
static_assert(offsetof(server_params_t, dist_quantize_step_r) == 308, "dist_quantize_step_r");
static_assert(offsetof(server_params_t, landmark_dist_quantize_step_l) == 312,
              "landmark_dist_quantize_step_l");
static_assert(offsetof(server_params_t, landmark_dist_quantize_step_r) == 316,
              "landmark_dist_quantize_step_r");
static_assert(offsetof(server_params_t, dir_quantize_step_l) == 320, "dir_quantize_step_l");
static_assert(offsetof(server_params_t, dir_quantize_step_r) == 324, "dir_quantize_step_r");
static_assert(offsetof(server_params_t, coach) == 328, "coach");
static_assert(offsetof(server_params_t, coach_w_referee) == 330, "coach_w_referee");
static_assert(offsetof(server_params_t, old_coach_hear) == 332, "old_coach_hear");
static_assert(offsetof(server_params_t, send_vi_step) == 334, "send_vi_step");
static_assert(offsetof(server_params_t, slowness_on_top_for_left_team) == 336,
              "slowness_on_top_for_left_team");
static_assert(offsetof(server_params_t, slowness_on_top_for_right_team) == 340,
              "slowness_on_top_for_right_team");
static_assert(offsetof(server_params_t, keepaway_length) == 344, "keepaway_length");
static_assert(offsetof(server_params_t, keepaway_width) == 348, "keepaway_width");
static_assert(offsetof(server_params_t, ball_stuck_area) == 352, "ball_stuck_area");
static_assert(offsetof(server_params_t, max_tackle_power) == 356, "max_tackle_power");
static_assert(offsetof(server_params_t, max_back_tackle_power) == 360, "max_back_tackle_power");
static_assert(offsetof(server_params_t, tackle_dist) == 364, "tackle_dist");
static_assert(offsetof(server_params_t, tackle_back_dist) == 368, "tackle_back_dist");
static_assert(offsetof(server_params_t, tackle_width) == 372, "tackle_width");
static_assert(offsetof(server_params_t, start_goal_l) == 376, "start_goal_l");
static_assert(offsetof(server_params_t, start_goal_r) == 378, "start_goal_r");
static_assert(offsetof(server_params_t, fullstate_l) == 380, "fullstate_l");
static_assert(offsetof(server_params_t, fullstate_r) == 382, "fullstate_r");
static_assert(offsetof(server_params_t, drop_ball_time) == 384, "drop_ball_time");
static_assert(offsetof(server_params_t, synch_mode) == 386, "synch_mode");
static_assert(offsetof(server_params_t, synch_offset) == 388, "synch_offset");
static_assert(offsetof(server_params_t, synch_micro_sleep) == 390, "synch_micro_sleep");
static_assert(offsetof(server_params_t, point_to_ban) == 392, "point_to_ban");
static_assert(offsetof(server_params_t, point_to_duration) == 394, "point_to_duration");
static_assert(offsetof(server_params_t, back_dash_rate) == 396, "back_dash_rate");
static_assert(offsetof(server_params_t, dash_angle_step) == 400, "dash_angle_step");
static_assert(offsetof(server_params_t, extra_half_time) == 404, "extra_half_time");
static_assert(offsetof(server_params_t, max_dash_angle) == 408, "max_dash_angle");
static_assert(offsetof(server_params_t, min_dash_angle) == 412, "min_dash_angle");
static_assert(offsetof(server_params_t, max_dash_power) == 416, "max_dash_power");
static_assert(offsetof(server_params_t, min_dash_power) == 420, "min_dash_power");
static_assert(offsetof(server_params_t, side_dash_rate) == 424, "side_dash_rate");
static_assert(offsetof(server_params_t, stamina_capacity) == 428, "stamina_capacity");

}  // namespace rcg
}  // namespace vesk
