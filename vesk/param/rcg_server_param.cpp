#include "vesk/param/rcg_byte_order.h"
#include "vesk/param/rcg_param_records.h"
#include "vesk/param/server_param.h"

namespace vesk {

namespace {

// Sets *member to the field's value when it lies in (lo, hi), or in [lo, hi)
// when lo is allowed; otherwise the member keeps its value.
void takeIfWithin(rcg::Int32 field, double lo, double hi, double * member,
                  bool lo_allowed = false) {
    const double v = rcg::nltohd(field);
    if ((v > lo || (lo_allowed && v == lo)) && v < hi) *member = v;
}

}  // namespace

void ServerParam::convertTo(rcg::server_params_t & to) const {
    to.goal_width = rcg::hdtonl(M_goal_width);
    to.inertia_moment = rcg::hdtonl(M_inertia_moment);
    to.player_size = rcg::hdtonl(M_player_size);
    to.player_decay = rcg::hdtonl(M_player_decay);
    to.player_rand = rcg::hdtonl(M_player_rand);
    to.player_weight = rcg::hdtonl(M_player_weight);
    to.player_speed_max = rcg::hdtonl(M_player_speed_max);
    to.player_accel_max = rcg::hdtonl(M_player_accel_max);
    to.stamina_max = rcg::hdtonl(M_stamina_max);
    to.stamina_inc_max = rcg::hdtonl(M_stamina_inc_max);
    to.recover_init = rcg::hdtonl(M_recover_init);
    to.recover_dec_thr = rcg::hdtonl(M_recover_dec_thr);
    to.recover_min = rcg::hdtonl(M_recover_min);
    to.recover_dec = rcg::hdtonl(M_recover_dec);
    to.effort_init = rcg::hdtonl(M_effort_init);
    to.effort_dec_thr = rcg::hdtonl(M_effort_dec_thr);
    to.effort_min = rcg::hdtonl(M_effort_min);
    to.effort_dec = rcg::hdtonl(M_effort_dec);
    to.effort_inc_thr = rcg::hdtonl(M_effort_inc_thr);
    to.effort_inc = rcg::hdtonl(M_effort_inc);
    to.kick_rand = rcg::hdtonl(M_kick_rand);
    to.team_actuator_noise = rcg::hbtons(M_team_actuator_noise);
    to.prand_factor_l = rcg::hdtonl(M_prand_factor_l);
    to.prand_factor_r = rcg::hdtonl(M_prand_factor_r);
    to.kick_rand_factor_l = rcg::hdtonl(M_kick_rand_factor_l);
    to.kick_rand_factor_r = rcg::hdtonl(M_kick_rand_factor_r);
    to.ball_size = rcg::hdtonl(M_ball_size);
    to.ball_decay = rcg::hdtonl(M_ball_decay);
    to.ball_rand = rcg::hdtonl(M_ball_rand);
    to.ball_weight = rcg::hdtonl(M_ball_weight);
    to.ball_speed_max = rcg::hdtonl(M_ball_speed_max);
    to.ball_accel_max = rcg::hdtonl(M_ball_accel_max);
    to.dash_power_rate = rcg::hdtonl(M_dash_power_rate);
    to.kick_power_rate = rcg::hdtonl(M_kick_power_rate);
    to.kickable_margin = rcg::hdtonl(M_kickable_margin);
    to.control_radius = rcg::hdtonl(M_control_radius);
    to.control_radius_width = rcg::hdtonl(M_control_radius_width);
    to.maxpower = rcg::hdtonl(M_maxpower);
    to.minpower = rcg::hdtonl(M_minpower);
    to.maxmoment = rcg::hdtonl(M_maxmoment);
    to.minmoment = rcg::hdtonl(M_minmoment);
    to.maxneckmoment = rcg::hdtonl(M_maxneckmoment);
    to.minneckmoment = rcg::hdtonl(M_minneckmoment);
    to.maxneckang = rcg::hdtonl(M_maxneckang);
    to.minneckang = rcg::hdtonl(M_minneckang);
    to.visible_angle = rcg::hdtonl(M_visible_angle);
    to.visible_distance = rcg::hdtonl(M_visible_distance);
    to.wind_dir = rcg::hdtonl(M_wind_dir);
    to.wind_force = rcg::hdtonl(M_wind_force);
    to.wind_ang = rcg::hdtonl(M_wind_ang);
    to.wind_rand = rcg::hdtonl(M_wind_rand);
    to.kickable_area = rcg::hdtonl(M_kickable_area);
    to.catchable_area_l = rcg::hdtonl(M_catchable_area_l);
    to.catchable_area_w = rcg::hdtonl(M_catchable_area_w);
    to.catch_probability = rcg::hdtonl(M_catch_probability);
    to.goalie_max_moves = rcg::hitons(M_goalie_max_moves);
    to.ckick_margin = rcg::hdtonl(M_ckick_margin);
    to.offside_active_area_size = rcg::hdtonl(M_offside_active_area_size);
    to.wind_none = rcg::hbtons(M_wind_none);
    to.wind_random = rcg::hbtons(M_wind_random);
    to.say_coach_cnt_max = rcg::hitons(M_say_coach_cnt_max);
    to.say_coach_msg_size = rcg::hitons(M_say_coach_msg_size);
    to.clang_win_size = rcg::hitons(M_clang_win_size);
    to.clang_define_win = rcg::hitons(M_clang_define_win);
    to.clang_meta_win = rcg::hitons(M_clang_meta_win);
    to.clang_advice_win = rcg::hitons(M_clang_advice_win);
    to.clang_info_win = rcg::hitons(M_clang_info_win);
    to.clang_mess_delay = rcg::hitons(M_clang_mess_delay);
    to.clang_mess_per_cycle = rcg::hitons(M_clang_mess_per_cycle);
    to.half_time = rcg::hitons(M_half_time);
    to.simulator_step = rcg::hitons(M_simulator_step);
    to.send_step = rcg::hitons(M_send_step);
    to.recv_step = rcg::hitons(M_recv_step);
    to.sense_body_step = rcg::hitons(M_sense_body_step);
    to.reserved_step = rcg::hitons(M_reserved_step);
    to.say_msg_size = rcg::hitons(M_say_msg_size);
    to.hear_max = rcg::hitons(M_hear_max);
    to.hear_inc = rcg::hitons(M_hear_inc);
    to.hear_decay = rcg::hitons(M_hear_decay);
    to.catch_ban_cycle = rcg::hitons(M_catch_ban_cycle);
    to.slow_down_factor = rcg::hitons(M_slow_down_factor);
    to.use_offside = rcg::hbtons(M_use_offside);
    to.forbid_kick_off_offside = rcg::hbtons(M_forbid_kick_off_offside);
    to.offside_kick_margin = rcg::hdtonl(M_offside_kick_margin);
    to.audio_cut_dist = rcg::hdtonl(M_audio_cut_dist);
    to.quantize_step = rcg::hdtonl(M_quantize_step);
    to.quantize_step_l = rcg::hdtonl(M_quantize_step_l);
    to.dir_quantize_step = rcg::hdtonl(M_dir_quantize_step);
    to.dist_quantize_step_l = rcg::hdtonl(M_dist_quantize_step_l);
    to.dist_quantize_step_r = rcg::hdtonl(M_dist_quantize_step_r);
    to.landmark_dist_quantize_step_l = rcg::hdtonl(M_landmark_dist_quantize_step_l);
    to.landmark_dist_quantize_step_r = rcg::hdtonl(M_landmark_dist_quantize_step_r);
    to.dir_quantize_step_l = rcg::hdtonl(M_dir_quantize_step_l);
    to.dir_quantize_step_r = rcg::hdtonl(M_dir_quantize_step_r);
    to.coach = rcg::hbtons(M_coach);
    to.coach_w_referee = rcg::hbtons(M_coach_w_referee);
    to.old_coach_hear = rcg::hbtons(M_old_coach_hear);
    to.send_vi_step = rcg::hitons(M_send_vi_step);
    to.slowness_on_top_for_left_team = rcg::hdtonl(M_slowness_on_top_for_left_team);
    to.slowness_on_top_for_right_team = rcg::hdtonl(M_slowness_on_top_for_right_team);
    to.keepaway_length = rcg::hdtonl(M_keepaway_length);
    to.keepaway_width = rcg::hdtonl(M_keepaway_width);
    to.ball_stuck_area = rcg::hdtonl(M_ball_stuck_area);
    to.max_tackle_power = rcg::hdtonl(M_max_tackle_power);
    to.max_back_tackle_power = rcg::hdtonl(M_max_back_tackle_power);
    to.tackle_dist = rcg::hdtonl(M_tackle_dist);
    to.tackle_back_dist = rcg::hdtonl(M_tackle_back_dist);
    to.tackle_width = rcg::hdtonl(M_tackle_width);
    to.start_goal_l = rcg::hitons(M_start_goal_l);
    to.start_goal_r = rcg::hitons(M_start_goal_r);
    to.fullstate_l = rcg::hbtons(M_fullstate_l);
    to.fullstate_r = rcg::hbtons(M_fullstate_r);
    to.drop_ball_time = rcg::hitons(M_drop_ball_time);
    to.synch_mode = rcg::hbtons(M_synch_mode);
    to.synch_offset = rcg::hitons(M_synch_offset);
    to.synch_micro_sleep = rcg::hitons(M_synch_micro_sleep);
    to.point_to_ban = rcg::hitons(M_point_to_ban);
    to.point_to_duration = rcg::hitons(M_point_to_duration);
    to.back_dash_rate = rcg::hdtonl(M_back_dash_rate);
    to.dash_angle_step = rcg::hdtonl(M_dash_angle_step);
    to.extra_half_time = rcg::hdtonl(M_extra_half_time);
    to.max_dash_angle = rcg::hdtonl(M_max_dash_angle);
    to.min_dash_angle = rcg::hdtonl(M_min_dash_angle);
    to.max_dash_power = rcg::hdtonl(M_max_dash_power);
    to.min_dash_power = rcg::hdtonl(M_min_dash_power);
    to.side_dash_rate = rcg::hdtonl(M_side_dash_rate);
    to.stamina_capacity = rcg::hdtonl(M_stamina_capacity);
}

void ServerParam::convertFrom(const rcg::server_params_t & from) {
    M_goal_width = rcg::nltohd(from.goal_width);
    M_inertia_moment = rcg::nltohd(from.inertia_moment);
    M_player_size = rcg::nltohd(from.player_size);
    M_player_decay = rcg::nltohd(from.player_decay);
    M_player_rand = rcg::nltohd(from.player_rand);
    M_player_weight = rcg::nltohd(from.player_weight);
    M_player_speed_max = rcg::nltohd(from.player_speed_max);
    M_player_accel_max = rcg::nltohd(from.player_accel_max);
    M_stamina_max = rcg::nltohd(from.stamina_max);
    M_stamina_inc_max = rcg::nltohd(from.stamina_inc_max);
    M_recover_init = rcg::nltohd(from.recover_init);
    M_recover_dec_thr = rcg::nltohd(from.recover_dec_thr);
    M_recover_min = rcg::nltohd(from.recover_min);
    M_recover_dec = rcg::nltohd(from.recover_dec);
    M_effort_init = rcg::nltohd(from.effort_init);
    M_effort_dec_thr = rcg::nltohd(from.effort_dec_thr);
    M_effort_min = rcg::nltohd(from.effort_min);
    M_effort_dec = rcg::nltohd(from.effort_dec);
    M_effort_inc_thr = rcg::nltohd(from.effort_inc_thr);
    M_effort_inc = rcg::nltohd(from.effort_inc);
    M_kick_rand = rcg::nltohd(from.kick_rand);
    M_team_actuator_noise = rcg::nstohb(from.team_actuator_noise);
    M_prand_factor_l = rcg::nltohd(from.prand_factor_l);
    M_prand_factor_r = rcg::nltohd(from.prand_factor_r);
    M_kick_rand_factor_l = rcg::nltohd(from.kick_rand_factor_l);
    M_kick_rand_factor_r = rcg::nltohd(from.kick_rand_factor_r);
    M_ball_size = rcg::nltohd(from.ball_size);
    M_ball_decay = rcg::nltohd(from.ball_decay);
    M_ball_rand = rcg::nltohd(from.ball_rand);
    M_ball_weight = rcg::nltohd(from.ball_weight);
    M_ball_speed_max = rcg::nltohd(from.ball_speed_max);
    M_ball_accel_max = rcg::nltohd(from.ball_accel_max);
    M_dash_power_rate = rcg::nltohd(from.dash_power_rate);
    M_kick_power_rate = rcg::nltohd(from.kick_power_rate);
    M_kickable_margin = rcg::nltohd(from.kickable_margin);
    M_control_radius = rcg::nltohd(from.control_radius);
    M_control_radius_width = rcg::nltohd(from.control_radius_width);
    M_maxpower = rcg::nltohd(from.maxpower);
    M_minpower = rcg::nltohd(from.minpower);
    M_maxmoment = rcg::nltohd(from.maxmoment);
    M_minmoment = rcg::nltohd(from.minmoment);
    M_maxneckmoment = rcg::nltohd(from.maxneckmoment);
    M_minneckmoment = rcg::nltohd(from.minneckmoment);
    M_maxneckang = rcg::nltohd(from.maxneckang);
    M_minneckang = rcg::nltohd(from.minneckang);
    M_visible_angle = rcg::nltohd(from.visible_angle);
    M_visible_distance = rcg::nltohd(from.visible_distance);
    M_wind_dir = rcg::nltohd(from.wind_dir);
    M_wind_force = rcg::nltohd(from.wind_force);
    M_wind_ang = rcg::nltohd(from.wind_ang);
    M_wind_rand = rcg::nltohd(from.wind_rand);
    M_kickable_area = rcg::nltohd(from.kickable_area);
    M_catchable_area_l = rcg::nltohd(from.catchable_area_l);
    M_catchable_area_w = rcg::nltohd(from.catchable_area_w);
    M_catch_probability = rcg::nltohd(from.catch_probability);
    M_goalie_max_moves = rcg::nstohi(from.goalie_max_moves);
    M_ckick_margin = rcg::nltohd(from.ckick_margin);
    M_offside_active_area_size = rcg::nltohd(from.offside_active_area_size);
    M_wind_none = rcg::nstohb(from.wind_none);
    M_wind_random = rcg::nstohb(from.wind_random);
    M_say_coach_cnt_max = rcg::nstohi(from.say_coach_cnt_max);
    M_say_coach_msg_size = rcg::nstohi(from.say_coach_msg_size);
    M_clang_win_size = rcg::nstohi(from.clang_win_size);
    M_clang_define_win = rcg::nstohi(from.clang_define_win);
    M_clang_meta_win = rcg::nstohi(from.clang_meta_win);
    M_clang_advice_win = rcg::nstohi(from.clang_advice_win);
    M_clang_info_win = rcg::nstohi(from.clang_info_win);
    M_clang_mess_delay = rcg::nstohi(from.clang_mess_delay);
    M_clang_mess_per_cycle = rcg::nstohi(from.clang_mess_per_cycle);
    M_half_time = rcg::nstohi(from.half_time);
    M_simulator_step = rcg::nstohi(from.simulator_step);
    M_send_step = rcg::nstohi(from.send_step);
    M_recv_step = rcg::nstohi(from.recv_step);
    M_sense_body_step = rcg::nstohi(from.sense_body_step);
    M_reserved_step = rcg::nstohi(from.reserved_step);
    M_say_msg_size = rcg::nstohi(from.say_msg_size);
    M_hear_max = rcg::nstohi(from.hear_max);
    M_hear_inc = rcg::nstohi(from.hear_inc);
    M_hear_decay = rcg::nstohi(from.hear_decay);
    M_catch_ban_cycle = rcg::nstohi(from.catch_ban_cycle);
    M_slow_down_factor = rcg::nstohi(from.slow_down_factor);
    M_use_offside = rcg::nstohb(from.use_offside);
    M_forbid_kick_off_offside = rcg::nstohb(from.forbid_kick_off_offside);
    M_offside_kick_margin = rcg::nltohd(from.offside_kick_margin);
    M_audio_cut_dist = rcg::nltohd(from.audio_cut_dist);
    M_quantize_step = rcg::nltohd(from.quantize_step);
    M_quantize_step_l = rcg::nltohd(from.quantize_step_l);
    M_dir_quantize_step = rcg::nltohd(from.dir_quantize_step);
    M_dist_quantize_step_l = rcg::nltohd(from.dist_quantize_step_l);
    M_dist_quantize_step_r = rcg::nltohd(from.dist_quantize_step_r);
    M_landmark_dist_quantize_step_l = rcg::nltohd(from.landmark_dist_quantize_step_l);
    M_landmark_dist_quantize_step_r = rcg::nltohd(from.landmark_dist_quantize_step_r);
    M_dir_quantize_step_l = rcg::nltohd(from.dir_quantize_step_l);
    M_dir_quantize_step_r = rcg::nltohd(from.dir_quantize_step_r);
    M_coach = rcg::nstohb(from.coach);
    M_coach_w_referee = rcg::nstohb(from.coach_w_referee);
    M_old_coach_hear = rcg::nstohb(from.old_coach_hear);
    M_send_vi_step = rcg::nstohi(from.send_vi_step);
    M_slowness_on_top_for_left_team = rcg::nltohd(from.slowness_on_top_for_left_team);
    M_slowness_on_top_for_right_team = rcg::nltohd(from.slowness_on_top_for_right_team);
    M_keepaway_length = rcg::nltohd(from.keepaway_length);
    M_keepaway_width = rcg::nltohd(from.keepaway_width);
    // Older logs leave these fields unset or hold other values in them;
    // only plausible values are taken over.
    takeIfWithin(from.ball_stuck_area, -1000.0, 1000.0, &M_ball_stuck_area);
    takeIfWithin(from.max_tackle_power, 0.0, 200.0, &M_max_tackle_power);
    takeIfWithin(from.max_back_tackle_power, 0.0, 200.0, &M_max_back_tackle_power);
    takeIfWithin(from.tackle_dist, 0.0, 3.0, &M_tackle_dist, true);
    takeIfWithin(from.tackle_back_dist, 0.0, 1.0, &M_tackle_back_dist, true);
    takeIfWithin(from.tackle_width, 0.0, 2.0, &M_tackle_width);
    M_start_goal_l = rcg::nstohi(from.start_goal_l);
    M_start_goal_r = rcg::nstohi(from.start_goal_r);
    M_fullstate_l = rcg::nstohb(from.fullstate_l);
    M_fullstate_r = rcg::nstohb(from.fullstate_r);
    M_drop_ball_time = rcg::nstohi(from.drop_ball_time);
    M_synch_mode = rcg::nstohb(from.synch_mode);
    M_synch_offset = rcg::nstohi(from.synch_offset);
    M_synch_micro_sleep = rcg::nstohi(from.synch_micro_sleep);
    M_point_to_ban = rcg::nstohi(from.point_to_ban);
    M_point_to_duration = rcg::nstohi(from.point_to_duration);

    // The derived members read above are recomputed; what follows does not
    // enter them.
    setAdditionalParam();

    M_back_dash_rate = rcg::nltohd(from.back_dash_rate);
    M_dash_angle_step = rcg::nltohd(from.dash_angle_step);
    M_extra_half_time = rcg::nltohd(from.extra_half_time);
    M_max_dash_angle = rcg::nltohd(from.max_dash_angle);
    M_min_dash_angle = rcg::nltohd(from.min_dash_angle);
    M_max_dash_power = rcg::nltohd(from.max_dash_power);
    M_min_dash_power = rcg::nltohd(from.min_dash_power);
    M_side_dash_rate = rcg::nltohd(from.side_dash_rate);
    M_stamina_capacity = rcg::nltohd(from.stamina_capacity);
}

}  // namespace vesk
