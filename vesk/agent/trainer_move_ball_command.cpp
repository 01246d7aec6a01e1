/*
 * Builds the trainer's ball move commands and writes them as simulator text. A command made
 * without a velocity keeps it invalidated, and only the position is written.
 */
#include "vesk/agent/trainer_move_ball_command.h"

#include <ostream>

namespace vesk {

TrainerMoveBallCommand::TrainerMoveBallCommand(const double & x, const double & y)
    : M_pos(x, y), M_vel(Vector2D::INVALIDATED) {}

TrainerMoveBallCommand::TrainerMoveBallCommand(const Vector2D & pos)
    : M_pos(pos), M_vel(Vector2D::INVALIDATED) {}

TrainerMoveBallCommand::TrainerMoveBallCommand(const double & x, const double & y,
                                               const double & vx, const double & vy)
    : M_pos(x, y), M_vel(vx, vy) {}

TrainerMoveBallCommand::TrainerMoveBallCommand(const Vector2D & pos, const Vector2D & vel)
    : M_pos(pos), M_vel(vel) {}

std::ostream & TrainerMoveBallCommand::toStr(std::ostream & os) const {
    os << "(move (ball) " << M_pos.x << " " << M_pos.y;
    // Example: pos (1, 2) with vel (0.5, -1) writes (move (ball) 1 2 0 0.5 -1).
    if (M_vel.valid()) {
        os << " 0 " << M_vel.x << " " << M_vel.y;
    }
    return os << ")";
}

}  // namespace vesk
