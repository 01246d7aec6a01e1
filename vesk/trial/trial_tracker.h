#ifndef VESK_TRIAL_TRIAL_TRACKER_H
#define VESK_TRIAL_TRIAL_TRACKER_H

#include <string>

#include "vesk/geometry/vector_2d.h"
#include "vesk/trial/trial_record.h"

namespace vesk {

class GlobalPlayerObject;
class GlobalWorldModel;

// The bookkeeping of a shooting drill's trials. A trial starts with a shot
// and ends at the first decision that sees the ball kickable (by the trained
// player: reached, by anyone else: intercepted); with a cycle limit also when
// the ball has left the pitch (out) or nobody reached it in time (timeout).
// The drill asks check() at every decision while a trial is under way, so
// that call only reads the world; the record is filled when the trial ends.
class TrialTracker {
  public:
    TrialTracker();

    // The player the drill trains: the team is the configured team name.
    void setTrainedPlayer(const std::string & team, int unum);
    // 0: a trial waits for a kicker however long it takes.
    void setTrialCycles(int cycles) { M_trial_cycles = cycles; }
    void setSeed(long long seed) { M_record.seed = seed; }

    bool underWay() const { return M_under_way; }
    // Trials that have ended, unfinished ones included.
    long endedCount() const { return M_ended; }

    // A shot from `ball_pos` with `ball_vel` in `cycle`, the trained player
    // at `placement`. Begins the next trial.
    void start(long cycle, const Vector2D & placement, const Vector2D & ball_pos,
               const Vector2D & ball_vel);

    // How the trial under way has ended by what `world` shows now;
    // TRIAL_NONE while it goes on (and when no trial is under way).
    TrialOutcome check(const GlobalWorldModel & world) const;

    // Ends the trial under way with `outcome` and returns its record, which
    // stays valid until the next start.
    const TrialRecord & finish(TrialOutcome outcome, const GlobalWorldModel & world);

    const TrialRecord & record() const { return M_record; }

  private:
    bool isTrained(const GlobalPlayerObject & player, const GlobalWorldModel & world) const;
    SideID trainedSide(const GlobalWorldModel & world) const;
    const GlobalPlayerObject * findTrained(const GlobalWorldModel & world) const;

    TrialRecord M_record;
    bool M_under_way;
    long M_ended;
    int M_trial_cycles;
};

}  // namespace vesk

#endif
