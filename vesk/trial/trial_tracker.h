#ifndef VESK_TRIAL_TRIAL_TRACKER_H
#define VESK_TRIAL_TRIAL_TRACKER_H

#include <string>

#include "vesk/common/game_time.h"
#include "vesk/geometry/vector_2d.h"
#include "vesk/trial/trial_record.h"

namespace vesk {

class GlobalPlayerObject;
class GlobalWorldModel;

// The bookkeeping of a shooting drill's trials. A trial starts with a shot
// and ends at the first decision that sees a referee decision made after the
// shot (out: with the referee on, the ball is put back on the line before any
// see_global shows it beyond), or else sees the ball kickable (by the trained
// player: reached, by anyone else: intercepted); with a cycle limit also when
// the ball is seen off the pitch (out) or nobody reached it in time
// (timeout). The drill asks check() at every decision while a trial is under
// way, so that call only reads the world; observe() notes what later
// decisions no longer show, and the record is filled when the trial ends.
// The ball's size and decay are those of the world model's parameters.
class TrialTracker {
  public:
    TrialTracker();

    // The player the drill trains: the team is the configured team name.
    void setTrainedPlayer(const std::string & team, int unum);
    // 0: a trial waits for a kicker however long it takes.
    void setTrialCycles(int cycles);
    void setSeed(long long seed) { M_record.seed = seed; }
    // The protocol version, written on every record.
    void setVersion(double version) { M_record.version = version; }
    // The range the shot speeds are chosen from, written on every record.
    void setSpeedRange(double min_speed, double max_speed);

    bool underWay() const { return M_under_way; }
    // Trials that have ended, unfinished ones included.
    long endedCount() const { return M_ended; }

    // A shot from `ball_pos` with `ball_vel` at the decision `world` shows,
    // the trained player having been put at `placement`. Begins the next
    // trial; the trained player's position is taken from `world`.
    void start(const GlobalWorldModel & world, const Vector2D & placement,
               const Vector2D & ball_pos, const Vector2D & ball_vel);

    // Takes from the first see_global after the shot in which the ball has
    // moved its velocity divided by ball_decay: the first step's velocity,
    // noise included. Call at every decision before check().
    void observe(const GlobalWorldModel & world);

    // How the trial under way has ended by what `world` shows now;
    // TRIAL_NONE while it goes on (and when no trial is under way).
    TrialOutcome check(const GlobalWorldModel & world) const;

    // Ends the trial under way with `outcome` and returns its record, which
    // stays valid until the next start.
    const TrialRecord & finish(TrialOutcome outcome, const GlobalWorldModel & world);

    const TrialRecord & record() const { return M_record; }

  private:
    // Whether the referee stopped play after the shot.
    bool refereeStopped(const GlobalWorldModel & world) const;
    void recordType(const GlobalWorldModel & world);
    bool isTrained(const GlobalPlayerObject & player, const GlobalWorldModel & world) const;
    SideID trainedSide(const GlobalWorldModel & world) const;
    const GlobalPlayerObject * findTrained(const GlobalWorldModel & world) const;

    TrialRecord M_record;
    GameTime M_shot_time;
    Vector2D M_shot_pos;
    bool M_under_way;
    long M_ended;
};

}  // namespace vesk

#endif
