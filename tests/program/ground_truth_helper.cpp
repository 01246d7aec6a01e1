/*
 * Rebuilds each trial from a ground-truth log of JSON lines, without using the trainer's records.
 * The constructor parses and indexes the lines. build() then walks them once in file order,
 * carrying forward the trained player's latest placement and whether his type was changed, and
 * opens a trial at each ball move that has a velocity. Each trial takes its shot geometry from the
 * shot cycle and the cycle after it. judge() then scans the later cycles for the trial's end, and
 * trials come out in shot order.
 */
#include "tests/program/ground_truth_helper.h"

#include <cmath>
#include <sstream>

namespace vesk {
namespace program_test {

namespace {

// These bounds are compared with the absolute ball coordinates, so each one covers both ends or
// both sides. The test is strictly greater, so a ball exactly on a bound stays in.
const double OUT_X = 52.585;
const double OUT_Y = 34.085;
const double RAD_TO_DEG = 180.0 / 3.14159265358979323846;

// Throws, through nlohmann::json, when the key is missing or its value is not a number; nothing
// here catches it.
double num(const nlohmann::json & j, const char * name) {
    return j.at(name).get<double>();
}

}  // namespace

std::string TruthTrial::describe() const {
    std::ostringstream os;
    // An empty outcome prints as unfinished and an empty kicker side as nobody; otherwise side and
    // number run together, as in l1.
    os << "truth: shot at " << shot_cycle << ", " << (outcome.empty() ? "unfinished" : outcome)
       << " at " << end_cycle << " by "
       << (kicker_side.empty() ? std::string("nobody") : kicker_side + std::to_string(kicker_unum))
       << ", type " << player_type << " (" << player_type_source << ", reach " << kickable_area
       << "), ball (" << ball_x << ", " << ball_y << "), player at " << player_dist;
    return os.str();
}

TruthOracle::TruthOracle(const std::vector<std::string> & lines, const std::string & team, int unum,
                         int trial_cycles, bool referee_heard)
    : M_team(team), M_unum(unum), M_trial_cycles(trial_cycles), M_referee_heard(referee_heard) {
    for (const std::string & line : lines) {
        // Parsing without exceptions yields a discarded value on bad input, which the next check
        // catches. A line without kind or time is refused the same way.
        M_lines.push_back(Json::parse(line, nullptr, false));
        if (M_lines.back().is_discarded() || !M_lines.back().contains("kind") ||
            !M_lines.back().contains("time")) {
            M_error = "not a truth line: " + line;
            return;
        }
    }
    // Addresses are taken only after every line has been pushed, because push_back may reallocate
    // and move earlier elements. M_lines must not grow after this point.
    for (const Json & j : M_lines) {
        if (j.at("kind") == "cycle") {
            M_cycles[j.at("time").get<long>()] = &j;
        }
    }
    build();
}

bool TruthOracle::ok(std::string * error) const {
    *error = M_error;
    return M_error.empty();
}

// Shots, placements and type changes in file order; each shot is then judged
// on the cycles that follow it.
void TruthOracle::build() {
    // These values carry across lines: a shot uses our player's latest move before it, or (0, 0)
    // if there was none. type_set is never cleared, so every shot after a successful change
    // reports set.
    double place_x = 0.0;
    double place_y = 0.0;
    bool type_set = false;
    for (size_t i = 0; i < M_lines.size(); ++i) {
        const Json & j = M_lines[i];
        const std::string kind = j.at("kind");
        const bool ours = j.contains("team") && j.at("team") == M_team && j.at("unum") == M_unum;
        if (kind == "move_player" && ours) {
            place_x = num(j, "x");
            place_y = num(j, "y");
        } else if (kind == "change_player_type" && ours && j.at("result") == "ok") {
            type_set = true;
        } else if (kind == "move_ball" && (num(j, "vx") != 0.0 || num(j, "vy") != 0.0)) {
            TruthTrial t;
            t.shot_cycle = j.at("time");
            t.place_x = place_x;
            t.place_y = place_y;
            t.shot_speed = std::hypot(num(j, "vx"), num(j, "vy"));
            // atan2 returns (-180, 180]: vx 0, vy 2 gives 90 degrees, and vx -1, vy 0 gives 180.
            t.shot_dir = std::atan2(num(j, "vy"), num(j, "vx")) * RAD_TO_DEG;
            t.player_type_source = type_set ? "set" : "start";
            // The real first step is the ball's position in the next cycle minus where it was
            // moved. For example, moved to (0, 0) and seen at (2.4, 0) gives speed 2.4 and
            // direction 0.
            const Json * first = cycleAt(t.shot_cycle + 1);
            if (first) {
                const double dx = num(first->at("ball"), "x") - num(j, "x");
                const double dy = num(first->at("ball"), "y") - num(j, "y");
                t.seen_shot_speed = std::hypot(dx, dy);
                t.seen_shot_dir = std::atan2(dy, dx) * RAD_TO_DEG;
            }
            if (const Json * at_shot = cycleAt(t.shot_cycle)) {
                if (const Json * p = trained(*at_shot)) {
                    t.player_x_at_shot = num(*p, "x");
                    t.player_y_at_shot = num(*p, "y");
                    t.dist_at_shot = std::hypot(t.player_x_at_shot - num(j, "x"),
                                                t.player_y_at_shot - num(j, "y"));
                }
            }
            judge(i, &t);
            M_trials.push_back(t);
        }
    }
}

void TruthOracle::judge(size_t shot_line, TruthTrial * t) const {
    // The scan stops at the first missing cycle number, so a gap in the log ends the trial as
    // unfinished.
    for (long c = t->shot_cycle + 1;; ++c) {
        const Json * cycle = cycleAt(c);
        if (!cycle) {
            return;  // the run ended first: unfinished
        }
        const Json & ball = cycle->at("ball");
        const double bx = num(ball, "x");
        const double by = num(ball, "y");
        const Json * kicker = nullptr;
        double kicker_dist = 0.0;
        for (const Json & p : cycle->at("players")) {
            const double d = std::hypot(num(p, "x") - bx, num(p, "y") - by);
            // The ball must be strictly inside the player's own reach; on equal distances, the
            // player listed first keeps the ball.
            if (d < num(p, "kickable_area") && (!kicker || d < kicker_dist)) {
                kicker = &p;
                kicker_dist = d;
            }
        }
        const bool limited = M_trial_cycles > 0;
        if (M_referee_heard && refereeDecisionAt(c, shot_line)) {
            t->outcome = "out";
        } else if (kicker) {
            t->kicker_side = kicker->at("side");
            t->kicker_unum = kicker->at("unum");
            const bool ours = kicker->at("team") == M_team && kicker->at("unum") == M_unum;
            t->outcome = ours ? "reached" : "intercepted";
        } else if (limited && (std::fabs(bx) > OUT_X || std::fabs(by) > OUT_Y)) {
            t->outcome = "out";
        } else if (limited && c - t->shot_cycle >= M_trial_cycles) {
            t->outcome = "timeout";
        } else {
            continue;
        }
        // Reached only when a rule fired. The type fields keep their -1 defaults if the trained
        // player is absent from that sight.
        t->end_cycle = c;
        t->ball_x = bx;
        t->ball_y = by;
        if (const Json * p = trained(*cycle)) {
            t->player_type = p->at("type");
            t->kickable_area = num(*p, "kickable_area");
            t->player_dist = std::hypot(num(*p, "x") - bx, num(*p, "y") - by);
        }
        return;
    }
}

const nlohmann::json * TruthOracle::cycleAt(long time) const {
    const std::map<long, const Json *>::const_iterator it = M_cycles.find(time);
    return it == M_cycles.end() ? nullptr : it->second;
}

const nlohmann::json * TruthOracle::trained(const Json & cycle) const {
    for (const Json & p : cycle.at("players")) {
        // Returns the first entry matching both team and number; null when he is not in that
        // sight.
        if (p.at("team") == M_team && p.at("unum") == M_unum) {
            return &p;
        }
    }
    return nullptr;
}

// Texts after the shot's line only: those before it belong to earlier play.
bool TruthOracle::refereeDecisionAt(long time, size_t after_line) const {
    for (size_t i = after_line + 1; i < M_lines.size(); ++i) {
        const Json & j = M_lines[i];
        if (j.at("time").get<long>() > time) {
            break;
        }
        if (j.at("kind") == "referee" && j.at("time") == time && j.at("text") != "play_on") {
            return true;
        }
    }
    return false;
}

}  // namespace program_test
}  // namespace vesk
