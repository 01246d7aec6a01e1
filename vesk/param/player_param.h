#ifndef VESK_PARAM_PLAYER_PARAM_H
#define VESK_PARAM_PLAYER_PARAM_H

#include <boost/scoped_ptr.hpp>
#include <string>

namespace vesk {

namespace rcg {
struct player_params_t;
}

class LaterParams;
class ParamMap;

// The client's copy of the simulator's heterogeneous-player settings, a
// process-wide singleton with built-in defaults that every player_param
// message overwrites.
class PlayerParam {
  public:
    static constexpr int DEFAULT_PLAYER_TYPES = 7;
    static constexpr int DEFAULT_SUBS_MAX = 3;
    static constexpr int DEFAULT_PT_MAX = 3;
    static constexpr bool DEFAULT_ALLOW_MULT_DEFAULT_TYPE = true;
    static constexpr double DEFAULT_PLAYER_SPEED_MAX_DELTA_MIN = 0.0;
    static constexpr double DEFAULT_PLAYER_SPEED_MAX_DELTA_MAX = 0.0;
    static constexpr double DEFAULT_STAMINA_INC_MAX_DELTA_FACTOR = 0.0;
    static constexpr double DEFAULT_PLAYER_DECAY_DELTA_MIN = 0.0;
    static constexpr double DEFAULT_PLAYER_DECAY_DELTA_MAX = 0.2;
    static constexpr double DEFAULT_INERTIA_MOMENT_DELTA_FACTOR = 25.0;
    static constexpr double DEFAULT_DASH_POWER_RATE_DELTA_MIN = 0.0;
    static constexpr double DEFAULT_DASH_POWER_RATE_DELTA_MAX = 0.0;
    static constexpr double DEFAULT_PLAYER_SIZE_DELTA_FACTOR = -100.0;
    static constexpr double DEFAULT_KICKABLE_MARGIN_DELTA_MIN = 0.0;
    static constexpr double DEFAULT_KICKABLE_MARGIN_DELTA_MAX = 0.2;
    static constexpr double DEFAULT_KICK_RAND_DELTA_FACTOR = 0.5;
    static constexpr double DEFAULT_EXTRA_STAMINA_DELTA_MIN = 0.0;
    static constexpr double DEFAULT_EXTRA_STAMINA_DELTA_MAX = 100.0;
    static constexpr double DEFAULT_EFFORT_MAX_DELTA_FACTOR = -0.002;
    static constexpr double DEFAULT_EFFORT_MIN_DELTA_FACTOR = -0.002;
    static constexpr int DEFAULT_RANDOM_SEED = -1;
    static constexpr double DEFAULT_NEW_DASH_POWER_RATE_DELTA_MIN = 0.0;
    static constexpr double DEFAULT_NEW_DASH_POWER_RATE_DELTA_MAX = 0.002;
    static constexpr double DEFAULT_NEW_STAMINA_INC_MAX_DELTA_FACTOR = -10000.0;

    static PlayerParam & instance();
    static const PlayerParam & i() { return instance(); }

    PlayerParam(const PlayerParam &) = delete;
    PlayerParam & operator=(const PlayerParam &) = delete;
    ~PlayerParam();

    // Named form from protocol 8.0 on, positional form below.
    bool parse(const char * msg, const double & version);
    // The names newer simulators send that this set does not use, with the
    // values last read (one record for the process).
    static LaterParams & laterParams();

    // The set in the named message form, pairs sorted by name.
    std::string toStr() const;

    // The binary game-log record of this set.
    void convertTo(rcg::player_params_t & to) const;
    void convertFrom(const rcg::player_params_t & from);

    int playerTypes() const { return M_player_types; }

  private:
    PlayerParam();

    void setDefaultParam();
    void createMap();
    bool parseV7(const char * msg);

    boost::scoped_ptr<ParamMap> M_param_map;

    int M_player_types;
    int M_subs_max;
    int M_pt_max;
    bool M_allow_mult_default_type;
    double M_player_speed_max_delta_min;
    double M_player_speed_max_delta_max;
    double M_stamina_inc_max_delta_factor;
    double M_player_decay_delta_min;
    double M_player_decay_delta_max;
    double M_inertia_moment_delta_factor;
    double M_dash_power_rate_delta_min;
    double M_dash_power_rate_delta_max;
    double M_player_size_delta_factor;
    double M_kickable_margin_delta_min;
    double M_kickable_margin_delta_max;
    double M_kick_rand_delta_factor;
    double M_extra_stamina_delta_min;
    double M_extra_stamina_delta_max;
    double M_effort_max_delta_factor;
    double M_effort_min_delta_factor;
    int M_random_seed;
    double M_new_dash_power_rate_delta_min;
    double M_new_dash_power_rate_delta_max;
    double M_new_stamina_inc_max_delta_factor;
};

}  // namespace vesk

#endif
