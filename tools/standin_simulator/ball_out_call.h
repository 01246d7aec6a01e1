#ifndef VESK_STANDIN_SIMULATOR_BALL_OUT_CALL_H
#define VESK_STANDIN_SIMULATOR_BALL_OUT_CALL_H

#include <string>
#include <vector>

#include "tools/standin_simulator/vec2.h"

namespace standin {

// The referee's call on a ball that has left the pitch over a side line, or
// over a goal line outside the goal, as the simulator makes it with
// coach_w_referee: the side that touched the ball last decides.
//   - side line, nobody touched: a drop ball, announced as drop_ball and then
//     play_on in the same step, play going on;
//   - side line, touched: kick_in for the other side;
//   - goal line, the defending side touched last: corner_kick for the
//     attackers;
//   - goal line, nobody or the attackers touched last: goal_kick for the
//     defenders.
// A ball beyond both lines is judged at the goal line, whichever it crossed
// first. Goals are called before this, and apart.
class BallOutCall {
  public:
    // The players who must stand back from the ball's spot.
    enum Cleared {
        CLEAR_LEFT,
        CLEAR_RIGHT,
        CLEAR_BOTH,
    };

    // Whether a ball at pos, where a step left it, is out: its centre more
    // than its size beyond a side line or a goal line.
    static bool isOut(const Vec2 & pos);

    // The call on a ball out at pos (isOut(pos)), last touched by the side
    // toucher: 'l', 'r', or 0 for nobody since the last play-mode change.
    BallOutCall(const Vec2 & pos, char toucher);

    // The referee's texts in the order they are heard.
    const std::vector<std::string> & texts() const { return M_texts; }
    // The play mode in force after the step.
    const std::string & playMode() const { return M_play_mode; }
    // Where the ball is put, at rest.
    const Vec2 & spot() const { return M_spot; }
    Cleared cleared() const { return M_cleared; }

  private:
    void overSideLine(const Vec2 & pos, char toucher);
    void overGoalLine(const Vec2 & pos, char toucher);

    std::vector<std::string> M_texts;
    std::string M_play_mode;
    Vec2 M_spot;
    Cleared M_cleared;
};

}  // namespace standin

#endif
