#ifndef VESK_TEST_PLAYER_CHASER_H
#define VESK_TEST_PLAYER_CHASER_H

#include <string>

#include "tools/test_player/ball_memory.h"

namespace test_player {

// The player's body this cycle, as far as running and turning go.
struct BodyMotion {
    double speed = 0.0;           // metres per cycle
    double inertia_moment = 5.0;  // of his type: a running player turns less
};

// Decides one command toward the ball: turn to face it, dash at it, or kick
// it. Knows nothing of messages or sockets.
class Chaser {
  public:
    // An unknown ball is looked for by turns of this size, smaller than the
    // view cone so that nothing is skipped.
    static constexpr double SEARCH_TURN = 60.0;
    // The least error in direction that is corrected by a turn.
    static constexpr double MIN_TOLERANCE = 4.0;

    Chaser(double dash_power, double kick_power);

    // "(turn M)" or "(dash P)" toward the ball, a search turn when it is
    // unknown, and "" when it is within reach. *turn gets the angle the body
    // is expected to turn (0 unless the command is a turn).
    std::string chase(const BallView & ball, double reach, const BodyMotion & body,
                      double * turn) const;
    // "(kick P D)" toward dir, degrees from the body.
    std::string kick(double dir) const;

    // The moment that turns the body by angle at this speed, and the turn a
    // moment gives; the simulator divides by 1 + inertia_moment * speed.
    static double turnMoment(double angle, const BodyMotion & body);
    static double turnFor(double moment, const BodyMotion & body);

  private:
    // The error in direction that still brings the ball within reach.
    static double tolerance(double dist, double reach);
    std::string turnCommand(double angle, const BodyMotion & body, double * turn) const;

    double M_dash_power;
    double M_kick_power;
};

}  // namespace test_player

#endif
