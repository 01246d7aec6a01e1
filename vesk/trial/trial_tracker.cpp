#include "vesk/trial/trial_tracker.h"

#include "vesk/geometry/angle_deg.h"
#include "vesk/world/global_world_model.h"

namespace vesk {

TrialTracker::TrialTracker() : M_record(), M_under_way(false), M_ended(0), M_trial_cycles(0) {}

void TrialTracker::setTrainedPlayer(const std::string & team, int unum) {
    M_record.team = team;
    M_record.unum = unum;
}

void TrialTracker::start(long cycle, const Vector2D & placement, const Vector2D & ball_pos,
                         const Vector2D & ball_vel) {
    // Fields are set one by one: the team name keeps its storage.
    M_record.trial = M_ended + 1;
    M_record.shot_cycle = cycle;
    M_record.place_x = placement.x;
    M_record.place_y = placement.y;
    M_record.shot_speed = ball_vel.r();
    const AngleDeg dir = ball_vel.th();
    M_record.shot_dir = dir.degree();
    M_record.angle_to_bearing = (dir - (placement - ball_pos).th()).degree();
    M_record.outcome = TRIAL_NONE;
    M_record.kicker_side = NEUTRAL;
    M_record.kicker_unum = 0;
    M_record.cycles = 0;
    M_record.ball_x = ball_pos.x;
    M_record.ball_y = ball_pos.y;
    M_record.player_dist = -1.0;
    M_record.player_type = -1;
    M_under_way = true;
}

TrialOutcome TrialTracker::check(const GlobalWorldModel & world) const {
    if (!M_under_way) {
        return TRIAL_NONE;
    }
    if (const GlobalPlayerObject * kicker = world.kickablePlayer()) {
        return isTrained(*kicker, world) ? TRIAL_REACHED : TRIAL_INTERCEPTED;
    }
    if (M_trial_cycles <= 0) {
        return TRIAL_NONE;
    }
    if (world.getBallStatus() != GlobalWorldModel::BALL_IN_FIELD) {
        return TRIAL_OUT;
    }
    if (world.time().cycle() - M_record.shot_cycle >= M_trial_cycles) {
        return TRIAL_TIMEOUT;
    }
    return TRIAL_NONE;
}

const TrialRecord & TrialTracker::finish(TrialOutcome outcome, const GlobalWorldModel & world) {
    M_record.outcome = outcome;
    if (outcome == TRIAL_REACHED || outcome == TRIAL_INTERCEPTED) {
        if (const GlobalPlayerObject * kicker = world.kickablePlayer()) {
            M_record.kicker_side = kicker->side();
            M_record.kicker_unum = kicker->unum();
        }
    }
    M_record.cycles = world.time().cycle() - M_record.shot_cycle;
    M_record.ball_x = world.ball().pos().x;
    M_record.ball_y = world.ball().pos().y;
    if (const GlobalPlayerObject * trained = findTrained(world)) {
        M_record.player_dist = trained->pos().dist(world.ball().pos());
    }
    const SideID side = trainedSide(world);
    if (side != NEUTRAL) {
        M_record.player_type = world.heteroID(side, M_record.unum);
    }
    M_under_way = false;
    ++M_ended;
    return M_record;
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
