/*
 * Maps the simulator's play-mode numbers to the names used in change_mode commands, by indexing a
 * table laid out in the order of the PlayMode enumeration.
 */
#include "vesk/common/play_mode.h"

namespace vesk {

namespace {

// One entry per PlayMode value, with the index equal to the value; PM_Null and 50 to 54 hold the
// empty string. Inserting a name would shift every later mode.
const char * const PLAY_MODE_WIRE_NAMES[PLAY_MODE_COUNT] = {
    "",
    "before_kick_off",
    "time_over",
    "play_on",
    "kick_off_l",
    "kick_off_r",
    "kick_in_l",
    "kick_in_r",
    "free_kick_l",
    "free_kick_r",
    "corner_kick_l",
    "corner_kick_r",
    "goal_kick_l",
    "goal_kick_r",
    "goal_l",
    "goal_r",
    "drop_ball",
    "offside_l",
    "offside_r",
    "penalty_kick_l",
    "penalty_kick_r",
    "first_half_over",
    "pause",
    "human_judge",
    "foul_charge_l",
    "foul_charge_r",
    "foul_push_l",
    "foul_push_r",
    "foul_multiple_attack_l",
    "foul_multiple_attack_r",
    "foul_ballout_l",
    "foul_ballout_r",
    "back_pass_l",
    "back_pass_r",
    "free_kick_fault_l",
    "free_kick_fault_r",
    "catch_fault_l",
    "catch_fault_r",
    "indirect_free_kick_l",
    "indirect_free_kick_r",
    "penalty_setup_l",
    "penalty_setup_r",
    "penalty_ready_l",
    "penalty_ready_r",
    "penalty_taken_l",
    "penalty_taken_r",
    "penalty_miss_l",
    "penalty_miss_r",
    "penalty_score_l",
    "penalty_score_r",
    "",
    "",
    "",
    "",
    "",
};

}  // namespace

const char * playModeWireName(int mode) {
    // A value cast in from outside the numbering must not index past the table.
    if (mode < 0 || mode >= PLAY_MODE_COUNT) {
        return "";
    }
    // Example: 3 gives "play_on", while 50 and 55 both give the empty string.
    return PLAY_MODE_WIRE_NAMES[mode];
}

}  // namespace vesk
