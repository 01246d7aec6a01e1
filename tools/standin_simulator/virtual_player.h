#ifndef VESK_STANDIN_SIMULATOR_VIRTUAL_PLAYER_H
#define VESK_STANDIN_SIMULATOR_VIRTUAL_PLAYER_H

#include <string>

#include "tools/standin_simulator/vec2.h"

namespace standin {

// A player that exists only inside the stand-in: it has a place, a velocity,
// a body direction and a player type, and moves only when told to chase.
class VirtualPlayer {
  public:
    VirtualPlayer(const std::string & team, bool left, int unum, bool goalie);

    const std::string & team() const { return M_team; }
    bool left() const { return M_left; }
    int unum() const { return M_unum; }
    bool goalie() const { return M_goalie; }
    const Vec2 & pos() const { return M_pos; }
    const Vec2 & vel() const { return M_vel; }
    double body() const { return M_body; }
    double neck() const { return M_neck; }
    int type() const { return M_type; }

    // A move: the player stands still at pos; body in degrees.
    void place(const Vec2 & pos);
    // Whether the trainer has ever moved this player.
    bool movedByTrainer() const { return M_moved_by_trainer; }
    void markMovedByTrainer() { M_moved_by_trainer = true; }
    void setBody(double body) { M_body = body; }
    void setType(int type) { M_type = type; }
    void stop() { M_vel = Vec2(); }
    // A collision with the ball: he is put at pos, and his velocity is
    // multiplied by bounce.
    void collide(const Vec2 & pos, double bounce);

    // One cycle of running at most speed metres towards target, halting
    // stop_dist short of it. The velocity left over decays by decay.
    void chase(const Vec2 & target, double speed, double stop_dist, double decay);

  private:
    std::string M_team;
    bool M_left;
    int M_unum;
    bool M_goalie;
    Vec2 M_pos;
    Vec2 M_vel;
    double M_body;
    double M_neck;
    int M_type;
    bool M_moved_by_trainer;
};

}  // namespace standin

#endif
