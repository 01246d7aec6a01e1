/*
 * Guards each draw so that a range the distribution cannot take yields a fixed value;
 * drawShotSpeed settles the ceiling cases before passing a real range on.
 */
#include "program/drill_draws.h"

#include <boost/random/uniform_real_distribution.hpp>
#include <cmath>

double uniformReal(boost::random::mt19937 & engine, double min, double max) {
    // The width check catches min -1e308 with max 1e308, whose difference overflows to infinity.
    if (!std::isfinite(min) || !std::isfinite(max) || !(min < max) || !std::isfinite(max - min)) {
        return std::isfinite(min) ? min : 0.0;
    }
    boost::random::uniform_real_distribution<double> dist(min, max);
    return dist(engine);
}

double drawShotSpeed(boost::random::mt19937 & engine, double min_speed, double max_speed) {
    if (!std::isfinite(max_speed)) {
        return 0.0;
    }
    if (max_speed <= min_speed) {
        return max_speed > 0.0 ? max_speed : 0.0;
    }
    return uniformReal(engine, min_speed, max_speed);
}
