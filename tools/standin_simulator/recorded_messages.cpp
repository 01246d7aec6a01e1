// The parameter and player-type messages of the real simulator (version 19),
// recorded on its trainer port for protocol 9.4 (named form) and protocol 7
// (positional form). Copied by hand from the recordings under
// tests/data/standin/; the NUL that ends each datagram is added when sending.
#include "tools/standin_simulator/recorded_messages.h"

#include <cstdlib>

namespace standin {

namespace {

// The named-form recordings: server_param first, then player_param, then player_type ids 0 to 17.
// PlayerTypeTable reads entry 0 as the server parameters and numbers types by their position in
// the list, so the entries must keep this order. Each raw string ends with the message's own
// doubled closing parenthesis, and string values keep their double quotes.
const char * const
    NAMED
        [] =
            {
                R"rec((server_param (audio_cut_dist 50)(auto_mode 0)(back_passes 1)(ball_accel_max 2.7)(ball_decay 0.94)(ball_rand 0.05)(ball_size 0.085)(ball_speed_max 3)(ball_weight 0.2)(catch_ban_cycle 5)(catch_probability 1)(catchable_area_l 1.2)(catchable_area_w 1)(ckick_margin 1)(clang_advice_win 1)(clang_define_win 1)(clang_del_win 1)(clang_info_win 1)(clang_mess_delay 50)(clang_mess_per_cycle 1)(clang_meta_win 1)(clang_rule_win 1)(clang_win_size 300)(coach 1)(coach_port 16001)(coach_w_referee 0)(connect_wait 300)(control_radius 2)(dash_power_rate 0.006)(drop_ball_time 100)(effort_dec 0.005)(effort_dec_thr 0.3)(effort_inc 0.01)(effort_inc_thr 0.6)(effort_init 1)(effort_min 0.6)(forbid_kick_off_offside 1)(free_kick_faults 1)(freeform_send_period 20)(freeform_wait_period 600)(fullstate_l 0)(fullstate_r 0)(game_log_compression 0)(game_log_dated 1)(game_log_dir "./")(game_log_fixed 0)(game_log_fixed_name "rcssserver")(game_log_version 6)(game_logging 0)(game_over_wait 100)(goal_width 14.02)(goalie_max_moves 2)(half_time 300)(hear_decay 1)(hear_inc 1)(hear_max 1)(inertia_moment 5)(keepaway 0)(keepaway_length 20)(keepaway_log_dated 1)(keepaway_log_dir "./")(keepaway_log_fixed 0)(keepaway_log_fixed_name "rcssserver")(keepaway_logging 0)(keepaway_start -1)(keepaway_width 20)(kick_off_wait 100)(kick_power_rate 0.027)(kick_rand 0.1)(kick_rand_factor_l 1)(kick_rand_factor_r 1)(kickable_margin 0.7)(landmark_file "~/.rcssserver-landmark.xml")(log_date_format "%Y%m%d%H%M%S-")(log_times 0)(max_goal_kicks 3)(maxmoment 180)(maxneckang 90)(maxneckmoment 180)(maxpower 100)(minmoment -180)(minneckang -90)(minneckmoment -180)(minpower -100)(nr_extra_halfs 2)(nr_normal_halfs 2)(offside_active_area_size 2.5)(offside_kick_margin 9.15)(olcoach_port 16002)(old_coach_hear 0)(pen_allow_mult_kicks 1)(pen_before_setup_wait 10)(pen_coach_moves_players 1)(pen_dist_x 42.5)(pen_max_extra_kicks 5)(pen_max_goalie_dist_x 14)(pen_nr_kicks 5)(pen_random_winner 0)(pen_ready_wait 10)(pen_setup_wait 70)(pen_taken_wait 150)(penalty_shoot_outs 1)(player_accel_max 1)(player_decay 0.4)(player_rand 0.1)(player_size 0.3)(player_speed_max 1.05)(player_weight 60)(point_to_ban 5)(point_to_duration 20)(port 16000)(prand_factor_l 1)(prand_factor_r 1)(profile 0)(proper_goal_kicks 0)(quantize_step 0.1)(quantize_step_l 0.01)(record_messages 0)(recover_dec 0.002)(recover_dec_thr 0.3)(recover_init 1)(recover_min 0.5)(recv_step 10)(say_coach_cnt_max 128)(say_coach_msg_size 128)(say_msg_size 10)(send_comms 0)(send_step 150)(send_vi_step 100)(sense_body_step 100)(simulator_step 100)(slow_down_factor 1)(slowness_on_top_for_left_team 1)(slowness_on_top_for_right_team 1)(stamina_inc_max 45)(stamina_max 8000)(start_goal_l 0)(start_goal_r 0)(stopped_ball_vel 0.01)(synch_micro_sleep 1)(synch_mode 0)(synch_offset 60)(tackle_back_dist 0)(tackle_cycles 10)(tackle_dist 2)(tackle_exponent 6)(tackle_power_rate 0.027)(tackle_width 1.25)(team_actuator_noise 0)(team_l_start "")(team_r_start "")(text_log_compression 0)(text_log_dated 1)(text_log_dir "./")(text_log_fixed 0)(text_log_fixed_name "rcssserver")(text_logging 0)(use_offside 1)(verbose 0)(visible_angle 90)(visible_distance 3)(wind_ang 0)(wind_dir 0)(wind_force 0)(wind_none 0)(wind_rand 0)(wind_random 0)))rec",
                R"rec((player_param (dash_power_rate_delta_max 0)(dash_power_rate_delta_min 0)(effort_max_delta_factor -0.004)(effort_min_delta_factor -0.004)(extra_stamina_delta_max 50)(extra_stamina_delta_min 0)(inertia_moment_delta_factor 25)(kick_rand_delta_factor 1)(kickable_margin_delta_max 0.1)(kickable_margin_delta_min -0.1)(new_dash_power_rate_delta_max 0.0008)(new_dash_power_rate_delta_min -0.0012)(new_stamina_inc_max_delta_factor -6000)(player_decay_delta_max 0.1)(player_decay_delta_min -0.1)(player_size_delta_factor -100)(player_speed_max_delta_max 0)(player_speed_max_delta_min 0)(player_types 18)(pt_max 1)(random_seed 1797400817)(stamina_inc_max_delta_factor 0)(subs_max 3)))rec",
                R"rec((player_type (id 0)(player_speed_max 1.05)(stamina_inc_max 45)(player_decay 0.4)(inertia_moment 5)(dash_power_rate 0.006)(player_size 0.3)(kickable_margin 0.7)(kick_rand 0.1)(extra_stamina 50)(effort_max 1)(effort_min 0.6)))rec",
                R"rec((player_type (id 1)(player_speed_max 1.05)(stamina_inc_max 44.6811)(player_decay 0.310303)(inertia_moment 2.75757)(dash_power_rate 0.00605314)(player_size 0.3)(kickable_margin 0.786813)(kick_rand 0.186813)(extra_stamina 79.9046)(effort_max 0.880382)(effort_min 0.480382)))rec",
                R"rec((player_type (id 2)(player_speed_max 1.05)(stamina_inc_max 44.7772)(player_decay 0.438367)(inertia_moment 5.95917)(dash_power_rate 0.00603713)(player_size 0.3)(kickable_margin 0.688632)(kick_rand 0.0886322)(extra_stamina 62.3271)(effort_max 0.950692)(effort_min 0.550692)))rec",
                R"rec((player_type (id 3)(player_speed_max 1.05)(stamina_inc_max 45.295)(player_decay 0.435503)(inertia_moment 5.88758)(dash_power_rate 0.00595084)(player_size 0.3)(kickable_margin 0.602809)(kick_rand 0.00280879)(extra_stamina 78.9747)(effort_max 0.884101)(effort_min 0.484101)))rec",
                R"rec((player_type (id 4)(player_speed_max 1.05)(stamina_inc_max 40.8396)(player_decay 0.311053)(inertia_moment 2.77634)(dash_power_rate 0.0066934)(player_size 0.3)(kickable_margin 0.777414)(kick_rand 0.177414)(extra_stamina 61.205)(effort_max 0.95518)(effort_min 0.55518)))rec",
                R"rec((player_type (id 5)(player_speed_max 1.05)(stamina_inc_max 51.1241)(player_decay 0.462737)(inertia_moment 6.56844)(dash_power_rate 0.00497931)(player_size 0.3)(kickable_margin 0.707973)(kick_rand 0.107973)(extra_stamina 52.1141)(effort_max 0.991544)(effort_min 0.591544)))rec",
                R"rec((player_type (id 6)(player_speed_max 1.05)(stamina_inc_max 42.9054)(player_decay 0.303997)(inertia_moment 2.59992)(dash_power_rate 0.0063491)(player_size 0.3)(kickable_margin 0.783456)(kick_rand 0.183456)(extra_stamina 84.6692)(effort_max 0.861323)(effort_min 0.461323)))rec",
                R"rec((player_type (id 7)(player_speed_max 1.05)(stamina_inc_max 43.9762)(player_decay 0.490918)(inertia_moment 7.27294)(dash_power_rate 0.00617064)(player_size 0.3)(kickable_margin 0.673556)(kick_rand 0.0735559)(extra_stamina 97.5823)(effort_max 0.809671)(effort_min 0.409671)))rec",
                R"rec((player_type (id 8)(player_speed_max 1.05)(stamina_inc_max 46.4913)(player_decay 0.465567)(inertia_moment 6.63917)(dash_power_rate 0.00575144)(player_size 0.3)(kickable_margin 0.605273)(kick_rand 0.00527284)(extra_stamina 61.8795)(effort_max 0.952482)(effort_min 0.552482)))rec",
                R"rec((player_type (id 9)(player_speed_max 1.05)(stamina_inc_max 40.6213)(player_decay 0.387015)(inertia_moment 4.67537)(dash_power_rate 0.00672979)(player_size 0.3)(kickable_margin 0.679827)(kick_rand 0.0798271)(extra_stamina 81.8179)(effort_max 0.872728)(effort_min 0.472728)))rec",
                R"rec((player_type (id 10)(player_speed_max 1.05)(stamina_inc_max 42.465)(player_decay 0.423638)(inertia_moment 5.59094)(dash_power_rate 0.0064225)(player_size 0.3)(kickable_margin 0.750749)(kick_rand 0.150749)(extra_stamina 80.8678)(effort_max 0.876529)(effort_min 0.476529)))rec",
                R"rec((player_type (id 11)(player_speed_max 1.05)(stamina_inc_max 44.8717)(player_decay 0.352198)(inertia_moment 3.80495)(dash_power_rate 0.00602138)(player_size 0.3)(kickable_margin 0.736335)(kick_rand 0.136335)(extra_stamina 63.1452)(effort_max 0.947419)(effort_min 0.547419)))rec",
                R"rec((player_type (id 12)(player_speed_max 1.05)(stamina_inc_max 40.8646)(player_decay 0.414284)(inertia_moment 5.35711)(dash_power_rate 0.00668924)(player_size 0.3)(kickable_margin 0.750049)(kick_rand 0.150049)(extra_stamina 96.7671)(effort_max 0.812931)(effort_min 0.412931)))rec",
                R"rec((player_type (id 13)(player_speed_max 1.05)(stamina_inc_max 49.7079)(player_decay 0.387111)(inertia_moment 4.67777)(dash_power_rate 0.00521534)(player_size 0.3)(kickable_margin 0.715831)(kick_rand 0.115831)(extra_stamina 71.7415)(effort_max 0.913034)(effort_min 0.513034)))rec",
                R"rec((player_type (id 14)(player_speed_max 1.05)(stamina_inc_max 47.5361)(player_decay 0.476374)(inertia_moment 6.90935)(dash_power_rate 0.00557732)(player_size 0.3)(kickable_margin 0.794799)(kick_rand 0.194799)(extra_stamina 89.2525)(effort_max 0.84299)(effort_min 0.44299)))rec",
                R"rec((player_type (id 15)(player_speed_max 1.05)(stamina_inc_max 51.9111)(player_decay 0.477179)(inertia_moment 6.92947)(dash_power_rate 0.00484815)(player_size 0.3)(kickable_margin 0.782727)(kick_rand 0.182727)(extra_stamina 77.1697)(effort_max 0.891321)(effort_min 0.491321)))rec",
                R"rec((player_type (id 16)(player_speed_max 1.05)(stamina_inc_max 48.9264)(player_decay 0.336549)(inertia_moment 3.41372)(dash_power_rate 0.0053456)(player_size 0.3)(kickable_margin 0.640226)(kick_rand 0.0402261)(extra_stamina 55.5108)(effort_max 0.977957)(effort_min 0.577957)))rec",
                R"rec((player_type (id 17)(player_speed_max 1.05)(stamina_inc_max 47.6092)(player_decay 0.458848)(inertia_moment 6.47119)(dash_power_rate 0.00556513)(player_size 0.3)(kickable_margin 0.611705)(kick_rand 0.0117052)(extra_stamina 97.378)(effort_max 0.810488)(effort_min 0.410488)))rec",
};

// The positional-form recordings, in the same order as NAMED. Every value follows exactly one
// blank, which withPositionalValue relies on when it counts blanks. The type ids again run from 0
// to 17, but the figures differ from those of the named recording, so the two lists cannot stand
// in for each other.
const char * const POSITIONAL[] = {
    R"rec((server_param 14.02 5 0.3 0.4 0.1 60 1.05 1 8000 45 1 0.3 0.5 0.002 1 0.3 0.6 0.005 0.6 0.01 0.1 0 1 1 1 1 0.085 0.94 0.05 0.2 3 2.7 0.006 0.027 0.7 2 1.7 100 -100 180 -180 180 -180 90 -90 90 3 0 0 0 0 1.085 1.2 1 1 2 1 2.5 0 0 128 128 300 1 1 1 1 50 1 3000 100 150 10 100 300 10 1 1 1 5 1 1 1 9.15 50 0.1 0.01 -1 -1 -1 -1 -1 -1 -1 1 0 0 100 0 0 0 0 100))rec",
    R"rec((player_param 18 3 1 0 0 0 -0.1 0.1 25 0 0 -100 -0.1 0.1 1 0 50 -0.004 -0.004))rec",
    R"rec((player_type 0 1.05 45 0.4 5 0.006 0.3 0.7 0.1 50 1 0.6))rec",
    R"rec((player_type 1 1.05 44.5312 0.318907 2.97268 0.00607813 0.3 0.642312 0.0423121 61.746 0.953016 0.553016))rec",
    R"rec((player_type 2 1.05 44.8368 0.440941 6.02352 0.00602721 0.3 0.662462 0.0624616 81.6714 0.873314 0.473314))rec",
    R"rec((player_type 3 1.05 51.3231 0.49683 7.42074 0.00494615 0.3 0.672564 0.0725635 90.854 0.836584 0.436584))rec",
    R"rec((player_type 4 1.05 50.8778 0.45902 6.4755 0.00502037 0.3 0.60685 0.00685039 77.5393 0.889843 0.489843))rec",
    R"rec((player_type 5 1.05 40.893 0.362529 4.06322 0.0066845 0.3 0.681173 0.081173 86.7501 0.853 0.453))rec",
    R"rec((player_type 6 1.05 40.6873 0.318839 2.97097 0.00671878 0.3 0.790641 0.190641 67.0145 0.931942 0.531942))rec",
    R"rec((player_type 7 1.05 50.2454 0.474273 6.85683 0.00512576 0.3 0.772505 0.172505 91.9115 0.832354 0.432354))rec",
    R"rec((player_type 8 1.05 45.719 0.325054 3.12635 0.00588017 0.3 0.613585 0.0135847 66.3492 0.934603 0.534603))rec",
    R"rec((player_type 9 1.05 40.3028 0.336433 3.41082 0.00678286 0.3 0.602672 0.00267172 62.4641 0.950144 0.550144))rec",
    R"rec((player_type 10 1.05 48.6022 0.394666 4.86666 0.00539963 0.3 0.64972 0.0497201 56.6065 0.973574 0.573574))rec",
    R"rec((player_type 11 1.05 50.0334 0.382161 4.55403 0.0051611 0.3 0.793476 0.193476 66.9218 0.932313 0.532313))rec",
    R"rec((player_type 12 1.05 51.2986 0.438655 5.96637 0.00495023 0.3 0.714626 0.114626 79.2726 0.882909 0.482909))rec",
    R"rec((player_type 13 1.05 48.5472 0.444841 6.12104 0.0054088 0.3 0.755979 0.155979 71.1067 0.915573 0.515573))rec",
    R"rec((player_type 14 1.05 44.4691 0.478131 6.95328 0.00608849 0.3 0.747503 0.147503 85.2679 0.858928 0.458928))rec",
    R"rec((player_type 15 1.05 50.6869 0.495454 7.38636 0.00505218 0.3 0.633511 0.0335112 56.3814 0.974474 0.574474))rec",
    R"rec((player_type 16 1.05 44.0293 0.357715 3.94289 0.00616178 0.3 0.650367 0.0503673 83.2941 0.866823 0.466823))rec",
    R"rec((player_type 17 1.05 41.5221 0.388291 4.70727 0.00657965 0.3 0.601987 0.00198655 60.2258 0.959097 0.559097))rec",
};

// N is deduced from the array, so adding or removing a recording needs no count to be updated.
// Each pointer is copied into its own std::string.
template <std::size_t N>
std::vector<std::string> toVector(const char * const (&texts)[N]) {
    return std::vector<std::string>(texts, texts + N);
}

}  // namespace

// Built once, on the first call, and kept for the rest of the program, so the returned reference
// stays valid. The vector is const; withValue and withPositionalValue return altered copies
// instead.
const std::vector<std::string> & RecordedMessages::namedForm() {
    static const std::vector<std::string> S_messages = toVector(NAMED);
    return S_messages;
}

// Follows the same lifetime rule as namedForm. These messages carry no names, so value() finds
// nothing in them and returns its fallback.
const std::vector<std::string> & RecordedMessages::positionalForm() {
    static const std::vector<std::string> S_messages = toVector(POSITIONAL);
    return S_messages;
}

}  // namespace standin

namespace standin {

namespace {

// Position of the value of "(name value)", or npos.
std::string::size_type findValue(const std::string & message, const std::string & name) {
    // The key holds the opening parenthesis and a trailing blank, so only a whole name matches.
    // "(player_size " does not match "(player_size_delta_factor -100)" in player_param, and
    // "(kickable_margin " skips the delta entries. Only the first occurrence counts.
    const std::string key = "(" + name + " ";
    const std::string::size_type at = message.find(key);
    return at == std::string::npos ? at : at + key.size();
}

}  // namespace

// Reads the number right after the key with strtod. A missing name, or a value that does not start
// as a number, such as the quoted game_log_dir, gives the fallback. For example,
// value(server_param, "ball_size", 0.0) finds "(ball_size " and reads 0.085, stopping at ')'.
double RecordedMessages::value(const std::string & message, const std::string & name,
                               double fallback) {
    const std::string::size_type at = findValue(message, name);
    if (at == std::string::npos) {
        return fallback;
    }
    const char * begin = message.c_str() + at;
    char * end = nullptr;
    const double v = std::strtod(begin, &end);
    // strtod leaves end at begin only when it parsed nothing, and that is the only failure tested
    // here. Leading blanks are skipped, and a value like "3x" still returns 3.
    return end == begin ? fallback : v;
}

// Returns a copy of message with the text between the key and the next ')' replaced by value. On
// the named server_param, the name "coach_w_referee" with the value "1" turns "(coach_w_referee
// 0)" into "(coach_w_referee 1)".
std::string RecordedMessages::withValue(const std::string & message, const std::string & name,
                                        const std::string & value) {
    const std::string::size_type at = findValue(message, name);
    // An unknown name returns the message unchanged, so callers get no sign that nothing was
    // replaced.
    if (at == std::string::npos) {
        return message;
    }
    // The old value ends at the first ')' after it. A quoted empty value such as team_l_start's ""
    // is replaced whole, quotes included.
    const std::string::size_type close = message.find(')', at);
    if (close == std::string::npos) {
        return message;
    }
    std::string result = message;
    result.replace(at, close - at, value);
    return result;
}

// Replaces the index-th value of a positional message. Index 1 is the first value after the head
// word, and index 0 is the head word itself. On "(player_type 0 1.05 45 ...)", index 2 with value
// "1.2" gives "(player_type 0 1.2 45 ...)".
std::string RecordedMessages::withPositionalValue(const std::string & message, int index,
                                                  const std::string & value) {
    // Each value follows one blank: the index-th blank opens the value.
    std::string::size_type at = 0;
    // The loop runs index times; an index of 0 skips it and leaves at on the opening parenthesis.
    for (int i = 0; i < index; ++i) {
        // Each pass moves to just after the next blank. Two blanks in a row would count as an
        // empty value and shift every later index.
        at = message.find(' ', at);
        // An index past the last blank returns the message unchanged, with no sign of failure.
        if (at == std::string::npos) {
            return message;
        }
        ++at;
    }
    // The value ends at the next blank or ')', so the last value, which is followed by "))", is
    // replaced without its parentheses.
    const std::string::size_type end = message.find_first_of(" )", at);
    // A value with neither a blank nor ')' after it leaves the message as it was.
    if (end == std::string::npos) {
        return message;
    }
    // The change is made on a copy, and the recorded vector is never modified.
    std::string result = message;
    result.replace(at, end - at, value);
    return result;
}

}  // namespace standin
