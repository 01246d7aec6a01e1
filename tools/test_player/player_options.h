#ifndef VESK_TEST_PLAYER_PLAYER_OPTIONS_H
#define VESK_TEST_PLAYER_PLAYER_OPTIONS_H

#include <ostream>
#include <string>

#include "tools/test_player/vec2.h"

namespace test_player {

// What the player does once connected.
enum class Role { PASSIVE, SEE_CHASER, FULL_CHASER, KICKER };

const char * roleName(Role role);

// The test player's command line. Points are global, in the frame of the
// simulator's game log, for either side.
class PlayerOptions {
  public:
    static constexpr double DEFAULT_DASH_POWER = 100.0;
    static constexpr double DEFAULT_KICK_POWER = 100.0;
    static constexpr double DEFAULT_KICK_X = 52.5;
    static constexpr double DEFAULT_KICK_Y = 0.0;
    static constexpr double DEFAULT_VERSION = 19.0;
    static constexpr double DEFAULT_SILENCE_SECONDS = 10.0;

    PlayerOptions();

    // Reads "--name value" and "--name=value". Writes one line naming the
    // offending option to err and returns false on anything it cannot use.
    bool parse(int argc, const char * const * argv, std::ostream & err);
    static void printHelp(std::ostream & os);

    bool help() const { return M_help; }
    const std::string & host() const { return M_host; }
    int port() const { return M_port; }
    const std::string & team() const { return M_team; }
    Role role() const { return M_role; }
    double dashPower() const { return M_dash_power; }
    const Vec2 & kickTo() const { return M_kick_to; }
    double kickPower() const { return M_kick_power; }
    bool hasPlace() const { return M_has_place; }
    const Vec2 & place() const { return M_place; }
    bool goalie() const { return M_goalie; }
    double version() const { return M_version; }
    double silenceSeconds() const { return M_silence_seconds; }
    bool verbose() const { return M_verbose; }

  private:
    bool set(const std::string & name, const std::string & value, std::ostream & err);
    bool setRole(const std::string & value);

    bool M_help;
    std::string M_host;
    int M_port;
    std::string M_team;
    Role M_role;
    double M_dash_power;
    Vec2 M_kick_to;
    double M_kick_power;
    bool M_has_place;
    Vec2 M_place;
    bool M_goalie;
    double M_version;
    double M_silence_seconds;
    bool M_verbose;
};

}  // namespace test_player

#endif
