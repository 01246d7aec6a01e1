#ifndef VESK_PROGRAM_DRILL_COMMANDS_H
#define VESK_PROGRAM_DRILL_COMMANDS_H

#include <string>

#include "vesk/common/play_mode.h"
#include "vesk/geometry/angle_deg.h"
#include "vesk/geometry/vector_2d.h"
#include "vesk/trial/trial_record.h"

// Everything the shooting drill asks of the world outside it: the trainer's
// commands to the simulator, a place for each finished trial's record, and
// the end of the run. The program sends the commands through its trainer
// connection; a test records them. Each do* returns false when the command
// was not sent, as the trainer's own calls do.
class DrillCommands {
  public:
    virtual ~DrillCommands() = default;

    virtual bool doMoveBall(const vesk::Vector2D & pos, const vesk::Vector2D & vel) = 0;
    virtual bool doMovePlayer(const std::string & team_name, int unum, const vesk::Vector2D & pos,
                              const vesk::AngleDeg & angle) = 0;
    virtual bool doChangeMode(vesk::PlayMode mode) = 0;
    virtual bool doRecover() = 0;
    virtual bool doSay(const std::string & message) = 0;
    virtual bool doChangePlayerType(const std::string & team_name, int unum, int type) = 0;
    virtual bool doEar(bool on) = 0;
    virtual bool doTeamNames() = 0;

    // Keeps one finished trial's record; false when it could not be kept,
    // which ends the run (the receiver has stopped it).
    virtual bool keepTrial(const vesk::TrialRecord & record) = 0;
    // The run has what it was asked to measure: end it.
    virtual void stopRun() = 0;
};

#endif
