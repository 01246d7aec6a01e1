#include "program/dastel_trainer.h"

#include <unistd.h>

#include <algorithm>
#include <boost/random/uniform_real_distribution.hpp>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <string>

#include "vesk/common/play_mode.h"
#include "vesk/common/random_engine.h"
#include "vesk/geometry/angle_deg.h"
#include "vesk/geometry/vector_2d.h"
#include "vesk/network/basic_client.h"
#include "vesk/network/soccer_agent.h"
#include "vesk/param/cmd_line_parser.h"
#include "vesk/param/param_map.h"
#include "vesk/param/player_param.h"
#include "vesk/param/server_param.h"

namespace {

const double PLACEMENT_RADIUS = 20.0;
const double FACING_OFFSET = 180.0;
// The shot follows when the counter reaches this.
const int WAIT_DECISIONS = 4;
const double DIRECTION_SPREAD = 50.0;
const int TRAINED_UNUM = 1;
// A random type is an id below this (and below the server's player_types).
const int PLAYER_TYPE_COUNT = 7;
// Before kick-off the stopped count numbers the decisions; the type change
// waits for the tenth.
const long TYPE_CHANGE_MIN_STOPPED = 10;
// The simulator answers a type change at once: this only bounds a lost
// datagram or a peer that never answers.
const int TYPE_ANSWER_DECISIONS = 20;

const char * const REFEREE_UNHEARD =
    "trainer: the referee is on but the ear is off (--use_ear off): a ball out of the field "
    "cannot be seen, and its trial ends as reached or timeout.";

// The distribution needs a finite, non-empty range (its width finite too);
// without one there is nothing to draw and the floor is the answer.
double uniformReal(double min, double max) {
    if (!std::isfinite(min) || !std::isfinite(max) || !(min < max) || !std::isfinite(max - min)) {
        return std::isfinite(min) ? min : 0.0;
    }
    boost::random::uniform_real_distribution<double> dist(min, max);
    return dist(vesk::RandomEngine::instance());
}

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

// A speed in [min_speed, max_speed). A ceiling not above the floor leaves
// no range to draw from; the ball then goes at the ceiling. An infinite or
// NaN ceiling, however it came, is no ceiling either: the ball then stays.
double drawShotSpeed(double min_speed, double max_speed) {
    if (!std::isfinite(max_speed)) {
        return 0.0;
    }
    if (max_speed <= min_speed) {
        return max_speed > 0.0 ? max_speed : 0.0;
    }
    return uniformReal(min_speed, max_speed);
}

}  // namespace

DastelTrainer::DastelTrainer()
    : vesk::TrainerAgent(),
      M_adapted_speed(-1.0),
      M_progress(std::cerr),
      M_records_lost(false),
      M_begun(false),
      M_type_change(TYPE_NOT_SENT),
      M_type_sent(-1),
      M_type_wait(0),
      M_scene(SCENE_IDLE),
      M_wait_counter(0),
      M_placement(0.0, 0.0) {}

// A mistyped option would measure a night of runs with the wrong settings,
// so every option that does not read, lacks its value or is unknown, and
// every argument no option takes, refuses the start with one line.
bool DastelTrainer::initImpl(vesk::CmdLineParser & cmd_parser) {
    vesk::ParamMap my_params("Drill options");
    M_options.createParamMap(my_params);
    cmd_parser.setStrict(true);

    if (!vesk::TrainerAgent::initImpl(cmd_parser)) {
        // Otherwise the library has said why already (a team name the
        // simulator cannot hold).
        if (config().helpRequested()) {
            my_params.printHelp(std::cout, true);
        } else if (!cmd_parser.firstFailure().empty()) {
            std::cerr << "trainer: " << cmd_parser.firstFailure() << std::endl;
        }
        M_client->setServerAlive(false);
        return false;
    }

    M_options.load(my_params, config().configFile(), cmd_parser);
    const std::string failure = cmd_parser.firstFailure().empty() ? cmd_parser.leftoverFailure()
                                                                  : cmd_parser.firstFailure();
    if (!failure.empty()) {
        std::cerr << "trainer: " << failure << std::endl;
        M_client->setServerAlive(false);
        return false;
    }
    if (!M_options.check(std::cerr) || !startMeasuring()) {
        M_client->setServerAlive(false);
        return false;
    }
    return true;
}

// Seeds the draws and opens the statistics file. A file that cannot be
// opened ends the start: a run meant to be measured would measure nothing.
bool DastelTrainer::startMeasuring() {
    if (M_options.randomSeed() >= 0) {
        vesk::RandomEngine::seed(static_cast<std::uint32_t>(M_options.randomSeed()));
    }
    // Seeded apart from the trials' engine: the same seed would tie the type
    // to the first placement.
    M_type_engine.seed(vesk::RandomEngine::currentSeed() + 1u);
    M_tracker.setTrainedPlayer(config().teamName(), TRAINED_UNUM);
    M_tracker.setTrialCycles(M_options.trialCycles());
    M_tracker.setSeed(vesk::RandomEngine::currentSeed());
    M_tracker.setVersion(config().version());
    // Only a person watching a terminal wants the line rewritten in place.
    M_progress.enable(M_options.given() && ::isatty(STDERR_FILENO) == 1);
    if (!M_options.statsFile().empty() && !M_writer.open(M_options.statsFile())) {
        return false;
    }
    return true;
}

void DastelTrainer::handleExit() {
    if (M_tracker.underWay()) {
        endTrial(vesk::TRIAL_UNFINISHED);
    }
    M_progress.finish();
    if (M_options.given()) {
        M_summary.print(std::cout);
    }
    vesk::TrainerAgent::handleExit();
}

bool DastelTrainer::endTrial(vesk::TrialOutcome outcome) {
    const vesk::TrialRecord & record = M_tracker.finish(outcome, world());
    if (M_adapted_speed < 0.0) {
        keep(record);
    } else {
        vesk::TrialRecord adapted = record;
        M_adaptive.finish(M_adapted_speed, outcome, &adapted);
        keep(adapted);
    }
    // A lost record has ended the run already: no further scene is set.
    if (M_records_lost) {
        return true;
    }
    if (outcome == vesk::TRIAL_UNFINISHED || !measured(outcome)) {
        return false;
    }
    // Enough trials: the loop ends, online and offline alike.
    M_client->setServerAlive(false);
    vesk::SoccerAgent::isOfflineFinished = true;
    return true;
}

// A measured run that cannot keep its records must not go on measuring: the
// first lost record ends the run, and from then on nothing is counted, so
// the summary tells what the file holds.
void DastelTrainer::keep(const vesk::TrialRecord & record) {
    if (M_records_lost) {
        return;
    }
    if (M_writer.isOpen() && !M_writer.write(record)) {
        M_records_lost = true;
        M_writer.close();
        M_client->setServerAlive(false);
        vesk::SoccerAgent::isOfflineFinished = true;
        return;
    }
    M_summary.add(record);
    M_progress.update(M_summary, M_options.trials());
}

bool DastelTrainer::measured(vesk::TrialOutcome outcome) const {
    if (M_options.trials() > 0 && M_tracker.endedCount() >= M_options.trials()) {
        return true;
    }
    // Only a trial that taught the estimator something can make it precise.
    return M_options.adaptPrecision() > 0.0 && M_adapted_speed >= 0.0 &&
           outcome != vesk::TRIAL_UNFINISHED &&
           M_adaptive.preciseEnough(M_options.adaptPrecision());
}

// The ceiling of the speed range: the option's, or else the server's.
double DastelTrainer::shotSpeedMax() const {
    return M_options.shotSpeedMax() > 0.0 ? M_options.shotSpeedMax()
                                          : vesk::ServerParam::i().ballSpeedMax();
}

// With --adapt speed the estimator chooses and nothing is drawn; a range
// that leaves no speed gets the uniform draw's answer instead.
double DastelTrainer::shotSpeed() {
    M_adapted_speed = -1.0;
    double speed = 0.0;
    if (M_options.adaptSpeed() &&
        M_adaptive.next(M_options.shotSpeedMin(), shotSpeedMax(), &speed)) {
        M_adapted_speed = speed;
        return speed;
    }
    return drawShotSpeed(M_options.shotSpeedMin(), shotSpeedMax());
}

void DastelTrainer::actionImpl() {
    if (!M_begun) {
        begin();
    }

    if (world().teamNameLeft().empty()) {
        doTeamNames();
        return;
    }

    if (M_options.given()) {
        if (!typeSettled()) {
            return;
        }
    } else if (M_type_change == TYPE_NOT_SENT && world().time().cycle() == 0 &&
               world().time().stopped() >= TYPE_CHANGE_MIN_STOPPED) {
        sendTypeChange();
        M_type_change = TYPE_SETTLED;
    }

    sampleAction();
}

void DastelTrainer::begin() {
    M_begun = true;
    if (!M_options.given()) {
        return;
    }
    if (!config().useEar() && !config().useEarGiven()) {
        doEar(true);
    }
    if (!earOn() && vesk::ServerParam::i().coachWithReferee()) {
        std::cerr << REFEREE_UNHEARD << std::endl;
    }
}

bool DastelTrainer::earOn() const {
    return config().useEar() || (M_options.given() && !config().useEarGiven());
}

bool DastelTrainer::typeSettled() {
    if (M_type_change == TYPE_NOT_SENT) {
        if (!typeChangeDue()) {
            return false;
        }
        M_type_wait = 0;
        if (!sendTypeChange()) {
            settleType("not sent");
        } else if (vesk::SoccerAgent::isOffline) {
            // A replay holds no answer to the commands of this run.
            M_type_change = TYPE_SETTLED;
        } else {
            M_type_change = TYPE_SENT;
        }
        return M_type_change == TYPE_SETTLED;
    }
    if (M_type_change == TYPE_SENT && ++M_type_wait >= TYPE_ANSWER_DECISIONS) {
        settleType("no answer within " + std::to_string(TYPE_ANSWER_DECISIONS) + " decisions");
    }
    return M_type_change == TYPE_SETTLED;
}

// Before kick-off the change waits for the tenth stopped decision; a player
// who can kick the ball earlier, or a kick-off, would start the drill, so the
// change goes out then.
bool DastelTrainer::typeChangeDue() const {
    const vesk::GameTime & t = world().time();
    return t.cycle() != 0 || t.stopped() >= TYPE_CHANGE_MIN_STOPPED ||
           world().existKickablePlayer();
}

bool DastelTrainer::sendTypeChange() {
    std::cerr << "trainer " << world().time() << " team name = " << world().teamNameLeft()
              << std::endl;
    M_type_team = world().teamNameLeft();
    M_type_sent = chosenPlayerType();
    return doChangePlayerType(M_type_team, TRAINED_UNUM, M_type_sent);
}

// A random id comes from the high bits of one output of the type's stream.
int DastelTrainer::chosenPlayerType() {
    if (M_options.playerType() >= 0) {
        return M_options.playerType();
    }
    const int count = std::min(PLAYER_TYPE_COUNT, vesk::PlayerParam::i().playerTypes());
    const unsigned long x = M_type_engine();
    return count > 0 ? static_cast<int>((x >> 22) % static_cast<unsigned long>(count)) : 0;
}

void DastelTrainer::handleReply(const char * msg) {
    if (M_type_change != TYPE_SENT) {
        return;
    }
    const std::string confirmation = "(ok change_player_type " + M_type_team + " " +
                                     std::to_string(TRAINED_UNUM) + " " +
                                     std::to_string(M_type_sent);
    const std::size_t n = confirmation.size();
    if (std::strncmp(msg, confirmation.c_str(), n) == 0 && (msg[n] == ')' || msg[n] == ' ')) {
        M_type_change = TYPE_SETTLED;
    } else if (isTypeRefusal(msg)) {
        settleType(std::string("refused ") + msg);
    }
}

// Said once: the records then hold the type the world model has in force.
void DastelTrainer::settleType(const std::string & why) {
    std::cerr << "trainer: " << world().time() << " type change of " << M_type_team << ' '
              << TRAINED_UNUM << " to " << M_type_sent << ": " << why
              << "; the records hold the type in force." << std::endl;
    M_type_change = TYPE_SETTLED;
}

void DastelTrainer::sampleAction() {
    // Only reads the world: nothing is allocated at an ordinary decision.
    // While a trial is under way its outcome already says whether anyone can
    // kick the ball, so the players are looked through once per decision.
    M_tracker.observe(world());
    const vesk::TrialOutcome outcome = M_tracker.check(world());
    if (outcome != vesk::TRIAL_NONE || (!M_tracker.underWay() && world().existKickablePlayer())) {
        M_scene = SCENE_RESET;
    }

    if (M_scene == SCENE_RESET) {
        if (outcome != vesk::TRIAL_NONE && endTrial(outcome)) {
            return;
        }
        setScene();
    } else if (M_scene == SCENE_WAITING) {
        waitAndShoot();
    }
}

// One draw: the placement's angle.
void DastelTrainer::setScene() {
    doRecover();
    doMoveBall(vesk::Vector2D(0.0, 0.0), vesk::Vector2D(0.0, 0.0));
    doChangeMode(vesk::PM_PlayOn);

    const vesk::AngleDeg dir(uniformReal(0.0, 360.0));
    M_placement = vesk::Vector2D::polar2vector(PLACEMENT_RADIUS, dir);
    const vesk::AngleDeg facing(M_placement.th().degree() - FACING_OFFSET);
    doMovePlayer(config().teamName(), TRAINED_UNUM, M_placement, facing);
    doSay("move player");

    M_scene = SCENE_WAITING;
    std::cout << "trainer: actionImpl set ball center" << std::endl;
}

// Two draws: the direction's noise, then (unless it adapts) the speed.
void DastelTrainer::waitAndShoot() {
    ++M_wait_counter;
    if (M_wait_counter < WAIT_DECISIONS) {
        return;
    }
    if (world().playersLeft().empty()) {
        return;
    }

    const double noise = uniformReal(-DIRECTION_SPREAD, DIRECTION_SPREAD);
    const vesk::AngleDeg direction(M_placement.th().degree() + noise);
    const double speed = shotSpeed();
    const vesk::Vector2D velocity = vesk::Vector2D::polar2vector(speed, direction);
    doMoveBall(vesk::Vector2D(0.0, 0.0), velocity);
    M_tracker.setSpeedRange(M_options.shotSpeedMin(), shotSpeedMax());
    M_tracker.start(world(), M_placement, vesk::Vector2D(0.0, 0.0), velocity);

    M_scene = SCENE_IDLE;
    M_wait_counter = 0;
    std::cout << "trainer: actionImpl start ball" << std::endl;
}
