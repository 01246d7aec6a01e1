#include "tools/standin_simulator/world.h"

#include <algorithm>
#include <cmath>

#include "tools/standin_simulator/ball_out_call.h"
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
// The players the referee moves away from the ball's spot stand this far
// from it afterwards: offside_kick_margin (9.15) plus a player's size (0.3).
const double CLEAR_RADIUS = 9.45;
// What is left of the ball's velocity after it runs into a player.
const double COLLISION_BOUNCE = -0.1;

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
      M_last_toucher(0),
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

void World::setPlayMode(const std::string & mode) {
    M_play_mode = mode;
    if (mode != "play_on") {
        M_last_toucher = 0;
    }
}

bool World::kickOff() {
    if (M_time != 0) {
        return false;
    }
    setPlayMode("kick_off_l");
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
    if (M_referee && callBallOut()) {
        return;
    }
    runChasers();
    collide();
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

std::vector<World::Touch> World::takeTouches() {
    std::vector<Touch> touches;
    touches.swap(M_touches);
    return touches;
}

void World::touch(const VirtualPlayer & p, const char * how) {
    M_last_toucher = p.left() ? 'l' : 'r';
    M_touches.push_back(Touch{&p, how});
}

void World::collide() {
    for (VirtualPlayer & p : M_players) {
        collideWith(p);
    }
}

void World::collideWith(VirtualPlayer & p) {
    const double reach = M_types.playerSize(p.type()) + M_types.ballSize();
    const Vec2 gap = M_ball_pos - p.pos();
    const double dist = gap.length();
    if (dist >= reach) {
        return;
    }
    // Both give way by half the overlap; on top of each other, nobody knows
    // which way, and they stay.
    const Vec2 push = dist > 0.0 ? gap * ((reach - dist) / (2.0 * dist)) : Vec2();
    M_ball_pos = M_ball_pos + push;
    M_ball_vel = M_ball_vel * COLLISION_BOUNCE;
    p.collide(p.pos() - push, COLLISION_BOUNCE);
    touch(p, "collision");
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
            touch(p, "kick");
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
    setPlayMode(left_scored ? "kick_off_r" : "kick_off_l");
    M_announcements.push_back(M_play_mode);
    return true;
}

bool World::callBallOut() {
    if (!BallOutCall::isOut(M_ball_pos)) {
        return false;
    }
    const BallOutCall call(M_ball_pos, M_last_toucher);
    M_ball_pos = call.spot();
    M_ball_vel = Vec2();
    // Every call changes the play mode, a drop ball's only for the step: the
    // toucher is forgotten either way.
    M_last_toucher = 0;
    M_play_mode = call.playMode();
    M_announcements.insert(M_announcements.end(), call.texts().begin(), call.texts().end());
    clearPlayersFrom(call.spot(), call.cleared() != BallOutCall::CLEAR_RIGHT,
                     call.cleared() != BallOutCall::CLEAR_LEFT);
    return true;
}

// A player right on the spot has no way back of his own: he steps towards
// the middle of the pitch.
void World::clearPlayersFrom(const Vec2 & spot, bool left, bool right) {
    for (VirtualPlayer & p : M_players) {
        if (!(p.left() ? left : right)) {
            continue;
        }
        Vec2 away = p.pos() - spot;
        double dist = away.length();
        if (dist >= CLEAR_RADIUS) {
            continue;
        }
        if (dist == 0.0) {
            away = spot.isZero() ? Vec2(1.0, 0.0) : spot * -1.0;
            dist = away.length();
        }
        p.place(spot + away * (CLEAR_RADIUS / dist));
    }
}

void World::placeForKickOff() {
    M_ball_pos = Vec2();
    M_ball_vel = Vec2();
    M_last_toucher = 0;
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
