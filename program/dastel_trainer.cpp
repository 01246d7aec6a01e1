#include "program/dastel_trainer.h"

#include <unistd.h>

#include <cstdint>
#include <iostream>

#include "vesk/common/diagnostics.h"
#include "vesk/common/random_engine.h"
#include "vesk/network/basic_client.h"
#include "vesk/param/cmd_line_parser.h"
#include "vesk/param/param_map.h"

DastelTrainer::DastelTrainer()
    : vesk::TrainerAgent(),
      M_drill(*this, std::cout, std::cerr),
      M_progress(std::cerr),
      M_records_lost(false) {}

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
        M_client->requestStop();
        return false;
    }

    M_options.load(my_params, config().configFile(), cmd_parser);
    const std::string failure = cmd_parser.firstFailure().empty() ? cmd_parser.leftoverFailure()
                                                                  : cmd_parser.firstFailure();
    if (!failure.empty()) {
        std::cerr << "trainer: " << failure << std::endl;
        M_client->requestStop();
        return false;
    }
    if (!M_options.check(std::cerr) || !startMeasuring()) {
        M_client->requestStop();
        return false;
    }
    vesk::Diagnostics::i().setCommandLog(M_options.logCommands());
    return true;
}

// Starts the drill with its seed and opens the statistics file. A file that
// cannot be opened ends the start: a run meant to be measured would measure
// nothing.
bool DastelTrainer::startMeasuring() {
    ShotDrill::Setup setup;
    setup.team_name = config().teamName();
    setup.version = config().version();
    // Without a seed of its own the run gets a fresh one, kept in every record.
    setup.seed = M_options.randomSeed() >= 0 ? static_cast<std::uint32_t>(M_options.randomSeed())
                                             : vesk::RandomEngine::currentSeed();
    setup.use_ear = config().useEar();
    setup.use_ear_given = config().useEarGiven();
    setup.replay = M_client->isOffline();
    M_drill.start(M_options, setup);
    // Only a person watching a terminal wants the line rewritten in place.
    M_progress.enable(M_options.given() && ::isatty(STDERR_FILENO) == 1);
    if (!M_options.statsFile().empty() && !M_writer.open(M_options.statsFile())) {
        return false;
    }
    return true;
}

void DastelTrainer::actionImpl() {
    M_drill.decide(world());
}

void DastelTrainer::handleReply(const char * msg) {
    M_drill.takeReply(msg, world());
}

void DastelTrainer::handleExit() {
    M_drill.finish(world());
    M_progress.finish();
    if (M_options.given()) {
        M_summary.print(std::cout);
    }
    vesk::TrainerAgent::handleExit();
}

bool DastelTrainer::doMoveBall(const vesk::Vector2D & pos, const vesk::Vector2D & vel) {
    return vesk::TrainerAgent::doMoveBall(pos, vel);
}

bool DastelTrainer::doMovePlayer(const std::string & team_name, int unum,
                                 const vesk::Vector2D & pos, const vesk::AngleDeg & angle) {
    return vesk::TrainerAgent::doMovePlayer(team_name, unum, pos, angle);
}

bool DastelTrainer::doChangeMode(vesk::PlayMode mode) {
    return vesk::TrainerAgent::doChangeMode(mode);
}

bool DastelTrainer::doRecover() {
    return vesk::TrainerAgent::doRecover();
}

bool DastelTrainer::doSay(const std::string & message) {
    return vesk::TrainerAgent::doSay(message);
}

bool DastelTrainer::doChangePlayerType(const std::string & team_name, int unum, int type) {
    return vesk::TrainerAgent::doChangePlayerType(team_name, unum, type);
}

bool DastelTrainer::doEar(bool on) {
    return vesk::TrainerAgent::doEar(on);
}

bool DastelTrainer::doTeamNames() {
    return vesk::TrainerAgent::doTeamNames();
}

// A measured run that cannot keep its records must not go on measuring: the
// first lost record ends the run, and from then on nothing is counted, so
// the summary tells what the file holds.
bool DastelTrainer::keepTrial(const vesk::TrialRecord & record) {
    if (M_records_lost) {
        return false;
    }
    if (M_writer.isOpen() && !M_writer.write(record)) {
        M_records_lost = true;
        M_writer.close();
        stopRun();
        return false;
    }
    M_summary.add(record);
    M_progress.update(M_summary, M_options.trials());
    return true;
}

// The loop ends, online and offline alike.
void DastelTrainer::stopRun() {
    M_client->requestStop();
}
