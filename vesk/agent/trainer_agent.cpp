#include "vesk/agent/trainer_agent.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>

#include "vesk/agent/cycle_reader.h"
#include "vesk/agent/trainer_agent_impl.h"
#include "vesk/agent/trainer_change_player_type_command.h"
#include "vesk/agent/trainer_command.h"
#include "vesk/agent/trainer_move_ball_command.h"
#include "vesk/agent/trainer_move_player_command.h"
#include "vesk/common/diagnostics.h"
#include "vesk/common/raw_stderr.h"
#include "vesk/common/scan_width.h"
#include "vesk/network/basic_client.h"
#include "vesk/param/cmd_line_parser.h"
#include "vesk/param/player_param.h"
#include "vesk/param/server_param.h"
#include "vesk/world/audio_memory.h"
#include "vesk/world/player_type.h"
#include "vesk/world/player_type_set.h"

namespace vesk {

namespace {

// The widths of the %s / %[ conversions below; each buffer holds one more
// char for the terminating NUL.
#define VESK_HEAD_WIDTH 127
#define VESK_REFEREE_WIDTH 511
#define VESK_TEAM_NAME_WIDTH 31
const int HEAD_SIZE = VESK_HEAD_WIDTH + 1;
const int REFEREE_SIZE = VESK_REFEREE_WIDTH + 1;
const int TEAM_NAME_SIZE = VESK_TEAM_NAME_WIDTH + 1;
#define HEAD_W VESK_SCAN_WIDTH(VESK_HEAD_WIDTH)
#define REFEREE_W VESK_SCAN_WIDTH(VESK_REFEREE_WIDTH)
#define TEAM_NAME_W VESK_SCAN_WIDTH(VESK_TEAM_NAME_WIDTH)

template <size_t N>
bool startsWith(const char * msg, const char (&head)[N]) {
    return std::strncmp(msg, head, N - 1) == 0;
}

bool isReplaying(const BasicClient * client) {
    return client != nullptr && client->isOffline();
}

}  // namespace

TrainerAgent::TrainerAgent()
    : M_impl(new TrainerAgentImpl),
      M_config(),
      M_worldmodel(),
      M_type_analyzer(M_worldmodel),
      M_wake_up_end(nullptr) {
    // A trainer belongs to no team.
    M_worldmodel.init(NEUTRAL);
    M_worldmodel.setTypeWitness(&M_type_analyzer);
    M_worldmodel.setAudioMemory(std::make_shared<AudioMemory>());
}

TrainerAgent::~TrainerAgent() {}

void TrainerAgent::endWakeUp() const {
    if (M_wake_up_end) {
        M_wake_up_end();
    }
}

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
    std::ostringstream & os = M_impl->commandStream();
    com.toStr(os);
    const std::string text = os.str();
    if (text.empty()) {
        return false;
    }

    if (M_client && M_client->sendMessage(text.c_str()) > 0) {
        if (text != "(done)") {
            Diagnostics::i().commands() << "OK send command [" << text << "]" << std::endl;
        }
        return true;
    }
    Diagnostics::i().info() << "failed to send command [" << text << "]" << std::endl;
    return false;
}

bool TrainerAgent::sendInitCommand() {
    if (!M_client || !M_client->isServerAlive()) {
        Diagnostics::i().error() << "trainer: server is not alive" << std::endl;
        return false;
    }

    if (!sendCommand(TrainerInitCommand(config().version()))) {
        Diagnostics::i().error() << "trainer: Failed to init...\nExit." << std::endl;
        sendByeCommand();
        return false;
    }
    Diagnostics::i().error() << "trainer: send init" << std::endl;
    return true;
}

void TrainerAgent::sendByeCommand() {
    if (M_client) {
        M_client->requestStop();
    }
}

//
// Lifecycle
//

bool TrainerAgent::initImpl(CmdLineParser & cmd_parser) {
    if (!M_config.loadOptions(cmd_parser)) {
        // Help was asked for: nothing is to be connected.
        sendByeCommand();
        return false;
    }
    // Checked before anything is connected or opened: a name the simulator
    // cannot hold would make every move of the trained player miss.
    if (!M_config.checkTeamName(Diagnostics::i().error())) {
        sendByeCommand();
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
        sendByeCommand();
        return false;
    }

    if (!M_client->connectTo(config().host().c_str(), config().port(),
                             ServerParam::i().simulatorStep())) {
        Diagnostics::i().error() << "trainer: ***ERROR*** failed to connect." << std::endl;
        sendByeCommand();
        return false;
    }

    // A failed init has cleared the server-alive flag, which keeps the loop
    // from starting.
    sendInitCommand();
    endWakeUp();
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
        parse(M_client->message());
    }

    if (M_impl->M_think_received) {
        action();
    } else if (!ServerParam::i().synchMode() &&
               M_impl->M_last_decision_time != M_impl->M_current_time &&
               M_impl->M_visual.time() == M_impl->M_current_time) {
        action();
    }
    // The lines of this wake-up, after the reply to the simulator.
    endWakeUp();
}

void TrainerAgent::action() {
    if (M_impl->M_last_decision_time != M_impl->M_current_time) {
        actionImpl();
        M_impl->M_last_decision_time = M_impl->M_current_time;
    }

    if (M_impl->M_think_received) {
        sendCommand(TrainerDoneCommand());
        M_impl->M_think_received = false;
    }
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
        sendInitCommand();
    }
    endWakeUp();
}

void TrainerAgent::handleExit() {
    finalize();
}

void TrainerAgent::finalize() {
    if (M_client && M_client->isServerAlive()) {
        sendByeCommand();
    }
    endWakeUp();
    static const char S_finished[] = "trainer: finished.\n";
    writeToStderr(S_finished, sizeof(S_finished) - 1);
}

bool TrainerAgent::connectionFailed() const {
    if (isReplaying(M_client)) {
        return false;
    }
    return !M_impl->M_handshake.isAccepted() || M_impl->M_handshake.isRefused();
}

//
// Message dispatch
//

void TrainerAgent::parse(const char * msg) {
    M_impl->M_handshake.replied();
    // Below protocol 7 the global view arrives as "(see ".
    if (startsWith(msg, "(see_global ") || startsWith(msg, "(see ")) {
        analyzeSeeGlobal(msg);
    } else if (startsWith(msg, "(hear ")) {
        analyzeHear(msg);
    } else if (startsWith(msg, "(think)")) {
        M_impl->M_think_received = true;
    } else if (startsWith(msg, "(change_player_type ")) {
        analyzeChangePlayerType(msg);
    } else if (startsWith(msg, "(player_type ")) {
        analyzePlayerType(msg);
    } else if (startsWith(msg, "(player_param ")) {
        analyzePlayerParam(msg);
    } else if (startsWith(msg, "(server_param ")) {
        analyzeServerParam(msg);
    } else if (startsWith(msg, "(ok ")) {
        analyzeOK(msg);
    } else if (startsWith(msg, "(error ")) {
        // Before "(init ok)" the only thing sent was the init: an error is
        // its answer. Offline replays are taken as they were recorded.
        if (!M_impl->M_handshake.isAccepted() && !isReplaying(M_client)) {
            analyzeInitRefusal(msg);
        } else {
            analyzeError(msg);
        }
    } else if (startsWith(msg, "(warning ")) {
        analyzeWarning(msg);
    } else if (startsWith(msg, "(score ")) {
        Diagnostics::i().error() << "trainer: " << currentTime() << " recv score " << msg
                                 << std::endl;
    } else if (startsWith(msg, "(init ") || startsWith(msg, "(reconnect ")) {
        analyzeInit(msg);
    } else {
        Diagnostics::i().error() << "trainer:" << currentTime()
                                 << " received unsupported Message : [" << msg << "]" << std::endl;
    }
    if (startsWith(msg, "(ok ") || startsWith(msg, "(error ") || startsWith(msg, "(warning ")) {
        handleReply(msg);
    }
}

bool TrainerAgent::analyzeCycle(const char * msg, bool by_sense) {
    char head[HEAD_SIZE];
    long cycle = 0;
    if (!readHeadCycle(msg, &cycle) && std::sscanf(msg, "(%" HEAD_W "s %ld ", head, &cycle) != 2 &&
        std::sscanf(msg, "(hear (%" HEAD_W "[^()]) %ld ", head, &cycle) != 2 &&
        std::sscanf(msg, "(hear %" HEAD_W "s %ld ", head, &cycle) != 2) {
        Diagnostics::i().error() << "trainer: time parse error msg=[" << msg << "]" << std::endl;
        return false;
    }
    M_impl->updateCurrentTime(cycle, by_sense);
    return true;
}

void TrainerAgent::analyzeSeeGlobal(const char * msg) {
    if (!analyzeCycle(msg, true)) {
        return;
    }

    const GameTime & current = M_impl->M_current_time;
    M_impl->M_visual.parse(msg, config().version(), current);
    if (M_impl->M_visual.time() == current && M_impl->M_see_global_time != current) {
        M_worldmodel.updateAfterSeeGlobal(M_impl->M_visual, current);
        M_impl->M_see_global_time = current;
    }
}

void TrainerAgent::analyzeHear(const char * msg) {
    if (!analyzeCycle(msg, false)) {
        return;
    }

    char sender[HEAD_SIZE];
    long cycle = 0;
    if (std::sscanf(msg, "(hear %ld (%" HEAD_W "[^()]) ", &cycle, sender) != 2 &&
        std::sscanf(msg, "(hear %ld %" HEAD_W "s ", &cycle, sender) != 2 &&
        std::sscanf(msg, "(hear (%" HEAD_W "[^()]) %ld ", sender, &cycle) != 2 &&
        std::sscanf(msg, "(hear %" HEAD_W "s %ld ", sender, &cycle) != 2) {
        Diagnostics::i().error() << "trainer: " << currentTime()
                                 << " *** ERROR *** failed to parse hear sender. [" << msg
                                 << std::endl;
        return;
    }

    if (std::strcmp(sender, "referee") == 0) {
        analyzeHearReferee(msg);
    }
}

void TrainerAgent::analyzeHearReferee(const char * msg) {
    long cycle = 0;
    char text[REFEREE_SIZE];
    if (std::sscanf(msg, "(hear %ld referee %" REFEREE_W "[^)]", &cycle, text) != 2 &&
        std::sscanf(msg, "(hear referee %ld %" REFEREE_W "[^)]", &cycle, text) != 2) {
        Diagnostics::i().error() << "trainer: " << currentTime() << " playmode scan error. " << msg
                                 << std::endl;
        return;
    }

    if (!M_impl->M_game_mode.update(text, currentTime())) {
        return;
    }

    M_impl->updateServerStatus();

    if (M_impl->M_game_mode.isGameEndMode()) {
        sendByeCommand();
    } else {
        M_worldmodel.updatePlayMode(M_impl->M_game_mode, currentTime());
    }
}

void TrainerAgent::analyzeInit(const char * msg) {
    if (!startsWith(msg, "(init ok)")) {
        Diagnostics::i().error() << "trainer: Failed to init trainer.. init reply message=[" << msg
                                 << "]" << std::endl;
        M_impl->M_handshake.refused();
        sendByeCommand();
        return;
    }
    M_impl->M_handshake.accepted();

    if (config().useEye()) {
        doEye(true);
    }
    if (config().useEar()) {
        doEar(true);
    }
    if (1 <= config().compression() && config().compression() <= 9) {
        sendCommand(TrainerCompressionCommand(config().compression()));
    }
    if (M_client) {
        M_client->setIntervalMSec(ServerParam::i().simulatorStep());
    }
}

void TrainerAgent::analyzeInitRefusal(const char * msg) {
    Diagnostics::i().error() << "trainer: ***ERROR*** the simulator refused the init: " << msg
                             << std::endl;
    M_impl->M_handshake.refused();
    sendByeCommand();
}

void TrainerAgent::analyzeOK(const char * msg) {
    if (startsWith(msg, "(ok look ")) {
        Diagnostics::i().commands()
            << "trainer: " << currentTime() << " recv (ok look ..." << std::endl;
    } else if (startsWith(msg, "(ok check_ball ")) {
        Diagnostics::i().commands()
            << "trainer: " << currentTime() << " recv (ok check_ball ..." << std::endl;
    } else if (startsWith(msg, "(ok compression ")) {
        int level = 0;
        if (std::sscanf(msg, "(ok compression %d)", &level) == 1) {
            Diagnostics::i().error()
                << "trainer: " << currentTime() << " set compression level " << level << std::endl;
            if (M_client) {
                M_client->setCompressionLevel(level);
            }
        }
    } else if (startsWith(msg, "(ok team_names ")) {
        Diagnostics::i().commands() << "trainer: " << currentTime() << " recv " << msg << std::endl;
        analyzeTeamNames(msg);
    } else {
        // "(ok eye ", "(ok ear " and every other reply are only logged.
        Diagnostics::i().commands() << "trainer: " << currentTime() << " recv " << msg << std::endl;
        // The simulator confirms the trainer's own type change this way and
        // sends no other notice of it.
        if (startsWith(msg, "(ok change_player_type ")) {
            analyzeChangePlayerType(msg);
        }
    }
}

void TrainerAgent::analyzeTeamNames(const char * msg) {
    char left[TEAM_NAME_SIZE];
    char right[TEAM_NAME_SIZE];
    const int n = std::sscanf(
        msg, "(ok team_names (team l %" TEAM_NAME_W "[^)]) (team r %" TEAM_NAME_W "[^)]))", left,
        right);
    if (n >= 1) {
        M_worldmodel.setTeamName(LEFT, left);
    }
    if (n == 2) {
        M_worldmodel.setTeamName(RIGHT, right);
    }
}

void TrainerAgent::analyzeServerParam(const char * msg) {
    ServerParam::instance().parse(msg, config().version());
    PlayerTypeSet::instance().resetDefaultType(ServerParam::i());

    const ServerParam & param = ServerParam::i();
    if (M_client && !param.synchMode() && param.slowDownFactor() >= 2) {
        M_client->setIntervalMSec(static_cast<long>(param.simulatorStep()) *
                                  param.slowDownFactor());
    }
}

void TrainerAgent::analyzePlayerParam(const char * msg) {
    PlayerParam::instance().parse(msg, config().version());
}

void TrainerAgent::analyzePlayerType(const char * msg) {
    PlayerTypeSet::instance().insert(PlayerType(ServerParam::i(), msg, config().version()));
}

void TrainerAgent::analyzeChangePlayerType(const char * msg) {
    char name[TEAM_NAME_SIZE] = "";
    int unum = -1;
    int type = -1;
    // Both the reply to the trainer's own command and a bare notice.
    int n =
        std::sscanf(msg, "(ok change_player_type %" TEAM_NAME_W "[^ ] %d %d", name, &unum, &type);
    if (n != 3) {
        n = std::sscanf(msg, "(change_player_type %" TEAM_NAME_W "[^ ] %d %d", name, &unum, &type);
    }
    if (n != 3 || unum < 0 || type < 0) {
        Diagnostics::i().error() << "trainer: " << currentTime() << " ***ERROR*** parse error. "
                                 << msg << std::endl;
        return;
    }

    const std::string team_name(name);
    if (team_name == M_worldmodel.teamNameLeft()) {
        M_worldmodel.setPlayerType(LEFT, unum, type);
    } else if (team_name == M_worldmodel.teamNameRight()) {
        M_worldmodel.setPlayerType(RIGHT, unum, type);
    } else if (M_worldmodel.teamNameLeft().empty() && !team_name.empty()) {
        M_worldmodel.setTeamName(LEFT, team_name);
        M_worldmodel.setPlayerType(LEFT, unum, type);
    } else if (M_worldmodel.teamNameRight().empty() && !team_name.empty()) {
        M_worldmodel.setTeamName(RIGHT, team_name);
        M_worldmodel.setPlayerType(RIGHT, unum, type);
    }
}

void TrainerAgent::analyzeError(const char * msg) {
    Diagnostics::i().error() << "trainer: " << currentTime() << " recv " << msg << std::endl;
}

void TrainerAgent::analyzeWarning(const char * msg) {
    Diagnostics::i().error() << "trainer: " << currentTime() << " recv " << msg << std::endl;
}

}  // namespace vesk
