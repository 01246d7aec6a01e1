#include "vesk/world/game_mode.h"

#include <climits>
#include <cstdlib>
#include <ostream>

#include "vesk/world/map_holder.h"

namespace vesk {

namespace {

// The score that follows "goal_l_" or "goal_r_", read as C atoi would, but
// clamped to the int range instead of overflowing.
int readScore(const char * text) {
    const long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// A goal text: "goal_l" or "goal_r", a separator that is not checked and the
// scorer's new total. Without anything after the side the score is kept.
bool parseGoal(const std::string & text, const char * prefix, int * score) {
    if (text.compare(0, 6, prefix) != 0) return false;
    if (text.size() > 6) *score = readScore(text.c_str() + 7);
    return true;
}

// Per GameMode::Type, in its order: the simulator's play-mode number when the
// side is left and for any other side, and the text print() writes.
struct ModeRow {
    int server_left;
    int server_other;
    const char * text;
};

const char * const UNEXPECTED = " Unexpected playmode";

const ModeRow MODE_ROWS[] = {
    {1, 1, " before_kick_off"},       // BeforeKickOff
    {2, 2, " game_over"},             // TimeOver
    {3, 3, " play_on"},               // PlayOn
    {4, 5, " kick_off"},              // KickOff
    {6, 7, " kick_in"},               // KickIn
    {8, 9, " free_kick"},             // FreeKick
    {10, 11, " corner_kick"},         // CornerKick
    {12, 13, " goal_kick"},           // GoalKick
    {14, 15, "goal_?"},               // Goal
    {17, 18, " offside"},             // Offside
    {19, 20, UNEXPECTED},             // PenaltyKick
    {21, 21, " half_time"},           // HalfTime
    {22, 22, UNEXPECTED},             // Pause
    {23, 23, UNEXPECTED},             // HumanJudge
    {24, 25, UNEXPECTED},             // FoulCharge
    {26, 27, UNEXPECTED},             // FoulPush
    {28, 29, UNEXPECTED},             // FoulMultipleAttack
    {30, 31, UNEXPECTED},             // FoulBallOut
    {32, 33, " back_pass"},           // BackPass
    {34, 35, " free_kick_fault"},     // FreeKickFault
    {36, 37, " catch_fault"},         // CatchFault
    {38, 39, " indirect_free_kick"},  // IndirectFreeKick
    {40, 41, " penalty_setup_"},      // PenaltySetup
    {42, 43, " penalty_ready"},       // PenaltyReady
    {44, 45, "penalty_taken"},        // PenaltyTaken
    {46, 47, "penalty_miss"},         // PenaltyMiss
    {48, 49, "penalty_score"},        // PenaltyScore
    {50, 50, "penalty_onfield_l"},    // PenaltyOnfield
    {50, 50, "penalty_foul_l"},       // PenaltyFoul
    {50, 50, " goalie_catch"},        // GoalieCatch
    {50, 50, " time_extend"},         // TimeExtended
    {50, 50, UNEXPECTED},             // MaxMode
};

static_assert(sizeof(MODE_ROWS) / sizeof(MODE_ROWS[0]) == GameMode::MaxMode + 1,
              "one row per GameMode::Type");

const char * sideText(SideID side) {
    switch (side) {
        case LEFT:
            return " Left";
        case RIGHT:
            return " Right";
        case NEUTRAL:
            return " Neutral";
        default:
            return " Unknown Side";
    }
}

}  // namespace

GameMode::GameMode()
    : M_time(-1, 0), M_type(BeforeKickOff), M_side(NEUTRAL), M_score_left(0), M_score_right(0) {}

GameMode::GameMode(Type type, SideID side, const GameTime & time)
    : M_time(time), M_type(type), M_side(side), M_score_left(0), M_score_right(0) {}

GameMode::Pair GameMode::parse(const std::string & text) {
    const MapHolder::Map & table = MapHolder::instance().get();
    const MapHolder::Map::const_iterator it = table.find(text);
    if (it != table.end()) return it->second;
    if (parseGoal(text, "goal_l", &M_score_left)) return Pair(Goal, LEFT);
    if (parseGoal(text, "goal_r", &M_score_right)) return Pair(Goal, RIGHT);
    return Pair(MaxMode, NEUTRAL);
}

bool GameMode::update(const std::string & text, const GameTime & current) {
    const Pair mode = parse(text);
    if (mode.first == MaxMode) return false;
    // The simulator announces the free kick that follows a goalie catch in
    // the same instant; the catch is the mode that matters.
    const bool catch_kept = M_type == GoalieCatch && mode.first == FreeKick &&
                            mode.second == M_side && M_time == current;
    if (!catch_kept) {
        M_type = mode.first;
        M_side = mode.second;
    }
    M_time = current;
    return true;
}

PlayMode GameMode::getServerPlayMode() const {
    const ModeRow & row = MODE_ROWS[M_type];
    return static_cast<PlayMode>(M_side == LEFT ? row.server_left : row.server_other);
}

bool GameMode::isServerCycleStoppedMode() const {
    switch (M_type) {
        case BeforeKickOff:
        case Goal:
        case Offside:
        case BackPass:
        case FreeKickFault:
        case CatchFault:
            return true;
        default:
            return false;
    }
}

bool GameMode::isPenaltyKickMode() const {
    return PenaltySetup <= M_type && M_type <= PenaltyFoul;
}

bool GameMode::isOurSetPlay(SideID our_side) const {
    switch (M_type) {
        case KickOff:
        case KickIn:
        case FreeKick:
        case CornerKick:
        case GoalKick:
        case IndirectFreeKick:
        case GoalieCatch:
            return M_side == our_side;
        case Offside:
        case BackPass:
        case FreeKickFault:
        case CatchFault:
            return M_side != our_side;
        default:
            return false;
    }
}

std::ostream & GameMode::print(std::ostream & os) const {
    return os << M_time << MODE_ROWS[M_type].text << sideText(M_side) << std::endl;
}

}  // namespace vesk
