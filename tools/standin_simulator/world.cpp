#include "tools/standin_simulator/world.h"

#include <algorithm>
#include <cmath>

#include "tools/standin_simulator/options.h"
#include "tools/standin_simulator/play_mode_table.h"

namespace standin {

namespace {

const double GOAL_LINE_X = 52.585;
const double GOAL_DEPTH_X = 55.025;
const double GOAL_HALF_WIDTH = 7.04;
const double SIDE_LINE_Y = 34.085;

// The chaser stops well inside its reach, so that the trainer sees the ball
// as kickable whatever type it assumes for the player.
const double STOP_FRACTION = 0.5;
// The goal mouths chasers kick at, and the kick-off places: the goalie on his
// goal line, the others in a row on the halfway line's own side.
const double GOAL_CENTRE_X = 52.5;
const double KICK_OFF_GOALIE_X = 50.0;
const double KICK_OFF_SPACING_X = 4.0;
// Where the referee puts the ball back: on the side line for a kick-in, at
// the corner (corner_kick_margin 1 from both lines) or at the goal area's
// outer corner (5.5 deep, 18.32 wide) for a goal kick.
const double PITCH_HALF_LENGTH = 52.5;
const double PITCH_HALF_WIDTH = 34.0;
const double CORNER_KICK_X = 51.5;
const double CORNER_KICK_Y = 33.0;
const double GOAL_KICK_X = 47.0;
const double GOAL_KICK_Y = 9.16;

// Where along the step from a to b the coordinate (x when along_x) reaches
// line, as a fraction in [0, 1]; 1 when it never does.
double crossingFraction(const Vec2 & a, const Vec2 & b, double line, bool along_x) {
    const double from = along_x ? a.x : a.y;
    const double to = along_x ? b.x : b.y;
    if (to == from) {
        return std::fabs(to) >= std::fabs(line) ? 0.0 : 1.0;
    }
    return std::min(1.0, std::max(0.0, (line - from) / (to - from)));
}

}  // namespace

World::World(const Options & options)
    : M_ball_rand(options.ballRand()),
      M_time(0),
      M_play_mode("before_kick_off"),
      M_chasers(options.chasers()),
      M_chaser_kick(options.chaserKick()),
      M_chaser_stop(options.chaserStop()),
      M_chaser_speed(options.chaserSpeed()),
      M_goals(options.goals() || options.referee()),
      M_referee(options.referee()),
      M_last_kick_side(0),
      M_score_left(0),
      M_score_right(0) {
    if (options.leftCount() > 0) {
        M_left_team = options.leftTeam();
    }
    if (options.rightCount() > 0) {
        M_right_team = options.rightTeam();
    }
    for (int unum = 1; unum <= options.leftCount(); ++unum) {
        M_players.emplace_back(M_left_team, true, unum, unum == 1 && options.leftGoalie());
    }
    for (int unum = 1; unum <= options.rightCount(); ++unum) {
        M_players.emplace_back(M_right_team, false, unum, unum == 1 && options.rightGoalie());
    }
}

bool World::clockStopped() const {
    return PlayModeTable::stopsClock(M_play_mode);
}

bool World::kickOff() {
    if (M_time != 0) {
        return false;
    }
    M_play_mode = "kick_off_l";
    return true;
}

void World::step(std::mt19937 & rng) {
    if (clockStopped()) {
        for (VirtualPlayer & p : M_players) {
            p.stop();
        }
        return;
    }
    ++M_time;
    const Vec2 before = M_ball_pos;
    rollBall(rng);
    if (M_goals && scoreIfGoal(before)) {
        return;
    }
    if (M_referee && callBallOut(before)) {
        return;
    }
    runChasers();
    kickByChasers();
}

// The chosen halt applies once the trainer has set the scene by moving the
// chaser: before that he walks up to the ball, so that a drill that waits for
// a player with the ball in reach gets going whatever that player's type.
void World::runChasers() {
    for (VirtualPlayer & p : M_players) {
        if (!M_chasers.contains(p.left(), p.unum())) {
            p.stop();
            continue;
        }
        const int type = p.type();
        const bool chosen = M_chaser_stop >= 0.0 && p.movedByTrainer();
        const double stop = chosen ? M_chaser_stop : STOP_FRACTION * M_types.kickableArea(type);
        p.chase(M_ball_pos, M_chaser_speed * M_types.speedMax(type), stop,
                M_types.playerDecay(type));
    }
}

std::vector<std::string> World::takeAnnouncements() {
    std::vector<std::string> texts;
    texts.swap(M_announcements);
    return texts;
}

void World::kickByChasers() {
    if (M_chaser_kick <= 0.0) {
        return;
    }
    for (const VirtualPlayer & p : M_players) {
        const Vec2 to_ball = M_ball_pos - p.pos();
        if (!M_chasers.contains(p.left(), p.unum()) ||
            to_ball.length() >= M_types.kickableArea(p.type())) {
            continue;
        }
        const Vec2 to_goal = Vec2(p.left() ? GOAL_CENTRE_X : -GOAL_CENTRE_X, 0.0) - M_ball_pos;
        const double dist = to_goal.length();
        if (dist > 0.0) {
            M_ball_vel = to_goal * (M_chaser_kick / dist);
            M_last_kick_side = p.left() ? 'l' : 'r';
        }
        return;
    }
}

bool World::scoreIfGoal(const Vec2 & before) {
    const Vec2 & after = M_ball_pos;
    double line = 0.0;
    if (before.x <= GOAL_LINE_X && after.x > GOAL_LINE_X) {
        line = GOAL_LINE_X;
    } else if (before.x >= -GOAL_LINE_X && after.x < -GOAL_LINE_X) {
        line = -GOAL_LINE_X;
    } else {
        return false;
    }
    const double y = before.y + (after.y - before.y) * (line - before.x) / (after.x - before.x);
    if (std::fabs(y) > GOAL_HALF_WIDTH) {
        return false;
    }
    // Over the right goal line the left team scored, and the right kicks off.
    const bool left_scored = line > 0.0;
    const int score = left_scored ? ++M_score_left : ++M_score_right;
    M_announcements.push_back((left_scored ? "goal_l_" : "goal_r_") + std::to_string(score));
    placeForKickOff();
    M_play_mode = left_scored ? "kick_off_r" : "kick_off_l";
    M_announcements.push_back(M_play_mode);
    return true;
}

bool World::callBallOut(const Vec2 & before) {
    const Vec2 after = M_ball_pos;
    const bool over_goal_line = std::fabs(after.x) > GOAL_LINE_X;
    const bool over_side_line = std::fabs(after.y) > SIDE_LINE_Y;
    if (!over_goal_line && !over_side_line) {
        return false;
    }
    const double goal_line = after.x > 0.0 ? PITCH_HALF_LENGTH : -PITCH_HALF_LENGTH;
    const double side_line = after.y > 0.0 ? PITCH_HALF_WIDTH : -PITCH_HALF_WIDTH;
    const double t_goal = over_goal_line ? crossingFraction(before, after, goal_line, true) : 2.0;
    const double t_side = over_side_line ? crossingFraction(before, after, side_line, false) : 2.0;
    // Near a corner the line crossed first decides.
    if (t_goal <= t_side) {
        const double y = before.y + (after.y - before.y) * t_goal;
        M_play_mode = outOverGoalLine(after.x > 0.0, y);
    } else {
        const double x = before.x + (after.x - before.x) * t_side;
        M_play_mode = outOverSideLine(after.y > 0.0, x);
    }
    M_ball_vel = Vec2();
    M_last_kick_side = 0;
    M_announcements.push_back(M_play_mode);
    return true;
}

// The right end is the one the left team attacks: its own kick over that line
// gives the right team a goal kick, the right team's a corner to the left.
std::string World::outOverGoalLine(bool right_end, double y) {
    const char attacker = right_end ? 'l' : 'r';
    const char defender = right_end ? 'r' : 'l';
    const double sx = right_end ? 1.0 : -1.0;
    const double sy = y < 0.0 ? -1.0 : 1.0;
    if (M_last_kick_side == defender) {
        M_ball_pos = Vec2(sx * CORNER_KICK_X, sy * CORNER_KICK_Y);
        return std::string("corner_kick_") + attacker;
    }
    M_ball_pos = Vec2(sx * GOAL_KICK_X, sy * GOAL_KICK_Y);
    return std::string("goal_kick_") + defender;
}

// With no kick since the trainer's move, the side whose half it is gets it.
std::string World::outOverSideLine(bool top, double x) {
    const double line_x = std::min(PITCH_HALF_LENGTH, std::max(-PITCH_HALF_LENGTH, x));
    M_ball_pos = Vec2(line_x, top ? PITCH_HALF_WIDTH : -PITCH_HALF_WIDTH);
    char side = line_x < 0.0 ? 'l' : 'r';
    if (M_last_kick_side != 0) {
        side = M_last_kick_side == 'l' ? 'r' : 'l';
    }
    return std::string("kick_in_") + side;
}

void World::placeForKickOff() {
    M_ball_pos = Vec2();
    M_ball_vel = Vec2();
    M_last_kick_side = 0;
    for (VirtualPlayer & p : M_players) {
        const double x = p.goalie() ? KICK_OFF_GOALIE_X : KICK_OFF_SPACING_X * p.unum();
        p.place(Vec2(p.left() ? -x : x, 0.0));
    }
}

void World::rollBall(std::mt19937 & rng) {
    if (M_ball_vel.isZero()) {
        return;
    }
    const double r = M_ball_rand * M_ball_vel.length();
    if (r > 0.0) {
        std::uniform_real_distribution<double> noise(-r, r);
        const double nx = noise(rng);
        const double ny = noise(rng);
        M_ball_vel = M_ball_vel + Vec2(nx, ny);
    }
    M_ball_pos = M_ball_pos + M_ball_vel;
    M_ball_vel = M_ball_vel * M_types.ballDecay();
}

void World::moveBall(const Vec2 & pos, const Vec2 & vel) {
    M_ball_pos = pos;
    M_ball_vel = vel;
    M_last_kick_side = 0;
}

const VirtualPlayer * World::movePlayer(const std::string & team, int unum, const Vec2 & pos,
                                        bool has_body, double body) {
    VirtualPlayer * p = find(team, unum);
    if (p == nullptr) {
        return nullptr;
    }
    p->place(pos);
    p->markMovedByTrainer();
    if (has_body) {
        p->setBody(body);
    }
    return p;
}

World::TypeChange World::changePlayerType(const std::string & team, int unum, int type) {
    if (team.empty() || (team != M_left_team && team != M_right_team)) {
        return NO_TEAM;
    }
    if (type < 0 || type >= M_types.size()) {
        return OUT_OF_RANGE;
    }
    VirtualPlayer * p = find(team, unum);
    if (p == nullptr) {
        return NO_PLAYER;
    }
    p->setType(type);
    return TYPE_CHANGED;
}

std::string World::ballStatus() const {
    const double x = M_ball_pos.x;
    const double y = M_ball_pos.y;
    if (std::fabs(y) <= GOAL_HALF_WIDTH) {
        if (x >= -GOAL_DEPTH_X && x <= -GOAL_LINE_X) {
            return "goal_l";
        }
        if (x >= GOAL_LINE_X && x <= GOAL_DEPTH_X) {
            return "goal_r";
        }
    }
    if (std::fabs(x) <= GOAL_LINE_X && std::fabs(y) <= SIDE_LINE_Y) {
        return "in_field";
    }
    return "out_of_field";
}

VirtualPlayer * World::find(const std::string & team, int unum) {
    for (VirtualPlayer & p : M_players) {
        if (p.team() == team && p.unum() == unum) {
            return &p;
        }
    }
    return nullptr;
}

}  // namespace standin
