/*
 * Holds the ball's place relative to the body between sees: seen replaces it, moved subtracts the
 * player's own step, turned rotates it back by the turn, and missed forgets it when the last see
 * should have shown it. view marks it unknown once it is more than MAX_AGE cycles old.
 */
#include "tools/test_player/ball_memory.h"

#include <cmath>

namespace test_player {

BallMemory::BallMemory()
    : M_known(false), M_relative(), M_seen_time(-1), M_moved_time(-1), M_last_dir(1.0) {}

void BallMemory::seen(int time, double dist, double dir_from_body) {
    M_known = true;
    M_relative = Vec2::polar(dist, dir_from_body);
    M_seen_time = time;
    M_moved_time = time;
    M_last_dir = dir_from_body;
}

void BallMemory::missed(int time, double neck) {
    if (!M_known) return;
    if (std::fabs(normalizeDeg(M_relative.dirDeg() - neck)) < SURE_VIEW_HALF_ANGLE ||
        M_relative.length() < SURE_FELT_DISTANCE || time - M_seen_time > MAX_AGE) {
        M_known = false;
    }
}

void BallMemory::moved(int time, const Vec2 & displacement) {
    // Ignores a step for the cycle of the last see or move, so a step that the see already shows
    // is not taken off a second time.
    if (!M_known || time <= M_moved_time) return;
    M_relative = M_relative - displacement;
    M_moved_time = time;
}

void BallMemory::turned(double angle) {
    if (!M_known) return;
    M_relative = M_relative.rotated(-angle);
    M_last_dir = M_relative.dirDeg();
}

BallView BallMemory::view(int time) const {
    BallView view;
    view.known = M_known && time - M_seen_time <= MAX_AGE;
    view.fresh = M_known && time == M_seen_time;
    view.dist = M_relative.length();
    view.dir = view.known ? M_relative.dirDeg() : M_last_dir;
    return view;
}

}  // namespace test_player
