#include "vesk/param/server_param.h"

#include <cassert>
#include <cmath>
#include <map>
#include <sstream>

#include "vesk/param/bool_switch.h"
#include "vesk/param/later_params.h"
#include "vesk/param/param_map.h"
#include "vesk/param/positional_reader.h"
#include "vesk/param/rcss_param_parser.h"

namespace vesk {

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
    M_goal_width = DEFAULT_GOAL_WIDTH;
    M_inertia_moment = DEFAULT_INERTIA_MOMENT;
    M_player_size = DEFAULT_PLAYER_SIZE;
    M_player_decay = DEFAULT_PLAYER_DECAY;
    M_player_rand = DEFAULT_PLAYER_RAND;
    M_player_weight = DEFAULT_PLAYER_WEIGHT;
    M_player_speed_max = DEFAULT_PLAYER_SPEED_MAX;
    M_player_accel_max = DEFAULT_PLAYER_ACCEL_MAX;
    M_stamina_max = DEFAULT_STAMINA_MAX;
    M_stamina_inc_max = DEFAULT_STAMINA_INC_MAX;
    M_recover_init = DEFAULT_RECOVER_INIT;
    M_recover_dec_thr = DEFAULT_RECOVER_DEC_THR;
    M_recover_min = DEFAULT_RECOVER_MIN;
    M_recover_dec = DEFAULT_RECOVER_DEC;
    M_effort_init = DEFAULT_EFFORT_INIT;
    M_effort_dec_thr = DEFAULT_EFFORT_DEC_THR;
    M_effort_min = DEFAULT_EFFORT_MIN;
    M_effort_dec = DEFAULT_EFFORT_DEC;
    M_effort_inc_thr = DEFAULT_EFFORT_INC_THR;
    M_effort_inc = DEFAULT_EFFORT_INC;
    M_kick_rand = DEFAULT_KICK_RAND;
    M_team_actuator_noise = DEFAULT_TEAM_ACTUATOR_NOISE;
    M_prand_factor_l = DEFAULT_PLAYER_RAND_FACTOR_L;
    M_prand_factor_r = DEFAULT_PLAYER_RAND_FACTOR_R;
    M_kick_rand_factor_l = DEFAULT_KICK_RAND_FACTOR_L;
    M_kick_rand_factor_r = DEFAULT_KICK_RAND_FACTOR_R;
    M_ball_size = DEFAULT_BALL_SIZE;
    M_ball_decay = DEFAULT_BALL_DECAY;
    M_ball_rand = DEFAULT_BALL_RAND;
    M_ball_weight = DEFAULT_BALL_WEIGHT;
    M_ball_speed_max = DEFAULT_BALL_SPEED_MAX;
    M_ball_accel_max = DEFAULT_BALL_ACCEL_MAX;
    M_dash_power_rate = DEFAULT_DASH_POWER_RATE;
    M_kick_power_rate = DEFAULT_KICK_POWER_RATE;
    M_kickable_margin = DEFAULT_KICKABLE_MARGIN;
    M_control_radius = DEFAULT_CONTROL_RADIUS;
    M_maxpower = DEFAULT_MAX_POWER;
    M_minpower = DEFAULT_MIN_POWER;
    M_maxmoment = DEFAULT_MAX_MOMENT;
    M_minmoment = DEFAULT_MIN_MOMENT;
    M_maxneckmoment = DEFAULT_MAX_NECK_MOMENT;
    M_minneckmoment = DEFAULT_MIN_NECK_MOMENT;
    M_maxneckang = DEFAULT_MAX_NECK_ANGLE;
    M_minneckang = DEFAULT_MIN_NECK_ANGLE;
    M_visible_angle = DEFAULT_VISIBLE_ANGLE;
    M_visible_distance = DEFAULT_VISIBLE_DISTANCE;
    M_wind_dir = DEFAULT_WIND_DIR;
    M_wind_force = DEFAULT_WIND_FORCE;
    M_wind_ang = DEFAULT_WIND_ANGLE;
    M_wind_rand = DEFAULT_WIND_RAND;
    M_catchable_area_l = DEFAULT_CATCH_AREA_L;
    M_catchable_area_w = DEFAULT_CATCH_AREA_W;
    M_catch_probability = DEFAULT_CATCH_PROBABILITY;
    M_goalie_max_moves = DEFAULT_GOALIE_MAX_MOVES;
    M_ckick_margin = DEFAULT_CORNER_KICK_MARGIN;
    M_offside_active_area_size = DEFAULT_OFFSIDE_ACTIVE_AREA_SIZE;
    M_wind_none = DEFAULT_WIND_NONE;
    M_wind_random = DEFAULT_USE_WIND_RANDOM;
    M_say_coach_cnt_max = DEFAULT_COACH_SAY_COUNT_MAX;
    M_say_coach_msg_size = DEFAULT_COACH_SAY_MSG_SIZE;
    M_clang_win_size = DEFAULT_CLANG_WIN_SIZE;
    M_clang_define_win = DEFAULT_CLANG_DEFINE_WIN;
    M_clang_meta_win = DEFAULT_CLANG_META_WIN;
    M_clang_advice_win = DEFAULT_CLANG_ADVICE_WIN;
    M_clang_info_win = DEFAULT_CLANG_INFO_WIN;
    M_clang_mess_delay = DEFAULT_CLANG_MESS_DELAY;
    M_clang_mess_per_cycle = DEFAULT_CLANG_MESS_PER_CYCLE;
    M_half_time = DEFAULT_HALF_TIME;
    M_simulator_step = DEFAULT_SIMULATOR_STEP;
    M_send_step = DEFAULT_SEND_STEP;
    M_recv_step = DEFAULT_RECV_STEP;
    M_sense_body_step = DEFAULT_SENSE_BODY_STEP;
    M_reserved_step = 300;
    M_say_msg_size = DEFAULT_PLAYER_SAY_MSG_SIZE;
    M_hear_max = DEFAULT_PLAYER_HEAR_MAX;
    M_hear_inc = DEFAULT_PLAYER_HEAR_INC;
    M_hear_decay = DEFAULT_PLAYER_HEAR_DECAY;
    M_catch_ban_cycle = DEFAULT_CATCH_BAN_CYCLE;
    M_slow_down_factor = DEFAULT_SLOW_DOWN_FACTOR;
    M_use_offside = DEFAULT_USE_OFFSIDE;
    M_forbid_kick_off_offside = DEFAULT_KICKOFF_OFFSIDE;
    M_offside_kick_margin = DEFAULT_OFFSIDE_KICK_MARGIN;
    M_audio_cut_dist = DEFAULT_AUDIO_CUT_DIST;
    M_quantize_step = DEFAULT_DIST_QUANTIZE_STEP;
    M_quantize_step_l = DEFAULT_LANDMARK_DIST_QUANTIZE_STEP;
    M_dir_quantize_step = DEFAULT_DIR_QUANTIZE_STEP;
    M_dist_quantize_step_l = 0.1;
    M_dist_quantize_step_r = 0.1;
    M_landmark_dist_quantize_step_l = 0.01;
    M_landmark_dist_quantize_step_r = 0.01;
    M_dir_quantize_step_l = 0.1;
    M_dir_quantize_step_r = 0.1;
    M_coach = DEFAULT_COACH_MODE;
    M_coach_w_referee = DEFAULT_COACH_WITH_REFEREE_MODE;
    M_old_coach_hear = DEFAULT_USE_OLD_COACH_HEAR;
    M_slowness_on_top_for_left_team = DEFAULT_SLOWNESS_ON_TOP_FOR_LEFT_TEAM;
    M_slowness_on_top_for_right_team = DEFAULT_SLOWNESS_ON_TOP_FOR_RIGHT_TEAM;
    M_start_goal_l = DEFAULT_START_GOAL_L;
    M_start_goal_r = DEFAULT_START_GOAL_R;
    M_fullstate_l = DEFAULT_FULLSTATE_L;
    M_fullstate_r = DEFAULT_FULLSTATE_R;
    M_drop_ball_time = DEFAULT_DROP_BALL_TIME;
    M_synch_mode = DEFAULT_SYNC_MODE;
    M_synch_offset = DEFAULT_SYNC_OFFSET;
    M_synch_micro_sleep = DEFAULT_SYNC_MICRO_SLEEP;
    M_point_to_ban = DEFAULT_POINT_TO_BAN;
    M_point_to_duration = DEFAULT_POINT_TO_DURATION;
    M_port = DEFAULT_PLAYER_PORT;
    M_coach_port = DEFAULT_TRAINER_PORT;
    M_olcoach_port = DEFAULT_ONLINE_COACH_PORT;
    M_verbose = DEFAULT_VERBOSE_MODE;
    M_send_vi_step = DEFAULT_COACH_SEND_VI_STEP;
    M_replay = DEFAULT_REPLAY_FILE;
    M_landmark_file = DEFAULT_LANDMARK_FILE;
    M_send_comms = DEFAULT_SEND_COMMS;
    M_text_logging = DEFAULT_TEXT_LOGGING;
    M_game_logging = DEFAULT_GAME_LOGGING;
    M_game_log_version = DEFAULT_GAME_LOG_VERSION;
    M_text_log_dir = DEFAULT_TEXT_LOG_DIR;
    M_game_log_dir = DEFAULT_GAME_LOG_DIR;
    M_text_log_fixed_name = DEFAULT_TEXT_LOG_FIXED_NAME;
    M_game_log_fixed_name = DEFAULT_GAME_LOG_FIXED_NAME;
    M_text_log_fixed = DEFAULT_USE_TEXT_LOG_FIXED;
    M_game_log_fixed = DEFAULT_USE_GAME_LOG_FIXED;
    M_text_log_dated = DEFAULT_USE_TEXT_LOG_DATED;
    M_game_log_dated = DEFAULT_USE_GAME_LOG_DATED;
    M_log_date_format = DEFAULT_LOG_DATE_FORMAT;
    M_log_times = DEFAULT_LOG_TIMES;
    M_record_messages = DEFAULT_RECORD_MESSAGES;
    M_text_log_compression = DEFAULT_TEXT_LOG_COMPRESSION;
    M_game_log_compression = DEFAULT_GAME_LOG_COMPRESSION;
    M_profile = DEFAULT_USE_PROFILE;
    M_tackle_dist = DEFAULT_TACKLE_DIST;
    M_tackle_back_dist = DEFAULT_TACKLE_BACK_DIST;
    M_tackle_width = DEFAULT_TACKLE_WIDTH;
    M_tackle_exponent = DEFAULT_TACKLE_EXPONENT;
    M_tackle_cycles = DEFAULT_TACKLE_CYCLES;
    M_tackle_power_rate = DEFAULT_TACKLE_POWER_RATE;
    M_freeform_wait_period = DEFAULT_FREEFORM_WAIT_PERIOD;
    M_freeform_send_period = DEFAULT_FREEFORM_SEND_PERIOD;
    M_free_kick_faults = DEFAULT_FREE_KICK_FAULTS;
    M_back_passes = DEFAULT_BACK_PASSES;
    M_proper_goal_kicks = DEFAULT_PROPER_GOAL_KICKS;
    M_stopped_ball_vel = DEFAULT_STOPPED_BALL_VEL;
    M_max_goal_kicks = DEFAULT_MAX_GOAL_KICKS;
    M_clang_del_win = DEFAULT_CLANG_DEL_WIN;
    M_clang_rule_win = DEFAULT_CLANG_RULE_WIN;
    M_auto_mode = DEFAULT_AUTO_MODE;
    M_kick_off_wait = DEFAULT_KICK_OFF_WAIT;
    M_connect_wait = DEFAULT_CONNECT_WAIT;
    M_game_over_wait = DEFAULT_GAME_OVER_WAIT;
    M_team_l_start = DEFAULT_TEAM_L_START;
    M_team_r_start = DEFAULT_TEAM_R_START;
    M_keepaway = DEFAULT_KEEPAWAY_MODE;
    M_keepaway_length = DEFAULT_KEEPAWAY_LENGTH;
    M_keepaway_width = DEFAULT_KEEPAWAY_WIDTH;
    M_keepaway_logging = DEFAULT_KEEPAWAY_LOGGING;
    M_keepaway_log_dir = DEFAULT_KEEPAWAY_LOG_DIR;
    M_keepaway_log_fixed_name = DEFAULT_KEEPAWAY_LOG_FIXED_NAME;
    M_keepaway_log_fixed = DEFAULT_KEEPAWAY_LOG_FIXED;
    M_keepaway_log_dated = DEFAULT_KEEPAWAY_LOG_DATED;
    M_keepaway_start = DEFAULT_KEEPAWAY_START;
    M_nr_normal_halfs = DEFAULT_NR_NORMAL_HALFS;
    M_nr_extra_halfs = DEFAULT_NR_EXTRA_HALFS;
    M_penalty_shoot_outs = DEFAULT_PENALTY_SHOOT_OUTS;
    M_pen_before_setup_wait = DEFAULT_PEN_BEFORE_SETUP_WAIT;
    M_pen_setup_wait = DEFAULT_PEN_SETUP_WAIT;
    M_pen_ready_wait = DEFAULT_PEN_READY_WAIT;
    M_pen_taken_wait = DEFAULT_PEN_TAKEN_WAIT;
    M_pen_nr_kicks = DEFAULT_PEN_NR_KICKS;
    M_pen_max_extra_kicks = DEFAULT_PEN_MAX_EXTRA_KICKS;
    M_pen_dist_x = DEFAULT_PEN_DIST_X;
    M_pen_random_winner = DEFAULT_PEN_RANDOM_WINNER;
    M_pen_allow_mult_kicks = DEFAULT_PEN_ALLOW_MULT_KICKS;
    M_pen_max_goalie_dist_x = DEFAULT_PEN_MAX_GOALIE_DIST_X;
    M_pen_coach_moves_players = DEFAULT_PEN_COACH_MOVES_PLAYERS;
    M_module_dir = DEFAULT_MODULE_DIR;
    M_ball_stuck_area = DEFAULT_BALL_STUCK_AREA;
    M_coach_msg_file.clear();
    M_max_tackle_power = DEFAULT_MAX_TACKLE_POWER;
    M_max_back_tackle_power = DEFAULT_MAX_BACK_TACKLE_POWER;
    M_player_speed_max_min = DEFAULT_PLAYER_SPEED_MAX_MIN;
    M_extra_stamina = DEFAULT_EXTRA_STAMINA;
    M_synch_see_offset = 30;
    M_max_monitors = -1;
    M_min_catch_probability = 0.0;
    M_reliable_catch_area_l = 0.0;
    M_back_dash_rate = DEFAULT_BACK_DASH_RATE;
    M_dash_angle_step = DEFAULT_DASH_ANGLE_STEP;
    M_extra_half_time = DEFAULT_EXTRA_HALF_TIME;
    M_max_dash_angle = DEFAULT_MAX_DASH_ANGLE;
    M_min_dash_angle = DEFAULT_MIN_DASH_ANGLE;
    M_max_dash_power = DEFAULT_MAX_DASH_POWER;
    M_min_dash_power = DEFAULT_MIN_DASH_POWER;
    M_side_dash_rate = DEFAULT_SIDE_DASH_RATE;
    M_stamina_capacity = DEFAULT_STAMINA_CAPACITY;

    setAdditionalParam();
}

void ServerParam::createMap() {
    // clang-format off
    M_param_map->add()
        ("goal_width", "", &M_goal_width, "")
        ("inertia_moment", "", &M_inertia_moment, "")
        ("player_size", "", &M_player_size, "")
        ("player_decay", "", &M_player_decay, "")
        ("player_rand", "", &M_player_rand, "")
        ("player_weight", "", &M_player_weight, "")
        ("player_speed_max", "", &M_player_speed_max, "")
        ("player_accel_max", "", &M_player_accel_max, "")
        ("stamina_max", "", &M_stamina_max, "")
        ("stamina_inc_max", "", &M_stamina_inc_max, "")
        ("recover_init", "", &M_recover_init, "")
        ("recover_dec_thr", "", &M_recover_dec_thr, "")
        ("recover_min", "", &M_recover_min, "")
        ("recover_dec", "", &M_recover_dec, "")
        ("effort_init", "", &M_effort_init, "")
        ("effort_dec_thr", "", &M_effort_dec_thr, "")
        ("effort_min", "", &M_effort_min, "")
        ("effort_dec", "", &M_effort_dec, "")
        ("effort_inc_thr", "", &M_effort_inc_thr, "")
        ("effort_inc", "", &M_effort_inc, "")
        ("kick_rand", "", &M_kick_rand, "")
        ("team_actuator_noise", "", &M_team_actuator_noise, "")
        ("prand_factor_l", "", &M_prand_factor_l, "")
        ("prand_factor_r", "", &M_prand_factor_r, "")
        ("kick_rand_factor_l", "", &M_kick_rand_factor_l, "")
        ("kick_rand_factor_r", "", &M_kick_rand_factor_r, "")
        ("ball_size", "", &M_ball_size, "")
        ("ball_decay", "", &M_ball_decay, "")
        ("ball_rand", "", &M_ball_rand, "")
        ("ball_weight", "", &M_ball_weight, "")
        ("ball_speed_max", "", &M_ball_speed_max, "")
        ("ball_accel_max", "", &M_ball_accel_max, "")
        ("dash_power_rate", "", &M_dash_power_rate, "")
        ("kick_power_rate", "", &M_kick_power_rate, "")
        ("kickable_margin", "", &M_kickable_margin, "")
        ("control_radius", "", &M_control_radius, "")
        ("maxpower", "", &M_maxpower, "")
        ("minpower", "", &M_minpower, "")
        ("maxmoment", "", &M_maxmoment, "")
        ("minmoment", "", &M_minmoment, "")
        ("maxneckmoment", "", &M_maxneckmoment, "")
        ("minneckmoment", "", &M_minneckmoment, "")
        ("maxneckang", "", &M_maxneckang, "")
        ("minneckang", "", &M_minneckang, "")
        ("visible_angle", "", &M_visible_angle, "")
        ("visible_distance", "", &M_visible_distance, "")
        ("wind_dir", "", &M_wind_dir, "")
        ("wind_force", "", &M_wind_force, "")
        ("wind_ang", "", &M_wind_ang, "")
        ("wind_rand", "", &M_wind_rand, "")
        ("catchable_area_l", "", &M_catchable_area_l, "")
        ("catchable_area_w", "", &M_catchable_area_w, "")
        ("catch_probability", "", &M_catch_probability, "")
        ("goalie_max_moves", "", &M_goalie_max_moves, "")
        ("ckick_margin", "", &M_ckick_margin, "")
        ("offside_active_area_size", "", &M_offside_active_area_size, "")
        ("wind_none", "", BoolSwitch(&M_wind_none), "")
        ("wind_random", "", BoolSwitch(&M_wind_random), "")
        ("say_coach_cnt_max", "", &M_say_coach_cnt_max, "")
        ("say_coach_msg_size", "", &M_say_coach_msg_size, "")
        ("clang_win_size", "", &M_clang_win_size, "")
        ("clang_define_win", "", &M_clang_define_win, "")
        ("clang_meta_win", "", &M_clang_meta_win, "")
        ("clang_advice_win", "", &M_clang_advice_win, "")
        ("clang_info_win", "", &M_clang_info_win, "")
        ("clang_mess_delay", "", &M_clang_mess_delay, "")
        ("clang_mess_per_cycle", "", &M_clang_mess_per_cycle, "")
        ("half_time", "", &M_half_time, "")
        ("simulator_step", "", &M_simulator_step, "")
        ("send_step", "", &M_send_step, "")
        ("recv_step", "", &M_recv_step, "")
        ("sense_body_step", "", &M_sense_body_step, "")
        ("say_msg_size", "", &M_say_msg_size, "")
        ("hear_max", "", &M_hear_max, "")
        ("hear_inc", "", &M_hear_inc, "")
        ("hear_decay", "", &M_hear_decay, "")
        ("catch_ban_cycle", "", &M_catch_ban_cycle, "")
        ("slow_down_factor", "", &M_slow_down_factor, "")
        ("use_offside", "", &M_use_offside, "")
        ("forbid_kick_off_offside", "", &M_forbid_kick_off_offside, "")
        ("offside_kick_margin", "", &M_offside_kick_margin, "")
        ("audio_cut_dist", "", &M_audio_cut_dist, "")
        ("quantize_step", "", &M_quantize_step, "")
        ("quantize_step_l", "", &M_quantize_step_l, "")
        ("coach", "", BoolSwitch(&M_coach), "")
        ("coach_w_referee", "", BoolSwitch(&M_coach_w_referee), "")
        ("old_coach_hear", "", BoolSwitch(&M_old_coach_hear), "")
        ("slowness_on_top_for_left_team", "", &M_slowness_on_top_for_left_team, "")
        ("slowness_on_top_for_right_team", "", &M_slowness_on_top_for_right_team, "")
        ("start_goal_l", "", &M_start_goal_l, "")
        ("start_goal_r", "", &M_start_goal_r, "")
        ("fullstate_l", "", &M_fullstate_l, "")
        ("fullstate_r", "", &M_fullstate_r, "")
        ("drop_ball_time", "", &M_drop_ball_time, "")
        ("synch_mode", "", &M_synch_mode, "")
        ("synch_offset", "", &M_synch_offset, "")
        ("synch_micro_sleep", "", &M_synch_micro_sleep, "")
        ("point_to_ban", "", &M_point_to_ban, "")
        ("point_to_duration", "", &M_point_to_duration, "")
        ("port", "", &M_port, "")
        ("coach_port", "", &M_coach_port, "")
        ("olcoach_port", "", &M_olcoach_port, "")
        ("verbose", "", &M_verbose, "")
        ("send_vi_step", "", &M_send_vi_step, "")
        ("replay", "", &M_replay, "")
        ("landmark_file", "", &M_landmark_file, "")
        ("send_comms", "", &M_send_comms, "")
        ("text_logging", "", &M_text_logging, "")
        ("game_logging", "", &M_game_logging, "")
        ("game_log_version", "", &M_game_log_version, "")
        ("text_log_dir", "", &M_text_log_dir, "")
        ("game_log_dir", "", &M_game_log_dir, "")
        ("text_log_fixed_name", "", &M_text_log_fixed_name, "")
        ("game_log_fixed_name", "", &M_game_log_fixed_name, "")
        ("text_log_fixed", "", &M_text_log_fixed, "")
        ("game_log_fixed", "", &M_game_log_fixed, "")
        ("text_log_dated", "", &M_text_log_dated, "")
        ("game_log_dated", "", &M_game_log_dated, "")
        ("log_date_format", "", &M_log_date_format, "")
        ("log_times", "", &M_log_times, "")
        ("record_messages", "", &M_record_messages, "")
        ("text_log_compression", "", &M_text_log_compression, "")
        ("game_log_compression", "", &M_game_log_compression, "")
        ("profile", "", &M_profile, "")
        ("tackle_dist", "", &M_tackle_dist, "")
        ("tackle_back_dist", "", &M_tackle_back_dist, "")
        ("tackle_width", "", &M_tackle_width, "")
        ("tackle_exponent", "", &M_tackle_exponent, "")
        ("tackle_cycles", "", &M_tackle_cycles, "")
        ("tackle_power_rate", "", &M_tackle_power_rate, "")
        ("freeform_wait_period", "", &M_freeform_wait_period, "")
        ("freeform_send_period", "", &M_freeform_send_period, "")
        ("free_kick_faults", "", &M_free_kick_faults, "")
        ("back_passes", "", &M_back_passes, "")
        ("proper_goal_kicks", "", &M_proper_goal_kicks, "")
        ("stopped_ball_vel", "", &M_stopped_ball_vel, "")
        ("max_goal_kicks", "", &M_max_goal_kicks, "")
        ("clang_del_win", "", &M_clang_del_win, "")
        ("clang_rule_win", "", &M_clang_rule_win, "")
        ("auto_mode", "", &M_auto_mode, "")
        ("kick_off_wait", "", &M_kick_off_wait, "")
        ("connect_wait", "", &M_connect_wait, "")
        ("game_over_wait", "", &M_game_over_wait, "")
        ("team_l_start", "", &M_team_l_start, "")
        ("team_r_start", "", &M_team_r_start, "")
        ("keepaway", "", &M_keepaway, "")
        ("keepaway_length", "", &M_keepaway_length, "")
        ("keepaway_width", "", &M_keepaway_width, "")
        ("keepaway_logging", "", &M_keepaway_logging, "")
        ("keepaway_log_dir", "", &M_keepaway_log_dir, "")
        ("keepaway_log_fixed_name", "", &M_keepaway_log_fixed_name, "")
        ("keepaway_log_fixed", "", &M_keepaway_log_fixed, "")
        ("keepaway_log_dated", "", &M_keepaway_log_dated, "")
        ("keepaway_start", "", &M_keepaway_start, "")
        ("nr_normal_halfs", "", &M_nr_normal_halfs, "")
        ("nr_extra_halfs", "", &M_nr_extra_halfs, "")
        ("penalty_shoot_outs", "", &M_penalty_shoot_outs, "")
        ("pen_before_setup_wait", "", &M_pen_before_setup_wait, "")
        ("pen_setup_wait", "", &M_pen_setup_wait, "")
        ("pen_ready_wait", "", &M_pen_ready_wait, "")
        ("pen_taken_wait", "", &M_pen_taken_wait, "")
        ("pen_nr_kicks", "", &M_pen_nr_kicks, "")
        ("pen_max_extra_kicks", "", &M_pen_max_extra_kicks, "")
        ("pen_dist_x", "", &M_pen_dist_x, "")
        ("pen_random_winner", "", &M_pen_random_winner, "")
        ("pen_allow_mult_kicks", "", &M_pen_allow_mult_kicks, "")
        ("pen_max_goalie_dist_x", "", &M_pen_max_goalie_dist_x, "")
        ("pen_coach_moves_players", "", &M_pen_coach_moves_players, "")
        ("module_dir", "", &M_module_dir, "")
        ("ball_stuck_area", "", &M_ball_stuck_area, "")
        ("coach_msg_file", "", &M_coach_msg_file, "")
        ("max_tackle_power", "", &M_max_tackle_power, "")
        ("max_back_tackle_power", "", &M_max_back_tackle_power, "")
        ("player_speed_max_min", "", &M_player_speed_max_min, "")
        ("extra_stamina", "", &M_extra_stamina, "")
        ("synch_see_offset", "", &M_synch_see_offset, "")
        ("max_monitors", "", &M_max_monitors, "")
        ("min_catch_probability", "", &M_min_catch_probability, "")
        ("reliable_catch_area_l", "", &M_reliable_catch_area_l, "")
        ("back_dash_rate", "", &M_back_dash_rate, "")
        ("dash_angle_step", "", &M_dash_angle_step, "")
        ("extra_half_time", "", &M_extra_half_time, "")
        ("max_dash_angle", "", &M_max_dash_angle, "")
        ("min_dash_angle", "", &M_min_dash_angle, "")
        ("max_dash_power", "", &M_max_dash_power, "")
        ("min_dash_power", "", &M_min_dash_power, "")
        ("side_dash_rate", "", &M_side_dash_rate, "")
        ("stamina_capacity", "", &M_stamina_capacity, "");
    // clang-format on
}

void ServerParam::setAdditionalParam() {
    M_kickable_area = M_kickable_margin + M_ball_size + M_player_size;
    const double half_width = M_catchable_area_w * 0.5;
    M_catchable_area = std::sqrt(half_width * half_width + M_catchable_area_l * M_catchable_area_l);
    M_control_radius_width = M_control_radius - M_player_size;
    // A decay of 1 or more never bounds the speed: only player_speed_max does.
    if (M_player_decay >= 1.0) {
        M_real_speed_max = M_player_speed_max;
        return;
    }
    M_real_speed_max = M_maxpower * M_dash_power_rate * M_effort_init / (1.0 - M_player_decay);
    if (M_real_speed_max > M_player_speed_max) {
        M_real_speed_max = M_player_speed_max;
    }
}

// Named by the simulator from protocol 14 on; not used here.
LaterParams & ServerParam::laterParams() {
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
    setAdditionalParam();
    return result;
}

bool ServerParam::parseV7(const char * msg) {
    PositionalReader reader(msg);
    // clang-format off
    // Each line ends with the positions of its values in the message.
    reader
        (&M_goal_width)(&M_inertia_moment)(&M_player_size)(&M_player_decay)  // 1-4
        (&M_player_rand)(&M_player_weight)(&M_player_speed_max)(&M_player_accel_max)  // 5-8
        (&M_stamina_max)(&M_stamina_inc_max)(&M_recover_init)(&M_recover_dec_thr)  // 9-12
        (&M_recover_min)(&M_recover_dec)(&M_effort_init)(&M_effort_dec_thr)  // 13-16
        (&M_effort_min)(&M_effort_dec)(&M_effort_inc_thr)(&M_effort_inc)  // 17-20
        (&M_kick_rand)(&M_team_actuator_noise)(&M_prand_factor_l)(&M_prand_factor_r)  // 21-24
        (&M_kick_rand_factor_l)(&M_kick_rand_factor_r)(&M_ball_size)(&M_ball_decay)  // 25-28
        (&M_ball_rand)(&M_ball_weight)(&M_ball_speed_max)(&M_ball_accel_max)  // 29-32
        (&M_dash_power_rate)(&M_kick_power_rate)(&M_kickable_margin)(&M_control_radius)  // 33-36
        (&M_control_radius_width)(&M_maxpower)(&M_minpower)(&M_maxmoment)  // 37-40
        (&M_minmoment)(&M_maxneckmoment)(&M_minneckmoment)(&M_maxneckang)  // 41-44
        (&M_minneckang)(&M_visible_angle)(&M_visible_distance)(&M_wind_dir)  // 45-48
        (&M_wind_force)(&M_wind_ang)(&M_wind_rand)(&M_kickable_area)  // 49-52
        (&M_catchable_area_l)(&M_catchable_area_w)(&M_catch_probability)  // 53-55
        (&M_goalie_max_moves)(&M_ckick_margin)(&M_offside_active_area_size)(&M_wind_none)  // 56-59
        (&M_wind_random)(&M_say_coach_cnt_max)(&M_say_coach_msg_size)(&M_clang_win_size)  // 60-63
        (&M_clang_define_win)(&M_clang_meta_win)(&M_clang_advice_win)(&M_clang_info_win)  // 64-67
        (&M_clang_mess_delay)(&M_clang_mess_per_cycle)(&M_half_time)(&M_simulator_step)  // 68-71
        (&M_send_step)(&M_recv_step)(&M_sense_body_step)(&M_reserved_step)  // 72-75
        (&M_say_msg_size)(&M_hear_max)(&M_hear_inc)(&M_hear_decay)  // 76-79
        (&M_catch_ban_cycle)(&M_slow_down_factor)(&M_use_offside)  // 80-82
        (&M_forbid_kick_off_offside)(&M_offside_kick_margin)(&M_audio_cut_dist)  // 83-85
        (&M_quantize_step)(&M_quantize_step_l)(&M_dir_quantize_step)  // 86-88
        (&M_dist_quantize_step_l)(&M_dist_quantize_step_r)  // 89-90
        (&M_landmark_dist_quantize_step_l)(&M_landmark_dist_quantize_step_r)  // 91-92
        (&M_dir_quantize_step_l)(&M_dir_quantize_step_r)(&M_coach)(&M_coach_w_referee)  // 93-96
        (&M_old_coach_hear)(&M_send_vi_step)(&M_start_goal_l)(&M_start_goal_r)  // 97-100
        (&M_fullstate_l)(&M_fullstate_r)(&M_drop_ball_time);  // 101-103
    // clang-format on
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
