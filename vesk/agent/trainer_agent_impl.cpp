#include "vesk/agent/trainer_agent_impl.h"

#include <climits>
#include <ostream>
#include <string>

#include "vesk/common/diagnostics.h"

namespace vesk {

TrainerAgentImpl::TrainerAgentImpl()
    : M_think_received(false),
      M_server_cycle_stopped(true),
      M_last_decision_time(-1, 0),
      M_current_time(0, 0),
      M_see_global_time(-1, 0) {}

void TrainerAgentImpl::updateCurrentTime(const long & new_cycle, bool by_sense) {
    if (!M_server_cycle_stopped) {
        M_current_time.assign(new_cycle, 0);
        return;
    }

    if (new_cycle == M_current_time.cycle()) {
        if (by_sense) {
            M_current_time.assign(new_cycle, M_current_time.stopped() + 1);
        }
        return;
    }

    // Written without new_cycle - 1: a cycle read from a message may be the
    // smallest long.
    const long cycle = M_current_time.cycle();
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
    M_command_stream.flags(std::ios_base::dec | std::ios_base::skipws);
    M_command_stream.precision(6);
    M_command_stream.width(0);
    M_command_stream.fill(' ');
    return M_command_stream;
}

}  // namespace vesk
