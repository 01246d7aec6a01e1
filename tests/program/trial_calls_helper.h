#ifndef VESK_TESTS_PROGRAM_TRIAL_CALLS_HELPER_H
#define VESK_TESTS_PROGRAM_TRIAL_CALLS_HELPER_H

#include <string>
#include <vector>

namespace vesk {
namespace program_test {

// One trial of a drill run and the referee's call in it.
struct TrialCall {
    long shot_cycle = -1;  // the cycle after whose sight the shot was commanded
    // The shot as commanded (the stand-in's record only; 0 from a game log),
    // and the ball's first step after it.
    double shot_vx = 0.0;
    double shot_vy = 0.0;
    double first_dx = 0.0;
    double first_dy = 0.0;
    // The first call after the shot: drop_ball, kick_in_l/r, goal_kick_l/r,
    // corner_kick_l/r, goal_l/r (the side that scored); empty for none.
    std::string call;
    long call_cycle = -1;
    // Whether a player had touched the ball since the last play-mode change
    // other than to play_on, when the call came.
    bool touched = false;

    // Where the call sent the ball: "side line", "goal line l/r" (the left or
    // right end), "goal l/r" (the side that scored); empty for no call.
    std::string where() const;
};

// The referee's calls of a drill run, trial by trial, read from a record the
// trainer's code takes no part in. A trial runs from one shot to the next,
// and at most trial_cycles after its shot: by then it has run out, and the
// ball of the run's last trial may still roll on.
//   - The stand-in's truth file: a shot is a move_ball with a velocity; the
//     calls are its referee lines (goal_l_N read as goal_l); touches are its
//     touch lines.
//   - The real simulator's text game log: a shot is the ball leaving the
//     centre spot where it lay at rest; the calls are its playmode lines,
//     and a drop ball, which changes no play mode there, is the ball stopped
//     dead on a side line (|y| = 34) from a roll. A touch is the trained
//     player's body against the ball (their centres within player_size +
//     ball_size, where a collision leaves them): the only touch a passive
//     player makes.
class TrialCalls {
  public:
    static TrialCalls fromTruth(const std::vector<std::string> & lines, int trial_cycles);
    // `side` and `unum`: the trained player in the show lines ("l", 1).
    static TrialCalls fromGameLog(const std::vector<std::string> & lines, int trial_cycles,
                                  const std::string & side, int unum);

    // False, with `error`, when a line could not be read.
    bool ok(std::string * error) const;
    const std::vector<TrialCall> & trials() const { return M_trials; }

  private:
    void readTruthLine(const std::string & line);
    void readShowLine(const std::string & line, const std::string & player_head);
    void readPlayModeLine(const std::string & line);
    // A call at `cycle` goes to the trial under way if it has none yet; any
    // call, like every play-mode change but to play_on, forgets the touch.
    void takeCall(const std::string & call, long cycle);
    void takeModeChange(const std::string & mode);

    std::vector<TrialCall> M_trials;
    std::string M_error;
    int M_trial_cycles = 0;
    bool M_touched = false;
    bool M_first_step_due = false;
    // The ball of the last show line: x, y, vx, vy.
    double M_ball[4] = {0.0, 0.0, 0.0, 0.0};
    long M_last_show = -1;
};

}  // namespace program_test
}  // namespace vesk

#endif
