/*
 * Turns a drill run's record into one TrialCall per shot, holding the referee's first call after
 * that shot and whether a touch came before the call. fromTruth reads JSON truth lines and
 * fromGameLog reads the show and playmode lines of a text game log. Each reader updates shared
 * state: the ball, the touch flag and the trial list. Reading stops at the first unreadable line
 * and leaves M_error set. Calls reach the trial under way through takeCall, and mode changes clear
 * the touch flag through takeModeChange.
 */
#include "tests/program/trial_calls_helper.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace vesk {
namespace program_test {

namespace {

using nlohmann::json;

// Where a collision leaves the ball and the player: player_size + ball_size
// apart, give or take the game log's four decimals.
const double TOUCH_DISTANCE = 0.3 + 0.085 + 1e-3;
// readShowLine treats a ball at rest within 1e-9 of |y| = 34 as stopped on a side line.
const double SIDE_LINE_Y = 34.0;

bool startsWith(const std::string & text, const std::string & head) {
    return text.compare(0, head.size(), head) == 0;
}

// The call a play mode or referee text stands for; empty for none.
std::string callOf(const std::string & text) {
    // Set-piece modes keep their side suffix, so "kick_in_r" comes back whole.
    for (const char * kind : {"kick_in_", "goal_kick_", "corner_kick_"}) {
        if (startsWith(text, kind)) return text;
    }
    if (text == "drop_ball") return text;
    // goal_l and goal_r in a game log, goal_l_N and goal_r_N from the referee.
    for (const char * goal : {"goal_l", "goal_r"}) {
        // The referee's "goal_r_2" and the log's "goal_r" both give "goal_r".
        if (text == goal || startsWith(text, std::string(goal) + "_")) return goal;
    }
    return "";
}

}  // namespace

std::string TrialCall::where() const {
    if (call.empty()) return "";
    if (call == "drop_ball" || startsWith(call, "kick_in_")) return "side line";
    // The last character is the kicking side: "goal_kick_l" gives "goal line l".
    if (startsWith(call, "goal_kick_")) return "goal line " + call.substr(call.size() - 1);
    // A corner goes to the attackers of the other end.
    if (startsWith(call, "corner_kick_")) return call.back() == 'l' ? "goal line r" : "goal line l";
    // "goal_r" gives "goal r".
    return "goal " + call.substr(call.size() - 1);
}

TrialCalls TrialCalls::fromTruth(const std::vector<std::string> & lines, int trial_cycles) {
    TrialCalls calls;
    calls.M_trial_cycles = trial_cycles;
    for (const std::string & line : lines) {
        calls.readTruthLine(line);
        // The trials read before the bad line are kept.
        if (!calls.M_error.empty()) break;
    }
    return calls;
}

TrialCalls TrialCalls::fromGameLog(const std::vector<std::string> & lines, int trial_cycles,
                                   const std::string & side, int unum) {
    TrialCalls calls;
    calls.M_trial_cycles = trial_cycles;
    // Side "l" and unum 1 give "((l 1) ", which comes just before that player's type, state, x and
    // y.
    const std::string player_head = "((" + side + " " + std::to_string(unum) + ") ";
    for (const std::string & line : lines) {
        if (startsWith(line, "(show ")) {
            calls.readShowLine(line, player_head);
        } else if (startsWith(line, "(playmode ")) {
            calls.readPlayModeLine(line);
        }
        if (!calls.M_error.empty()) break;
    }
    return calls;
}

// `error` is written unconditionally, so it must not be null.
bool TrialCalls::ok(std::string * error) const {
    *error = M_error;
    return M_error.empty();
}

void TrialCalls::readTruthLine(const std::string & line) {
    const json j = json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.contains("kind") || !j.contains("time")) {
        M_error = "not a truth line: " + line;
        return;
    }
    const std::string kind = j.at("kind");
    const long time = j.at("time");
    // A move_ball with zero velocity only places the ball and is not a shot; a shot keeps its
    // start so the next cycle line can give the first step.
    if (kind == "move_ball" && (j.at("vx") != 0.0 || j.at("vy") != 0.0)) {
        TrialCall t;
        t.shot_cycle = time;
        t.shot_vx = j.at("vx");
        t.shot_vy = j.at("vy");
        M_trials.push_back(t);
        M_ball[0] = j.at("x");
        M_ball[1] = j.at("y");
        M_first_step_due = true;
    } else if (kind == "cycle" && M_first_step_due && time > M_trials.back().shot_cycle) {
        M_trials.back().first_dx = j.at("ball").at("x").get<double>() - M_ball[0];
        M_trials.back().first_dy = j.at("ball").at("y").get<double>() - M_ball[1];
        M_first_step_due = false;
    } else if (kind == "touch") {
        M_touched = true;
    } else if (kind == "change_mode") {
        takeModeChange(j.at("play_mode"));
    } else if (kind == "referee") {
        const std::string text = j.at("text");
        // The call goes first so the trial records the touch before the mode change clears it.
        takeCall(callOf(text), time);
        takeModeChange(text);
    }
}

// The drill puts the ball at rest on the centre spot and shoots it from
// there; nothing else leaves the spot from rest.
void TrialCalls::readShowLine(const std::string & line, const std::string & player_head) {
    long time = 0;
    double b[4];
    if (std::sscanf(line.c_str(), "(show %ld ((b) %lf %lf %lf %lf)", &time, &b[0], &b[1], &b[2],
                    &b[3]) != 5) {
        M_error = "not a show line: " + line.substr(0, 80);
        return;
    }
    // M_last_show >= 0 excludes the first show line, whose previous ball is only the initial
    // zeros. Because the start is the origin, the new position is the first step.
    const bool was_on_spot = M_last_show >= 0 && M_ball[0] == 0.0 && M_ball[1] == 0.0 &&
                             M_ball[2] == 0.0 && M_ball[3] == 0.0;
    const bool was_rolling = M_ball[2] != 0.0 || M_ball[3] != 0.0;
    if (was_on_spot && (b[0] != 0.0 || b[1] != 0.0)) {
        TrialCall t;
        t.shot_cycle = M_last_show;
        t.first_dx = b[0];
        t.first_dy = b[1];
        M_trials.push_back(t);
    }
    // Example: the ball rolls with vy = -0.5, then shows at y = -34 with zero velocity, which
    // counts as a drop ball.
    if (was_rolling && b[2] == 0.0 && b[3] == 0.0 &&
        std::fabs(std::fabs(b[1]) - SIDE_LINE_Y) < 1e-9) {
        takeCall("drop_ball", time);
        takeModeChange("drop_ball");
    }
    const std::string::size_type at = line.find(player_head);
    int type = 0;
    char state[32];
    double px = 0.0;
    double py = 0.0;
    // A touch is the ball centre within TOUCH_DISTANCE (0.386) of the player's centre.
    if (at != std::string::npos &&
        std::sscanf(line.c_str() + at + player_head.size(), "%d %31s %lf %lf", &type, state, &px,
                    &py) == 4 &&
        std::hypot(b[0] - px, b[1] - py) <= TOUCH_DISTANCE) {
        M_touched = true;
    }
    // The ball is stored only after the checks above, which compare against the previous show
    // line.
    for (int i = 0; i < 4; ++i) M_ball[i] = b[i];
    M_last_show = time;
}

void TrialCalls::readPlayModeLine(const std::string & line) {
    long time = 0;
    char mode[64];
    // "(playmode 120 kick_in_l)" gives time 120 and mode "kick_in_l".
    if (std::sscanf(line.c_str(), "(playmode %ld %63[^)])", &time, mode) != 2) {
        M_error = "not a playmode line: " + line;
        return;
    }
    takeCall(callOf(mode), time);
    takeModeChange(mode);
}

void TrialCalls::takeCall(const std::string & call, long cycle) {
    // With the shot at 100 and trial_cycles 50, a call at 150 is taken and one at 151 is dropped.
    if (call.empty() || M_trials.empty() || !M_trials.back().call.empty() ||
        cycle > M_trials.back().shot_cycle + M_trial_cycles) {
        return;
    }
    M_trials.back().call = call;
    M_trials.back().call_cycle = cycle;
    M_trials.back().touched = M_touched;
}

void TrialCalls::takeModeChange(const std::string & mode) {
    // Every mode but play_on, including the calls passed here, forgets the touch.
    if (mode != "play_on") M_touched = false;
}

}  // namespace program_test
}  // namespace vesk
