#include "tools/standin_simulator/world.h"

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

}  // namespace

World::World(const Options & options)
    : M_ball_rand(options.ballRand()),
      M_time(0),
      M_play_mode("before_kick_off"),
      M_chasers(options.chasers()),
      M_chaser_kick(options.chaserKick()),
      M_goals(options.goals()),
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
    for (VirtualPlayer & p : M_players) {
        if (M_chasers.contains(p.left(), p.unum())) {
            const int type = p.type();
            p.chase(M_ball_pos, M_types.speedMax(type), STOP_FRACTION * M_types.kickableArea(type),
                    M_types.playerDecay(type));
        } else {
            p.stop();
        }
    }
    kickByChasers();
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

void World::placeForKickOff() {
    M_ball_pos = Vec2();
    M_ball_vel = Vec2();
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
}

void World::movePlayer(const std::string & team, int unum, const Vec2 & pos, bool has_body,
                       double body) {
    VirtualPlayer * p = find(team, unum);
    if (p == nullptr) {
        return;
    }
    p->place(pos);
    if (has_body) {
        p->setBody(body);
    }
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
