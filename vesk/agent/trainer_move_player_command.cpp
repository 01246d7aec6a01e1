/*
 * Builds the trainer's player move commands and writes them as simulator text. Each constructor
 * fills the fields, marking a missing angle with NO_ANGLE and a missing velocity as invalidated.
 * toStr runs check first, then writes only as many optional parts as the fields hold.
 */
#include "vesk/agent/trainer_move_player_command.h"

#include <ostream>

#include "vesk/agent/command_text.h"
#include "vesk/common/diagnostics.h"

namespace vesk {

// With no angle there is no velocity either, since toStr writes a velocity only after an angle.
TrainerMovePlayerCommand::TrainerMovePlayerCommand(const std::string & team_name, int unum,
                                                   const Vector2D & pos)
    : M_team_name(team_name),
      M_unum(unum),
      M_pos(pos),
      M_angle(NO_ANGLE),
      M_vel(Vector2D::INVALIDATED) {}

TrainerMovePlayerCommand::TrainerMovePlayerCommand(const std::string & team_name, int unum,
                                                   const double & x, const double & y)
    : M_team_name(team_name),
      M_unum(unum),
      M_pos(x, y),
      M_angle(NO_ANGLE),
      M_vel(Vector2D::INVALIDATED) {}

// The angle is stored as plain degrees, so toStr can compare it with NO_ANGLE as a number.
TrainerMovePlayerCommand::TrainerMovePlayerCommand(const std::string & team_name, int unum,
                                                   const Vector2D & pos, const AngleDeg & angle)
    : M_team_name(team_name),
      M_unum(unum),
      M_pos(pos),
      M_angle(angle.degree()),
      M_vel(Vector2D::INVALIDATED) {}

TrainerMovePlayerCommand::TrainerMovePlayerCommand(const std::string & team_name, int unum,
                                                   const double & x, const double & y,
                                                   const AngleDeg & angle)
    : M_team_name(team_name),
      M_unum(unum),
      M_pos(x, y),
      M_angle(angle.degree()),
      M_vel(Vector2D::INVALIDATED) {}

TrainerMovePlayerCommand::TrainerMovePlayerCommand(const std::string & team_name, int unum,
                                                   const Vector2D & pos, const AngleDeg & angle,
                                                   const Vector2D & vel)
    : M_team_name(team_name), M_unum(unum), M_pos(pos), M_angle(angle.degree()), M_vel(vel) {}

TrainerMovePlayerCommand::TrainerMovePlayerCommand(const std::string & team_name, int unum,
                                                   const Vector2D & pos, const AngleDeg & angle,
                                                   const double & vx, const double & vy)
    : M_team_name(team_name), M_unum(unum), M_pos(pos), M_angle(angle.degree()), M_vel(vx, vy) {}

TrainerMovePlayerCommand::TrainerMovePlayerCommand(const std::string & team_name, int unum,
                                                   const double & x, const double & y,
                                                   const AngleDeg & angle, const double & vx,
                                                   const double & vy)
    : M_team_name(team_name), M_unum(unum), M_pos(x, y), M_angle(angle.degree()), M_vel(vx, vy) {}

bool TrainerMovePlayerCommand::check() const {
    // The uniform number is tested first, so a command with both faults reports only the number;
    // unum 0 or 12 fails here.
    if (M_unum <= 0 || 11 < M_unum) {
        Diagnostics::i().error() << "TranierMovePlayerCommand: illegal uniform number" << std::endl;
        return false;
    }
    if (!CommandText::isTeamName(M_team_name)) {
        Diagnostics::i().error() << "TrainerMovePlayerCommand: illegal team name" << std::endl;
        return false;
    }
    return true;
}

std::ostream & TrainerMovePlayerCommand::toStr(std::ostream & os) const {
    // On a failed check nothing at all is written, not even parentheses, and the stream comes back
    // unchanged.
    if (!check()) {
        return os;
    }
    os << "(move (player " << M_team_name << " " << M_unum << ") " << M_pos.x << " " << M_pos.y;
    // Example: team A, unum 3, pos (1, 2), no angle gives (move (player A 3) 1 2).
    if (M_angle == NO_ANGLE) {
        return os << ")";
    }
    os << " " << M_angle;
    // With angle 90 and velocity (0.5, 0), the same command gives (move (player A 3) 1 2 90 0.5
    // 0); unlike the ball move, no 0 precedes the velocity.
    if (M_vel.valid()) {
        os << " " << M_vel.x << " " << M_vel.y;
    }
    return os << ")";
}

}  // namespace vesk
