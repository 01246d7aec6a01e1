#ifndef VESK_AGENT_TRAINER_AGENT_IMPL_H
#define VESK_AGENT_TRAINER_AGENT_IMPL_H

#include <sstream>

#include "vesk/agent/init_handshake.h"
#include "vesk/common/game_time.h"
#include "vesk/world/game_mode.h"
#include "vesk/world/global_visual_sensor.h"

namespace vesk {

// The trainer agent's private state: its notion of the server time, the play
// mode the referee announced and the last parsed see_global.
class TrainerAgentImpl {
  public:
    TrainerAgentImpl();

    // Takes over the cycle that a message carries. While the play mode stops
    // the server's clock, every see_global (by_sense) of the same cycle is a
    // new time stamp: the stopped count advances.
    void updateCurrentTime(const long & new_cycle, bool by_sense);

    // Follows the play mode that was just accepted.
    void updateServerStatus();

    // A stream with the default number format, emptied for each command.
    std::ostringstream & commandStream();

    bool M_think_received;        // a (think) waits for its (done)
    bool M_server_cycle_stopped;  // the play mode stops the server's clock
    GameTime M_last_decision_time;
    GameTime M_current_time;
    GameMode M_game_mode;
    GlobalVisualSensor M_visual;
    // The time of the last see_global merged into the world model. The world
    // model's own time also moves with play-mode changes, so it cannot tell
    // whether the snapshot of a time stamp is still to be merged.
    GameTime M_see_global_time;
    InitHandshake M_handshake;

  private:
    TrainerAgentImpl(const TrainerAgentImpl &) = delete;
    TrainerAgentImpl & operator=(const TrainerAgentImpl &) = delete;

    std::ostringstream M_command_stream;
};

}  // namespace vesk

#endif
