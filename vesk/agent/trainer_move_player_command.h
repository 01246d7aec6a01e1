#ifndef VESK_AGENT_TRAINER_MOVE_PLAYER_COMMAND_H
#define VESK_AGENT_TRAINER_MOVE_PLAYER_COMMAND_H

#include <iosfwd>
#include <string>

#include "vesk/agent/trainer_command.h"
#include "vesk/geometry/angle_deg.h"
#include "vesk/geometry/vector_2d.h"

namespace vesk {

// (move (player TEAM UNUM) X Y [ANGLE [VX VY]]). A velocity is written only
// together with a facing angle. A uniform number outside 1..11, or a team
// name the simulator could not accept (CommandText::isTeamName), writes
// nothing.
class TrainerMovePlayerCommand : public TrainerCommand {
  public:
    // Marks a command without a facing angle; no normalised angle takes it.
    static constexpr double NO_ANGLE = -360.0;

    TrainerMovePlayerCommand(const std::string & team_name, int unum, const Vector2D & pos);
    TrainerMovePlayerCommand(const std::string & team_name, int unum, const double & x,
                             const double & y);
    TrainerMovePlayerCommand(const std::string & team_name, int unum, const Vector2D & pos,
                             const AngleDeg & angle);
    TrainerMovePlayerCommand(const std::string & team_name, int unum, const double & x,
                             const double & y, const AngleDeg & angle);
    TrainerMovePlayerCommand(const std::string & team_name, int unum, const Vector2D & pos,
                             const AngleDeg & angle, const Vector2D & vel);
    TrainerMovePlayerCommand(const std::string & team_name, int unum, const Vector2D & pos,
                             const AngleDeg & angle, const double & vx, const double & vy);
    TrainerMovePlayerCommand(const std::string & team_name, int unum, const double & x,
                             const double & y, const AngleDeg & angle, const double & vx,
                             const double & vy);

    Type type() const override { return MOVE; }
    std::ostream & toStr(std::ostream & os) const override;
    std::string name() const override { return "move"; }

    // True when the uniform number is within 1..11 and the team name is one
    // the simulator could accept; otherwise prints the error line of the
    // first fault: "TranierMovePlayerCommand: illegal uniform number" or
    // "TrainerMovePlayerCommand: illegal team name".
    bool check() const;

  private:
    std::string M_team_name;
    int M_unum;
    Vector2D M_pos;
    double M_angle;  // degrees; NO_ANGLE when no facing is given
    Vector2D M_vel;  // INVALIDATED when no velocity is given
};

}  // namespace vesk

#endif
