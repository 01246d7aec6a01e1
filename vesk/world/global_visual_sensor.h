#ifndef VESK_WORLD_GLOBAL_VISUAL_SENSOR_H
#define VESK_WORLD_GLOBAL_VISUAL_SENSOR_H

#include <iosfwd>
#include <string>
#include <vector>

#include "vesk/common/game_time.h"
#include "vesk/world/global_ball_object.h"
#include "vesk/world/global_player_object.h"

namespace vesk {

// Reads see_global messages: the ball and every player of one snapshot. The
// team names persist across messages; the time, the ball and the players
// describe the last message parsed.
class GlobalVisualSensor {
  public:
    typedef std::vector<GlobalPlayerObject> PlayerCont;

    GlobalVisualSensor();

    // Parses one message in place. Protocol versions below 7 use the long
    // object names and give each player's angles before its velocity. A
    // malformed message is reported on Diagnostics::error() and whatever
    // was read before the fault is kept.
    void parse(const char * msg, const double & version, const GameTime & current);

    const GameTime & time() const { return M_time; }
    const std::string & teamNameLeft() const { return M_team_name_left; }
    const std::string & teamNameRight() const { return M_team_name_right; }
    const GlobalBallObject & ball() const { return M_ball; }
    const PlayerCont & players() const { return M_players; }

    std::ostream & print(std::ostream & os) const;

  private:
    struct Cursor;

    // Each returns false when parsing must stop.
    bool parseBall(Cursor * cursor);
    bool parsePlayer(Cursor * cursor);
    void updateTeamNames(const Cursor & cursor);

    GameTime M_time;
    std::string M_team_name_left;
    std::string M_team_name_right;
    GlobalBallObject M_ball;
    PlayerCont M_players;
};

}  // namespace vesk

#endif
