/*
 * Infers each opponent's heterogeneous player type by ruling out, cycle by cycle, the types whose
 * physics contradict what the world model shows. update runs once per time and sizes every
 * player's flags to the current type count. Only when time moved on by one step, in the same play
 * mode and one of the listed modes, does it call analyze; the positions, velocities and bodies are
 * then stored as the previous cycle. analyze first flags cycles spoiled by turns, the referee or
 * contact, then lets an observed kick and a turning opponent's speed decay rule types out, and
 * decide fixes a type once one is left. reset and watch restart one opponent's search, watch
 * without reports.
 */
#include "vesk/playertype/player_type_analyzer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <ostream>

#include "vesk/common/diagnostics.h"
#include "vesk/param/player_param.h"
#include "vesk/param/server_param.h"
#include "vesk/world/global_world_model.h"
#include "vesk/world/player_type.h"
#include "vesk/world/player_type_set.h"

namespace vesk {

namespace {

// The players of a team: the simulator's default count.
const int MAX_PLAYER = ServerParam::DEFAULT_MAX_PLAYER;

// A body direction that moved by more than this (degrees) was turned.
const double TURN_TOLERANCE_DEG = 0.5;

// The type ids the analyzer considers. Their count comes from the server's
// player_param message; an absurd count must not make it allocate or loop
// without bound.
const int MAX_ANALYZED_TYPES = 1000;

// Uniform numbers 1 to 11 index the data arrays at unum - 1; every other value is skipped or
// refused.
bool validUnum(int unum) {
    return 1 <= unum && unum <= MAX_PLAYER;
}

// Starts an error line with "file line".
std::ostream & errorAt(int line) {
    return Diagnostics::i().error() << baseName(__FILE__) << ' ' << line;
}

typedef GlobalWorldModel::PlayerPtrCont PlayerPtrCont;

const PlayerPtrCont & teammates(const GlobalWorldModel & world) {
    return world.ourSide() == LEFT ? world.playersLeft() : world.playersRight();
}

const PlayerPtrCont & opponents(const GlobalWorldModel & world) {
    return world.ourSide() == LEFT ? world.playersRight() : world.playersLeft();
}

double square(double v) {
    return v * v;
}

// a.dist2(b) < d2, settled for most pairs on the pitch by the distance along
// x alone: once dx * dx reaches d2, adding dy * dy cannot bring the sum
// below it, so the answer is the same.
bool nearer(const Vector2D & a, const Vector2D & b, double d2) {
    // For d2 of 1.0 and dx of 1.5, 2.25 >= 1.0 answers false without computing dy.
    const double dx = a.x - b.x;
    if (dx * dx >= d2) return false;
    return a.dist2(b) < d2;
}

// The stored state becomes the previous cycle that the next analysis compares against.
void storeLastData(const PlayerPtrCont & players, PlayerTypeAnalyzer::Data * data) {
    for (const GlobalPlayerObject * p : players) {
        if (!validUnum(p->unum())) continue;
        PlayerTypeAnalyzer::Data & d = data[p->unum() - 1];
        d.M_pos = p->pos();
        d.M_vel = p->vel();
        d.M_body = p->body().degree();
    }
}

// Compares the stored directions as they are: crossing the +-180 seam
// counts as a turn as well.
void markTurns(const PlayerPtrCont & players, PlayerTypeAnalyzer::Data * data) {
    for (const GlobalPlayerObject * p : players) {
        if (!validUnum(p->unum())) continue;
        PlayerTypeAnalyzer::Data & d = data[p->unum() - 1];
        // NO_BODY means no direction stored yet, so a first sighting is not a turn; 10.0 to 10.4
        // degrees is no turn, 10.0 to 11.0 is one.
        if (d.M_body != PlayerTypeAnalyzer::NO_BODY &&
            std::fabs(d.M_body - p->body().degree()) > TURN_TOLERANCE_DEG) {
            d.M_turned = true;
        }
    }
}

}  // namespace

// M_type starts at 0, the default type, until reset or watch starts a search; the invalidated
// position keeps checkKick and checkPlayerDecay from using this record until one is stored.
PlayerTypeAnalyzer::Data::Data()
    : M_turned(false),
      M_maybe_referee(false),
      M_maybe_collide(false),
      M_maybe_kick(false),
      M_pos(Vector2D::INVALIDATED),
      M_vel(0.0, 0.0),
      M_body(NO_BODY),
      M_type(0),
      M_quiet(false) {}

void PlayerTypeAnalyzer::Data::setUnknownType(int type_count) {
    // Every type possible again and none decided: decide acts only on an M_type of -1.
    M_invalid_flags.assign(static_cast<std::size_t>(type_count), 0);
    M_type = -1;
}

PlayerTypeAnalyzer::PlayerTypeAnalyzer(const GlobalWorldModel & world)
    : PlayerTypeAnalyzer(world, world.params()) {}

PlayerTypeAnalyzer::PlayerTypeAnalyzer(const GlobalWorldModel & world, const ParamSources & params)
    : M_world(world), M_params(params), M_time(-1, 0), M_playmode(1) {}

int PlayerTypeAnalyzer::analyzedTypeCount() const {
    // Clamped to [0, MAX_ANALYZED_TYPES]: a count of -3 gives 0, one of 5000 gives 1000.
    return std::min(std::max(0, M_params.player().playerTypes()), MAX_ANALYZED_TYPES);
}

double PlayerTypeAnalyzer::maxKickableArea2() const {
    // Stays -1 when no type is found, and no squared distance is below it, so checkKick then marks
    // no one.
    double max_area2 = -1.0;
    for (int id = 0; id < analyzedTypeCount(); ++id) {
        const PlayerType * t = M_params.types().find(id);
        if (t) {
            max_area2 = std::max(max_area2, square(t->kickableArea()));
        }
    }
    return max_area2;
}

const PlayerTypeAnalyzer::Data * PlayerTypeAnalyzer::teammateData(int unum) const {
    return validUnum(unum) ? &M_teammate_data[unum - 1] : nullptr;
}

const PlayerTypeAnalyzer::Data * PlayerTypeAnalyzer::opponentData(int unum) const {
    return validUnum(unum) ? &M_opponent_data[unum - 1] : nullptr;
}

int PlayerTypeAnalyzer::heteroID(int unum) const {
    if (!validUnum(unum)) {
        Diagnostics::i().error() << "PlayerTypeAnalyzer::heteroID() Illegal unum " << unum
                                 << std::endl;
        return -1;
    }
    // -1 while the search runs; 0 before any reset or watch.
    return M_opponent_data[unum - 1].M_type;
}

void PlayerTypeAnalyzer::reset(int unum) {
    if (!validUnum(unum)) {
        errorAt(__LINE__) << " Illegal unum = " << unum << std::endl;
        return;
    }
    M_opponent_data[unum - 1].M_quiet = false;
    M_opponent_data[unum - 1].setUnknownType(analyzedTypeCount());
}

void PlayerTypeAnalyzer::watch(int unum) {
    if (!validUnum(unum)) {
        errorAt(__LINE__) << " Illegal unum = " << unum << std::endl;
        return;
    }
    // A watched opponent gets no report from decide and, as goalie, no assumed type.
    M_opponent_data[unum - 1].M_quiet = true;
    M_opponent_data[unum - 1].setUnknownType(analyzedTypeCount());
}

bool PlayerTypeAnalyzer::watching(int unum) const {
    return validUnum(unum) && M_opponent_data[unum - 1].M_quiet;
}

void PlayerTypeAnalyzer::update() {
    const GameTime & now = M_world.time();
    // Repeated calls within one time do nothing.
    if (M_time == now) {
        return;
    }

    // The type count can change once player_param arrives: added flags start at 0, a possible
    // type, and surplus ones are cut off.
    const std::size_t n = static_cast<std::size_t>(analyzedTypeCount());
    for (int i = 0; i < MAX_PLAYER; ++i) {
        if (M_teammate_data[i].M_invalid_flags.size() != n) {
            M_teammate_data[i].M_invalid_flags.resize(n, 0);
        }
        if (M_opponent_data[i].M_invalid_flags.size() != n) {
            M_opponent_data[i].M_invalid_flags.resize(n, 0);
        }
    }

    // Without overflow: times read from messages may be the largest long.
    const bool next_cycle = (M_time.cycle() != LONG_MAX && now.cycle() == M_time.cycle() + 1) ||
                            (M_time.stopped() != LONG_MAX && now.stopped() == M_time.stopped() + 1);
    M_time = now;
    // From cycle 100 to 101, or stopped time 3 to 4, is a next cycle; after a jump or a rewind the
    // motion cannot be checked, so only the current data is stored.
    if (!next_cycle) {
        updateLastData();
        return;
    }

    const int playmode = M_world.gameMode().getServerPlayMode();
    // Motion across a play mode change is not analyzed; the cycle only refreshes the stored data.
    if (playmode != M_playmode) {
        M_playmode = playmode;
        updateLastData();
        return;
    }

    switch (M_world.gameMode().type()) {
        case GameMode::PlayOn:
        case GameMode::KickIn:
        case GameMode::FreeKick:
        case GameMode::CornerKick:
        case GameMode::GoalKick:
            analyze();
            break;
        default:
            break;
    }
    updateLastData();
}

void PlayerTypeAnalyzer::updateLastData() {
    M_prev_ball = M_world.ball();
    storeLastData(teammates(M_world), M_teammate_data);
    storeLastData(opponents(M_world), M_opponent_data);
}

void PlayerTypeAnalyzer::analyze() {
    // The order matters: the turn, referee and contact flags gate checkKick, checkPlayerDecay and
    // decide, and the stored data still holds the previous cycle because updateLastData runs
    // afterwards.
    checkTurn();
    checkReferee();
    checkCollisions();
    checkKick();
    checkPlayerDecay();
    decide();
}

void PlayerTypeAnalyzer::decide() {
    for (const GlobalPlayerObject * p : opponents(M_world)) {
        const int unum = p->unum();
        if (!validUnum(unum)) {
            errorAt(__LINE__) << " Illegal uniform number " << unum << std::endl;
            continue;
        }
        Data & d = M_opponent_data[unum - 1];
        if (p->goalie()) {
            // Only a search assumes the goalie's type; a catch from beyond
            // every reach would otherwise read as a kick.
            if (!d.M_quiet) {
                d.M_type = 0;
            }
            continue;
        }
        // Skips a decided opponent and one the referee may have moved this cycle.
        if (d.M_type != -1 || d.M_maybe_referee) {
            continue;
        }

        const int n = static_cast<int>(d.M_invalid_flags.size());
        int ruled_out = 0;
        int remaining = -1;
        for (int t = 0; t < n; ++t) {
            if (d.M_invalid_flags[t]) {
                ++ruled_out;
            } else {
                remaining = t;
            }
        }
        // Every type ruled out is a contradiction, so the search restarts; n of 0 also lands here.
        if (ruled_out == n) {
            if (!d.M_quiet) {
                Diagnostics::i().commands() << M_world.time() << ' ' << M_world.ourTeamName()
                                            << " Coach: no player type for opponent " << unum
                                            << ". restart analysis." << std::endl;
            }
            d.setUnknownType(analyzedTypeCount());
        } else if (ruled_out == n - 1) {
            if (!d.M_quiet) {
                Diagnostics::i().commands() << M_world.time() << ' ' << M_world.ourTeamName()
                                            << " Coach: determined opponent " << unum
                                            << " type = " << remaining << std::endl;
            }
            d.M_type = remaining;
        }
    }
}

void PlayerTypeAnalyzer::checkTurn() {
    for (int i = 0; i < MAX_PLAYER; ++i) {
        M_teammate_data[i].M_turned = false;
        M_opponent_data[i].M_turned = false;
    }
    markTurns(teammates(M_world), M_teammate_data);
    markTurns(opponents(M_world), M_opponent_data);
}

void PlayerTypeAnalyzer::checkReferee() {
    for (int i = 0; i < MAX_PLAYER; ++i) {
        M_opponent_data[i].M_maybe_referee = false;
    }

    const ServerParam & sp = M_params.server();
    const GameMode & mode = M_world.gameMode();
    // With the fixed pitch, 52.5 - 16.5 - 2.0 = 34.0 and 40.32 / 2 + 2.0 = 22.16: two metres
    // beyond the penalty area.
    const double x_lim = sp.pitchHalfLength() - sp.penaltyAreaLength() - 2.0;
    const double y_lim = sp.penaltyAreaWidth() * 0.5 + 2.0;
    const bool set_play = mode.isOurSetPlay(M_world.ourSide());
    const bool goal_kick = mode.type() == GameMode::GoalKick;
    const Vector2D & ball = M_world.ball().pos();

    for (const GlobalPlayerObject * p : opponents(M_world)) {
        if (!validUnum(p->unum())) continue;
        const Vector2D & pos = p->pos();
        Data & d = M_opponent_data[p->unum() - 1];
        // The referee clears the way for our set play, and moves players
        // who left the field back onto it.
        if (set_play &&
            (pos.dist2(ball) < 144.0 || (goal_kick && pos.absX() > x_lim && pos.absY() < y_lim))) {
            d.M_maybe_referee = true;
        }
        // More than 3 metres off the pitch, as |x| > 55.5 or |y| > 37.0.
        if (pos.absX() > sp.pitchHalfLength() + 3.0 || pos.absY() > sp.pitchHalfWidth() + 3.0) {
            d.M_maybe_referee = true;
        }
    }
}

void PlayerTypeAnalyzer::checkCollisions() {
    for (int i = 0; i < MAX_PLAYER; ++i) {
        M_opponent_data[i].M_maybe_collide = false;
    }

    const ServerParam & sp = M_params.server();
    const double ps = sp.defaultPlayerSize();
    const double r = sp.goalPostRadius();
    // Touching distance plus 0.02 of slack, squared, like player_d2 for two players.
    const double ball_d2 = square(ps + sp.ballSize() + 0.02);
    const double player_d2 = square(2.0 * ps + 0.02);
    // Centre of the post in the positive quarter: just inside the goal line, just beyond the
    // goal's half width.
    const Vector2D post(sp.pitchHalfLength() - r, sp.goalHalfWidth() + r);
    // Two metres of slack beyond touching the post.
    const double post_d2 = square(ps + r + 2.0);
    const Vector2D & ball = M_world.ball().pos();
    const PlayerPtrCont & opps = opponents(M_world);
    const PlayerPtrCont & mates = teammates(M_world);

    for (const GlobalPlayerObject * p : opps) {
        if (validUnum(p->unum()) && p->pos().dist2(ball) < ball_d2) {
            M_opponent_data[p->unum() - 1].M_maybe_collide = true;
        }
    }

    for (PlayerPtrCont::const_iterator a = opps.begin(); a != opps.end(); ++a) {
        if (!validUnum((*a)->unum())) continue;
        // Each pair is tested once and marks both players; entries with the same unum are skipped.
        for (PlayerPtrCont::const_iterator b = a + 1; b != opps.end(); ++b) {
            if ((*b)->unum() == (*a)->unum()) continue;
            if (nearer((*a)->pos(), (*b)->pos(), player_d2)) {
                M_opponent_data[(*a)->unum() - 1].M_maybe_collide = true;
                if (validUnum((*b)->unum())) {
                    M_opponent_data[(*b)->unum() - 1].M_maybe_collide = true;
                }
            }
        }
    }

    for (const GlobalPlayerObject * p : opps) {
        if (!validUnum(p->unum())) continue;
        Data & d = M_opponent_data[p->unum() - 1];
        // An opponent already marked needs no test against teammates.
        if (d.M_maybe_collide) continue;
        for (const GlobalPlayerObject * mate : mates) {
            if (validUnum(mate->unum()) && nearer(p->pos(), mate->pos(), player_d2)) {
                d.M_maybe_collide = true;
                break;
            }
        }
    }

    for (const GlobalPlayerObject * p : opps) {
        if (!validUnum(p->unum())) continue;
        Data & d = M_opponent_data[p->unum() - 1];
        // Folding the position onto one quarter covers all four posts.
        if (!d.M_maybe_collide &&
            Vector2D(p->pos().absX(), p->pos().absY()).dist2(post) < post_d2) {
            d.M_maybe_collide = true;
        }
    }
}

void PlayerTypeAnalyzer::checkKick() {
    const PlayerTypeSet & types = M_params.types();
    for (int i = 0; i < MAX_PLAYER; ++i) {
        M_teammate_data[i].M_maybe_kick = false;
        M_opponent_data[i].M_maybe_kick = false;
    }

    const ServerParam & sp = M_params.server();
    const Vector2D & p = M_prev_ball.pos();
    const Vector2D & v = M_prev_ball.vel();
    const Vector2D & ball = M_world.ball().pos();
    const Vector2D & vel = M_world.ball().vel();
    // The noise bound in each axis: ball_rand 0.05 at a previous speed of 2.0 gives 0.1.
    const double e = sp.ballRand() * v.r();
    const double decay = sp.ballDecay();
    // Free motion moves the ball to p + v with velocity v * decay; leaving that band in any axis
    // means the ball was disturbed.
    const bool disturbed =
        std::fabs(ball.x - (p.x + v.x)) > e || std::fabs(ball.y - (p.y + v.y)) > e ||
        std::fabs(vel.x - v.x * decay) > e * decay || std::fabs(vel.y - v.y * decay) > e * decay;
    // A kick sends the ball off at ball_speed_max at most, give or take its
    // noise in each axis; a ball that went farther was placed, not kicked.
    const double kick_reach = sp.ballSpeedMax() * (1.0 + 2.0 * sp.ballRand());
    // With ball_speed_max 3.0 and ball_rand 0.05 the reach is 3.3; an undisturbed ball, or one
    // that went beyond that, is no kick.
    if (!disturbed || ball.dist2(p) > square(kick_reach)) {
        return;
    }

    // Anyone within the largest kickable area of any type from the previous ball could have kicked
    // it.
    const double max_kickable_area2 = maxKickableArea2();
    int candidates = 0;
    int kicker = -1;
    for (int k = 0; k < MAX_PLAYER; ++k) {
        Data * records[2] = {&M_teammate_data[k], &M_opponent_data[k]};
        for (int side = 0; side < 2; ++side) {
            Data & d = *records[side];
            // Players who turned are not counted; the positions are those stored last cycle.
            if (!d.M_turned && d.M_pos.valid() && p.dist2(d.M_pos) < max_kickable_area2) {
                d.M_maybe_kick = true;
                ++candidates;
                if (side == 1) kicker = k;
            }
        }
    }
    // Types are ruled out only when exactly one player, an opponent not near any contact, could
    // have kicked.
    if (candidates != 1 || kicker < 0 || M_opponent_data[kicker].M_maybe_collide) {
        return;
    }

    Data & d = M_opponent_data[kicker];
    const double dist = p.dist(d.M_pos);
    for (std::size_t t = 0; t < d.M_invalid_flags.size(); ++t) {
        if (d.M_invalid_flags[t]) continue;
        const PlayerType * type = types.find(static_cast<int>(t));
        // A type whose reach, plus 0.001, falls short of the kicker's distance is ruled out: a
        // distance of 1.05 rules out an area of 1.0.
        if (type && dist > type->kickableArea() + 0.001) {
            d.M_invalid_flags[t] = 1;
        }
    }
}

void PlayerTypeAnalyzer::checkPlayerDecay() {
    const PlayerTypeSet & types = M_params.types();
    const double player_rand = M_params.server().playerRand();

    for (const GlobalPlayerObject * p : opponents(M_world)) {
        if (!validUnum(p->unum())) continue;
        Data & d = M_opponent_data[p->unum() - 1];
        // Only an opponent that turned, with no contact or kick and a stored position, shows pure
        // decay.
        if (d.M_maybe_collide || d.M_maybe_kick || !d.M_turned || !d.M_pos.valid()) continue;
        // Moving under 0.01 m (0.0001 squared) is skipped.
        if (p->pos().dist2(d.M_pos) < 0.0001) continue;
        // The noise bound grows with the previous speed; near rest the types cannot be told apart.
        const double e = player_rand * d.M_vel.r();
        if (e < 1.0e-5) continue;

        // A turning player does not dash, so his speed only decays.
        const Vector2D & vel = p->vel();
        for (std::size_t t = 0; t < d.M_invalid_flags.size(); ++t) {
            if (d.M_invalid_flags[t]) continue;
            const PlayerType * type = types.find(static_cast<int>(t));
            if (!type) continue;
            const double decay = type->playerDecay();
            // Dividing by decay compares with the noise before decay: a previous x speed of 1.0,
            // decay 0.4 and an observed 0.5 give 0.25, over a bound of 0.1 at player_rand 0.1, so
            // that type is ruled out.
            const double dx = std::fabs((vel.x - decay * d.M_vel.x) / decay);
            const double dy = std::fabs((vel.y - decay * d.M_vel.y) / decay);
            if (dx > e + 1.0e-7 || dy > e + 1.0e-7) {
                d.M_invalid_flags[t] = 1;
            }
        }
    }
}

}  // namespace vesk
