/*
 * Runs one trainer command text by its leading word: each handler checks its arguments, acts on
 * the World, records world changes to the TruthWriter and answers through the TrainerLink. Every
 * command except (done) gets one reply, an ok, error or warning text; start and change_mode may
 * announce the mode first, and say may send a hear message first. (done) only sets a flag that
 * takeDone reads and clears.
 */
#include "tools/standin_simulator/command_handler.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "tools/standin_simulator/move_request.h"
#include "tools/standin_simulator/play_mode_table.h"
#include "tools/standin_simulator/trainer_link.h"
#include "tools/standin_simulator/truth_writer.h"
#include "tools/standin_simulator/visual_writer.h"
#include "tools/standin_simulator/world.h"

namespace standin {

namespace {

const char * const ILLEGAL_COMMAND_FORM = "(error illegal_command_form)";

// The blank-separated words of a simple command, up to its closing parenthesis.
std::vector<std::string> words(const std::string & args) {
    // Cutting at the first parenthesis drops the closing one and anything nested, so " on)" yields
    // just "on"; without a parenthesis the whole text is split.
    std::istringstream is(args.substr(0, args.find_first_of("()")));
    std::vector<std::string> result;
    std::string w;
    while (is >> w) {
        result.push_back(w);
    }
    return result;
}

bool toInt(const std::string & word, int * value) {
    errno = 0;
    char * end = nullptr;
    const long v = std::strtol(word.c_str(), &end, 10);
    // The word must be a whole base-10 number within one million either way, which keeps the cast
    // to int in range; an empty word is checked apart because strtol then leaves end on its
    // terminator.
    if (word.empty() || *end != '\0' || errno != 0 || v < -1000000 || v > 1000000) {
        return false;
    }
    *value = static_cast<int>(v);
    return true;
}

// Letters, digits, blank and the listed punctuation are sayable; a double quote is not, so a
// message stops before one.
bool sayable(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || std::strchr(" ().+-*/?<>_", c) != nullptr;
}

}  // namespace

CommandHandler::CommandHandler(World & world, TrainerLink & link, TruthWriter & truth)
    : M_world(world), M_link(link), M_truth(truth), M_done(false) {}

// Reading the flag clears it, so each (done) is reported once.
bool CommandHandler::takeDone() {
    const bool done = M_done;
    M_done = false;
    return done;
}

void CommandHandler::handle(const std::string & text) {
    // A command must open with a parenthesis followed by a letter or underscore; anything else
    // gets the form error at once.
    if (text.size() < 2 || text[0] != '(' ||
        !(std::isalpha(static_cast<unsigned char>(text[1])) || text[1] == '_')) {
        reply(ILLEGAL_COMMAND_FORM);
        return;
    }
    // The name ends at the first blank, parenthesis or line end: for "(eye on)" end is 4, the name
    // is "eye" and args is " on)".
    const std::string::size_type end = text.find_first_of(" ()\t\r\n", 1);
    const std::string name = text.substr(1, end == std::string::npos ? end : end - 1);
    const std::string args = end == std::string::npos ? std::string() : text.substr(end);
    if (name == "done") {
        M_done = true;
    } else if (name == "start") {
        start();
    } else if (name == "change_mode") {
        changeMode(args);
    } else if (name == "move") {
        move(args);
    } else if (name == "look") {
        look();
    } else if (name == "check_ball") {
        checkBall();
    } else if (name == "team_names") {
        teamNames();
    } else if (name == "recover") {
        recover();
    } else if (name == "eye") {
        eye(args);
    } else if (name == "ear") {
        ear(args);
    } else if (name == "say") {
        say(args);
    } else if (name == "change_player_type") {
        changePlayerType(args);
    } else if (name == "compression") {
        compression(args);
    } else {
        reply("(error unknown_command)");
    }
}

void CommandHandler::start() {
    // kickOff tells whether the mode changed; only then is the change recorded and announced, but
    // start is answered either way.
    if (M_world.kickOff()) {
        M_truth.changeMode(M_world.time(), M_world.playMode());
        announce(M_world.playMode());
    }
    reply("(ok start)");
}

void CommandHandler::changeMode(const std::string & args) {
    const std::vector<std::string> w = words(args);
    if (w.empty()) {
        reply(ILLEGAL_COMMAND_FORM);
        return;
    }
    // Unknown modes are refused before the world changes; of the known ones, only those
    // PlayModeTable marks as announced are heard.
    if (!PlayModeTable::isKnown(w[0])) {
        reply("(error illegal_mode)");
        return;
    }
    M_world.setPlayMode(w[0]);
    M_truth.changeMode(M_world.time(), w[0]);
    if (PlayModeTable::isAnnounced(w[0])) {
        announce(w[0]);
    }
    reply("(ok change_mode)");
}

void CommandHandler::move(const std::string & args) {
    const MoveRequest req(args);
    if (req.result() == MoveRequest::ILLEGAL_OBJECT) {
        reply("(error illegal_object_form)");
        return;
    }
    if (req.result() == MoveRequest::ILLEGAL_FORM) {
        reply(ILLEGAL_COMMAND_FORM);
        return;
    }
    if (req.isBall()) {
        M_world.moveBall(req.pos(), req.vel());
        M_truth.moveBall(M_world.time(), req.pos(), req.vel());
    } else if (const VirtualPlayer * p = M_world.movePlayer(req.team(), req.unum(), req.pos(),
                                                            req.hasBody(), req.body())) {
        M_truth.movePlayer(M_world.time(), *p);
    }
    // The reply is ok even when movePlayer gave no player and nothing was recorded.
    reply("(ok move)");
}

void CommandHandler::look() {
    reply(VisualWriter::look(M_world, M_link.major()));
}

void CommandHandler::checkBall() {
    reply("(ok check_ball " + std::to_string(M_world.time()) + ' ' + M_world.ballStatus() + ')');
}

void CommandHandler::teamNames() {
    std::string text = "(ok team_names";
    // A team without a name is left out of the reply.
    if (!M_world.leftTeam().empty()) {
        text += " (team l " + M_world.leftTeam() + ')';
    }
    if (!M_world.rightTeam().empty()) {
        text += " (team r " + M_world.rightTeam() + ')';
    }
    reply(text + ")\n");
}

// Stamina is not modelled, so there is nothing to restore.
void CommandHandler::recover() {
    reply("(ok recover)\n");
}

void CommandHandler::eye(const std::string & args) {
    const std::vector<std::string> w = words(args);
    if (w.empty() || (w[0] != "on" && w[0] != "off")) {
        reply(ILLEGAL_COMMAND_FORM);
        return;
    }
    M_link.setEye(w[0] == "on");
    reply("(ok eye " + w[0] + ')');
}

void CommandHandler::ear(const std::string & args) {
    const std::vector<std::string> w = words(args);
    if (w.empty() || (w[0] != "on" && w[0] != "off")) {
        reply(ILLEGAL_COMMAND_FORM);
        return;
    }
    M_link.setEar(w[0] == "on");
    reply("(ok ear " + w[0] + ')');
}

void CommandHandler::say(const std::string & args) {
    std::string::size_type begin = args.find_first_not_of(' ');
    // The message starts at the first non-blank; a quoted message is refused outright.
    if (begin == std::string::npos || args[begin] == '"') {
        reply(ILLEGAL_COMMAND_FORM);
        return;
    }
    std::string::size_type end = begin;
    while (end < args.size() && sayable(args[end])) {
        ++end;
    }
    std::string msg = args.substr(begin, end - begin);
    // The closing parenthesis is sayable, so the run takes it in and one is dropped here: "
    // hello)" gives "hello".
    if (!msg.empty() && msg.back() == ')') {
        msg.pop_back();
    }
    if (msg.empty()) {
        reply(ILLEGAL_COMMAND_FORM);
        return;
    }
    // Long messages are cut to SAY_MSG_SIZE rather than refused.
    msg.resize(std::min(msg.size(), SAY_MSG_SIZE));
    // With the ear off nothing is heard, but the say is still answered ok.
    if (M_link.ear()) {
        const std::string t = std::to_string(M_world.time());
        // From major 7 on, the time comes before "referee" and the message is quoted; before that,
        // the time follows "referee" and the message is bare.
        M_link.send(M_link.major() >= 7 ? "(hear " + t + " referee \"" + msg + "\")"
                                        : "(hear referee " + t + ' ' + msg + ')');
    }
    reply("(ok say)");
}

void CommandHandler::changePlayerType(const std::string & args) {
    const std::vector<std::string> w = words(args);
    int unum = 0;
    int type = 0;
    // The team word is passed on unchecked; World decides whether it names a team.
    if (w.size() < 3 || !toInt(w[1], &unum) || !toInt(w[2], &type)) {
        reply(ILLEGAL_COMMAND_FORM);
        return;
    }
    // Each outcome pairs a result word for the ground truth with a reply text; only a changed type
    // keeps the ok pair.
    std::string result = "ok";
    std::string answer = "(ok change_player_type " + w[0] + ' ' + std::to_string(unum) + ' ' +
                         std::to_string(type) + ')';
    switch (M_world.changePlayerType(w[0], unum, type)) {
        case World::NO_TEAM:
            result = "no_team_found";
            answer = "(warning no_team_found)";
            break;
        case World::OUT_OF_RANGE:
            result = "out_of_range_player_type";
            answer = "(error out_of_range_player_type)";
            break;
        case World::NO_PLAYER:
            result = "no_such_player";
            answer = "(warning no_such_player)";
            break;
        case World::TYPE_CHANGED:
            break;
    }
    // Refused changes are recorded too, with their result word.
    M_truth.changePlayerType(M_world.time(), w[0], unum, type, result);
    reply(answer);
}

void CommandHandler::compression(const std::string & args) {
    const std::vector<std::string> w = words(args);
    int level = 0;
    if (w.empty() || !toInt(w[0], &level) || level > 9) {
        reply(ILLEGAL_COMMAND_FORM);
        return;
    }
    // The reply still travels at the old setting.
    reply("(ok compression " + std::to_string(level) + ')');
    M_link.setCompression(level);
}

void CommandHandler::reply(const std::string & text) {
    M_link.send(text);
}

void CommandHandler::announce(const std::string & mode) {
    M_link.hearReferee(M_world.time(), mode);
}

}  // namespace standin
