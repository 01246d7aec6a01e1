#ifndef VESK_TESTS_PROGRAM_REAL_ORACLE_HELPER_H
#define VESK_TESTS_PROGRAM_REAL_ORACLE_HELPER_H

#include <cstddef>
#include <string>
#include <vector>

#include "tests/common/game_log.h"

namespace vesk {
namespace program_test {

// How a trial ended, as the game log shows it.
struct LogVerdict {
    std::string outcome;   // "reached", "intercepted", "out", "timeout"; "" unfinished
    std::string out_kind;  // for out: drop_ball, kick_in, corner_kick, goal_kick, goal,
                           // beyond_line, or the referee's play mode
    char kicker_side = 0;  // 'l', 'r', or 0 for nobody
    int kicker_unum = 0;
    long end_cycle = 0;
    std::size_t end_show = 0;

    bool sameAs(const LogVerdict & other) const;
    std::string describe() const;
};

// One shot of the drill and its end, worked out from the game log alone: the
// trainer's code takes no part, so a fault in it cannot hide in the answer.
struct LogTrial {
    // The cycle of the trainer's decision that shot: the ball leaves the
    // centre spot in the next step, with no player's kick or collision.
    long shot_cycle = 0;
    // Where the trainer moved the trained player: his position in the show
    // after the move less that step's own motion (his velocity there over
    // his type's player_decay). The last move since the previous trial's end
    // counts; false when none was seen.
    bool placement_seen = false;
    // He collided in the step of the move: the place is known only roughly.
    bool placement_disturbed = false;
    double place_x = 0.0;
    double place_y = 0.0;
    // The ball's velocity after its first step over ball_decay: the shot's
    // real velocity, noise included.
    double seen_shot_speed = -1.0;
    double seen_shot_dir = 0.0;
    // The trained player in the shot's cycle; dist_at_shot -1: not on the field.
    double player_x_at_shot = 0.0;
    double player_y_at_shot = 0.0;
    double dist_at_shot = -1.0;

    // The end, judged with every reach shrunk by the log's precision.
    LogVerdict verdict;
    // The same judged with every reach grown by it; it differs from verdict
    // only when a distance lay within that precision of a reach or a line,
    // and then either is the truth.
    LogVerdict lenient;

    // At the end (of `verdict`): the trained player's type, its reach, the
    // ball, and the player's distance to it (-1: not on the field).
    int player_type = -1;
    double kickable_area = -1.0;
    double ball_x = 0.0;
    double ball_y = 0.0;
    double player_dist = -1.0;

    bool borderline() const { return !verdict.sameAs(lenient); }
    std::string describe() const;
};

// Finds the drill's trials in a game log and ends each by these rules, tried
// in this order on each show after the shot (a show is the state after its
// step, which is what the trainer sees in that cycle):
//   1. with the referee, a play mode other than play_on written just before
//      the show: out, of the mode's kind (kick_in_l -> kick_in, goal_r ->
//      goal, ...);
//   2. with the referee, the ball at rest exactly on a side line (|y| 34)
//      where the step before left it moving: a drop ball, which the log
//      writes no play mode for: out, drop_ball;
//   3. an enabled player whose centre is within player_size +
//      kickable_margin (of his type in that show) + ball_size of the ball's:
//      the nearest such player is the kicker, reached when he is the
//      trained player, intercepted otherwise;
//   4. with a cycle limit, the ball more than ball_size beyond a line
//      (|x| > 52.5 or |y| > 34 by that much): out, beyond_line;
//   5. with a cycle limit, the limit's cycles after the shot: timeout.
// Positions in the log have four decimals, so reaches and lines are given
// `slack` either way (the verdict and the lenient verdict above).
class LogOracle {
  public:
    struct Settings {
        std::string team;  // the trained player's team
        int unum = 1;
        int trial_cycles = 0;  // 0: no limit
        bool referee = false;
        double slack = 2e-4;
    };

    LogOracle(const test_support::GameLog & log, const Settings & settings);

    // False, with `error`, when the log lacks what the rules need.
    bool ok(std::string * error) const;
    const std::vector<LogTrial> & trials() const { return M_trials; }
    // The side the trained team plays on, 0 when the log never named it.
    char trainedSide() const { return M_side; }

  private:
    void findTrials();
    bool isShot(std::size_t index) const;
    void place(std::size_t shot_index, std::size_t lowest, LogTrial * trial) const;
    LogVerdict judge(std::size_t shot_index, long shot_cycle, double slack) const;
    bool refereeEnd(std::size_t index, LogVerdict * verdict) const;
    bool dropBall(std::size_t index) const;
    bool kickerAt(const test_support::GameLogShow & show, double slack, LogVerdict * verdict) const;
    bool beyondLine(const test_support::GameLogBall & ball, double slack) const;
    void describeEnd(LogTrial * trial) const;
    const test_support::GameLogPlayer * trained(const test_support::GameLogShow & show) const;

    const test_support::GameLog & M_log;
    Settings M_settings;
    char M_side;
    double M_ball_size;
    double M_ball_decay;
    std::string M_error;
    std::vector<LogTrial> M_trials;
};

}  // namespace program_test
}  // namespace vesk

#endif
