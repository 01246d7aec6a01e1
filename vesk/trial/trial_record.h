#ifndef VESK_TRIAL_TRIAL_RECORD_H
#define VESK_TRIAL_TRIAL_RECORD_H

#include <algorithm>
#include <string>
#include <vector>

#include "vesk/common/side_id.h"
#include "vesk/trial/trial_outcome.h"
#include "vesk/trial/trial_vars.h"

namespace vesk {

// What one trial of a drill was and how it ended: one line of a statistics
// file. Distances in metres, angles in degrees, times in cycles.
//
// Every drill's trial has the fields below but those of the shot; a trial of
// the shooting drill (`shot`, the default) starts with its shot and carries
// the shot's fields, any other drill's trial starts where the drill put the
// ball (start_cycle, ball_start_*) instead. Any trial may carry the drill's
// own values in `vars`.
struct TrialRecord {
    long trial = 0;  // 1 for the first trial of a run
    bool shot = true;
    // The shot's fields: shot_cycle to angle_to_bearing, seen_shot_speed to
    // dist_at_shot, the speed range and the adaptive fields.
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
    // How the type is known: "start" (every player begins as type 0), "set"
    // (the trainer's own change, confirmed), "estimated" (the type analyser's
    // evidence contradicted the known type). Empty when not known.
    std::string player_type_source;
    // The reach of that type in this game (the same id means other
    // parameters in another game); -1: not known.
    double kickable_area = -1.0;
    // The ball's velocity as first seen after the shot: the simulator's noise
    // moves it from the commanded shot_speed and shot_dir. -1: not seen.
    double seen_shot_speed = -1.0;
    double seen_shot_dir = 0.0;
    // The trained player at the shot (he moves while the drill waits to
    // shoot) and his distance to the ball then; dist_at_shot -1: not seen.
    double player_x_at_shot = 0.0;
    double player_y_at_shot = 0.0;
    double dist_at_shot = -1.0;
    long long seed = -1;  // the random seed of the run; -1: not known
    std::string team;     // the trained team
    int unum = 1;         // the trained player

    // Only when not `shot`: the cycle the trial started in, and the ball's
    // position and velocity the drill started it with.
    long start_cycle = 0;
    double ball_start_x = 0.0;
    double ball_start_y = 0.0;
    double ball_start_vx = 0.0;
    double ball_start_vy = 0.0;

    // The drill's own values of this trial.
    TrialVars vars;

    // The run's settings, so that a report over merged files can name them:
    // the cycle limit (0: none), the shot speed range and the protocol
    // version. -1 (0 for the version): not recorded (older files).
    int trial_cycles = -1;
    double shot_speed_min = -1.0;
    double shot_speed_max = -1.0;
    double version = 0.0;

    // Only in runs whose shot speed adapts to the player: the speed the
    // estimator chose, and its reach threshold estimate (posterior mean, the
    // ends of the 95 % interval) and slope after this trial's outcome.
    bool adaptive = false;
    double adapt_speed = 0.0;
    double threshold = 0.0;
    double threshold_low = 0.0;
    double threshold_high = 0.0;
    double slope = 0.0;
    // The estimated probability of reaching the slowest ball (the curve's
    // ceiling), and, when the estimate is not to be trusted (threshold at an
    // end of the range, slope at its prior's bound), why in words; empty
    // otherwise.
    double ceiling = 0.0;
    std::string adapt_note;

    // The number fields left out because no real run could have measured
    // their values (a broken or hostile simulator): such a field holds its
    // default here and means nothing. A var's number left out is named
    // "vars.NAME" and is missing from `vars`.
    std::vector<std::string> omitted;

    bool hasKicker() const { return kicker_side != NEUTRAL; }
    bool omits(const std::string & field) const {
        return std::find(omitted.begin(), omitted.end(), field) != omitted.end();
    }
};

}  // namespace vesk

#endif
