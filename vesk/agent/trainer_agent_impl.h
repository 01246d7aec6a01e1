#ifndef VESK_AGENT_TRAINER_AGENT_IMPL_H
#define VESK_AGENT_TRAINER_AGENT_IMPL_H

#include <sstream>

#include "vesk/agent/init_handshake.h"
#include "vesk/agent/trainer_message_dispatch.h"
#include "vesk/common/game_time.h"
#include "vesk/playertype/player_type_analyzer.h"
#include "vesk/world/game_mode.h"
#include "vesk/world/global_visual_sensor.h"

namespace vesk {

class BasicClient;
class GlobalWorldModel;
class TrainerAgent;
class TrainerCommand;
class TrainerConfig;

// The trainer agent's private side: its notion of the server time, the play
// mode the referee announced, the last parsed see_global, the judge of the
// player types, the message dispatch that keeps them up to date, and the
// steps of a run that a concrete trainer has no business calling. It is
// built by the agent it belongs to and lives exactly as long.
class TrainerAgentImpl {
  public:
    // Reads agent's world model, which must already be built.
    explicit TrainerAgentImpl(TrainerAgent & agent);

    // The private side of agent, for the library's own code and its tests;
    // this header is not installed.
    static TrainerAgentImpl & of(TrainerAgent & agent);

    GlobalWorldModel & world();
    const TrainerConfig & config() const;
    // Null until the agent is initialised with a client.
    BasicClient * client() const;
    // An offline replay: its messages are taken as they were recorded.
    bool replaying() const;
    TrainerMessageDispatch & dispatch() { return M_dispatch; }

    // TrainerAgent::sendCommand.
    bool sendCommand(const TrainerCommand & com);
    // Sends the init; false, with a line said, when the server is not alive
    // or the init could not be sent (the run then ends).
    bool sendInitCommand();
    // A trainer has no goodbye message: this only ends the run.
    void sendByeCommand();
    // Runs the decision of the current time step, once per time stamp, and
    // answers a pending "(think)".
    void action();
    // Calls the agent's wake-up end hook, if it has one.
    void endWakeUp() const;
    // Tells the concrete trainer of a reply (TrainerAgent::handleReply).
    void handleReply(const char * msg);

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
    // Reads the agent's world model and tells it the types it concludes.
    PlayerTypeAnalyzer M_type_analyzer;

  private:
    TrainerAgentImpl(const TrainerAgentImpl &) = delete;
    TrainerAgentImpl & operator=(const TrainerAgentImpl &) = delete;

    TrainerAgent & M_agent;
    std::ostringstream M_command_stream;
    TrainerMessageDispatch M_dispatch;
};

}  // namespace vesk

#endif
