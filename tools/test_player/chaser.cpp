/*
 * Picks one command toward the ball from a BallView: a search turn toward the side it was last on
 * when it is unknown, nothing within reach, a turn when it lies outside the tolerance, and
 * otherwise a dash. Turns go through turnMoment and turnFor, and *turn receives the angle that the
 * clamped moment really gives.
 */
#include "tools/test_player/chaser.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace test_player {

namespace {

const double MAX_MOMENT = 180.0;

std::string command(const char * name, double a) {
    std::ostringstream out;
    out << '(' << name << ' ' << a << ')';
    return out.str();
}

}  // namespace

Chaser::Chaser(double dash_power, double kick_power)
    : M_dash_power(dash_power), M_kick_power(kick_power) {}

std::string Chaser::chase(const BallView & ball, double reach, const BodyMotion & body,
                          double * turn) const {
    *turn = 0.0;
    if (!ball.known) {
        return turnCommand(ball.dir < 0.0 ? -SEARCH_TURN : SEARCH_TURN, body, turn);
    }
    if (ball.dist <= reach) return "";
    if (std::fabs(ball.dir) > tolerance(ball.dist, reach)) {
        return turnCommand(ball.dir, body, turn);
    }
    return command("dash", M_dash_power);
}

std::string Chaser::kick(double dir) const {
    std::ostringstream out;
    out << "(kick " << M_kick_power << ' ' << normalizeDeg(dir) << ')';
    return out.str();
}

double Chaser::turnMoment(double angle, const BodyMotion & body) {
    const double moment = angle * (1.0 + body.inertia_moment * body.speed);
    // Clamped at plus or minus 180: at speed 1 and inertia 5, a 45 degree turn needs 270, gets
    // 180, and turnFor then gives only 30.
    return std::max(-MAX_MOMENT, std::min(MAX_MOMENT, moment));
}

double Chaser::turnFor(double moment, const BodyMotion & body) {
    return moment / (1.0 + body.inertia_moment * body.speed);
}

double Chaser::tolerance(double dist, double reach) {
    // Half the reach seen across the distance: with reach 1 and distance 10, atan2(0.5, 10) is
    // about 2.9 degrees, so MIN_TOLERANCE of 4 applies.
    return std::max(MIN_TOLERANCE, toDeg(std::atan2(0.5 * reach, dist)));
}

std::string Chaser::turnCommand(double angle, const BodyMotion & body, double * turn) const {
    const double moment = turnMoment(normalizeDeg(angle), body);
    *turn = turnFor(moment, body);
    return command("turn", moment);
}

}  // namespace test_player
