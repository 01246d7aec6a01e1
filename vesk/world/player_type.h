#ifndef VESK_WORLD_PLAYER_TYPE_H
#define VESK_WORLD_PLAYER_TYPE_H

#include <iosfwd>
#include <string>
#include <vector>

namespace vesk {

class AngleDeg;
class PlayerParam;
class ServerParam;
class Vector2D;

namespace rcg {
struct player_type_t;
}

// One heterogeneous player type: its eleven physical parameters, values
// derived from them and the server parameters, and predictions built on the
// simulator's stamina and movement model. A copyable value.
class PlayerType {
  public:
    // Longest run of full-power dashes kept in the distance table.
    static const int DASH_TABLE_SIZE = 50;

    // The default type: id 0 with the server's own player parameters.
    explicit PlayerType(const ServerParam & param);

    // An id out of [-1, player_types) of player_param is reported; the type
    // is built anyway.
    PlayerType(const ServerParam & param, const PlayerParam & player_param, int id,
               double player_speed_max, double stamina_inc_max, double player_decay,
               double inertia_moment, double dash_power_rate, double player_size,
               double kickable_margin, double kick_rand, double extra_stamina, double effort_max,
               double effort_min);
    // The same, the id checked against the process's PlayerParam::i().
    PlayerType(const ServerParam & param, int id, double player_speed_max, double stamina_inc_max,
               double player_decay, double inertia_moment, double dash_power_rate,
               double player_size, double kickable_margin, double kick_rand, double extra_stamina,
               double effort_max, double effort_min);

    // From a "(player_type ...)" message: the named form from protocol 8.0
    // on, the positional one before. Fields the message leaves unset keep
    // the default type's values.
    PlayerType(const ServerParam & param, const char * msg, const double & version);

    // From a game-log record.
    PlayerType(const ServerParam & param, const rcg::player_type_t & from);

    int id() const { return M_id; }
    double playerSpeedMax() const { return M_player_speed_max; }
    double staminaIncMax() const { return M_stamina_inc_max; }
    double playerDecay() const { return M_player_decay; }
    double inertiaMoment() const { return M_inertia_moment; }
    double dashPowerRate() const { return M_dash_power_rate; }
    double playerSize() const { return M_player_size; }
    double kickableMargin() const { return M_kickable_margin; }
    double kickRand() const { return M_kick_rand; }
    double extraStamina() const { return M_extra_stamina; }
    double effortMax() const { return M_effort_max; }
    double effortMin() const { return M_effort_min; }

    // Fields the simulator adds from protocol 14 on (kick power, fouls,
    // catch reach), 18 (observation lengths) and 19 (noise rates). A type
    // read from an older message holds the simulator's default-type values.
    double kickPowerRate() const { return M_kick_power_rate; }
    double foulDetectProbability() const { return M_foul_detect_probability; }
    double catchableAreaLStretch() const { return M_catchable_area_l_stretch; }
    double unumFarLength() const { return M_unum_far_length; }
    double unumTooFarLength() const { return M_unum_too_far_length; }
    double teamFarLength() const { return M_team_far_length; }
    double teamTooFarLength() const { return M_team_too_far_length; }
    double playerMaxObservationLength() const { return M_player_max_observation_length; }
    double ballVelFarLength() const { return M_ball_vel_far_length; }
    double ballVelTooFarLength() const { return M_ball_vel_too_far_length; }
    double ballMaxObservationLength() const { return M_ball_max_observation_length; }
    double flagChgFarLength() const { return M_flag_chg_far_length; }
    double flagChgTooFarLength() const { return M_flag_chg_too_far_length; }
    double flagMaxObservationLength() const { return M_flag_max_observation_length; }
    double distNoiseRate() const { return M_dist_noise_rate; }
    double focusDistNoiseRate() const { return M_focus_dist_noise_rate; }
    double landDistNoiseRate() const { return M_land_dist_noise_rate; }
    double landFocusDistNoiseRate() const { return M_land_focus_dist_noise_rate; }

    double kickableArea() const { return M_kickable_area; }
    double realSpeedMax() const { return M_real_speed_max; }
    double playerSpeedMax2() const { return M_player_speed_max2; }
    // Full-power dashes from rest until the speed is within 0.01 of
    // realSpeedMax(); -1 when that does not happen within the table.
    int cyclesToReachMaxSpeed() const { return M_cycles_to_reach_max_speed; }
    // Element k-1 is the distance covered by k full-power dashes from rest.
    const std::vector<double> & dashDistanceTable() const { return M_dash_distance_table; }

    double kickRate(const ServerParam & param, double dist, double dir_diff) const;
    double getDashPowerToKeepMaxSpeed(const ServerParam & param, double effort) const;

    // Never negative: a power too weak to change the speed by 0.01 needs
    // no dash at all.
    int cyclesToReachMaxSpeed(double dash_power) const;
    int cyclesToReachDistance(double dist) const;

    void predictStaminaAfterOneDash(const ServerParam & param, double dash_power, double * stamina,
                                    double * effort, double * recovery) const;
    void predictStaminaAfterWait(const ServerParam & param, int n_wait, double * stamina,
                                 double * effort, double recovery) const;
    // When a dash costs no more than the stamina regained in the same cycle
    // the stamina never falls, and every dash saves it: the result is then
    // the largest int.
    int getMaxDashCyclesSavingStamina(const ServerParam & param, double dash_power, double stamina,
                                      double recovery) const;
    void predictStaminaAfterDashes(const ServerParam & param, double dash_power, int n_dash,
                                   double * stamina, double * effort, double * recovery) const;

    // Shorten the acceleration so that the new speed does not exceed
    // playerSpeedMax(); true when it was changed.
    bool normalizeAccel(const Vector2D & velocity, Vector2D * accel) const;
    bool normalizeAccel(const Vector2D & velocity, const AngleDeg & accel_angle,
                        double * accel_mag) const;

    std::string toStr() const;
    std::ostream & print(std::ostream & os) const;

    void convertTo(rcg::player_type_t & to) const;

  private:
    // One field of the named message form that the type keeps.
    struct NamedField {
        const char * name;
        double PlayerType::*member;
    };
    // Every field of the message, in the order the simulator writes them:
    // first the ones every protocol sends (the positional form of protocol 7
    // has just these), then the later protocols' ones.
    static const int BASIC_FIELD_COUNT = 11;
    static const int LATER_FIELD_COUNT = 18;
    static const int FIELD_COUNT = BASIC_FIELD_COUNT + LATER_FIELD_COUNT;
    static const NamedField FIELDS[FIELD_COUNT];

    void setDefaultParams(const ServerParam & param);
    void setLaterFieldDefaults();
    void initAdditionalParams(const ServerParam & param);
    void parseV8(const char * msg);
    void parseV7(const char * msg);
    bool setParamByName(const std::string & name, double value);

    int M_id;
    double M_player_speed_max;
    double M_stamina_inc_max;
    double M_player_decay;
    double M_inertia_moment;
    double M_dash_power_rate;
    double M_player_size;
    double M_kickable_margin;
    double M_kick_rand;
    double M_extra_stamina;
    double M_effort_max;
    double M_effort_min;

    double M_kick_power_rate;
    double M_foul_detect_probability;
    double M_catchable_area_l_stretch;
    double M_unum_far_length;
    double M_unum_too_far_length;
    double M_team_far_length;
    double M_team_too_far_length;
    double M_player_max_observation_length;
    double M_ball_vel_far_length;
    double M_ball_vel_too_far_length;
    double M_ball_max_observation_length;
    double M_flag_chg_far_length;
    double M_flag_chg_too_far_length;
    double M_flag_max_observation_length;
    double M_dist_noise_rate;
    double M_focus_dist_noise_rate;
    double M_land_dist_noise_rate;
    double M_land_focus_dist_noise_rate;
    // Bit i: FIELDS[BASIC_FIELD_COUNT + i] came with the message, so print
    // and toStr show it.
    unsigned long M_later_fields_read;

    double M_kickable_area;
    double M_real_speed_max;
    double M_player_speed_max2;
    int M_cycles_to_reach_max_speed;
    std::vector<double> M_dash_distance_table;
};

}  // namespace vesk

#endif
