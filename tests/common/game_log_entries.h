#ifndef VESK_TESTS_COMMON_GAME_LOG_ENTRIES_H
#define VESK_TESTS_COMMON_GAME_LOG_ENTRIES_H

#include <map>
#include <string>
#include <vector>

namespace vesk {
namespace test_support {

// What one line of the real simulator's text game log tells, as plain values.
// The state word's bits, as the simulator 19 writes them (seen in logs of
// scripted players, not taken from its source):
//   0x1    the player is on the field (a slot nobody took shows 0)
//   0x2    he sent a kick this cycle, 0x4 with it: the kick missed the ball
//   0x40   and 0x400 together: the ball collided with him in this step
//   0x800  he collided with another player in this step
//   0x2000 a tackle that could not be made
struct GameLogBall {
    double x = 0.0;
    double y = 0.0;
    double vx = 0.0;
    double vy = 0.0;
};

struct GameLogPlayer {
    static const unsigned long STATE_ENABLED = 0x1;
    static const unsigned long STATE_KICK = 0x2;
    static const unsigned long STATE_KICK_FAULT = 0x4;
    static const unsigned long STATE_BALL_COLLISION = 0x40 | 0x400;
    static const unsigned long STATE_PLAYER_COLLISION = 0x800;
    static const unsigned long STATE_TACKLE_FAULT = 0x2000;

    char side = '?';  // 'l' or 'r'
    int unum = 0;
    int type = 0;
    unsigned long state = 0;
    double x = 0.0;
    double y = 0.0;
    double vx = 0.0;
    double vy = 0.0;
    double body = 0.0;
    double neck = 0.0;

    bool enabled() const { return (state & STATE_ENABLED) != 0; }
    // A kick that moved the ball: the kick bit without the miss.
    bool kicked() const { return (state & STATE_KICK) && !(state & STATE_KICK_FAULT); }
    bool touchedBall() const { return kicked() || (state & STATE_BALL_COLLISION) != 0; }
};

// One (show T ...) line: the state right after step T. While time stands
// still (after a goal) several shows carry the same T.
struct GameLogShow {
    long time = 0;
    GameLogBall ball;
    std::vector<GameLogPlayer> players;

    // The player on `side` with `unum`, or null.
    const GameLogPlayer * player(char side, int unum) const {
        for (const GameLogPlayer & p : players) {
            if (p.side == side && p.unum == unum) return &p;
        }
        return nullptr;
    }
};

// A (playmode T MODE) line. The simulator writes it just before the show of
// T: a mode its referee set in step T, or one a trainer set after step T-1.
struct GameLogPlayMode {
    long time = 0;
    std::string mode;
    size_t show_index = 0;  // the index of the show that follows it
};

// A (player_type (id N)(name value)...) line.
struct GameLogPlayerType {
    int id = -1;
    std::map<std::string, double> values;

    // The value of `name`, or `fallback` when the line did not carry it.
    double value(const std::string & name, double fallback) const {
        const std::map<std::string, double>::const_iterator it = values.find(name);
        return it == values.end() ? fallback : it->second;
    }
};

}  // namespace test_support
}  // namespace vesk

#endif
