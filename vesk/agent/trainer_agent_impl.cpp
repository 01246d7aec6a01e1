/*
 * Carries the trainer's state behind TrainerAgent and reaches the agent's world model, options and
 * client through friend access. Commands are written into one reused stream and sent through the
 * client. action() lets the concrete trainer decide at most once per server time, then answers a
 * pending "(think)" with "(done)". updateCurrentTime() advances the time from each message's cycle
 * and, while the server cycle is stopped, counts the stopped steps of sense messages.
 */
#include "vesk/agent/trainer_agent_impl.h"

#include <climits>
#include <ostream>
#include <string>

#include "vesk/agent/trainer_agent.h"
#include "vesk/agent/trainer_command.h"
#include "vesk/common/diagnostics.h"
#include "vesk/network/basic_client.h"

namespace vesk {

// The last decision time (-1, 0) differs from the start time (0, 0), so the first action() calls
// actionImpl(). The type analyzer can take the agent's world model because that member is built
// before M_impl.
TrainerAgentImpl::TrainerAgentImpl(TrainerAgent & agent)
    : M_think_received(false),
      M_server_cycle_stopped(true),
      M_last_decision_time(-1, 0),
      M_current_time(0, 0),
      M_see_global_time(-1, 0),
      M_type_analyzer(agent.M_worldmodel),
      M_agent(agent),
      M_dispatch(*this) {}

TrainerAgentImpl & TrainerAgentImpl::of(TrainerAgent & agent) {
    return *agent.M_impl;
}

GlobalWorldModel & TrainerAgentImpl::world() {
    return M_agent.M_worldmodel;
}

const TrainerConfig & TrainerAgentImpl::config() const {
    return M_agent.M_config;
}

BasicClient * TrainerAgentImpl::client() const {
    return M_agent.M_client;
}

bool TrainerAgentImpl::replaying() const {
    return client() != nullptr && client()->isOffline();
}

bool TrainerAgentImpl::sendCommand(const TrainerCommand & com) {
    std::ostringstream & os = commandStream();
    com.toStr(os);
    const std::string text = os.str();
    if (text.empty()) {
        return false;
    }

    BasicClient * const sender = client();
    if (sender && sender->sendMessage(text.c_str()) > 0) {
        // "(done)" goes out every cycle and is kept out of the command log.
        if (text != "(done)") {
            Diagnostics::i().commands() << "OK send command [" << text << "]" << std::endl;
        }
        return true;
    }
    Diagnostics::i().info() << "failed to send command [" << text << "]" << std::endl;
    return false;
}

bool TrainerAgentImpl::sendInitCommand() {
    if (!client() || !client()->isServerAlive()) {
        Diagnostics::i().error() << "trainer: server is not alive" << std::endl;
        return false;
    }

    if (!sendCommand(TrainerInitCommand(config().version()))) {
        Diagnostics::i().error() << "trainer: Failed to init...\nExit." << std::endl;
        sendByeCommand();
        return false;
    }
    Diagnostics::i().error() << "trainer: send init" << std::endl;
    return true;
}

// No bye text is sent: only the client's stop is requested.
void TrainerAgentImpl::sendByeCommand() {
    if (client()) {
        client()->requestStop();
    }
}

void TrainerAgentImpl::action() {
    if (M_last_decision_time != M_current_time) {
        M_agent.actionImpl();
        M_last_decision_time = M_current_time;
    }

    if (M_think_received) {
        sendCommand(TrainerDoneCommand());
        // Clearing the flag lets handleMessage() read messages again at the next wake-up.
        M_think_received = false;
    }
}

void TrainerAgentImpl::endWakeUp() const {
    if (M_agent.M_wake_up_end) {
        M_agent.M_wake_up_end();
    }
}

void TrainerAgentImpl::handleReply(const char * msg) {
    M_agent.handleReply(msg);
}

void TrainerAgentImpl::updateCurrentTime(const long & new_cycle, bool by_sense) {
    if (!M_server_cycle_stopped) {
        M_current_time.assign(new_cycle, 0);
        return;
    }

    if (new_cycle == M_current_time.cycle()) {
        // In stopped mode the cycle stays put and only a sense message counts one more stopped
        // step, e.g. (100, 3) becomes (100, 4).
        if (by_sense) {
            M_current_time.assign(new_cycle, M_current_time.stopped() + 1);
        }
        return;
    }

    // Written without new_cycle - 1: a cycle read from a message may be the
    // smallest long.
    const long cycle = M_current_time.cycle();
    // Testing LONG_MAX first keeps cycle + 1 from overflowing. A jump such as 100 to 102 is
    // reported, yet still taken.
    if (cycle == LONG_MAX || new_cycle != cycle + 1) {
        Diagnostics::i().error() << "trainer: server cycle stopped mode:"
                                 << " previous server time is incorrect?? " << M_current_time
                                 << " -> " << new_cycle << std::endl;
    }
    M_current_time.assign(new_cycle, 0);
}

void TrainerAgentImpl::updateServerStatus() {
    M_server_cycle_stopped = M_game_mode.isServerCycleStoppedMode();
}

std::ostringstream & TrainerAgentImpl::commandStream() {
    // Reused rather than rebuilt for every command; the format is reset so
    // that nothing a command did to it carries over.
    M_command_stream.str(std::string());
    M_command_stream.clear();
    // dec with skipws, and precision 6, are a new stream's defaults.
    M_command_stream.flags(std::ios_base::dec | std::ios_base::skipws);
    M_command_stream.precision(6);
    M_command_stream.width(0);
    M_command_stream.fill(' ');
    return M_command_stream;
}

}  // namespace vesk
