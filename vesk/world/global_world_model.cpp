/*
 * Keeps the trainer's game state. Each see_global snapshot is merged into a linked list of tracked
 * players, and the per-side pointer vectors are then rebuilt from it, so they stay valid only
 * until the next merge. Player types live in two fixed arrays indexed by unum - 1. A type witness,
 * when set, looks only at the side opposite ours, and its verdicts flow through updatePlayerTypes
 * into takeAnalysedType. Play modes feed the freeform allowance, the play-on start cycle and the
 * goal counts.
 */
#include "vesk/world/global_world_model.h"

#include <climits>
#include <ostream>

#include "vesk/common/diagnostics.h"
#include "vesk/geometry/rect_2d.h"
#include "vesk/world/audio_memory.h"
#include "vesk/world/global_visual_sensor.h"

namespace vesk {

namespace {

const int MAX_PLAYER = 11;

// next is one step after prev.
bool isNext(long prev, long next) {
    // LONG_MAX has no successor, so prev + 1 would overflow there; the first test answers false
    // before the addition is reached. Example: prev 99 with next 100 gives true, with next 101
    // false.
    return prev != LONG_MAX && next == prev + 1;
}

// Starts an error line with "file:line".
std::ostream & errorAt(int line) {
    return Diagnostics::i().error() << baseName(__FILE__) << ':' << line;
}

bool validUnum(int unum) {
    return 1 <= unum && unum <= MAX_PLAYER;
}

const char * sideText(SideID side) {
    return side == LEFT ? "left" : "right";
}

const char * sourceWord(GlobalWorldModel::TypeSource source) {
    const char * name = GlobalWorldModel::typeSourceName(source);
    // typeSourceName gives an empty word for TYPE_UNKNOWN, so a diagnostic prints "unknown"
    // instead of nothing.
    return *name != '\0' ? name : "unknown";
}

}  // namespace

// Where the whole ball counts as inside a goal, and where it is on the pitch.
struct GlobalWorldModel::BallRegions {
    Rect2D goal_l;
    Rect2D goal_r;
    Rect2D pitch;
};

GlobalWorldModel::GlobalWorldModel(const ParamSources & params)
    : M_params(params),
      M_time(-1, 0),
      M_see_time(-1, 0),
      M_our_side(NEUTRAL),
      M_type_witness(nullptr),
      M_last_playon_start(0),
      M_freeform_allowed_count(params.server().coachSayCountMax()),
      M_freeform_send_count(0),
      M_goal_count_left(0),
      M_goal_count_right(0) {
    M_players_left.reserve(2 * MAX_PLAYER);
    M_players_right.reserve(2 * MAX_PLAYER);
    // The simulator starts every player as its default type.
    const KnownType start = {0, TYPE_START, false};
    // Until setPlayerType or the witness changes them, heteroID answers 0 for every valid player.
    for (int i = 0; i < MAX_PLAYER; ++i) {
        M_types_left[i] = start;
        M_types_right[i] = start;
    }
}

void GlobalWorldModel::init(SideID our_side) {
    // Set before the loop, because restartAnalysis picks its side through analysedSide(), which
    // reads M_our_side.
    M_our_side = our_side;
    for (int unum = 1; unum <= MAX_PLAYER; ++unum) {
        restartAnalysis(unum);
    }
}

void GlobalWorldModel::setTypeWitness(PlayerTypeWitness * witness) {
    M_type_witness = witness;
    for (int unum = 1; unum <= MAX_PLAYER; ++unum) {
        restartAnalysis(unum);
    }
}

// A known type is checked; an unknown one is searched for.
void GlobalWorldModel::restartAnalysis(int unum) {
    if (!M_type_witness) {
        return;
    }
    // TYPE_UNKNOWN (id -1) makes the witness search afresh through reset(); any known source,
    // whether start, set or estimated, only has its type checked through watch().
    if (knownType(analysedSide(), unum).source == TYPE_UNKNOWN) {
        M_type_witness->reset(unum);
    } else {
        M_type_witness->watch(unum);
    }
}

GlobalWorldModel::KnownType & GlobalWorldModel::knownType(SideID side, int unum) {
    // Unchecked: unum must be 1..11, and any side but LEFT, NEUTRAL included, selects the right
    // array.
    return side == LEFT ? M_types_left[unum - 1] : M_types_right[unum - 1];
}

const GlobalWorldModel::KnownType * GlobalWorldModel::findKnownType(SideID side, int unum) const {
    if (side == NEUTRAL || !validUnum(unum)) {
        return nullptr;
    }
    return side == LEFT ? &M_types_left[unum - 1] : &M_types_right[unum - 1];
}

void GlobalWorldModel::setTeamName(SideID side, const std::string & name) {
    if (name.empty()) {
        errorAt(__LINE__) << " *** ERROR *** Empty team name " << std::endl;
    }
    if (side == LEFT) {
        M_team_name_left = name;
    } else if (side == RIGHT) {
        M_team_name_right = name;
    } else {
        errorAt(__LINE__) << " *** ERROR *** Invalid side = " << side << std::endl;
    }
}

void GlobalWorldModel::setPlayerType(SideID side, int unum, int type) {
    if (side == NEUTRAL) {
        errorAt(__LINE__) << " ***ERROR*** Illegal side = " << side << std::endl;
        return;
    }
    if (!validUnum(unum)) {
        errorAt(__LINE__) << " ***ERROR*** Illegal unum " << unum << std::endl;
        return;
    }
    // -1 passes as the unknown marker; any other id must lie in [0, playerTypes()), so with 18
    // types, ids 0 to 17 pass and 18 is rejected with nothing stored.
    if (type != -1 && (type < 0 || type >= M_params.player().playerTypes())) {
        errorAt(__LINE__) << " ***ERROR*** Illegal player type id " << type << std::endl;
        return;
    }

    KnownType & known = knownType(side, unum);
    // contradicted is left as it was, so a player already reported stays silent after a new type
    // is set.
    known.id = type;
    known.source = type == -1 ? TYPE_UNKNOWN : TYPE_SET;
    // What the analyser saw so far belongs to the type before.
    if (side == analysedSide()) {
        restartAnalysis(unum);
    }
}

void GlobalWorldModel::updateAfterSeeGlobal(const GlobalVisualSensor & sensor,
                                            const GameTime & current) {
    // One step on, written without subtracting: times read from messages may
    // be the smallest long.
    const bool regular = isNext(M_see_time.cycle(), current.cycle()) ||
                         isNext(M_see_time.stopped(), current.stopped()) ||
                         (M_see_time.cycle() == current.cycle() && M_see_time.stopped() >= 1 &&
                          current.stopped() == 0);
    // The third regular case is, for example, cycle 100 stopped 3 followed by cycle 100 stopped 0.
    // An irregular step is only reported, and the snapshot is merged all the same.
    if (!regular) {
        Diagnostics::i().error() << baseName(__FILE__) << ' ' << __LINE__
                                 << " missed cycles? last updated time = " << M_see_time
                                 << " current = " << current << std::endl;
    }

    M_time = current;
    // M_time has already moved; a second snapshot with the same time is not merged, so player
    // counters and the witness do not advance twice in one step.
    if (M_see_time == current) {
        return;
    }
    M_see_time = current;

    // An empty name from the sensor leaves the known one in place.
    if (!sensor.teamNameLeft().empty()) {
        M_team_name_left = sensor.teamNameLeft();
    }
    if (!sensor.teamNameRight().empty()) {
        M_team_name_right = sensor.teamNameRight();
    }
    M_ball = sensor.ball();

    mergePlayers(sensor);
    updatePlayerTypes();
}

// Each seen player is searched for in the old list by side and unum. A match is updated and its
// node is spliced into the new list, so it cannot match a second time; an unmatched player enters
// as a copy. Old players not seen this time stay in merged after the swap and are destroyed with
// it.
void GlobalWorldModel::mergePlayers(const GlobalVisualSensor & sensor) {
    PlayerCont merged;
    for (const GlobalPlayerObject & seen : sensor.players()) {
        PlayerCont::iterator it = M_players.begin();
        while (it != M_players.end() && (it->side() != seen.side() || it->unum() != seen.unum())) {
            ++it;
        }
        if (it != M_players.end()) {
            it->update(seen);
            merged.splice(merged.end(), M_players, it);
        } else {
            merged.push_back(seen);
        }
    }
    M_players.swap(merged);

    M_players_left.clear();
    M_players_right.clear();
    // Rebuilt after the swap because the list has just changed; a side other than LEFT goes to the
    // right vector, though the sensor assigns only LEFT or RIGHT.
    for (const GlobalPlayerObject & p : M_players) {
        if (p.side() == LEFT) {
            M_players_left.push_back(&p);
        } else {
            M_players_right.push_back(&p);
        }
    }
}

void GlobalWorldModel::updatePlayerTypes() {
    if (!M_type_witness) {
        return;
    }
    // The witness is stepped once per merged snapshot before it is asked; an answer of -1 means no
    // decision for that unum and changes nothing.
    M_type_witness->update();
    for (int unum = 1; unum <= MAX_PLAYER; ++unum) {
        const int id = M_type_witness->heteroID(unum);
        if (id != -1) {
            takeAnalysedType(unum, id);
        }
    }
}

void GlobalWorldModel::takeAnalysedType(int unum, int id) {
    const SideID side = analysedSide();
    KnownType & known = knownType(side, unum);
    if (!M_type_witness->watching(unum)) {
        // The answer to a search is the best there is for a type nobody told.
        if (known.source == TYPE_UNKNOWN) {
            known.id = id;
            known.source = TYPE_ESTIMATED;
        }
        return;
    }
    if (id != known.id) {
        // The simulator tells the trainer nothing of a change by a team's
        // own coach: the motion is the only witness.
        if (!known.contradicted) {
            Diagnostics::i().error()
                << M_time << " player type contradicted: " << sideText(side) << ' '
                << (side == LEFT ? M_team_name_left : M_team_name_right) << ' ' << unum
                << " known as type " << known.id << " (" << sourceWord(known.source)
                << ") moves as type " << id << "; counted as type " << id
                << " (estimated) from now on" << std::endl;
            // Never cleared, so the report appears at most once per player however often the type
            // changes.
            known.contradicted = true;
        }
        known.id = id;
        known.source = TYPE_ESTIMATED;
    }
    // Look again: the type may change later just as unannounced.
    M_type_witness->watch(unum);
}

void GlobalWorldModel::updatePlayMode(const GameMode & mode, const GameTime & current) {
    M_time = current;
    M_game_mode = mode;

    if (mode.type() == GameMode::BeforeKickOff) {
        // The cast on the first factor makes the multiplication long. Example: 2 halves of 3000
        // cycles give 6000, so before_kick_off at cycle 6000 or 12000 adds another
        // coachSayCountMax, while cycle 0 never does.
        const long normal_time =
            static_cast<long>(M_params.server().nrNormalHalfs()) * M_params.server().halfTime();
        // Without a normal playing time there is no end of it to reward.
        if (normal_time != 0 && current.cycle() >= 1 && current.cycle() % normal_time == 0) {
            Diagnostics::i().error()
                << "coach: " << current << " add new freeform allowed" << std::endl;
            M_freeform_allowed_count += M_params.server().coachSayCountMax();
        }
    } else if (mode.type() == GameMode::PlayOn) {
        // The cycle from which canSendFreeform measures its windows.
        M_last_playon_start = static_cast<int>(current.cycle());
    } else if (mode.type() == GameMode::Goal) {
        // Counted here rather than read from the score, which a goal text
        // without a number leaves at 0.
        if (mode.side() == LEFT) {
            ++M_goal_count_left;
        } else if (mode.side() == RIGHT) {
            ++M_goal_count_right;
        }
    }
}

void GlobalWorldModel::initFreeformCount() {
    // Only the allowance is reset; the sent count is kept.
    M_freeform_allowed_count = M_params.server().coachSayCountMax();
}

int GlobalWorldModel::heteroID(SideID side, int unum) const {
    if (side == NEUTRAL) {
        errorAt(__LINE__) << " ***ERROR*** Invalid side = " << side << std::endl;
        return -1;
    }
    if (!validUnum(unum)) {
        errorAt(__LINE__) << " ***ERROR*** Invalid unum = " << unum << std::endl;
        return -1;
    }
    // Cannot be null here, because both cases findKnownType rejects were checked above.
    return findKnownType(side, unum)->id;
}

GlobalWorldModel::TypeSource GlobalWorldModel::playerTypeSource(SideID side, int unum) const {
    const KnownType * known = findKnownType(side, unum);
    return known ? known->source : TYPE_UNKNOWN;
}

double GlobalWorldModel::kickableArea(SideID side, int unum) const {
    const KnownType * known = findKnownType(side, unum);
    // Not the type set's stand-in for an unknown type: that is the fastest
    // type, not a likely one. Below protocol 7 the server sends no types, so
    // a type set by id may be missing without fault.
    const PlayerType * type = known && known->id >= 0 ? M_params.types().find(known->id) : nullptr;
    return type ? type->kickableArea() : M_params.server().defaultKickableArea();
}

double GlobalWorldModel::kickableArea(const GlobalPlayerObject & player) const {
    return kickableArea(player.side(), player.unum());
}

bool GlobalWorldModel::existKickablePlayer() const {
    for (const GlobalPlayerObject & p : M_players) {
        // The comparison is strict: a ball exactly at the edge of a player's area does not count.
        if (p.pos().dist(M_ball.pos()) < kickableArea(p)) {
            return true;
        }
    }
    return false;
}

const GlobalPlayerObject * GlobalWorldModel::kickablePlayer() const {
    const GlobalPlayerObject * kicker = nullptr;
    double kicker_dist = 0.0;
    for (const GlobalPlayerObject & p : M_players) {
        const double dist = p.pos().dist(M_ball.pos());
        // A tie keeps the earlier player in the list, since only a strictly smaller distance
        // replaces him.
        if (dist < kickableArea(p) && (!kicker || dist < kicker_dist)) {
            kicker = &p;
            kicker_dist = dist;
        }
    }
    return kicker;
}

bool GlobalWorldModel::canKick(SideID side, int unum) const {
    for (const GlobalPlayerObject & p : M_players) {
        if (p.side() == side && p.unum() == unum) {
            return p.pos().dist(M_ball.pos()) < kickableArea(p);
        }
    }
    return false;
}

int GlobalWorldModel::goalCount(SideID side) const {
    if (side == LEFT) {
        return M_goal_count_left;
    }
    return side == RIGHT ? M_goal_count_right : 0;
}

const GlobalPlayerObject * GlobalWorldModel::getPlayerNearestTo(const Vector2D & point) const {
    const GlobalPlayerObject * nearest = nullptr;
    // This is a squared distance: players at about 141.4 m or farther are skipped, and a tie keeps
    // the earlier player.
    double min_dist2 = 20000.0;
    for (const GlobalPlayerObject & p : M_players) {
        const double d2 = p.pos().dist2(point);
        if (d2 < min_dist2) {
            min_dist2 = d2;
            nearest = &p;
        }
    }
    return nearest;
}

GlobalWorldModel::BallStatus GlobalWorldModel::getBallStatus() const {
    const BallRegions & regions = ballRegions();

    const Vector2D & pos = M_ball.pos();
    if (regions.goal_l.contains(pos)) return BALL_GOAL_L;
    if (regions.goal_r.contains(pos)) return BALL_GOAL_R;
    if (regions.pitch.contains(pos)) return BALL_IN_FIELD;
    return BALL_OUT_OF_FIELD;
}

// Only the ball size and the goal half width come from sp; the other dimensions are fixed
// defaults. goal_l ends at x = -half_length - b, so the ball's centre must be at least b past the
// line. The pitch is widened by b/2 on every side, so a centre up to b/2 beyond a line still
// counts as in. With b = 0.085, goal_r begins at half_length + 0.085.
GlobalWorldModel::BallRegions GlobalWorldModel::makeBallRegions(const ServerParam & sp) {
    const double b = sp.ballSize();
    const double half_length = ServerParam::DEFAULT_PITCH_LENGTH * 0.5;
    const double half_width = ServerParam::DEFAULT_PITCH_WIDTH * 0.5;
    const double depth = ServerParam::DEFAULT_GOAL_DEPTH;
    const double w = sp.goalHalfWidth() + ServerParam::DEFAULT_GOAL_POST_RADIUS;

    GlobalWorldModel::BallRegions regions;
    regions.goal_l = Rect2D(Vector2D(-half_length - depth - b, -w), Size2D(depth, 2.0 * w));
    regions.goal_r = Rect2D(Vector2D(half_length + b, -w), Size2D(depth, 2.0 * w));
    regions.pitch = Rect2D(Vector2D(-half_length - b * 0.5, -half_width - b * 0.5),
                           Size2D(2.0 * half_length + b, 2.0 * half_width + b));
    return regions;
}

const GlobalWorldModel::BallRegions & GlobalWorldModel::ballRegions() const {
    if (!M_ball_regions) {
        M_ball_regions = std::make_shared<const BallRegions>(makeBallRegions(M_params.server()));
    }
    return *M_ball_regions;
}

bool GlobalWorldModel::canSendFreeform() const {
    // Otherwise sending stops once the sent count reaches the allowance.
    if (M_freeform_allowed_count >= 0 && M_freeform_send_count >= M_freeform_allowed_count) {
        return false;
    }
    if (M_game_mode.type() != GameMode::PlayOn) {
        // Outside play_on, only the count limits freeform messages.
        return true;
    }
    // A cycle read from a message may lie so far from the play-on cycle that
    // the difference does not fit; such a time is no freeform window.
    const long now = time().cycle();
    const long start = M_last_playon_start;
    if ((start > 0 && now < LONG_MIN + start) || (start < 0 && now > LONG_MAX + start)) {
        return false;
    }
    const long elapsed = now - start;
    const long wait_period = M_params.server().freeformWaitPeriod();
    // elapsed must exceed the wait period, and a zero period is refused, so the modulo never
    // divides by zero. With wait 600 and send 20, elapsed 601 to 619 and 1200 to 1219 allow
    // sending, while 620 to 1199 do not.
    if (wait_period >= elapsed || wait_period == 0) {
        return false;
    }
    return elapsed % wait_period < M_params.server().freeformSendPeriod();
}

std::ostream & GlobalWorldModel::print(std::ostream & os) const {
    os << "coach world " << M_time << '\n';
    os << "Ball: " << M_ball.pos() << ' ' << M_ball.vel() << '\n';
    for (const GlobalPlayerObject & p : M_players) {
        p.print(os) << '\n';
    }
    return os << std::flush;
}

const char * GlobalWorldModel::typeSourceName(TypeSource source) {
    switch (source) {
        case TYPE_START:
            return "start";
        case TYPE_SET:
            return "set";
        case TYPE_ESTIMATED:
            return "estimated";
        case TYPE_UNKNOWN:
            break;
    }
    return "";
}

}  // namespace vesk
