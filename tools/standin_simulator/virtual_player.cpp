/*
 * Implements the three ways a player's position changes: place sets it and stops him, collide sets
 * it and scales the velocity, and chase advances one capped step.
 */
#include "tools/standin_simulator/virtual_player.h"

#include <algorithm>
#include <cmath>

namespace standin {

VirtualPlayer::VirtualPlayer(const std::string & team, bool left, int unum, bool goalie)
    : M_team(team),
      M_left(left),
      M_unum(unum),
      M_goalie(goalie),
      // Where the simulator puts a player that has just connected.
      M_pos((left ? -3.0 : 3.0) * unum, -37.0),
      M_body(0.0),
      M_neck(0.0),
      M_type(0),
      M_moved_by_trainer(false) {}

void VirtualPlayer::place(const Vec2 & pos) {
    M_pos = pos;
    M_vel = Vec2();
}

void VirtualPlayer::collide(const Vec2 & pos, double bounce) {
    M_pos = pos;
    M_vel = M_vel * bounce;
}

void VirtualPlayer::chase(const Vec2 & target, double speed, double stop_dist, double decay) {
    const Vec2 to = target - M_pos;
    const double dist = to.length();
    // Arrived, give or take rounding.
    if (dist <= stop_dist + 1.0e-6) {
        M_vel = Vec2();
        return;
    }
    // The step is capped both by speed and by the distance left to the halt. For example, 1.2 m
    // from the target with speed 1 and stop_dist 0.5, the factor is min(1, 0.7)/1.2, so he ends
    // exactly 0.5 m short.
    const Vec2 step = to * (std::min(speed, dist - stop_dist) / dist);
    M_pos = M_pos + step;
    M_vel = step * decay;
    // Degrees in the range -180 to 180.
    M_body = std::atan2(step.y, step.x) * 180.0 / M_PI;
}

}  // namespace standin
