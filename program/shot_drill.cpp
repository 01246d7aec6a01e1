#include "program/shot_drill.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "program/drill_draws.h"
#include "vesk/common/play_mode.h"
#include "vesk/geometry/angle_deg.h"
#include "vesk/param/player_param.h"
#include "vesk/param/server_param.h"

namespace {

const double PLACEMENT_RADIUS = 20.0;
const double FACING_OFFSET = 180.0;
const double DIRECTION_SPREAD = 50.0;
// A random type is an id below this (and below the server's player_types).
const int PLAYER_TYPE_COUNT = 7;

const char * const REFEREE_UNHEARD =
    "trainer: the referee is on but the ear is off (--use_ear off): its decisions cannot be "
    "heard, and a trial ends as out only when its ball is seen at rest where the referee put it.";

// Whether `msg` is the simulator's refusal of a type change.
bool isTypeRefusal(const char * msg) {
    static const char * const S_refusals[] = {
        "(warning no_such_player)",
        "(warning no_team_found)",
        "(error out_of_range_player_type)",
    };
    for (const char * refusal : S_refusals) {
        if (std::strncmp(msg, refusal, std::strlen(refusal)) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

ShotDrill::ShotDrill(DrillCommands & commands, std::ostream & out, std::ostream & err,
                     const vesk::ParamSources & params)
    : M_commands(commands),
      M_out(out),
      M_err(err),
      M_params(params),
      M_adapted_speed(-1.0),
      M_begun(false),
      M_player_seen(false),
      M_player_missing(false),
      M_wait_start_msec(0),
      M_type_change(TYPE_NOT_SENT),
      M_type_sent(-1),
      M_type_wait(0),
      M_scene(SCENE_IDLE),
      M_wait_counter(0),
      M_placement(0.0, 0.0) {}

void ShotDrill::start(const DrillOptions & options, const Setup & setup) {
    M_options = options;
    M_setup = setup;
    M_engine.seed(setup.seed);
    // Seeded apart from the trials' engine: the same seed would tie the type
    // to the first placement.
    M_type_engine.seed(setup.seed + 1u);
    M_tracker.setTrainedPlayer(setup.team_name, TRAINED_UNUM);
    M_tracker.setTrialCycles(options.trialCycles());
    M_tracker.setSeed(setup.seed);
    M_tracker.setVersion(setup.version);
}

void ShotDrill::decide(const vesk::GlobalWorldModel & world) {
    if (!M_begun) {
        begin();
    }

    // The names are asked for while the player is awaited too, as before.
    const bool named = !world.teamNameLeft().empty();
    if (!named) {
        M_commands.doTeamNames();
    }
    if (M_options.given() && !playerPresent(world)) {
        return;
    }
    if (!named) {
        return;
    }

    if (M_options.given()) {
        if (!typeSettled(world)) {
            return;
        }
    } else if (M_type_change == TYPE_NOT_SENT && world.time().cycle() == 0 &&
               world.time().stopped() >= TYPE_CHANGE_MIN_STOPPED) {
        sendTypeChange(world);
        M_type_change = TYPE_SETTLED;
    }

    sampleAction(world);
}

void ShotDrill::finish(const vesk::GlobalWorldModel & world) {
    if (M_tracker.underWay()) {
        endTrial(vesk::TRIAL_UNFINISHED, world);
    }
}

void ShotDrill::begin() {
    M_begun = true;
    if (!M_options.given()) {
        return;
    }
    M_wait_start_msec = nowMSec();
    if (!M_setup.use_ear && !M_setup.use_ear_given) {
        M_commands.doEar(true);
    }
    if (!earOn() && M_params.server().coachWithReferee()) {
        M_err << REFEREE_UNHEARD << std::endl;
    }
}

// Once seen, the player counts as come for the rest of the run: a player who
// drops out later is the trials' concern, not the start's.
bool ShotDrill::playerPresent(const vesk::GlobalWorldModel & world) {
    if (M_player_seen || M_player_missing) {
        return M_player_seen;
    }
    if (trainedPlayerSeen(world)) {
        M_player_seen = true;
        return true;
    }
    reportStranger(world);
    const long long limit_msec = static_cast<long long>(M_options.playerWaitSeconds()) * 1000LL;
    if (limit_msec > 0 && nowMSec() - M_wait_start_msec >= limit_msec) {
        endWithoutPlayer();
    }
    return false;
}

// The trained team may play on either side.
bool ShotDrill::trainedPlayerSeen(const vesk::GlobalWorldModel & world) const {
    const auto has_trained = [](const vesk::GlobalWorldModel::PlayerPtrCont & players) {
        return std::any_of(players.begin(), players.end(), [](const vesk::GlobalPlayerObject * p) {
            return p->unum() == TRAINED_UNUM;
        });
    };
    return (world.teamNameLeft() == M_setup.team_name && has_trained(world.playersLeft())) ||
           (world.teamNameRight() == M_setup.team_name && has_trained(world.playersRight()));
}

// A newcomer's player often connects under another team name: a campaign
// reads this line to name the team that came instead. Said each time
// another name than the trained team's takes the left side.
void ShotDrill::reportStranger(const vesk::GlobalWorldModel & world) {
    const std::string & left = world.teamNameLeft();
    if (left.empty() || left == M_setup.team_name || left == M_stranger_reported) {
        return;
    }
    M_stranger_reported = left;
    M_err << "trainer " << world.time() << " team on the left: " << left
          << " (awaited: " << M_setup.team_name << ' ' << TRAINED_UNUM << ")" << std::endl;
}

void ShotDrill::endWithoutPlayer() {
    M_player_missing = true;
    const int seconds = M_options.playerWaitSeconds();
    M_err << "trainer: the trained player " << M_setup.team_name << ' ' << TRAINED_UNUM
          << " did not appear within " << seconds << (seconds == 1 ? " second" : " seconds")
          << "; the run ends." << std::endl;
    M_commands.stopRun();
}

long long ShotDrill::nowMSec() const {
    if (M_setup.clock_msec) {
        return M_setup.clock_msec();
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool ShotDrill::earOn() const {
    return M_setup.use_ear || (M_options.given() && !M_setup.use_ear_given);
}

bool ShotDrill::typeSettled(const vesk::GlobalWorldModel & world) {
    // A measured run has waited for its player already and starts play
    // itself: the change goes out at once, so that the first trial follows
    // within a second of the player's arrival.
    if (M_type_change == TYPE_NOT_SENT) {
        M_type_wait = 0;
        if (!sendTypeChange(world)) {
            settleType("not sent", world);
        } else if (M_setup.replay) {
            M_type_change = TYPE_SETTLED;
        } else {
            M_type_change = TYPE_SENT;
        }
        return M_type_change == TYPE_SETTLED;
    }
    if (M_type_change == TYPE_SENT && typeConfirmed(world)) {
        M_type_change = TYPE_SETTLED;
    } else if (M_type_change == TYPE_SENT && ++M_type_wait >= TYPE_ANSWER_DECISIONS) {
        settleType("no answer within " + std::to_string(TYPE_ANSWER_DECISIONS) + " decisions",
                   world);
    }
    return M_type_change == TYPE_SETTLED;
}

bool ShotDrill::sendTypeChange(const vesk::GlobalWorldModel & world) {
    M_err << "trainer " << world.time() << " team name = " << world.teamNameLeft() << std::endl;
    M_type_team = world.teamNameLeft();
    M_type_sent = chosenPlayerType();
    return M_commands.doChangePlayerType(M_type_team, TRAINED_UNUM, M_type_sent);
}

// A random id comes from the high bits of one output of the type's stream.
int ShotDrill::chosenPlayerType() {
    if (M_options.playerType() >= 0) {
        return M_options.playerType();
    }
    const int count = std::min(PLAYER_TYPE_COUNT, M_params.player().playerTypes());
    const unsigned long x = M_type_engine();
    return count > 0 ? static_cast<int>((x >> 22) % static_cast<unsigned long>(count)) : 0;
}

// A confirmation reaches the world model (it alone takes the type from the
// server's words); only the refusals are the drill's to hear.
void ShotDrill::takeReply(const char * msg, const vesk::GlobalWorldModel & world) {
    if (M_type_change == TYPE_SENT && isTypeRefusal(msg)) {
        settleType(std::string("refused ") + msg, world);
    }
}

bool ShotDrill::typeConfirmed(const vesk::GlobalWorldModel & world) const {
    return world.playerTypeSource(vesk::LEFT, TRAINED_UNUM) == vesk::GlobalWorldModel::TYPE_SET &&
           world.heteroID(vesk::LEFT, TRAINED_UNUM) == M_type_sent;
}

// Said once: the records then hold the type the world model has in force.
void ShotDrill::settleType(const std::string & why, const vesk::GlobalWorldModel & world) {
    M_err << "trainer: " << world.time() << " type change of " << M_type_team << ' ' << TRAINED_UNUM
          << " to " << M_type_sent << ": " << why << "; the records hold the type in force."
          << std::endl;
    M_type_change = TYPE_SETTLED;
}

void ShotDrill::sampleAction(const vesk::GlobalWorldModel & world) {
    // Only reads the world: nothing is allocated at an ordinary decision.
    // While a trial is under way its outcome already says whether anyone can
    // kick the ball, so the players are looked through once per decision.
    M_tracker.observe(world);
    const vesk::TrialOutcome outcome = M_tracker.check(world);
    if (outcome != vesk::TRIAL_NONE || (!M_tracker.underWay() && world.existKickablePlayer())) {
        M_scene = SCENE_RESET;
    }
    // Nothing kicks off a simulator without a referee, and a player who
    // waits to be placed never makes the ball kickable: a measured run sets
    // its first scene itself, which puts play on. A replay cannot show play
    // put on by a command it never answered, so it waits as before.
    if (M_options.given() && !M_setup.replay && M_scene == SCENE_IDLE && !M_tracker.underWay()) {
        M_scene = SCENE_RESET;
    }

    if (M_scene == SCENE_RESET) {
        if (outcome != vesk::TRIAL_NONE && endTrial(outcome, world)) {
            return;
        }
        setScene();
    } else if (M_scene == SCENE_WAITING) {
        waitAndShoot(world);
    }
}

// One draw: the placement's angle.
void ShotDrill::setScene() {
    M_commands.doRecover();
    M_commands.doMoveBall(vesk::Vector2D(0.0, 0.0), vesk::Vector2D(0.0, 0.0));
    M_commands.doChangeMode(vesk::PM_PlayOn);

    const vesk::AngleDeg dir(uniformReal(M_engine, 0.0, 360.0));
    M_placement = vesk::Vector2D::polar2vector(PLACEMENT_RADIUS, dir);
    const vesk::AngleDeg facing(M_placement.th().degree() - FACING_OFFSET);
    M_commands.doMovePlayer(M_setup.team_name, TRAINED_UNUM, M_placement, facing);
    M_commands.doSay("move player");

    M_scene = SCENE_WAITING;
    M_out << "trainer: actionImpl set ball center" << std::endl;
}

// Two draws: the direction's noise, then (unless it adapts) the speed.
void ShotDrill::waitAndShoot(const vesk::GlobalWorldModel & world) {
    ++M_wait_counter;
    if (M_wait_counter < WAIT_DECISIONS) {
        return;
    }
    // A measured run has seen its player, on whichever side he plays.
    if (!M_options.given() && world.playersLeft().empty()) {
        return;
    }

    const double noise = uniformReal(M_engine, -DIRECTION_SPREAD, DIRECTION_SPREAD);
    const vesk::AngleDeg direction(M_placement.th().degree() + noise);
    const double speed = shotSpeed();
    const vesk::Vector2D velocity = vesk::Vector2D::polar2vector(speed, direction);
    M_commands.doMoveBall(vesk::Vector2D(0.0, 0.0), velocity);
    M_tracker.setSpeedRange(M_options.shotSpeedMin(), shotSpeedMax());
    M_tracker.start(world, M_placement, vesk::Vector2D(0.0, 0.0), velocity);

    M_scene = SCENE_IDLE;
    M_wait_counter = 0;
    M_out << "trainer: actionImpl start ball" << std::endl;
}

bool ShotDrill::endTrial(vesk::TrialOutcome outcome, const vesk::GlobalWorldModel & world) {
    const vesk::TrialRecord & record = M_tracker.finish(outcome, world);
    bool kept = false;
    if (M_adapted_speed < 0.0) {
        kept = M_commands.keepTrial(record);
    } else {
        vesk::TrialRecord adapted = record;
        M_adaptive.finish(M_adapted_speed, outcome, &adapted);
        kept = M_commands.keepTrial(adapted);
    }
    // A lost record has ended the run already: no further scene is set.
    if (!kept) {
        return true;
    }
    if (outcome == vesk::TRIAL_UNFINISHED || !measured(outcome)) {
        return false;
    }
    M_commands.stopRun();
    return true;
}

bool ShotDrill::measured(vesk::TrialOutcome outcome) const {
    if (M_options.trials() > 0 && M_tracker.endedCount() >= M_options.trials()) {
        return true;
    }
    // Only a trial that taught the estimator something can make it precise.
    return M_options.adaptPrecision() > 0.0 && M_adapted_speed >= 0.0 &&
           outcome != vesk::TRIAL_UNFINISHED &&
           M_adaptive.preciseEnough(M_options.adaptPrecision());
}

// The ceiling of the speed range: the option's, or else the server's.
double ShotDrill::shotSpeedMax() const {
    return M_options.shotSpeedMax() > 0.0 ? M_options.shotSpeedMax()
                                          : M_params.server().ballSpeedMax();
}

// With --adapt speed the estimator chooses and nothing is drawn; a range
// that leaves no speed gets the uniform draw's answer instead.
double ShotDrill::shotSpeed() {
    M_adapted_speed = -1.0;
    double speed = 0.0;
    if (M_options.adaptSpeed() &&
        M_adaptive.next(M_options.shotSpeedMin(), shotSpeedMax(), &speed)) {
        M_adapted_speed = speed;
        return speed;
    }
    return drawShotSpeed(M_engine, M_options.shotSpeedMin(), shotSpeedMax());
}
