/*
 * Holds the ball's position and velocity from one see_global snapshot; both start at the origin,
 * and each setter overwrites its whole pair through Vector2D::assign.
 */
#ifndef VESK_WORLD_GLOBAL_BALL_OBJECT_H
#define VESK_WORLD_GLOBAL_BALL_OBJECT_H

#include "vesk/geometry/vector_2d.h"

namespace vesk {

// The ball as a see_global message shows it.
class GlobalBallObject {
  public:
    GlobalBallObject() : M_pos(0.0, 0.0), M_vel(0.0, 0.0) {}

    const Vector2D & pos() const { return M_pos; }
    const Vector2D & vel() const { return M_vel; }

    void setPos(double x, double y) { M_pos.assign(x, y); }
    void setVel(double vx, double vy) { M_vel.assign(vx, vy); }

  private:
    Vector2D M_pos;
    Vector2D M_vel;
};

}  // namespace vesk

#endif
