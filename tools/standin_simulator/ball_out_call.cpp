#include "tools/standin_simulator/ball_out_call.h"

#include <algorithm>
#include <cmath>

namespace standin {

namespace {

// The lines, and how far beyond them the ball's centre must be (ball_size)
// before it is out: a ball 0.04 m over a line is still in play.
const double PITCH_HALF_LENGTH = 52.5;
const double PITCH_HALF_WIDTH = 34.0;
const double BALL_SIZE = 0.085;
// The spots, as the simulator put the ball: the corner kick corner_kick_margin
// (1) from both lines, the goal kick at the goal area's outer corner (5.5 m
// deep, 18.32 m wide).
const double CORNER_KICK_X = 51.5;
const double CORNER_KICK_Y = 33.0;
const double GOAL_KICK_X = 47.0;
const double GOAL_KICK_Y = 9.16;

char otherSide(char side) {
    return side == 'l' ? 'r' : 'l';
}

double signOf(double v) {
    return v < 0.0 ? -1.0 : 1.0;
}

}  // namespace

bool BallOutCall::isOut(const Vec2 & pos) {
    return std::fabs(pos.x) > PITCH_HALF_LENGTH + BALL_SIZE ||
           std::fabs(pos.y) > PITCH_HALF_WIDTH + BALL_SIZE;
}

BallOutCall::BallOutCall(const Vec2 & pos, char toucher) : M_cleared(CLEAR_BOTH) {
    if (std::fabs(pos.x) > PITCH_HALF_LENGTH + BALL_SIZE) {
        overGoalLine(pos, toucher);
    } else {
        overSideLine(pos, toucher);
    }
}

// The ball goes on the line where the step left it, not where it crossed;
// a ball past the corner flag along the line stays at the flag.
void BallOutCall::overSideLine(const Vec2 & pos, char toucher) {
    M_spot = Vec2(std::min(PITCH_HALF_LENGTH, std::max(-PITCH_HALF_LENGTH, pos.x)),
                  signOf(pos.y) * PITCH_HALF_WIDTH);
    if (toucher == 0) {
        M_texts = {"drop_ball", "play_on"};
        M_play_mode = "play_on";
        M_cleared = CLEAR_BOTH;
        return;
    }
    M_play_mode = std::string("kick_in_") + otherSide(toucher);
    M_texts = {M_play_mode};
    M_cleared = toucher == 'l' ? CLEAR_LEFT : CLEAR_RIGHT;
}

// The right end is the one the left side attacks.
void BallOutCall::overGoalLine(const Vec2 & pos, char toucher) {
    const double sx = signOf(pos.x);
    const double sy = signOf(pos.y);
    const char defender = sx > 0.0 ? 'r' : 'l';
    const char attacker = otherSide(defender);
    const char cleared = toucher == defender ? defender : attacker;
    if (toucher == defender) {
        M_play_mode = std::string("corner_kick_") + attacker;
        M_spot = Vec2(sx * CORNER_KICK_X, sy * CORNER_KICK_Y);
    } else {
        M_play_mode = std::string("goal_kick_") + defender;
        M_spot = Vec2(sx * GOAL_KICK_X, sy * GOAL_KICK_Y);
    }
    M_texts = {M_play_mode};
    M_cleared = cleared == 'l' ? CLEAR_LEFT : CLEAR_RIGHT;
}

}  // namespace standin
