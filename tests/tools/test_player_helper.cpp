/*
 * Supports tests that run a player program against a simulator. PlayerRun starts the simulator
 * with synch mode and coach settings, launches each player against the simulator's player port and
 * connects a Trainer to its trainer port. At the end it stops everything and hands the simulator's
 * game log to GameLog. GameLog parses show lines into per-cycle positions, records play mode
 * changes and the ball and player-type sizes, then finds when a player first came within kicking
 * distance. Trainer must connect before command works, since connect learns the port that later
 * replies come from.
 */
#include "tests/tools/test_player_helper.h"

#include <signal.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace test_player_test {

namespace {

// How long a player may take to print its start line, " on side ", to stderr.
const int START_LINE_MSEC = 10000;
const int REPLY_MSEC = 2000;
const int PLAYER_STOP_MSEC = 5000;
const int LOOK_PAUSE_MSEC = 20;

// The number after "(name " in text, or fallback.
double pairValue(const std::string & text, const std::string & name, double fallback) {
    // The skip of name.size() + 2 passes "(" and the space; for "(ball_size 0.085)" strtod starts
    // at "0.085" and stops at ")".
    const std::size_t at = text.find("(" + name + " ");
    if (at == std::string::npos) return fallback;
    return std::strtod(text.c_str() + at + name.size() + 2, nullptr);
}

// One player's part of a show line: "((l 3) TYPE STATE X Y VX VY BODY NECK
// ... (c KICKS ...))".
bool readPlayer(const std::string & part, Show * show) {
    char side = 0;
    int unum = 0;
    unsigned state = 0;
    ShownPlayer p;
    double vx = 0.0, vy = 0.0;
    // All nine fields must match; the velocities are read only to get past them to the body angle,
    // and the state is parsed as hex.
    if (std::sscanf(part.c_str(), "((%c %d) %d %x %lf %lf %lf %lf %lf", &side, &unum, &p.type,
                    &state, &p.pos.x, &p.pos.y, &vx, &vy, &p.body) != 9) {
        return false;
    }
    p.connected = state != 0;
    const std::size_t counts = part.find("(c ");
    // Without a "(c " group the kicks keep their default.
    if (counts != std::string::npos) p.kicks = std::atoi(part.c_str() + counts + 3);
    // A second part for the same side and number replaces the first.
    show->players[{side, unum}] = p;
    return true;
}

}  // namespace

double distance(const Point & a, const Point & b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

double direction(const Point & from, const Point & to) {
    return std::atan2(to.y - from.y, to.x - from.x) * 180.0 / M_PI;
}

double angleGap(double a, double b) {
    // Folds the gap into 0..180: a=170 and b=-170 give fmod(340, 360) = 340, and 360 - 340 = 20.
    const double gap = std::fmod(std::fabs(a - b), 360.0);
    return gap > 180.0 ? 360.0 - gap : gap;
}

bool GameLog::read(const std::string & path, std::string * error) {
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    std::string line;
    std::string unreadable;
    while (std::getline(in, line)) {
        // A simulator stopped by SIGINT may cut its last show short.
        if (!unreadable.empty() && line.compare(0, 6, "(show ") == 0) {
            *error = "unreadable show: " + unreadable;
            return false;
        }
        if (line.compare(0, 6, "(show ") == 0 && !readShow(line)) {
            unreadable = line.substr(0, 40) + "... at " + M_bad_part;
        }
        if (line.compare(0, 10, "(playmode ") == 0) {
            std::istringstream words(line.substr(10));
            int time = 0;
            std::string mode;
            words >> time >> mode;
            // "(playmode 0 kick_off_l)" gives time 0 and mode "kick_off_l", the ")" cut off.
            M_modes.emplace_back(time, mode.substr(0, mode.find(')')));
        }
        // Every line is offered to readParams, show lines included.
        readParams(line);
    }
    if (M_shows.empty()) *error = "no show in " + path;
    return !M_shows.empty();
}

void GameLog::readParams(const std::string & line) {
    if (line.compare(0, 14, "(server_param ") == 0) {
        // -1 marks a size not found; kickableArea then reports it as unknown.
        M_ball_size = pairValue(line, "ball_size", -1.0);
    } else if (line.compare(0, 13, "(player_type ") == 0) {
        const int id = static_cast<int>(pairValue(line, "id", -1.0));
        M_types[id] = {pairValue(line, "player_size", -1.0),
                       pairValue(line, "kickable_margin", -1.0)};
    }
}

bool GameLog::readShow(const std::string & line) {
    Show show;
    if (std::sscanf(line.c_str(), "(show %d ((b) %lf %lf %lf %lf)", &show.time, &show.ball.x,
                    &show.ball.y, &show.ball_vel.x, &show.ball_vel.y) != 5) {
        return false;
    }
    // Each part runs from one "((" to the next or to the line's end; the ball's own "((b)" part is
    // skipped.
    for (std::size_t at = line.find("((", 6); at != std::string::npos;) {
        const std::size_t next = line.find("((", at + 2);
        const std::string part = line.substr(at, next == std::string::npos ? next : next - at);
        if (part.compare(0, 4, "((b)") != 0 && !readPlayer(part, &show)) {
            // Kept for the error message; the show is not added.
            M_bad_part = part;
            return false;
        }
        at = next;
    }
    M_shows.push_back(show);
    return true;
}

double GameLog::kickableArea(int type) const {
    const auto found = M_types.find(type);
    // The reach is the type's player_size plus kickable_margin plus the ball size, e.g. 0.3 + 0.7
    // + 0.085 = 1.085.
    if (found == M_types.end() || M_ball_size < 0.0) return -1.0;
    return found->second.first + found->second.second + M_ball_size;
}

const Show * GameLog::firstReach(char side, int unum, int from_time) const {
    for (const Show & show : M_shows) {
        const auto found = show.players.find({side, unum});
        if (show.time < from_time || found == show.players.end()) continue;
        // An unknown area of -1 is below any distance, so such a player never counts as reaching
        // the ball.
        if (distance(found->second.pos, show.ball) <= kickableArea(found->second.type)) {
            return &show;
        }
    }
    return nullptr;
}

int GameLog::modeTime(const std::string & mode) const {
    for (const auto & change : M_modes) {
        // The first change to that mode wins; -1 when it never happened.
        if (change.second == mode) return change.first;
    }
    return -1;
}

bool Trainer::connect(int trainer_port, std::string * error) {
    // Each message is sent with a trailing NUL.
    M_peer.sendTo(trainer_port, std::string("(init (version 19))") + '\0');
    const std::string reply = M_peer.receive(REPLY_MSEC);
    if (reply.compare(0, 9, "(init ok)") != 0) {
        *error = "the trainer port answered '" + reply + "'";
        return false;
    }
    // Later commands go to the port that answered, not to trainer_port.
    M_reply_port = M_peer.lastSenderPort();
    // Drains whatever arrives within 100 ms so it is not taken for a reply.
    M_peer.receiveAll(100);  // the parameters and types
    return true;
}

std::string Trainer::command(const std::string & text) {
    M_peer.sendTo(M_reply_port, text + '\0');
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(REPLY_MSEC);
    std::string reply;
    while (std::chrono::steady_clock::now() < limit) {
        // Messages without an "(ok", "(error" or "(warning" prefix are dropped; each receive may
        // wait the full REPLY_MSEC, so the loop can run past its limit, and an empty string means
        // no reply.
        if (M_peer.receive(&reply, REPLY_MSEC) &&
            (reply.compare(0, 3, "(ok") == 0 || reply.compare(0, 6, "(error") == 0 ||
             reply.compare(0, 8, "(warning") == 0)) {
            return reply;
        }
    }
    return "";
}

int Trainer::time() {
    const std::string reply = command("(look)");
    if (reply.compare(0, 9, "(ok look ") != 0) return -1;
    // "(ok look 42 ..." gives 42.
    return std::atoi(reply.c_str() + 9);
}

int Trainer::waitForTime(int wanted, int limit_msec) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_msec);
    int now = time();
    // Returns the last time seen, which is below wanted, or -1, if the limit passes first.
    while (now < wanted && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(LOOK_PAUSE_MSEC));
        now = time();
    }
    return now;
}

PlayerRun::~PlayerRun() {
    M_simulator.stop();
    for (auto & player : M_players) player->stop(1000);
}

bool PlayerRun::startSimulator(const std::string & program,
                               const std::vector<std::string> & settings, std::string * error) {
    // The defaults come first, so the caller's settings follow them in the list.
    std::vector<std::string> all = {"server::synch_mode=true", "server::coach=true"};
    all.insert(all.end(), settings.begin(), settings.end());
    return M_simulator.start(program, M_dir.path(), all, error);
}

int PlayerRun::startPlayer(const std::vector<std::string> & args, std::string * error) {
    std::vector<std::string> all = {testPlayer(), "--port",
                                    std::to_string(M_simulator.playerPort())};
    all.insert(all.end(), args.begin(), args.end());
    M_players.emplace_back(new ChildProcess);
    ChildProcess & player = *M_players.back();
    // On failure the player is waited for so err() holds its output; it stays in M_players and -1
    // is returned instead of its index.
    if (!player.start(all) || !player.waitForErr(" on side ", START_LINE_MSEC)) {
        player.wait(1000);
        *error = "the player did not start: " + player.err();
        return -1;
    }
    return static_cast<int>(M_players.size()) - 1;
}

bool PlayerRun::connectTrainer(std::string * error) {
    return M_trainer.connect(M_simulator.trainerPort(), error);
}

bool PlayerRun::stopAll(std::string * error) {
    // The simulator stops before the players get SIGTERM; every player is checked and each failure
    // appends a line to *error.
    M_simulator.stop();
    bool ok = true;
    for (auto & player : M_players) {
        player->signal(SIGTERM);
        if (!player->wait(PLAYER_STOP_MSEC) || player->exitCode() != 0) {
            *error += "a player did not end well: " + player->err() + "\n";
            ok = false;
        }
    }
    return ok;
}

bool PlayerRun::readLog(GameLog * log, std::string * error) {
    return log->read(M_simulator.gameLogPath(), error);
}

std::string testPlayer() {
    return vesk::test_support::testPlayerPath();
}

}  // namespace test_player_test
