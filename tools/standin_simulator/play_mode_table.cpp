/*
 * Answers three questions about the play-mode names the trainer sends: whether a name is one of
 * the 51 known modes, whether it is one of the 18 in which the clock stops, and whether setting it
 * is announced. The known and stopping sets are built from the arrays below on first use and kept
 * in function-local statics. Lookups are therefore exact, case-sensitive string matches, so
 * "Play_On" is unknown.
 */
#include "tools/standin_simulator/play_mode_table.h"

#include <iterator>
#include <set>

namespace standin {

namespace {

// These seven names are used as they stand, without a side suffix.
const char * const PLAIN_MODES[] = {
    "before_kick_off", "time_over", "play_on",     "drop_ball",
    "first_half_over", "pause",     "human_judge",
};

// Each of these exists with the suffix _l and _r.
const char * const SIDED_MODES[] = {
    "kick_off",
    "kick_in",
    "free_kick",
    "corner_kick",
    "goal_kick",
    "goal",
    "offside",
    "penalty_kick",
    "foul_charge",
    "foul_push",
    "foul_multiple_attack",
    "foul_ballout",
    "back_pass",
    "free_kick_fault",
    "catch_fault",
    "indirect_free_kick",
    "penalty_setup",
    "penalty_ready",
    "penalty_taken",
    "penalty_miss",
    "penalty_score",
    "illegal_defense",
};

// Every entry here is also in SIDED_MODES and gets both suffixes, so every stopping mode is also a
// known mode.
const char * const STOPPING_SIDED_MODES[] = {
    "goal",      "offside",         "foul_charge", "foul_push",
    "back_pass", "free_kick_fault", "catch_fault", "illegal_defense",
};

std::set<std::string> buildKnown() {
    std::set<std::string> modes(std::begin(PLAIN_MODES), std::end(PLAIN_MODES));
    for (const char * mode : SIDED_MODES) {
        modes.insert(std::string(mode) + "_l");
        modes.insert(std::string(mode) + "_r");
    }
    return modes;
}

std::set<std::string> buildStopping() {
    // Only these two unsided modes stop the clock; play_on, pause and the rest do not.
    std::set<std::string> modes = {"before_kick_off", "time_over"};
    for (const char * mode : STOPPING_SIDED_MODES) {
        modes.insert(std::string(mode) + "_l");
        modes.insert(std::string(mode) + "_r");
    }
    return modes;
}

}  // namespace

bool PlayModeTable::isKnown(const std::string & mode) {
    static const std::set<std::string> S_known = buildKnown();
    return S_known.count(mode) > 0;
}

bool PlayModeTable::stopsClock(const std::string & mode) {
    static const std::set<std::string> S_stopping = buildStopping();
    return S_stopping.count(mode) > 0;
}

// No other list is consulted, so any name except the two goal modes returns true, whether it is
// known or not.
bool PlayModeTable::isAnnounced(const std::string & mode) {
    return mode != "goal_l" && mode != "goal_r";
}

}  // namespace standin
