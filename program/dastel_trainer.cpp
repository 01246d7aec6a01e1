#include "program/dastel_trainer.h"

#include <unistd.h>

#include <boost/random/uniform_real_distribution.hpp>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <string>

#include "vesk/agent/play_mode.h"
#include "vesk/common/random_engine.h"
#include "vesk/geometry/angle_deg.h"
#include "vesk/geometry/vector_2d.h"
#include "vesk/network/basic_client.h"
#include "vesk/param/cmd_line_parser.h"
#include "vesk/param/param_map.h"
#include "vesk/param/server_param.h"

namespace {

const double PLACEMENT_RADIUS = 20.0;
const double FACING_OFFSET = 180.0;
// The shot follows when the counter reaches this.
const int WAIT_DECISIONS = 4;
const double DIRECTION_SPREAD = 50.0;
const int TRAINED_UNUM = 1;
const int PLAYER_TYPE_COUNT = 7;
// Before kick-off the stopped count numbers the decisions; the type change
// waits for the tenth.
const long TYPE_CHANGE_MIN_STOPPED = 10;

// The distribution needs a finite, non-empty range (its width finite too);
// without one there is nothing to draw and the floor is the answer.
double uniformReal(double min, double max) {
    if (!std::isfinite(min) || !std::isfinite(max) || !(min < max) || !std::isfinite(max - min)) {
        return std::isfinite(min) ? min : 0.0;
    }
    boost::random::uniform_real_distribution<double> dist(min, max);
    return dist(vesk::RandomEngine::instance());
}

// A player type id in 0..6 from the high bits of one output.
int drawPlayerType() {
    const unsigned long x = vesk::RandomEngine::instance()();
    return static_cast<int>((x >> 22) % PLAYER_TYPE_COUNT);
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
    : vesk::TrainerAgent(), M_adapted_speed(-1.0), M_progress(std::cerr), M_records_lost(false) {}

// A mistyped option would measure a night of runs with the wrong settings,
// so every option that does not read, lacks its value or is unknown, and
// every argument no option takes, refuses the start with one line.
bool DastelTrainer::initImpl(vesk::CmdLineParser & cmd_parser) {
    vesk::ParamMap my_params("Drill options");
    M_options.createParamMap(my_params);
    cmd_parser.setStrict(true);

    if (!vesk::TrainerAgent::initImpl(cmd_parser)) {
        if (cmd_parser.firstFailure().empty()) {
            // Help was asked for.
            my_params.printHelp(std::cout, true);
        } else {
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
    M_tracker.setTrainedPlayer(config().teamName(), TRAINED_UNUM);
    M_tracker.setTrialCycles(M_options.trialCycles());
    M_tracker.setSeed(vesk::RandomEngine::currentSeed());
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
    static bool s_substitute = false;

    if (world().teamNameLeft().empty()) {
        doTeamNames();
        return;
    }

    if (!s_substitute && world().time().cycle() == 0 &&
        world().time().stopped() >= TYPE_CHANGE_MIN_STOPPED) {
        std::cerr << "trainer " << world().time() << " team name = " << world().teamNameLeft()
                  << std::endl;
        doChangePlayerType(world().teamNameLeft(), TRAINED_UNUM, drawPlayerType());
        s_substitute = true;
    }

    sampleAction();
}

void DastelTrainer::sampleAction() {
    static int s_state = 0;  // 0: shot under way, 1: reset requested, 2: waiting to shoot
    static int s_wait_counter = 0;
    static vesk::Vector2D s_last_player_move_pos(0.0, 0.0);

    // Only reads the world: nothing is allocated at an ordinary decision.
    // While a trial is under way its outcome already says whether anyone can
    // kick the ball, so the players are looked through once per decision.
    const vesk::TrialOutcome outcome = M_tracker.check(world());
    if (outcome != vesk::TRIAL_NONE || (!M_tracker.underWay() && world().existKickablePlayer())) {
        s_state = 1;
    }

    if (s_state == 1) {
        if (outcome != vesk::TRIAL_NONE && endTrial(outcome)) {
            return;
        }
        doRecover();
        doMoveBall(vesk::Vector2D(0.0, 0.0), vesk::Vector2D(0.0, 0.0));
        doChangeMode(vesk::PM_PlayOn);

        const vesk::AngleDeg dir(uniformReal(0.0, 360.0));
        const vesk::Vector2D pos = vesk::Vector2D::polar2vector(PLACEMENT_RADIUS, dir);
        s_last_player_move_pos = pos;
        const vesk::AngleDeg facing(pos.th().degree() - FACING_OFFSET);
        doMovePlayer(config().teamName(), TRAINED_UNUM, pos, facing);
        doSay("move player");

        s_state = 2;
        std::cout << "trainer: actionImpl set ball center" << std::endl;
    } else if (s_state == 2) {
        ++s_wait_counter;
        if (s_wait_counter < WAIT_DECISIONS) {
            return;
        }
        if (world().playersLeft().empty()) {
            return;
        }

        // The noise is drawn before the speed.
        const double noise = uniformReal(-DIRECTION_SPREAD, DIRECTION_SPREAD);
        const vesk::AngleDeg direction(s_last_player_move_pos.th().degree() + noise);
        const double speed = shotSpeed();
        const vesk::Vector2D velocity = vesk::Vector2D::polar2vector(speed, direction);
        doMoveBall(vesk::Vector2D(0.0, 0.0), velocity);
        M_tracker.start(world().time().cycle(), s_last_player_move_pos, vesk::Vector2D(0.0, 0.0),
                        velocity);

        s_state = 0;
        s_wait_counter = 0;
        std::cout << "trainer: actionImpl start ball" << std::endl;
    }
}
