#include "tests/program/real_oracle_helper.h"

#include <cmath>
#include <sstream>

namespace vesk {
namespace program_test {

namespace {

using test_support::GameLog;
using test_support::GameLogBall;
using test_support::GameLogPlayer;
using test_support::GameLogPlayerType;
using test_support::GameLogPlayMode;
using test_support::GameLogShow;

const double RAD_TO_DEG = 180.0 / 3.14159265358979323846;
const double HALF_LENGTH = GameLog::DEFAULT_PITCH_LENGTH * 0.5;
const double HALF_WIDTH = GameLog::DEFAULT_PITCH_WIDTH * 0.5;
// The ball's first position is its first velocity over ball_decay, up to
// the log's four decimals on both.
const double SHOT_START_TOLERANCE = 2e-3;
// A player who moved this much more than his own motion explains was moved.
const double MOVE_TOLERANCE = 0.05;
// Farther than any player runs, or is pushed, in one step.
const double JUMP = 3.0;

bool atRest(const GameLogBall & ball) {
    return ball.vx == 0.0 && ball.vy == 0.0;
}

bool anyoneTouched(const GameLogShow & show) {
    for (const GameLogPlayer & p : show.players) {
        if (p.touchedBall()) return true;
    }
    return false;
}

// kick_in_l -> kick_in, goal_r -> goal; other modes as they are.
std::string modeKind(const std::string & mode) {
    const std::size_t n = mode.size();
    if (n > 2 && mode[n - 2] == '_' && (mode[n - 1] == 'l' || mode[n - 1] == 'r')) {
        return mode.substr(0, n - 2);
    }
    return mode;
}

}  // namespace

bool LogVerdict::sameAs(const LogVerdict & other) const {
    return outcome == other.outcome && out_kind == other.out_kind &&
           kicker_side == other.kicker_side && kicker_unum == other.kicker_unum &&
           end_cycle == other.end_cycle;
}

std::string LogVerdict::describe() const {
    std::ostringstream os;
    os << (outcome.empty() ? "unfinished" : outcome);
    if (!out_kind.empty()) os << " (" << out_kind << ")";
    os << " at " << end_cycle;
    if (kicker_side != 0) os << " by " << kicker_side << kicker_unum;
    return os.str();
}

std::string LogTrial::describe() const {
    std::ostringstream os;
    os << "game log: shot at " << shot_cycle << ", " << verdict.describe();
    if (borderline()) os << " or " << lenient.describe();
    os << ", type " << player_type << " (reach " << kickable_area << "), ball (" << ball_x << ", "
       << ball_y << "), player at " << player_dist;
    return os.str();
}

LogOracle::LogOracle(const GameLog & log, const Settings & settings)
    : M_log(log),
      M_settings(settings),
      M_side(0),
      M_ball_size(log.serverParam("ball_size", -1.0)),
      M_ball_decay(log.serverParam("ball_decay", -1.0)) {
    if (log.teamLeft() == settings.team) {
        M_side = 'l';
    } else if (log.teamRight() == settings.team) {
        M_side = 'r';
    }
    if (M_ball_size < 0.0 || M_ball_decay <= 0.0) {
        M_error = "the game log has no ball_size or ball_decay";
    } else if (log.playerTypeCount() == 0) {
        M_error = "the game log has no player types";
    } else if (M_side == 0) {
        M_error = "the game log never names the team " + settings.team;
    } else {
        findTrials();
    }
}

bool LogOracle::ok(std::string * error) const {
    *error = M_error;
    return M_error.empty();
}

void LogOracle::findTrials() {
    const std::vector<GameLogShow> & shows = M_log.shows();
    std::vector<std::size_t> starts;
    for (std::size_t i = 1; i < shows.size(); ++i) {
        if (isShot(i)) starts.push_back(i);
    }
    std::size_t previous_end = 0;
    for (std::size_t n = 0; n < starts.size(); ++n) {
        const std::size_t first = starts[n];
        LogTrial t;
        t.shot_cycle = shows[first].time - 1;
        const GameLogBall & ball = shows[first].ball;
        t.seen_shot_speed = std::hypot(ball.vx, ball.vy) / M_ball_decay;
        t.seen_shot_dir = std::atan2(ball.vy, ball.vx) * RAD_TO_DEG;
        if (const GameLogPlayer * p = trained(shows[first - 1])) {
            t.player_x_at_shot = p->x;
            t.player_y_at_shot = p->y;
            t.dist_at_shot = std::hypot(p->x, p->y);
        }
        place(first - 1, n == 0 ? 0 : previous_end + 1, &t);
        t.verdict = judge(first - 1, t.shot_cycle, -M_settings.slack);
        t.lenient = judge(first - 1, t.shot_cycle, M_settings.slack);
        // A trial the next shot cut short was not ended by any rule.
        const std::size_t next = n + 1 < starts.size() ? starts[n + 1] : shows.size();
        if (!t.verdict.outcome.empty() && t.verdict.end_show >= next) t.verdict = LogVerdict();
        if (!t.lenient.outcome.empty() && t.lenient.end_show >= next) t.lenient = LogVerdict();
        describeEnd(&t);
        previous_end = t.verdict.outcome.empty() ? first : t.verdict.end_show;
        M_trials.push_back(t);
    }
}

// The step into show `index` started the ball from the centre spot: its
// position is its velocity over ball_decay, and no player kicked it or ran
// into it. A ball rolling through the centre is not at the spot at the start
// of a step, and a kick from the spot sets the kicker's bit.
bool LogOracle::isShot(std::size_t index) const {
    const GameLogBall & b = M_log.shows()[index].ball;
    if (atRest(b) || anyoneTouched(M_log.shows()[index])) return false;
    return std::fabs(b.x - b.vx / M_ball_decay) <= SHOT_START_TOLERANCE &&
           std::fabs(b.y - b.vy / M_ball_decay) <= SHOT_START_TOLERANCE;
}

// The last show up to the shot in which the trained player stands where his
// own motion cannot have taken him: the trainer moved him before that step.
// The step then added his velocity, which his decay has since reduced.
void LogOracle::place(std::size_t shot_index, std::size_t lowest, LogTrial * trial) const {
    const std::vector<GameLogShow> & shows = M_log.shows();
    for (std::size_t r = shot_index; r >= lowest; --r) {
        const GameLogPlayer * now = trained(shows[r]);
        if (!now) return;
        const GameLogPlayerType * type = M_log.playerType(now->type);
        const double decay = type ? type->value("player_decay", -1.0) : -1.0;
        if (decay <= 0.0) return;
        const GameLogPlayer * before = r > 0 ? trained(shows[r - 1]) : nullptr;
        const bool collided = (now->state & (GameLogPlayer::STATE_BALL_COLLISION |
                                             GameLogPlayer::STATE_PLAYER_COLLISION)) != 0;
        const bool moved =
            !before ||
            (!collided && std::hypot(now->x - before->x - now->vx / decay,
                                     now->y - before->y - now->vy / decay) > MOVE_TOLERANCE);
        // A collision in the very step of the move blurs where he was put,
        // but no run and no collision carries a player this far in a step.
        const bool jumped =
            before && collided && std::hypot(now->x - before->x, now->y - before->y) > JUMP;
        if (moved || jumped) {
            trial->placement_seen = true;
            trial->placement_disturbed = jumped;
            trial->place_x = now->x - now->vx / decay;
            trial->place_y = now->y - now->vy / decay;
            return;
        }
        if (r == lowest) return;
    }
}

LogVerdict LogOracle::judge(std::size_t shot_index, long shot_cycle, double slack) const {
    const std::vector<GameLogShow> & shows = M_log.shows();
    for (std::size_t k = shot_index + 1; k < shows.size(); ++k) {
        LogVerdict v;
        v.end_cycle = shows[k].time;
        v.end_show = k;
        if (M_settings.referee && refereeEnd(k, &v)) return v;
        if (M_settings.referee && dropBall(k)) {
            v.outcome = "out";
            v.out_kind = "drop_ball";
            return v;
        }
        if (kickerAt(shows[k], slack, &v)) return v;
        if (M_settings.trial_cycles <= 0) continue;
        if (beyondLine(shows[k].ball, slack)) {
            v.outcome = "out";
            v.out_kind = "beyond_line";
            return v;
        }
        if (shows[k].time - shot_cycle >= M_settings.trial_cycles) {
            v.outcome = "timeout";
            return v;
        }
    }
    return LogVerdict();
}

// The trainer's own changes are to play_on, which stops nothing.
bool LogOracle::refereeEnd(std::size_t index, LogVerdict * verdict) const {
    for (const GameLogPlayMode & mode : M_log.playModes()) {
        if (mode.show_index == index && mode.mode != "play_on") {
            verdict->outcome = "out";
            verdict->out_kind = modeKind(mode.mode);
            return true;
        }
    }
    return false;
}

bool LogOracle::dropBall(std::size_t index) const {
    const GameLogBall & b = M_log.shows()[index].ball;
    const GameLogBall & before = M_log.shows()[index - 1].ball;
    const bool on_line = std::fabs(std::fabs(b.y) - HALF_WIDTH) < 1e-9;
    const bool was_there = atRest(before) && before.x == b.x && before.y == b.y;
    return atRest(b) && on_line && !was_there;
}

bool LogOracle::kickerAt(const GameLogShow & show, double slack, LogVerdict * verdict) const {
    const GameLogPlayer * kicker = nullptr;
    double kicker_dist = 0.0;
    for (const GameLogPlayer & p : show.players) {
        const double reach = M_log.kickableArea(p.type);
        if (!p.enabled() || reach < 0.0) continue;
        const double d = std::hypot(p.x - show.ball.x, p.y - show.ball.y);
        if (d <= reach + slack && (!kicker || d < kicker_dist)) {
            kicker = &p;
            kicker_dist = d;
        }
    }
    if (!kicker) return false;
    verdict->kicker_side = kicker->side;
    verdict->kicker_unum = kicker->unum;
    const bool ours = kicker->side == M_side && kicker->unum == M_settings.unum;
    verdict->outcome = ours ? "reached" : "intercepted";
    return true;
}

bool LogOracle::beyondLine(const GameLogBall & ball, double slack) const {
    return std::fabs(ball.x) > HALF_LENGTH + M_ball_size - slack ||
           std::fabs(ball.y) > HALF_WIDTH + M_ball_size - slack;
}

void LogOracle::describeEnd(LogTrial * t) const {
    if (t->verdict.outcome.empty()) return;
    const GameLogShow & end = M_log.shows()[t->verdict.end_show];
    t->ball_x = end.ball.x;
    t->ball_y = end.ball.y;
    if (const GameLogPlayer * p = trained(end)) {
        t->player_type = p->type;
        t->kickable_area = M_log.kickableArea(p->type);
        t->player_dist = std::hypot(p->x - end.ball.x, p->y - end.ball.y);
    }
}

const GameLogPlayer * LogOracle::trained(const GameLogShow & show) const {
    const GameLogPlayer * p = show.player(M_side, M_settings.unum);
    return p && p->enabled() ? p : nullptr;
}

}  // namespace program_test
}  // namespace vesk
