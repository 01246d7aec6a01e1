#ifndef VESK_AGENT_TRAINER_CHANGE_PLAYER_TYPE_COMMAND_H
#define VESK_AGENT_TRAINER_CHANGE_PLAYER_TYPE_COMMAND_H

#include <iosfwd>
#include <string>

#include "vesk/agent/trainer_command.h"

namespace vesk {

// (change_player_type TEAM UNUM TYPE). A type id outside -1 up to the number
// of player types minus one writes nothing; so does a team name the simulator
// could not accept (CommandText::isTeamName), with the line
// "TrainerChangePlayerTypeCommand: illegal team name" on Diagnostics::error().
class TrainerChangePlayerTypeCommand : public TrainerCommand {
  public:
    TrainerChangePlayerTypeCommand(const std::string & team_name, int unum, int type);

    Type type() const override { return CHANGE_PLAYER_TYPE; }
    std::ostream & toStr(std::ostream & os) const override;
    std::string name() const override { return "change_player_type"; }

  private:
    std::string M_team_name;
    int M_unum;
    int M_type;
};

}  // namespace vesk

#endif
