#ifndef VESK_AGENT_TRAINER_MOVE_BALL_COMMAND_H
#define VESK_AGENT_TRAINER_MOVE_BALL_COMMAND_H

#include <iosfwd>
#include <string>

#include "vesk/agent/trainer_command.h"
#include "vesk/geometry/vector_2d.h"

namespace vesk {

// (move (ball) X Y) or, with a velocity, (move (ball) X Y 0 VX VY). The
// simulator expects a direction before the velocity; it is always 0.
class TrainerMoveBallCommand : public TrainerCommand {
  public:
    TrainerMoveBallCommand(const double & x, const double & y);
    explicit TrainerMoveBallCommand(const Vector2D & pos);
    TrainerMoveBallCommand(const double & x, const double & y, const double & vx,
                           const double & vy);
    TrainerMoveBallCommand(const Vector2D & pos, const Vector2D & vel);

    Type type() const override { return MOVE; }
    std::ostream & toStr(std::ostream & os) const override;
    std::string name() const override { return "move"; }

  private:
    Vector2D M_pos;
    Vector2D M_vel;  // INVALIDATED when no velocity is given
};

}  // namespace vesk

#endif
