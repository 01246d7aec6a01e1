#ifndef VESK_TEST_PLAYER_BALL_MEMORY_H
#define VESK_TEST_PLAYER_BALL_MEMORY_H

#include "tools/test_player/vec2.h"

namespace test_player {

// What the player knows of the ball this cycle, in the frame of his body.
struct BallView {
    bool known = false;
    bool fresh = false;  // seen or told this very cycle, not carried forward
    double dist = 0.0;
    double dir = 0.0;  // degrees from the body; when unknown, the side it was last on
};

// The ball as last seen, carried from one see to the next by the player's own
// moves: the simulator sends a see only every other cycle at normal view, and
// a chaser that stood still in between would lose half its time. The ball's
// own motion is not followed; the next see corrects it.
class BallMemory {
  public:
    // Cycles an unseen ball is still believed where it was carried to.
    static constexpr int MAX_AGE = 10;
    // A ball believed within this angle of the face should have been seen.
    static constexpr double SURE_VIEW_HALF_ANGLE = 45.0;
    // A see shows the ball within 3 m (server_param visible_distance) even
    // behind the player, as "B"; believed nearer than this, it should be in
    // the see.
    static constexpr double SURE_FELT_DISTANCE = 2.5;

    BallMemory();

    void seen(int time, double dist, double dir_from_body);
    // A see without the ball; neck is the face's angle from the body.
    void missed(int time, double neck);
    // The player's own displacement over the last step, in the body's frame.
    void moved(int time, const Vec2 & displacement);
    // The body turned by angle degrees.
    void turned(double angle);

    BallView view(int time) const;

  private:
    bool M_known;
    Vec2 M_relative;
    int M_seen_time;
    int M_moved_time;
    double M_last_dir;
};

}  // namespace test_player

#endif
