/*
 * Builds the trainer's change_player_type request. It writes the request only after both the type
 * id and the team name pass their checks. If either check fails, it logs one error line and leaves
 * the stream untouched, so the caller sends nothing.
 */
#include "vesk/agent/trainer_change_player_type_command.h"

#include <ostream>

#include "vesk/agent/command_text.h"
#include "vesk/common/diagnostics.h"
#include "vesk/param/player_param.h"

namespace vesk {

TrainerChangePlayerTypeCommand::TrainerChangePlayerTypeCommand(const std::string & team_name,
                                                               int unum, int type)
    : M_team_name(team_name), M_unum(unum), M_type(type) {}

std::ostream & TrainerChangePlayerTypeCommand::toStr(std::ostream & os) const {
    // Accepts ids from -1 up to playerTypes() minus one. With 18 types, 17 passes and 18 is
    // refused.
    if (M_type < -1 || PlayerParam::i().playerTypes() <= M_type) {
        Diagnostics::i().error() << "TranierChangePlayerTypeCommand: illegal type Id" << M_type
                                 << std::endl;
        return os;
    }
    // The name comes from the simulator's own messages, which a broken or
    // hostile peer could fill with anything.
    if (!CommandText::isTeamName(M_team_name)) {
        Diagnostics::i().error() << "TrainerChangePlayerTypeCommand: illegal team name"
                                 << std::endl;
        return os;
    }
    return os << "(change_player_type " << M_team_name << " " << M_unum << " " << M_type << ")";
}

}  // namespace vesk
