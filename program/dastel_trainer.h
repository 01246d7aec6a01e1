#ifndef VESK_PROGRAM_DASTEL_TRAINER_H
#define VESK_PROGRAM_DASTEL_TRAINER_H

#include <string>

#include "program/drill_commands.h"
#include "program/drill_options.h"
#include "program/progress_line.h"
#include "program/shot_drill.h"
#include "vesk/agent/trainer_agent.h"
#include "vesk/trial/trial_record_writer.h"
#include "vesk/trial/trial_summary.h"

// The trainer program around the shooting drill (ShotDrill, which decides):
// it reads the drill options, hands the drill each decision's world and each
// answer of the simulator, sends the drill's commands through the trainer
// connection, and keeps what the run measured: one record per trial in the
// statistics file, the progress line, and the summary at the end.
class DastelTrainer : public vesk::TrainerAgent, private DrillCommands {
  public:
    DastelTrainer();

    // Whether a record could not be written: the run then ended early.
    bool recordsLost() const { return M_records_lost; }
    // Whether the run ended because the trained player never came.
    bool playerMissing() const { return M_drill.playerMissing(); }

  protected:
    bool initImpl(vesk::CmdLineParser & cmd_parser) override;
    void actionImpl() override;
    void handleReply(const char * msg) override;
    void handleExit() override;

  private:
    bool startMeasuring();

    // The drill's commands go out as the trainer's own; these hide the
    // trainer's calls of the same names only inside this class.
    bool doMoveBall(const vesk::Vector2D & pos, const vesk::Vector2D & vel) override;
    bool doMovePlayer(const std::string & team_name, int unum, const vesk::Vector2D & pos,
                      const vesk::AngleDeg & angle) override;
    bool doChangeMode(vesk::PlayMode mode) override;
    bool doRecover() override;
    bool doSay(const std::string & message) override;
    bool doChangePlayerType(const std::string & team_name, int unum, int type) override;
    bool doEar(bool on) override;
    bool doTeamNames() override;
    // Counts, writes and shows one finished trial's record.
    bool keepTrial(const vesk::TrialRecord & record) override;
    void stopRun() override;

    DrillOptions M_options;
    ShotDrill M_drill;
    vesk::TrialSummary M_summary;
    vesk::TrialRecordWriter M_writer;
    ProgressLine M_progress;
    bool M_records_lost;
};

#endif
