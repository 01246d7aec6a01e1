#ifndef VESK_TRIAL_TRIAL_RECORD_H
#define VESK_TRIAL_TRIAL_RECORD_H

#include <string>

#include "vesk/common/side_id.h"
#include "vesk/trial/trial_outcome.h"

namespace vesk {

// What one trial of a shooting drill was and how it ended: one line of a
// statistics file. Distances in metres, angles in degrees, times in cycles.
struct TrialRecord {
    long trial = 0;        // 1 for the first trial of a run
    long shot_cycle = 0;   // the cycle the ball was shot in
    double place_x = 0.0;  // where the trained player was put
    double place_y = 0.0;
    double shot_speed = 0.0;
    double shot_dir = 0.0;  // direction of the shot
    // The shot's direction minus the player's bearing from the shot point,
    // in [-180, 180].
    double angle_to_bearing = 0.0;
    TrialOutcome outcome = TRIAL_NONE;
    SideID kicker_side = NEUTRAL;  // NEUTRAL: nobody could kick the ball
    int kicker_unum = 0;
    long cycles = 0;  // from the shot to the end
    double ball_x = 0.0;
    double ball_y = 0.0;
    double player_dist = -1.0;  // trained player to ball at the end; -1: not seen
    int player_type = -1;       // -1: not known
    long long seed = -1;        // the random seed of the run; -1: not known
    std::string team;           // the trained team
    int unum = 1;               // the trained player

    // Only in runs whose shot speed adapts to the player: the speed the
    // estimator chose, and its reach threshold estimate (posterior mean, the
    // ends of the 95 % interval) and slope after this trial's outcome.
    bool adaptive = false;
    double adapt_speed = 0.0;
    double threshold = 0.0;
    double threshold_low = 0.0;
    double threshold_high = 0.0;
    double slope = 0.0;

    bool hasKicker() const { return kicker_side != NEUTRAL; }
};

}  // namespace vesk

#endif
