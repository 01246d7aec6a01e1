/*
 * Simulates a seeded game and writes it as see_global text. The constructor places 22 players at
 * random and runs 50 steps, so the first text already shows motion; each step moves every player,
 * then the ball. All randomness comes from one mt19937, so a seed and a sequence of calls always
 * give the same series. objects and seeGlobal only read the state.
 */
#include "bench/scene.h"

#include <cmath>
#include <cstdio>

namespace vesk {
namespace bench {

namespace {

const double PLAYER_DECAY = 0.4;
const double PLAYER_ACCEL = 0.6;  // dash power 100 x dash_power_rate 0.006
const double PLAYER_SPEED_MAX = 1.05;
const double BALL_DECAY = 0.94;
const double BALL_SPEED_MAX = 2.7;
const double PI = 3.14159265358979323846;

// Below this size %g writes an exponent.
const double SMALLEST_PLAIN = 1e-4;

void appendNumber(std::string * out, double value, bool exponents) {
    // Without exponents, nonzero magnitudes under 1e-4 become 0 so %g writes plain digits: 3.2e-05
    // is written " 0".
    if (!exponents && value != 0.0 && std::fabs(value) < SMALLEST_PLAIN) value = 0.0;
    char buf[32];
    const int n = std::snprintf(buf, sizeof(buf), " %g", value);
    out->append(buf, static_cast<std::size_t>(n));
}

void appendInt(std::string * out, int value) {
    char buf[16];
    const int n = std::snprintf(buf, sizeof(buf), " %d", value);
    out->append(buf, static_cast<std::size_t>(n));
}

// Shifts by whole turns into [-180, 180]: 190 gives -170 and -540 gives -180.
double normalize(double deg) {
    while (deg > 180.0) deg -= 360.0;
    while (deg < -180.0) deg += 360.0;
    return deg;
}

}  // namespace

Scene::Scene(unsigned seed)
    : M_rng(seed),
      M_ball_x(0.0),
      M_ball_y(0.0),
      M_ball_vx(0.0),
      M_ball_vy(0.0),
      M_ball_at_player(false),
      M_exponents(true) {
    // Left side first, numbers 1 to 11, so index 9 is left number 10.
    for (int side = 0; side < 2; ++side) {
        for (int unum = 1; unum <= 11; ++unum) {
            Player p;
            p.left = side == 0;
            p.unum = unum;
            p.x = uniform(-50.0, 50.0);
            p.y = uniform(-32.0, 32.0);
            p.vx = p.vy = 0.0;
            p.body = uniform(-180.0, 180.0);
            p.neck = 0.0;
            p.target_x = uniform(-50.0, 50.0);
            p.target_y = uniform(-32.0, 32.0);
            p.point_dir = 0;
            p.point_countdown = 0;
            p.tackle_countdown = 0;
            M_players.push_back(p);
        }
    }
    for (int i = 0; i < 50; ++i) step();
}

double Scene::uniform(double min, double max) {
    return std::uniform_real_distribution<double>(min, max)(M_rng);
}

void Scene::step() {
    for (Player & p : M_players) stepPlayer(&p);
    stepBall();
}

void Scene::stepPlayer(Player * p) {
    // A new target with a 2% chance per cycle.
    if (uniform(0.0, 1.0) < 0.02) {
        p->target_x = uniform(-50.0, 50.0);
        p->target_y = uniform(-32.0, 32.0);
    }
    const double dx = p->target_x - p->x;
    const double dy = p->target_y - p->y;
    const double dir = std::atan2(dy, dx) * 180.0 / PI;
    // More than 10 degrees off the target means a turn; otherwise a dash, but only while more than
    // 1 m away.
    if (std::fabs(normalize(dir - p->body)) > 10.0) {
        // A turn: no dash in this cycle.
        p->body = dir;
    } else if (std::hypot(dx, dy) > 1.0) {
        // From rest, speeds after each dash run 0.6, 0.84, 0.936, since the decay leaves 0.4 of
        // the last one.
        p->vx += PLAYER_ACCEL * std::cos(p->body * PI / 180.0);
        p->vy += PLAYER_ACCEL * std::sin(p->body * PI / 180.0);
        const double speed = std::hypot(p->vx, p->vy);
        if (speed > PLAYER_SPEED_MAX) {
            p->vx *= PLAYER_SPEED_MAX / speed;
            p->vy *= PLAYER_SPEED_MAX / speed;
        }
    }
    // Moves first and decays after, so the velocity written is the decayed one.
    p->x += p->vx;
    p->y += p->vy;
    p->vx *= PLAYER_DECAY;
    p->vy *= PLAYER_DECAY;
    // A 10% chance per cycle of a new whole-degree neck angle.
    if (uniform(0.0, 1.0) < 0.1) p->neck = std::floor(uniform(-90.0, 90.0));

    // Pointing, once begun with a 1% chance, lasts 20 cycles; a tackle flag lasts 10.
    if (p->point_countdown > 0) {
        --p->point_countdown;
    } else if (uniform(0.0, 1.0) < 0.01) {
        p->point_countdown = 20;
        p->point_dir = static_cast<int>(std::lround(uniform(-180.0, 180.0)));
    }
    if (p->tackle_countdown > 0) {
        --p->tackle_countdown;
    } else if (uniform(0.0, 1.0) < 0.002) {
        p->tackle_countdown = 10;
    }
}

void Scene::stepBall() {
    M_ball_x += M_ball_vx;
    M_ball_y += M_ball_vy;
    M_ball_vx *= BALL_DECAY;
    M_ball_vy *= BALL_DECAY;
    // A ball outside |x| > 52 or |y| > 33 is put back near the centre and kicked; inside, a 3%
    // draw decides a kick. The draw is made only when inside, which changes the random sequence.
    if (std::fabs(M_ball_x) > 52.0 || std::fabs(M_ball_y) > 33.0 || uniform(0.0, 1.0) < 0.03) {
        // Kicked, or back from outside.
        if (std::fabs(M_ball_x) > 52.0 || std::fabs(M_ball_y) > 33.0) {
            M_ball_x = uniform(-30.0, 30.0);
            M_ball_y = uniform(-20.0, 20.0);
        }
        const double speed = uniform(0.5, BALL_SPEED_MAX);
        const double dir = uniform(-PI, PI);
        M_ball_vx = speed * std::cos(dir);
        M_ball_vy = speed * std::sin(dir);
    }
}

std::string Scene::objects() const {
    std::string out;
    out.reserve(2048);
    out += " ((g r) 52.5 0) ((g l) -52.5 0) ((b)";
    double bx = M_ball_x;
    double by = M_ball_y;
    if (M_ball_at_player) {
        // Beside left number 10, about 0.36 m off; the velocity is still the rolling ball's.
        bx = M_players[9].x + 0.3;
        by = M_players[9].y - 0.2;
    }
    appendNumber(&out, bx, M_exponents);
    appendNumber(&out, by, M_exponents);
    appendNumber(&out, M_ball_vx, M_exponents);
    appendNumber(&out, M_ball_vy, M_exponents);
    out += ')';
    for (const Player & p : M_players) {
        out += p.left ? " ((p \"ORVANE2007\"" : " ((p \"Opp\"";
        appendInt(&out, p.unum);
        out += p.unum == 1 ? " goalie)" : ")";
        appendNumber(&out, p.x, M_exponents);
        appendNumber(&out, p.y, M_exponents);
        appendNumber(&out, p.vx, M_exponents);
        appendNumber(&out, p.vy, M_exponents);
        // The simulator cuts directions towards zero.
        appendInt(&out, static_cast<int>(normalize(p.body)));
        appendInt(&out, static_cast<int>(p.neck));
        // The direction is written only while pointing, and " t" only while the tackle countdown
        // runs.
        if (p.point_countdown > 0) appendInt(&out, p.point_dir);
        if (p.tackle_countdown > 0) out += " t";
        out += ')';
    }
    out += ')';
    return out;
}

std::string Scene::seeGlobal(long cycle) const {
    return "(see_global " + std::to_string(cycle) + objects();
}

}  // namespace bench
}  // namespace vesk
