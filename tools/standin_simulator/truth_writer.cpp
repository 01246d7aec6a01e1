/*
 * Records what happens in the world as a log with one JSON object per line. Each public method
 * builds an object through event(), which sets "kind" and "time", then adds its own fields and
 * passes the dumped text to write(). open() with a non-empty path must succeed before anything is
 * recorded: while M_out is closed, every recording method returns at once, so callers never check
 * whether logging is on. Player entries give the side as "l" or "r", taken from left().
 */
#include "tools/standin_simulator/truth_writer.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <nlohmann/json.hpp>

#include "tools/standin_simulator/virtual_player.h"
#include "tools/standin_simulator/world.h"

namespace standin {

namespace {

using nlohmann::json;

// Every line starts from these two fields, so a reader can sort lines by "kind" and put them in
// order by "time".
json event(const char * kind, long time) {
    json j;
    j["kind"] = kind;
    j["time"] = time;
    return j;
}

}  // namespace

bool TruthWriter::open(const std::string & path) {
    // With M_out left closed, each later recording call does nothing, yet the caller is told
    // open() succeeded.
    if (path.empty()) {
        return true;
    }
    // trunc empties any existing file, so the log holds only the lines of this run.
    M_out.open(path, std::ios::out | std::ios::trunc);
    if (!M_out) {
        std::cerr << "standin_simulator: cannot open [" << path << "]: " << std::strerror(errno)
                  << '\n';
        return false;
    }
    return true;
}

void TruthWriter::cycle(const World & world) {
    if (!M_out.is_open()) {
        return;
    }
    // Unlike the other events, the time comes from the world itself rather than from the caller.
    json j = event("cycle", world.time());
    j["play_mode"] = world.playMode();
    j["ball"] = {{"x", world.ballPos().x},
                 {"y", world.ballPos().y},
                 {"vx", world.ballVel().x},
                 {"vy", world.ballVel().y}};
    json players = json::array();
    // One entry per virtual player, in the world's order. kickable_area is looked up in the
    // world's current type table, so the reach is the one the world uses for that type.
    for (const VirtualPlayer & p : world.players()) {
        players.push_back({{"side", p.left() ? "l" : "r"},
                           {"team", p.team()},
                           {"unum", p.unum()},
                           {"type", p.type()},
                           {"kickable_area", world.types().kickableArea(p.type())},
                           {"x", p.pos().x},
                           {"y", p.pos().y}});
    }
    j["players"] = players;
    write(j.dump());
}

void TruthWriter::moveBall(long time, const Vec2 & pos, const Vec2 & vel) {
    if (!M_out.is_open()) {
        return;
    }
    json j = event("move_ball", time);
    j["x"] = pos.x;
    j["y"] = pos.y;
    j["vx"] = vel.x;
    j["vy"] = vel.y;
    write(j.dump());
}

void TruthWriter::movePlayer(long time, const VirtualPlayer & player) {
    if (!M_out.is_open()) {
        return;
    }
    json j = event("move_player", time);
    j["side"] = player.left() ? "l" : "r";
    j["team"] = player.team();
    j["unum"] = player.unum();
    j["x"] = player.pos().x;
    j["y"] = player.pos().y;
    write(j.dump());
}

void TruthWriter::changeMode(long time, const std::string & mode) {
    if (!M_out.is_open()) {
        return;
    }
    json j = event("change_mode", time);
    j["play_mode"] = mode;
    write(j.dump());
}

// result is written exactly as passed, with no check against a fixed list of words.
void TruthWriter::changePlayerType(long time, const std::string & team, int unum, int type,
                                   const std::string & result) {
    if (!M_out.is_open()) {
        return;
    }
    json j = event("change_player_type", time);
    j["team"] = team;
    j["unum"] = unum;
    j["type"] = type;
    j["result"] = result;
    write(j.dump());
}

void TruthWriter::referee(long time, const std::string & text) {
    if (!M_out.is_open()) {
        return;
    }
    json j = event("referee", time);
    j["text"] = text;
    write(j.dump());
}

void TruthWriter::touch(long time, const VirtualPlayer & player, const std::string & how) {
    if (!M_out.is_open()) {
        return;
    }
    json j = event("touch", time);
    j["side"] = player.left() ? "l" : "r";
    j["team"] = player.team();
    j["unum"] = player.unum();
    j["how"] = how;
    write(j.dump());
}

// write() does not check is_open itself, so it relies on every caller having returned early when
// no file is open.
void TruthWriter::write(const std::string & line) {
    M_out << line << '\n';
    M_out.flush();
}

}  // namespace standin
