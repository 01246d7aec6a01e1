#ifndef VESK_TESTS_PROGRAM_GROUND_TRUTH_HELPER_H
#define VESK_TESTS_PROGRAM_GROUND_TRUTH_HELPER_H

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace vesk {
namespace program_test {

// One trial as the stand-in's ground truth tells it, worked out from that
// file alone: nothing of the trainer's code takes part, so that a fault in
// the trainer cannot hide in the answer.
struct TruthTrial {
    long shot_cycle = 0;
    double place_x = 0.0;  // the trainer's last move of the trained player
    double place_y = 0.0;
    double shot_speed = 0.0;  // as commanded
    double shot_dir = 0.0;
    std::string outcome;      // "reached", "intercepted", "out", "timeout"; "" unfinished
    std::string kicker_side;  // "l", "r", or "" for nobody
    int kicker_unum = 0;
    long end_cycle = 0;
    // The trained player's type in force at the end, its reach, and whether
    // the trainer's own change made it ("set") or it is the type at start.
    int player_type = -1;
    double kickable_area = -1.0;
    std::string player_type_source;
    // The ball's first step after the shot: its real first velocity.
    double seen_shot_speed = -1.0;
    double seen_shot_dir = 0.0;
    // The trained player and his distance to the ball in the shot's cycle.
    double player_x_at_shot = 0.0;
    double player_y_at_shot = 0.0;
    double dist_at_shot = -1.0;
    // At the end.
    double ball_x = 0.0;
    double ball_y = 0.0;
    double player_dist = -1.0;

    std::string describe() const;
};

// The rules a trial ends by, applied to the cycles after its shot in order.
// A cycle is judged as the trainer sees it: the referee's texts of a step
// arrive before that step's sight, so
//   1. a referee decision in that step (any text but play_on; only when the
//      referee is on and heard) ends it as out, even when the sight then shows
//      somebody within reach of the ball the referee put back;
//   2. otherwise the nearest player with the ball strictly within his own
//      type's kickable area ends it, reached for the trained player and
//      intercepted for anyone else;
//   3. otherwise, with a cycle limit, the ball wholly beyond a side or goal
//      line (more than ball_size past it, 52.585 or 34.085) ends it as out;
//   4. otherwise, with a cycle limit, that many cycles after the shot end it
//      as timeout.
// A trial starts with every move of the ball with a velocity.
class TruthOracle {
  public:
    // `lines`: the truth file's lines. trial_cycles 0: no limit.
    TruthOracle(const std::vector<std::string> & lines, const std::string & team, int unum,
                int trial_cycles, bool referee_heard);

    // False, with `error`, when a line does not parse.
    bool ok(std::string * error) const;
    const std::vector<TruthTrial> & trials() const { return M_trials; }

  private:
    typedef nlohmann::json Json;

    void build();
    // Judges the cycles after the shot on line `shot_line`.
    void judge(size_t shot_line, TruthTrial * trial) const;
    // The last cycle line of `time` (what that cycle's sight showed), or null.
    const Json * cycleAt(long time) const;
    const Json * trained(const Json & cycle) const;
    bool refereeDecisionAt(long time, size_t after_line) const;

    std::vector<Json> M_lines;
    std::map<long, const Json *> M_cycles;
    std::string M_error;
    std::string M_team;
    int M_unum;
    int M_trial_cycles;
    bool M_referee_heard;
    std::vector<TruthTrial> M_trials;
};

}  // namespace program_test
}  // namespace vesk

#endif
