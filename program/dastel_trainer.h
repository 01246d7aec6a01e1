#ifndef VESK_PROGRAM_DASTEL_TRAINER_H
#define VESK_PROGRAM_DASTEL_TRAINER_H

#include <boost/random/mersenne_twister.hpp>
#include <string>

#include "program/adaptive_shot_speed.h"
#include "program/drill_options.h"
#include "program/progress_line.h"
#include "vesk/agent/trainer_agent.h"
#include "vesk/geometry/vector_2d.h"
#include "vesk/trial/trial_record_writer.h"
#include "vesk/trial/trial_summary.h"
#include "vesk/trial/trial_tracker.h"

// The training drill for player 1 of the configured team, repeated: ball at
// rest on the centre spot, the player on a random point 20 m away facing it,
// "move player" said, four decisions of waiting, then the ball shot from the
// centre roughly towards the player. As soon as any player can kick the ball
// (or the referee stops play, or, with a cycle limit, the trial has run out
// or the ball has left the pitch) the scene is set again. Once, at the tenth
// stopped decision before kick-off, left player 1 gets a player type. Every
// shot is a trial whose
// outcome is counted; the drill options can end the run after a number of
// trials and keep a record of each, and can choose the shot speeds
// adaptively to measure the speed at which player 1 reaches the ball half of
// the time.
//
// A run with drill options is a measurement: the ear is on unless switched
// off explicitly (the referee's decisions end trials as out), the type change
// is sent even when play started early (a kick-off, or a player who can kick
// the ball, before the tenth stopped decision), and the first trial waits for
// its answer. The type is drawn from a stream of its own, so that a seed repeats
// the trials' draws whenever, and whether, the change happened.
class DastelTrainer : public vesk::TrainerAgent {
  public:
    DastelTrainer();

    // Whether a record could not be written: the run then ended early.
    bool recordsLost() const { return M_records_lost; }

  protected:
    bool initImpl(vesk::CmdLineParser & cmd_parser) override;
    void actionImpl() override;
    void handleReply(const char * msg) override;
    void handleExit() override;

  private:
    // Where the type change stands.
    enum TypeChange {
        TYPE_NOT_SENT,
        TYPE_SENT,     // sent, the answer awaited
        TYPE_SETTLED,  // answered, refused, unanswered in time, or not awaited
    };
    // Where the scene stands.
    enum Scene {
        SCENE_IDLE,     // a shot under way, or nothing begun yet
        SCENE_RESET,    // to be set again at this decision
        SCENE_WAITING,  // set; the shot follows after the waiting decisions
    };

    bool startMeasuring();
    // The lines and commands of the first decision: the ear of a measured
    // run, and the warning that out cannot be seen.
    void begin();
    bool earOn() const;
    // A measured run sends the type change once its moment has come and waits
    // for the answer; true once the drill may go on.
    bool typeSettled();
    bool typeChangeDue() const;
    // False when the command could not be sent (an id the simulator does
    // not have is not sent).
    bool sendTypeChange();
    int chosenPlayerType();
    void settleType(const std::string & why);

    void sampleAction();
    void setScene();
    void waitAndShoot();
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

    bool M_begun;
    // The type's own stream: the trials' draws do not depend on it.
    boost::random::mt19937 M_type_engine;
    TypeChange M_type_change;
    std::string M_type_team;
    int M_type_sent;
    int M_type_wait;  // decisions since the type change was sent

    Scene M_scene;
    int M_wait_counter;
    vesk::Vector2D M_placement;
};

#endif
