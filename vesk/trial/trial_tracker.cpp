#include "vesk/trial/trial_tracker.h"

#include <cmath>

#include "vesk/geometry/angle_deg.h"
#include "vesk/param/server_param.h"
#include "vesk/world/global_world_model.h"

namespace vesk {

namespace {

const double LINE_TOLERANCE = 1e-6;

// Out where the simulator itself says so (its check_ball): the ball's centre
// more than a ball's size beyond a line. The world model's own pitch, half a
// ball's size wide, would end trials the simulator still plays.
bool beyondTheLines(const Vector2D & ball, const ServerParam & param) {
    const double b = param.ballSize();
    return std::fabs(ball.x) > ServerParam::DEFAULT_PITCH_LENGTH * 0.5 + b ||
           std::fabs(ball.y) > ServerParam::DEFAULT_PITCH_WIDTH * 0.5 + b;
}

// On or beyond a side or goal line, where the referee puts a ball that left
// the pitch (the simulator prints it there exactly).
bool onALine(const Vector2D & ball) {
    const double half_length = ServerParam::DEFAULT_PITCH_LENGTH * 0.5 - LINE_TOLERANCE;
    const double half_width = ServerParam::DEFAULT_PITCH_WIDTH * 0.5 - LINE_TOLERANCE;
    return std::fabs(ball.x) >= half_length || std::fabs(ball.y) >= half_width;
}

// The later of two time stamps: by cycle, then by the stopped count.
bool isAfter(const GameTime & t, const GameTime & than) {
    return t.cycle() > than.cycle() || (t.cycle() == than.cycle() && t.stopped() > than.stopped());
}

}  // namespace

TrialTracker::TrialTracker()
    : M_record(),
      M_shot_time(-1, 0),
      M_shot_pos(0.0, 0.0),
      M_built_in_ends(END_ALL),
      M_ball_in_flight(false),
      M_stopped_dead(false),
      M_under_way(false),
      M_ended(0) {
    M_record.trial_cycles = 0;
}

void TrialTracker::setTrainedPlayer(const std::string & team, int unum) {
    M_record.team = team;
    M_record.unum = unum;
}

void TrialTracker::setTrialCycles(int cycles) {
    M_record.trial_cycles = cycles > 0 ? cycles : 0;
}

void TrialTracker::setSpeedRange(double min_speed, double max_speed) {
    M_record.shot_speed_min = min_speed;
    M_record.shot_speed_max = max_speed;
}

void TrialTracker::start(const GlobalWorldModel & world, const Vector2D & placement,
                         const Vector2D & ball_pos, const Vector2D & ball_vel) {
    begin(world, ball_pos);
    M_record.shot = true;
    M_record.shot_cycle = world.time().cycle();
    M_record.place_x = placement.x;
    M_record.place_y = placement.y;
    M_record.shot_speed = ball_vel.r();
    const AngleDeg dir = ball_vel.th();
    M_record.shot_dir = dir.degree();
    M_record.angle_to_bearing = (dir - (placement - ball_pos).th()).degree();
    M_record.seen_shot_speed = -1.0;
    M_record.seen_shot_dir = 0.0;
    M_record.player_x_at_shot = 0.0;
    M_record.player_y_at_shot = 0.0;
    M_record.dist_at_shot = -1.0;
    if (const GlobalPlayerObject * trained = findTrained(world)) {
        M_record.player_x_at_shot = trained->pos().x;
        M_record.player_y_at_shot = trained->pos().y;
        M_record.dist_at_shot = trained->pos().dist(ball_pos);
    }
}

void TrialTracker::start(const GlobalWorldModel & world, const Start & start) {
    begin(world, start.ball_pos);
    M_record.shot = false;
    M_record.start_cycle = world.time().cycle();
    M_record.ball_start_x = start.ball_pos.x;
    M_record.ball_start_y = start.ball_pos.y;
    M_record.ball_start_vx = start.ball_vel.x;
    M_record.ball_start_vy = start.ball_vel.y;
    M_record.vars = start.vars;
}

void TrialTracker::begin(const GlobalWorldModel & world, const Vector2D & ball_pos) {
    // Fields are set one by one: the team name keeps its storage.
    M_record.trial = M_ended + 1;
    M_shot_time = world.time();
    M_shot_pos = ball_pos;
    M_record.vars.clear();
    M_record.outcome = TRIAL_NONE;
    M_record.kicker_side = NEUTRAL;
    M_record.kicker_unum = 0;
    M_record.cycles = 0;
    M_record.ball_x = ball_pos.x;
    M_record.ball_y = ball_pos.y;
    M_record.player_dist = -1.0;
    M_record.player_type = -1;
    M_record.player_type_source.clear();
    M_record.kickable_area = -1.0;
    M_ball_in_flight = false;
    M_stopped_dead = false;
    M_under_way = true;
}

// The shot's move is run before the next step, which adds the noise and then
// decays the velocity: the first see_global shows the noisy velocity times
// ball_decay. A ball still at rest on the shot point has not been shot yet.
void TrialTracker::observe(const GlobalWorldModel & world) {
    if (!M_under_way || !isAfter(world.time(), M_shot_time)) {
        return;
    }
    noteStopDead(world.ball());
    if (!M_record.shot || M_record.seen_shot_speed >= 0.0) {
        return;
    }
    const GlobalBallObject & ball = world.ball();
    if (ball.vel().r() == 0.0 && ball.pos().x == M_shot_pos.x && ball.pos().y == M_shot_pos.y) {
        return;
    }
    const double decay = world.params().server().ballDecay();
    const Vector2D first = decay > 0.0 ? ball.vel() * (1.0 / decay) : ball.vel();
    M_record.seen_shot_speed = first.r();
    M_record.seen_shot_dir = first.th().degree();
}

// Decay and noise never bring a flying ball to exactly nothing: a ball in
// flight that is seen at rest on a line was put there by the referee (a drop
// ball or a kick-in), which is all a trainer whose ear is off can know of it.
// Elsewhere a ball may come to rest against a player, so only the lines
// count.
void TrialTracker::noteStopDead(const GlobalBallObject & ball) {
    const bool at_rest = ball.vel().x == 0.0 && ball.vel().y == 0.0;
    if (M_ball_in_flight && at_rest && onALine(ball.pos())) {
        M_stopped_dead = true;
    }
    M_ball_in_flight = !at_rest;
}

TrialOutcome TrialTracker::check(const GlobalWorldModel & world) const {
    if (!M_under_way) {
        return TRIAL_NONE;
    }
    if (M_end) {
        const TrialOutcome own = M_end(world);
        if (own != TRIAL_NONE) return own;
    }
    return checkBuiltIn(world);
}

TrialOutcome TrialTracker::checkBuiltIn(const GlobalWorldModel & world) const {
    if ((M_built_in_ends & END_REFEREE) && refereeStopped(world)) {
        return TRIAL_OUT;
    }
    const GlobalPlayerObject * kicker = world.kickablePlayer();
    if ((M_built_in_ends & END_KICKABLE) && kicker) {
        return isTrained(*kicker, world) ? TRIAL_REACHED : TRIAL_INTERCEPTED;
    }
    if (M_record.trial_cycles <= 0) {
        return TRIAL_NONE;
    }
    if ((M_built_in_ends & END_OFF_PITCH) &&
        beyondTheLines(world.ball().pos(), world.params().server())) {
        return TRIAL_OUT;
    }
    const long start_cycle = M_shot_time.cycle();
    if ((M_built_in_ends & END_TIMEOUT) &&
        world.time().cycle() - start_cycle >= M_record.trial_cycles) {
        return TRIAL_TIMEOUT;
    }
    return TRIAL_NONE;
}

// The drill's own change to play_on comes before the shot, and play_on is no
// decision that stops play. A drop ball is followed by play_on in the same
// step, so the decisions heard count, not the play mode in force.
const RefereeDecisions::Decision * TrialTracker::refereeDecision(
    const GlobalWorldModel & world) const {
    return world.refereeDecisions().firstAfter(M_shot_time);
}

bool TrialTracker::refereeStopped(const GlobalWorldModel & world) const {
    return refereeDecision(world) != nullptr || M_stopped_dead;
}

const TrialRecord & TrialTracker::finish(TrialOutcome outcome, const GlobalWorldModel & world) {
    M_record.outcome = outcome;
    if (outcome == TRIAL_REACHED || outcome == TRIAL_INTERCEPTED) {
        if (const GlobalPlayerObject * kicker = world.kickablePlayer()) {
            M_record.kicker_side = kicker->side();
            M_record.kicker_unum = kicker->unum();
        }
    }
    // A decision the referee took between two decisions of the trainer ends
    // the trial at its own cycle.
    const RefereeDecisions::Decision * decision =
        outcome == TRIAL_OUT ? refereeDecision(world) : nullptr;
    const long end_cycle = decision ? decision->time.cycle() : world.time().cycle();
    M_record.cycles = end_cycle - M_shot_time.cycle();
    M_record.ball_x = world.ball().pos().x;
    M_record.ball_y = world.ball().pos().y;
    if (const GlobalPlayerObject * trained = findTrained(world)) {
        M_record.player_dist = trained->pos().dist(world.ball().pos());
    }
    recordType(world);
    M_under_way = false;
    ++M_ended;
    return M_record;
}

void TrialTracker::recordType(const GlobalWorldModel & world) {
    const SideID side = trainedSide(world);
    if (side == NEUTRAL) {
        return;
    }
    M_record.player_type = world.heteroID(side, M_record.unum);
    if (M_record.player_type < 0) {
        return;
    }
    M_record.player_type_source =
        GlobalWorldModel::typeSourceName(world.playerTypeSource(side, M_record.unum));
    M_record.kickable_area = world.kickableArea(side, M_record.unum);
}

SideID TrialTracker::trainedSide(const GlobalWorldModel & world) const {
    if (M_record.team.empty()) {
        return NEUTRAL;
    }
    if (M_record.team == world.teamNameLeft()) {
        return LEFT;
    }
    if (M_record.team == world.teamNameRight()) {
        return RIGHT;
    }
    return NEUTRAL;
}

bool TrialTracker::isTrained(const GlobalPlayerObject & player,
                             const GlobalWorldModel & world) const {
    return player.unum() == M_record.unum && player.side() != NEUTRAL &&
           player.side() == trainedSide(world);
}

const GlobalPlayerObject * TrialTracker::findTrained(const GlobalWorldModel & world) const {
    const SideID side = trainedSide(world);
    if (side == NEUTRAL) {
        return nullptr;
    }
    for (const GlobalPlayerObject * p : side == LEFT ? world.playersLeft() : world.playersRight()) {
        if (p->unum() == M_record.unum) {
            return p;
        }
    }
    return nullptr;
}

}  // namespace vesk
