/*
 * Turns each text message from the simulator into updates of the trainer agent's private state and
 * world model. parse picks a handler by the message's opening words. see_global and hear first
 * take over the cycle, so the agent's time has moved before anything else reads it. Parameter
 * messages feed the global ServerParam, PlayerParam and PlayerTypeSet. The init reply either opens
 * the run and sends the eye, ear and compression requests, or ends it. Replies of kind ok, error
 * and warning also reach the concrete trainer after their handler ran.
 */
#include "vesk/agent/trainer_message_dispatch.h"

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

#include "vesk/agent/cycle_reader.h"
#include "vesk/agent/trainer_agent_impl.h"
#include "vesk/agent/trainer_command.h"
#include "vesk/agent/trainer_config.h"
#include "vesk/common/diagnostics.h"
#include "vesk/common/scan_width.h"
#include "vesk/network/basic_client.h"
#include "vesk/param/player_param.h"
#include "vesk/param/server_param.h"
#include "vesk/world/global_world_model.h"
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
// The widths are macros because the scan formats splice them into string literals. The buffer
// sizes derive from the same macros, so changing a width changes both together.
#define HEAD_W VESK_SCAN_WIDTH(VESK_HEAD_WIDTH)
#define REFEREE_W VESK_SCAN_WIDTH(VESK_REFEREE_WIDTH)
#define TEAM_NAME_W VESK_SCAN_WIDTH(VESK_TEAM_NAME_WIDTH)

// N counts the literal's terminating NUL, so N - 1 compares only the visible head. For example,
// "(think)" gives N = 8 and compares 7 chars.
template <size_t N>
bool startsWith(const char * msg, const char (&head)[N]) {
    return std::strncmp(msg, head, N - 1) == 0;
}

}  // namespace

TrainerMessageDispatch::TrainerMessageDispatch(TrainerAgentImpl & agent) : M_agent(agent) {}

const GameTime & TrainerMessageDispatch::currentTime() const {
    return M_agent.M_current_time;
}

void TrainerMessageDispatch::parse(const char * msg) {
    // Every message counts as a reply for the handshake, whatever its kind and whether it parses.
    M_agent.M_handshake.replied();
    // Below protocol 7 the global view arrives as "(see ".
    if (startsWith(msg, "(see_global ") || startsWith(msg, "(see ")) {
        analyzeSeeGlobal(msg);
    } else if (startsWith(msg, "(hear ")) {
        analyzeHear(msg);
    } else if (startsWith(msg, "(think)")) {
        M_agent.M_think_received = true;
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
        if (!M_agent.M_handshake.isAccepted() && !M_agent.replaying()) {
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
    // This runs after the handler, so the concrete trainer sees a reply only once the agent's own
    // state, such as the handshake or the compression level, already reflects it.
    if (startsWith(msg, "(ok ") || startsWith(msg, "(error ") || startsWith(msg, "(warning ")) {
        M_agent.handleReply(msg);
    }
}

bool TrainerMessageDispatch::analyzeCycle(const char * msg, bool by_sense) {
    char head[HEAD_SIZE];
    long cycle = 0;
    // readHeadCycle is tried first. Failing that, the patterns cover a cycle right after the head
    // word, then the two hear forms where a bracketed or bare sender comes before the cycle. Only
    // when all four fail is the message dropped, and the time is left alone.
    if (!readHeadCycle(msg, &cycle) && std::sscanf(msg, "(%" HEAD_W "s %ld ", head, &cycle) != 2 &&
        std::sscanf(msg, "(hear (%" HEAD_W "[^()]) %ld ", head, &cycle) != 2 &&
        std::sscanf(msg, "(hear %" HEAD_W "s %ld ", head, &cycle) != 2) {
        Diagnostics::i().error() << "trainer: time parse error msg=[" << msg << "]" << std::endl;
        return false;
    }
    M_agent.updateCurrentTime(cycle, by_sense);
    return true;
}

void TrainerMessageDispatch::analyzeSeeGlobal(const char * msg) {
    if (!analyzeCycle(msg, true)) {
        return;
    }

    const GameTime & current = currentTime();
    // The snapshot merges only when its parse stamped it with the current time and that time has
    // not been merged yet. A second see_global of the same stamp is parsed but not merged again.
    M_agent.M_visual.parse(msg, M_agent.config().version(), current);
    if (M_agent.M_visual.time() == current && M_agent.M_see_global_time != current) {
        M_agent.world().updateAfterSeeGlobal(M_agent.M_visual, current);
        M_agent.M_see_global_time = current;
    }
}

void TrainerMessageDispatch::analyzeHear(const char * msg) {
    if (!analyzeCycle(msg, false)) {
        return;
    }

    char sender[HEAD_SIZE];
    long cycle = 0;
    // The cycle is scanned again only to reach the sender. The four patterns cover a cycle before
    // or after the sender, each with a bracketed or bare sender.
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

void TrainerMessageDispatch::analyzeHearReferee(const char * msg) {
    long cycle = 0;
    char text[REFEREE_SIZE];
    // The referee text runs up to the first ')', at most 511 chars, with the cycle on either side
    // of the word referee.
    if (std::sscanf(msg, "(hear %ld referee %" REFEREE_W "[^)]", &cycle, text) != 2 &&
        std::sscanf(msg, "(hear referee %ld %" REFEREE_W "[^)]", &cycle, text) != 2) {
        Diagnostics::i().error() << "trainer: " << currentTime() << " playmode scan error. " << msg
                                 << std::endl;
        return;
    }

    // When update refuses the text, neither the server status nor the world model is told.
    if (!M_agent.M_game_mode.update(text, currentTime())) {
        return;
    }

    M_agent.updateServerStatus();

    // The end of the game ends the run, not the trial under way: that one
    // stays unfinished.
    if (M_agent.M_game_mode.isGameEndMode()) {
        M_agent.sendByeCommand();
    } else {
        M_agent.world().updatePlayMode(M_agent.M_game_mode, currentTime());
        M_agent.world().addRefereeDecision(text, M_agent.M_game_mode);
    }
}

void TrainerMessageDispatch::analyzeInit(const char * msg) {
    // Anything else, including every "(reconnect " reply, counts as a refusal: the handshake is
    // marked refused and the run ends.
    if (!startsWith(msg, "(init ok)")) {
        Diagnostics::i().error() << "trainer: Failed to init trainer.. init reply message=[" << msg
                                 << "]" << std::endl;
        M_agent.M_handshake.refused();
        M_agent.sendByeCommand();
        return;
    }
    M_agent.M_handshake.accepted();

    // These requests wait for the accepted init, since before it the init must be the only thing
    // sent.
    if (M_agent.config().useEye()) {
        M_agent.sendCommand(TrainerEyeCommand(true));
    }
    if (M_agent.config().useEar()) {
        M_agent.sendCommand(TrainerEarCommand(true));
    }
    // Values outside 1..9, such as the default -1, send no compression request.
    if (1 <= M_agent.config().compression() && M_agent.config().compression() <= 9) {
        M_agent.sendCommand(TrainerCompressionCommand(M_agent.config().compression()));
    }
    BasicClient * client = M_agent.client();
    if (client) {
        client->setIntervalMSec(ServerParam::i().simulatorStep());
    }
}

void TrainerMessageDispatch::analyzeInitRefusal(const char * msg) {
    Diagnostics::i().error() << "trainer: ***ERROR*** the simulator refused the init: " << msg
                             << std::endl;
    M_agent.M_handshake.refused();
    M_agent.sendByeCommand();
}

void TrainerMessageDispatch::analyzeOK(const char * msg) {
    if (startsWith(msg, "(ok look ")) {
        Diagnostics::i().commands()
            << "trainer: " << currentTime() << " recv (ok look ..." << std::endl;
    } else if (startsWith(msg, "(ok check_ball ")) {
        Diagnostics::i().commands()
            << "trainer: " << currentTime() << " recv (ok check_ball ..." << std::endl;
    } else if (startsWith(msg, "(ok compression ")) {
        int level = 0;
        // The client switches level only on a confirmed reply whose level reads. An unreadable
        // level changes nothing.
        if (std::sscanf(msg, "(ok compression %d)", &level) == 1) {
            Diagnostics::i().error()
                << "trainer: " << currentTime() << " set compression level " << level << std::endl;
            BasicClient * client = M_agent.client();
            if (client) {
                client->setCompressionLevel(level);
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

void TrainerMessageDispatch::analyzeTeamNames(const char * msg) {
    char left[TEAM_NAME_SIZE];
    char right[TEAM_NAME_SIZE];
    // n is 1 when only the left name reads and 2 with both. A name over 31 chars is cut at 31, the
    // rest breaks the match, and the right team is then not read.
    const int n = std::sscanf(
        msg, "(ok team_names (team l %" TEAM_NAME_W "[^)]) (team r %" TEAM_NAME_W "[^)]))", left,
        right);
    if (n >= 1) {
        M_agent.world().setTeamName(LEFT, left);
    }
    if (n == 2) {
        M_agent.world().setTeamName(RIGHT, right);
    }
}

void TrainerMessageDispatch::analyzeServerParam(const char * msg) {
    // The default player type is rebuilt right after the parameters change, from the freshly
    // parsed server parameters.
    ServerParam::instance().parse(msg, M_agent.config().version());
    PlayerTypeSet::instance().resetDefaultType(ServerParam::i());

    const ServerParam & param = ServerParam::i();
    BasicClient * client = M_agent.client();
    // In asynchronous mode with a slow-down factor of 2 or more, the interval stretches by that
    // factor; for example, a 100 ms step at factor 3 gives 300 ms.
    if (client && !param.synchMode() && param.slowDownFactor() >= 2) {
        client->setIntervalMSec(static_cast<long>(param.simulatorStep()) * param.slowDownFactor());
    }
}

void TrainerMessageDispatch::analyzePlayerParam(const char * msg) {
    PlayerParam::instance().parse(msg, M_agent.config().version());
}

void TrainerMessageDispatch::analyzePlayerType(const char * msg) {
    // Each type is built from whatever server parameters are loaded at that moment.
    PlayerTypeSet::instance().insert(PlayerType(ServerParam::i(), msg, M_agent.config().version()));
}

void TrainerMessageDispatch::analyzeChangePlayerType(const char * msg) {
    char name[TEAM_NAME_SIZE] = "";
    int unum = -1;
    int type = -1;
    // Both the reply to the trainer's own command and a bare notice.
    int n =
        std::sscanf(msg, "(ok change_player_type %" TEAM_NAME_W "[^ ] %d %d", name, &unum, &type);
    if (n != 3) {
        n = std::sscanf(msg, "(change_player_type %" TEAM_NAME_W "[^ ] %d %d", name, &unum, &type);
    }
    // A negative unum or type is refused, so the -1 defaults never reach the world model.
    if (n != 3 || unum < 0 || type < 0) {
        Diagnostics::i().error() << "trainer: " << currentTime() << " ***ERROR*** parse error. "
                                 << msg << std::endl;
        return;
    }

    const std::string team_name(name);
    // A known name picks its side. An unknown name fills the first empty side, left before right.
    // With both sides already named otherwise, the change is dropped without a message.
    if (team_name == M_agent.world().teamNameLeft()) {
        M_agent.world().setPlayerType(LEFT, unum, type);
    } else if (team_name == M_agent.world().teamNameRight()) {
        M_agent.world().setPlayerType(RIGHT, unum, type);
    } else if (M_agent.world().teamNameLeft().empty() && !team_name.empty()) {
        M_agent.world().setTeamName(LEFT, team_name);
        M_agent.world().setPlayerType(LEFT, unum, type);
    } else if (M_agent.world().teamNameRight().empty() && !team_name.empty()) {
        M_agent.world().setTeamName(RIGHT, team_name);
        M_agent.world().setPlayerType(RIGHT, unum, type);
    }
}

void TrainerMessageDispatch::analyzeError(const char * msg) {
    Diagnostics::i().error() << "trainer: " << currentTime() << " recv " << msg << std::endl;
}

void TrainerMessageDispatch::analyzeWarning(const char * msg) {
    Diagnostics::i().error() << "trainer: " << currentTime() << " recv " << msg << std::endl;
}

}  // namespace vesk
