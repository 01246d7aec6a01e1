#ifndef VESK_STANDIN_SIMULATOR_PLAY_MODE_TABLE_H
#define VESK_STANDIN_SIMULATOR_PLAY_MODE_TABLE_H

#include <string>

namespace standin {

// The play modes the trainer may set with (change_mode M), by wire name.
class PlayModeTable {
  public:
    static bool isKnown(const std::string & mode);
    // Modes in which the cycle counter stands still and nothing moves.
    static bool stopsClock(const std::string & mode);
    // goal_l and goal_r are set silently; every other change is announced.
    static bool isAnnounced(const std::string & mode);
};

}  // namespace standin

#endif
