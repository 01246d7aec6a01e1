/*
 * Maps each referee message text to the game-mode kind and the side it concerns, read through
 * MapHolder::instance().get(). The single instance is a function-local static, so it is built on
 * the first call to instance() and only read after that. Several texts share one kind: every
 * time-up and penalty-result text gives TimeOver, and drop_ball gives PlayOn.
 */
#include "vesk/world/map_holder.h"

namespace vesk {

namespace {

// One table row: the message text, the kind it yields and the side that kind belongs to, NEUTRAL
// when it belongs to neither.
struct Entry {
    const char * text;
    GameMode::Type type;
    SideID side;
};

// A foul by one team gives the other team the free kick, hence the reversed
// sides of "foul_l" and "foul_r".
const Entry REFEREE_TABLE[] = {
    {"before_kick_off", GameMode::BeforeKickOff, NEUTRAL},
    {"time_over", GameMode::TimeOver, NEUTRAL},
    {"play_on", GameMode::PlayOn, NEUTRAL},
    {"kick_off_l", GameMode::KickOff, LEFT},
    {"kick_off_r", GameMode::KickOff, RIGHT},
    {"kick_in_l", GameMode::KickIn, LEFT},
    {"kick_in_r", GameMode::KickIn, RIGHT},
    {"free_kick_l", GameMode::FreeKick, LEFT},
    {"free_kick_r", GameMode::FreeKick, RIGHT},
    {"corner_kick_l", GameMode::CornerKick, LEFT},
    {"corner_kick_r", GameMode::CornerKick, RIGHT},
    {"goal_kick_l", GameMode::GoalKick, LEFT},
    {"goal_kick_r", GameMode::GoalKick, RIGHT},
    {"drop_ball", GameMode::PlayOn, NEUTRAL},
    {"offside_l", GameMode::Offside, LEFT},
    {"offside_r", GameMode::Offside, RIGHT},
    {"back_pass_l", GameMode::BackPass, LEFT},
    {"back_pass_r", GameMode::BackPass, RIGHT},
    {"free_kick_fault_l", GameMode::FreeKickFault, LEFT},
    {"free_kick_fault_r", GameMode::FreeKickFault, RIGHT},
    {"catch_fault_l", GameMode::CatchFault, LEFT},
    {"catch_fault_r", GameMode::CatchFault, RIGHT},
    {"indirect_free_kick_l", GameMode::IndirectFreeKick, LEFT},
    {"indirect_free_kick_r", GameMode::IndirectFreeKick, RIGHT},
    {"penalty_setup_l", GameMode::PenaltySetup, LEFT},
    {"penalty_setup_r", GameMode::PenaltySetup, RIGHT},
    {"penalty_ready_l", GameMode::PenaltyReady, LEFT},
    {"penalty_ready_r", GameMode::PenaltyReady, RIGHT},
    {"penalty_taken_l", GameMode::PenaltyTaken, LEFT},
    {"penalty_taken_r", GameMode::PenaltyTaken, RIGHT},
    {"penalty_miss_l", GameMode::PenaltyMiss, LEFT},
    {"penalty_miss_r", GameMode::PenaltyMiss, RIGHT},
    {"penalty_score_l", GameMode::PenaltyScore, LEFT},
    {"penalty_score_r", GameMode::PenaltyScore, RIGHT},
    {"half_time", GameMode::HalfTime, NEUTRAL},
    {"time_extended", GameMode::TimeExtended, NEUTRAL},
    {"time_up_without_a_team", GameMode::TimeOver, NEUTRAL},
    {"time_up", GameMode::TimeOver, NEUTRAL},
    {"foul_l", GameMode::FreeKick, RIGHT},
    {"foul_r", GameMode::FreeKick, LEFT},
    {"goalie_catch_ball_l", GameMode::GoalieCatch, LEFT},
    {"goalie_catch_ball_r", GameMode::GoalieCatch, RIGHT},
    {"penalty_onfield_l", GameMode::PenaltyOnfield, LEFT},
    {"penalty_onfield_r", GameMode::PenaltyOnfield, RIGHT},
    {"penalty_foul_l", GameMode::PenaltyFoul, LEFT},
    {"penalty_foul_r", GameMode::PenaltyFoul, RIGHT},
    {"penalty_winner_l", GameMode::TimeOver, NEUTRAL},
    {"penalty_winner_r", GameMode::TimeOver, NEUTRAL},
    {"penalty_draw", GameMode::TimeOver, NEUTRAL},
};

}  // namespace

MapHolder::MapHolder() {
    for (const Entry & e : REFEREE_TABLE) {
        // std::map::insert leaves an existing key untouched, so a text listed twice would keep its
        // first row; the sorted map makes each lookup logarithmic in the row count.
        M_map.insert(Map::value_type(e.text, GameMode::Pair(e.type, e.side)));
    }
}

const MapHolder & MapHolder::instance() {
    // A function-local static is initialised once, even when first calls run concurrently, and the
    // private constructor keeps this the only instance.
    static const MapHolder S_instance;
    return S_instance;
}

}  // namespace vesk
