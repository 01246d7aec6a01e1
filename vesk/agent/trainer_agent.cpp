#include "vesk/agent/trainer_agent.h"

#include <memory>
#include <string>

#include "vesk/agent/trainer_agent_impl.h"
#include "vesk/agent/trainer_change_player_type_command.h"
#include "vesk/agent/trainer_command.h"
#include "vesk/agent/trainer_move_ball_command.h"
#include "vesk/agent/trainer_move_player_command.h"
#include "vesk/common/diagnostics.h"
#include "vesk/common/raw_stderr.h"
#include "vesk/network/basic_client.h"
#include "vesk/param/cmd_line_parser.h"
#include "vesk/param/server_param.h"
#include "vesk/world/audio_memory.h"

namespace vesk {

TrainerAgent::TrainerAgent()
    : M_config(), M_worldmodel(), M_wake_up_end(nullptr), M_impl(new TrainerAgentImpl(*this)) {
    // A trainer belongs to no team.
    M_worldmodel.init(NEUTRAL);
    M_worldmodel.setTypeWitness(&M_impl->M_type_analyzer);
    M_worldmodel.setAudioMemory(std::make_shared<AudioMemory>());
}

TrainerAgent::~TrainerAgent() {}

const GlobalVisualSensor & TrainerAgent::visualSensor() const {
    return M_impl->M_visual;
}

const GameTime & TrainerAgent::currentTime() const {
    return M_impl->M_current_time;
}

//
// Commands
//

bool TrainerAgent::doMoveBall(const Vector2D & pos, const Vector2D & vel) {
    return sendCommand(TrainerMoveBallCommand(pos, vel));
}

bool TrainerAgent::doMovePlayer(const std::string & team_name, int unum, const Vector2D & pos) {
    return sendCommand(TrainerMovePlayerCommand(team_name, unum, pos));
}

bool TrainerAgent::doMovePlayer(const std::string & team_name, int unum, const Vector2D & pos,
                                const AngleDeg & angle) {
    return sendCommand(TrainerMovePlayerCommand(team_name, unum, pos, angle));
}

bool TrainerAgent::doRecover() {
    return sendCommand(TrainerRecoverCommand());
}

bool TrainerAgent::doChangeMode(PlayMode mode) {
    return sendCommand(TrainerChangeModeCommand(mode));
}

bool TrainerAgent::doChangePlayerType(const std::string & team_name, int unum, int type) {
    return sendCommand(TrainerChangePlayerTypeCommand(team_name, unum, type));
}

bool TrainerAgent::doSay(const std::string & message) {
    return sendCommand(TrainerSayCommand(message));
}

bool TrainerAgent::doKickOff() {
    return sendCommand(TrainerKickOffCommand());
}

bool TrainerAgent::doEye(bool on) {
    return sendCommand(TrainerEyeCommand(on));
}

bool TrainerAgent::doEar(bool on) {
    return sendCommand(TrainerEarCommand(on));
}

bool TrainerAgent::doTeamNames() {
    return sendCommand(TrainerTeamNamesCommand());
}

bool TrainerAgent::doLook() {
    return sendCommand(TrainerLookCommand());
}

bool TrainerAgent::doCheckBall() {
    return sendCommand(TrainerCheckBallCommand());
}

bool TrainerAgent::sendCommand(const TrainerCommand & com) {
    return M_impl->sendCommand(com);
}

//
// Lifecycle
//

bool TrainerAgent::initImpl(CmdLineParser & cmd_parser) {
    if (!M_config.loadOptions(cmd_parser)) {
        // Help was asked for: nothing is to be connected.
        M_impl->sendByeCommand();
        return false;
    }
    // Checked before anything is connected or opened: a name the simulator
    // cannot hold would make every move of the trained player miss.
    if (!M_config.checkTeamName(Diagnostics::i().error())) {
        M_impl->sendByeCommand();
        return false;
    }
    return true;
}

bool TrainerAgent::handleStart() {
    if (!M_client) {
        return false;
    }

    if (config().host().empty()) {
        Diagnostics::i().error() << "trainer: ***ERROR*** server host name is empty" << std::endl;
        M_impl->sendByeCommand();
        return false;
    }

    if (!M_client->connectTo(config().host().c_str(), config().port(),
                             ServerParam::i().simulatorStep())) {
        Diagnostics::i().error() << "trainer: ***ERROR*** failed to connect." << std::endl;
        M_impl->sendByeCommand();
        return false;
    }

    // A failed init has cleared the server-alive flag, which keeps the loop
    // from starting.
    M_impl->sendInitCommand();
    M_impl->endWakeUp();
    return true;
}

void TrainerAgent::handleMessage() {
    if (!M_client) {
        Diagnostics::i().error() << "TrainerAgent::handleMessage(). Client is not registered."
                                 << std::endl;
        return;
    }

    // "(think)" is the simulator's last word of a cycle: the answer goes out
    // at once, and whatever else is waiting is read at the next wake-up,
    // which comes without delay.
    while (!M_impl->M_think_received && M_client->recvMessage() > 0) {
        M_impl->dispatch().parse(M_client->message());
    }

    if (M_impl->M_think_received) {
        M_impl->action();
    } else if (!ServerParam::i().synchMode() &&
               M_impl->M_last_decision_time != M_impl->M_current_time &&
               M_impl->M_visual.time() == M_impl->M_current_time) {
        M_impl->action();
    }
    // The lines of this wake-up, after the reply to the simulator.
    M_impl->endWakeUp();
}

void TrainerAgent::handleTimeout(int /*timeout_count*/, int waited_msec) {
    if (!M_client) {
        Diagnostics::i().error() << "TrainerAgent::handleTimeout(). Client is not registered."
                                 << std::endl;
        return;
    }

    // Wide arithmetic: a large configured wait must not overflow.
    const long long limit_msec = static_cast<long long>(config().serverWaitSeconds()) * 1000LL;
    if (limit_msec < waited_msec) {
        if (!M_impl->M_handshake.isAccepted() && !M_impl->M_handshake.isRefused()) {
            Diagnostics::i().error()
                << "trainer: ***ERROR*** "
                << (M_impl->M_handshake.hasReply() ? "no (init ok)" : "no reply") << " from "
                << config().host() << ':' << config().port() << " within "
                << config().serverWaitSeconds()
                << (config().serverWaitSeconds() == 1 ? " second." : " seconds.") << std::endl;
        }
        M_client->requestStop();
        return;
    }

    // The simulator may not be listening yet: its port drops the init.
    if (M_impl->M_handshake.resendDue(waited_msec)) {
        M_impl->sendInitCommand();
    }
    M_impl->endWakeUp();
}

void TrainerAgent::handleExit() {
    finalize();
}

void TrainerAgent::finalize() {
    if (M_client && M_client->isServerAlive()) {
        M_impl->sendByeCommand();
    }
    M_impl->endWakeUp();
    static const char S_finished[] = "trainer: finished.\n";
    writeToStderr(S_finished, sizeof(S_finished) - 1);
}

bool TrainerAgent::connectionFailed() const {
    if (M_impl->replaying()) {
        return false;
    }
    return !M_impl->M_handshake.isAccepted() || M_impl->M_handshake.isRefused();
}

}  // namespace vesk
