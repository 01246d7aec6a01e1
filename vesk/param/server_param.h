#ifndef VESK_PARAM_SERVER_PARAM_H
#define VESK_PARAM_SERVER_PARAM_H

#include <memory>
#include <string>

namespace vesk {

namespace rcg {
struct server_params_t;
}

class LaterParams;
class ParamMap;

// The client's copy of the simulator's parameter set. It starts with
// built-in defaults, is overwritten from every server_param message and keeps
// a few values derived from the others. The program reads the one instance();
// a separately built set (a test's, a log reader's) starts from the same
// defaults and changes only through its own parse and convertFrom.
//
// The defaults are compile-time constants (strings as const char *) so that
// instance() can be built during static construction, before main runs.
// Every parameter is described once, in server_param_table.h: its name,
// member, default, place in the positional message and field of the binary
// record. The defaults, the named registry, the positional reader and the
// record conversions are all expanded from that table.
class ServerParam {
  public:
    // One DEFAULT_ constant per parameter, from the table.
#define VESK_SERVER_PARAM(name, type, default_name, value, ...) \
    static constexpr auto default_name = value;
#define VESK_SERVER_PARAM_UNLOGGED(name, type, default_name, value, ...) \
    static constexpr auto default_name = value;
#include "vesk/param/server_param_table.h"

    // Fixed geometry: the simulator does not send it.
    static constexpr int DEFAULT_MAX_PLAYER = 11;
    static constexpr double DEFAULT_PITCH_LENGTH = 105.0;
    static constexpr double DEFAULT_PITCH_WIDTH = 68.0;
    static constexpr double DEFAULT_PITCH_MARGIN = 5.0;
    static constexpr double DEFAULT_CENTER_CIRCLE_R = 9.15;
    static constexpr double DEFAULT_PENALTY_AREA_LENGTH = 16.5;
    static constexpr double DEFAULT_PENALTY_AREA_WIDTH = 40.32;
    static constexpr double DEFAULT_PENALTY_CIRCLE_R = 9.15;
    static constexpr double DEFAULT_PENALTY_SPOT_DIST = 11.0;
    static constexpr double DEFAULT_GOAL_AREA_LENGTH = 5.5;
    static constexpr double DEFAULT_GOAL_AREA_WIDTH = 18.32;
    static constexpr double DEFAULT_GOAL_DEPTH = 2.44;
    static constexpr double DEFAULT_CORNER_ARC_R = 1.0;
    static constexpr double DEFAULT_GOAL_POST_RADIUS = 0.06;
    static constexpr double DEFAULT_WIND_WEIGHT = 10000.0;

    static ServerParam & instance();
    static const ServerParam & i() {
        return instance();
    }

    // The built-in defaults.
    ServerParam();
    // Not copyable: the named registry points into this object's members.
    ServerParam(const ServerParam &) = delete;
    ServerParam & operator=(const ServerParam &) = delete;
    ~ServerParam();

    // Named form from protocol 8.0 on, positional form below. The derived
    // values are recomputed in every case.
    bool parse(const char * msg, const double & version);
    // The names newer simulators send that this set does not use, with the
    // values last read (one record for the process).
    static LaterParams & laterParams();

    // The set in the named message form, pairs sorted by name.
    std::string toStr() const;

    // The binary game-log record of this set; reading takes only values in range.
    void convertTo(rcg::server_params_t & to) const;
    void convertFrom(const rcg::server_params_t & from);

    const double & goalWidth() const {
        return M_goal_width;
    }
    double goalHalfWidth() const {
        return M_goal_width * 0.5;
    }
    const double & ballSize() const {
        return M_ball_size;
    }
    const double & ballDecay() const {
        return M_ball_decay;
    }
    const double & ballRand() const {
        return M_ball_rand;
    }
    const double & ballSpeedMax() const {
        return M_ball_speed_max;
    }

    const double & defaultKickableArea() const {
        return M_kickable_area;
    }
    const double & defaultInertiaMoment() const {
        return M_inertia_moment;
    }
    const double & defaultPlayerSize() const {
        return M_player_size;
    }
    const double & defaultPlayerDecay() const {
        return M_player_decay;
    }
    const double & defaultPlayerSpeedMax() const {
        return M_player_speed_max;
    }
    const double & defaultRealSpeedMax() const {
        return M_real_speed_max;
    }
    const double & playerRand() const {
        return M_player_rand;
    }

    const double & staminaMax() const {
        return M_stamina_max;
    }
    const double & defaultStaminaIncMax() const {
        return M_stamina_inc_max;
    }
    const double & defaultExtraStamina() const {
        return M_extra_stamina;
    }
    const double & recoverInit() const {
        return M_recover_init;
    }
    const double & recoverDecThr() const {
        return M_recover_dec_thr;
    }
    const double & recoverMin() const {
        return M_recover_min;
    }
    const double & recoverDec() const {
        return M_recover_dec;
    }
    const double & defaultEffortMax() const {
        return M_effort_init;
    }
    const double & defaultEffortMin() const {
        return M_effort_min;
    }
    const double & effortDecThr() const {
        return M_effort_dec_thr;
    }
    const double & effortDec() const {
        return M_effort_dec;
    }
    const double & effortIncThr() const {
        return M_effort_inc_thr;
    }
    const double & effortInc() const {
        return M_effort_inc;
    }
    double recoverDecThrValue() const {
        return M_recover_dec_thr * M_stamina_max;
    }
    double effortDecThrValue() const {
        return M_effort_dec_thr * M_stamina_max;
    }
    double effortIncThrValue() const {
        return M_effort_inc_thr * M_stamina_max;
    }

    const double & defaultKickRand() const {
        return M_kick_rand;
    }
    const double & defaultDashPowerRate() const {
        return M_dash_power_rate;
    }
    const double & kickPowerRate() const {
        return M_kick_power_rate;
    }
    const double & defaultKickableMargin() const {
        return M_kickable_margin;
    }
    const double & controlRadiusWidth() const {
        return M_control_radius_width;
    }
    const double & maxPower() const {
        return M_maxpower;
    }

    const double & catchAreaLength() const {
        return M_catchable_area_l;
    }
    const double & catchAreaWidth() const {
        return M_catchable_area_w;
    }
    const double & catchableArea() const {
        return M_catchable_area;
    }

    int coachSayCountMax() const {
        return M_say_coach_cnt_max;
    }
    int coachSayMsgSize() const {
        return M_say_coach_msg_size;
    }
    int halfTime() const {
        return M_half_time;
    }
    int nrNormalHalfs() const {
        return M_nr_normal_halfs;
    }
    int simulatorStep() const {
        return M_simulator_step;
    }
    int slowDownFactor() const {
        return M_slow_down_factor;
    }
    bool synchMode() const {
        return M_synch_mode;
    }
    // Whether the referee runs beside the trainer (server::coach_w_referee).
    bool coachWithReferee() const {
        return M_coach_w_referee;
    }
    int freeformWaitPeriod() const {
        return M_freeform_wait_period;
    }
    int freeformSendPeriod() const {
        return M_freeform_send_period;
    }

    const double & pitchLength() const {
        return DEFAULT_PITCH_LENGTH;
    }
    const double & pitchWidth() const {
        return DEFAULT_PITCH_WIDTH;
    }
    double pitchHalfLength() const {
        return DEFAULT_PITCH_LENGTH * 0.5;
    }
    double pitchHalfWidth() const {
        return DEFAULT_PITCH_WIDTH * 0.5;
    }
    const double & penaltyAreaLength() const {
        return DEFAULT_PENALTY_AREA_LENGTH;
    }
    const double & penaltyAreaWidth() const {
        return DEFAULT_PENALTY_AREA_WIDTH;
    }
    const double & goalPostRadius() const {
        return DEFAULT_GOAL_POST_RADIUS;
    }

    // Values only the positional message carries; kept for the game log.
    int reservedStep() const {
        return M_reserved_step;
    }
    const double & dirQuantizeStep() const {
        return M_dir_quantize_step;
    }
    const double & distQuantizeStepL() const {
        return M_dist_quantize_step_l;
    }
    const double & distQuantizeStepR() const {
        return M_dist_quantize_step_r;
    }
    const double & landmarkDistQuantizeStepL() const {
        return M_landmark_dist_quantize_step_l;
    }
    const double & landmarkDistQuantizeStepR() const {
        return M_landmark_dist_quantize_step_r;
    }
    const double & dirQuantizeStepL() const {
        return M_dir_quantize_step_l;
    }
    const double & dirQuantizeStepR() const {
        return M_dir_quantize_step_r;
    }

  private:
    void setDefaultParam();
    void createMap();
    void setAdditionalParam();
    bool parseV7(const char * msg);

    std::unique_ptr<ParamMap> M_param_map;

    // The members M_<name>, one per row of the table.
#define VESK_SERVER_PARAM(name, type, ...) type M_##name;
#define VESK_SERVER_PARAM_UNLOGGED(name, type, ...) type M_##name;
#define VESK_SERVER_PARAM_DERIVED(name, type, ...) type M_##name;
#include "vesk/param/server_param_table.h"

    // Derived by setAdditionalParam; neither message nor record carries them.
    double M_catchable_area;
    double M_real_speed_max;
};

}  // namespace vesk

#endif
