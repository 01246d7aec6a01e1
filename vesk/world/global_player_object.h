#ifndef VESK_WORLD_GLOBAL_PLAYER_OBJECT_H
#define VESK_WORLD_GLOBAL_PLAYER_OBJECT_H

#include <iosfwd>

#include "vesk/common/side_id.h"
#include "vesk/geometry/angle_deg.h"
#include "vesk/geometry/vector_2d.h"

namespace vesk {

// One player as seen in one see_global message, or as tracked over several
// by the world model (then the arm and tackle counters count on).
class GlobalPlayerObject {
  public:
    GlobalPlayerObject();

    SideID side() const { return M_side; }
    int unum() const { return M_unum; }
    bool goalie() const { return M_goalie; }
    const Vector2D & pos() const { return M_pos; }
    const Vector2D & vel() const { return M_vel; }
    const AngleDeg & body() const { return M_body; }
    const AngleDeg & face() const { return M_face; }
    int pointtoCycle() const { return M_pointto_cycle; }
    const AngleDeg & pointtoAngle() const { return M_pointto_angle; }
    int tackleCycle() const { return M_tackle_cycle; }
    bool isPointing() const { return M_pointto_cycle > 0; }
    bool isTackling() const { return M_tackle_cycle > 0; }

    void setTeam(SideID side, int unum, bool goalie);
    void setPos(double x, double y) { M_pos.assign(x, y); }
    void setVel(double vx, double vy) { M_vel.assign(vx, vy); }
    // The face is the body turned by the neck.
    void setAngle(double body, double neck);
    void setArm(double dir);
    void setTackle() { M_tackle_cycle = 1; }

    // Merges a newer observation of the same player: the counters grow while
    // the arm stays pointed (the tackle lasts) and drop to 0 otherwise.
    void update(const GlobalPlayerObject & seen);

    std::ostream & print(std::ostream & os) const;

  private:
    SideID M_side;
    int M_unum;
    bool M_goalie;
    Vector2D M_pos;
    Vector2D M_vel;
    AngleDeg M_body;
    AngleDeg M_face;
    int M_pointto_cycle;
    AngleDeg M_pointto_angle;
    int M_tackle_cycle;
};

}  // namespace vesk

#endif
