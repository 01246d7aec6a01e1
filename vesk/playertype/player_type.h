#ifndef VESK_PLAYERTYPE_PLAYER_TYPE_H
#define VESK_PLAYERTYPE_PLAYER_TYPE_H

#include <ostream>
#include <string>
#include <vector>

namespace vesk {

class AngleDeg;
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

    // An id out of [-1, player_types) is reported; the type is built anyway.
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
    void setDefaultParams(const ServerParam & param);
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

    double M_kickable_area;
    double M_real_speed_max;
    double M_player_speed_max2;
    int M_cycles_to_reach_max_speed;
    std::vector<double> M_dash_distance_table;
};

}  // namespace vesk

#endif
