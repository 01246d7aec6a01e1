#ifndef VESK_TRIAL_TRIAL_TRACKER_H
#define VESK_TRIAL_TRIAL_TRACKER_H

#include <functional>
#include <string>

#include "vesk/common/game_time.h"
#include "vesk/geometry/vector_2d.h"
#include "vesk/trial/trial_record.h"
#include "vesk/world/referee_decisions.h"

namespace vesk {

class GlobalBallObject;
class GlobalPlayerObject;
class GlobalWorldModel;

// The bookkeeping of a drill's trials. A trial starts with a shot (the
// shooting drill) or where any other drill put the ball, and ends at the
// first decision that sees the drill's own end condition met, when it has
// one, or else a referee decision made after the start (out: with the
// referee on, the ball is put back on the line before any see_global shows
// it beyond; heard as a decision, even one that play_on follows in the same
// step, or seen as the ball in flight stopped dead), or else the ball kickable (by the trained
// player: reached, by anyone else: intercepted); with a cycle limit also when the ball is seen off
// the pitch (out) or nobody reached it in time (timeout). A drill may leave out any of these
// built-in ends. The drill asks check() at every decision while a trial is under way, so that call
// only reads the world; observe() notes what later decisions no longer show, and the record is
// filled when the trial ends. The ball's size and decay are those of the
// world model's parameters.
//
// "Reached" is the drill's success: for a drill of its own, whatever its end
// condition calls so (a pass that arrived, a goal).
class TrialTracker {
  public:
    // The built-in ends of a trial, to be combined with |.
    enum BuiltInEnd {
        END_REFEREE = 1,    // the referee stopped play after the start: out
        END_KICKABLE = 2,   // someone can kick the ball: reached or intercepted
        END_OFF_PITCH = 4,  // with a cycle limit: the ball seen off the pitch: out
        END_TIMEOUT = 8,    // with a cycle limit: the limit reached: timeout
        END_ALL = 15,
    };

    // The drill's own end of a trial by what the world shows: an outcome, or
    // TRIAL_NONE while the trial goes on. It only reads the world.
    typedef std::function<TrialOutcome(const GlobalWorldModel & world)> EndCondition;

    // Where any drill's trial starts: the ball as the drill put it, and the
    // drill's own values of the trial.
    struct Start {
        Vector2D ball_pos;
        Vector2D ball_vel;
        TrialVars vars;
    };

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
    // Checked before the built-in ends at every check(); empty (the
    // default): none.
    void setEndCondition(const EndCondition & end) { M_end = end; }
    // The built-in ends that end a trial (a combination of BuiltInEnd); all
    // by default.
    void setBuiltInEnds(int ends) { M_built_in_ends = ends; }

    bool underWay() const { return M_under_way; }
    // Trials that have ended, unfinished ones included.
    long endedCount() const { return M_ended; }

    // A shot from `ball_pos` with `ball_vel` at the decision `world` shows,
    // the trained player having been put at `placement`. Begins the next
    // trial; the trained player's position is taken from `world`.
    void start(const GlobalWorldModel & world, const Vector2D & placement,
               const Vector2D & ball_pos, const Vector2D & ball_vel);
    // Any other drill's trial, begun at the time `world` shows. Its record
    // carries the start and the vars instead of a shot's fields.
    void start(const GlobalWorldModel & world, const Start & start);

    // The values of the trial under way: a drill may add to them until the
    // trial ends (each start empties them).
    TrialVars & vars() { return M_record.vars; }

    // Takes from the first see_global after the shot in which the ball has
    // moved its velocity divided by ball_decay: the first step's velocity,
    // noise included. Call at every decision before check(); a trial that
    // is no shot takes nothing.
    void observe(const GlobalWorldModel & world);

    // How the trial under way has ended by what `world` shows now;
    // TRIAL_NONE while it goes on (and when no trial is under way).
    TrialOutcome check(const GlobalWorldModel & world) const;

    // Ends the trial under way with `outcome` and returns its record, which
    // stays valid until the next start.
    const TrialRecord & finish(TrialOutcome outcome, const GlobalWorldModel & world);

    const TrialRecord & record() const { return M_record; }

  private:
    // The first decision that stopped play heard after the start; null
    // when there is none.
    const RefereeDecisions::Decision * refereeDecision(const GlobalWorldModel & world) const;
    // Whether the referee stopped play after the start: a decision heard, or
    // the ball in flight seen at rest.
    bool refereeStopped(const GlobalWorldModel & world) const;
    void noteStopDead(const GlobalBallObject & ball);
    TrialOutcome checkBuiltIn(const GlobalWorldModel & world) const;
    // What every start does: the trial's number and time, the ball, the end
    // fields emptied.
    void begin(const GlobalWorldModel & world, const Vector2D & ball_pos);
    void recordType(const GlobalWorldModel & world);
    bool isTrained(const GlobalPlayerObject & player, const GlobalWorldModel & world) const;
    SideID trainedSide(const GlobalWorldModel & world) const;
    const GlobalPlayerObject * findTrained(const GlobalWorldModel & world) const;

    TrialRecord M_record;
    GameTime M_shot_time;
    Vector2D M_shot_pos;
    EndCondition M_end;
    int M_built_in_ends;
    bool M_ball_in_flight;  // moving at the last decision of the trial
    bool M_stopped_dead;    // seen at rest after it had moved
    bool M_under_way;
    long M_ended;
};

}  // namespace vesk

#endif
