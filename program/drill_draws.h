#ifndef VESK_PROGRAM_DRILL_DRAWS_H
#define VESK_PROGRAM_DRILL_DRAWS_H

#include <boost/random/mersenne_twister.hpp>

// The drill's random draws from its own engine, safe against any range a
// setting or a server parameter could give.

// A uniform draw in [min, max). Without a finite, non-empty range (its width
// finite too) nothing is drawn and the floor is the answer (0 when the floor
// is no number).
double uniformReal(boost::random::mt19937 & engine, double min, double max);

// A shot speed in [min_speed, max_speed). A ceiling not above the floor
// leaves no range to draw from; the ball then goes at the ceiling. An
// infinite or NaN ceiling, however it came, is no ceiling either: the ball
// then stays.
double drawShotSpeed(boost::random::mt19937 & engine, double min_speed, double max_speed);

#endif
