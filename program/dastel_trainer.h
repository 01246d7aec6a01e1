#ifndef VESK_PROGRAM_DASTEL_TRAINER_H
#define VESK_PROGRAM_DASTEL_TRAINER_H

#include "program/adaptive_shot_speed.h"
#include "program/drill_options.h"
#include "program/progress_line.h"
#include "vesk/agent/trainer_agent.h"
#include "vesk/trial/trial_record_writer.h"
#include "vesk/trial/trial_summary.h"
#include "vesk/trial/trial_tracker.h"

// The training drill for player 1 of the configured team, repeated: ball at
// rest on the centre spot, the player on a random point 20 m away facing it,
// "move player" said, four decisions of waiting, then the ball shot from the
// centre roughly towards the player. As soon as any player can kick the ball
// (or, with a cycle limit, the trial has run out or the ball has left the
// pitch) the scene is set again. Once, before kick-off, left player 1 gets a
// random player type. Every shot is a trial whose outcome is counted; the
// drill options can end the run after a number of trials and keep a record
// of each, and can choose the shot speeds adaptively to measure the speed at
// which player 1 reaches the ball half of the time.
class DastelTrainer : public vesk::TrainerAgent {
  public:
    DastelTrainer();

    // Whether a record could not be written: the run then ended early.
    bool recordsLost() const { return M_records_lost; }

  protected:
    bool initImpl(vesk::CmdLineParser & cmd_parser) override;
    void actionImpl() override;
    void handleExit() override;

  private:
    bool startMeasuring();
    void sampleAction();
    // Counts and records the trial under way; true when that was the last
    // trial of the run, which then ends.
    bool endTrial(vesk::TrialOutcome outcome);
    // Counts, writes and shows one finished trial's record.
    void keep(const vesk::TrialRecord & record);
    // Whether the run has what it was asked to measure.
    bool measured(vesk::TrialOutcome outcome) const;
    double shotSpeed();
    double shotSpeedMax() const;

    DrillOptions M_options;
    vesk::TrialTracker M_tracker;
    vesk::TrialSummary M_summary;
    vesk::TrialRecordWriter M_writer;
    AdaptiveShotSpeed M_adaptive;
    // The adaptive choice for the shot under way; negative: drawn uniformly.
    double M_adapted_speed;
    ProgressLine M_progress;
    bool M_records_lost;
};

#endif
