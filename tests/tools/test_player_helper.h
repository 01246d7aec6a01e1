#ifndef VESK_TESTS_TOOLS_TEST_PLAYER_HELPER_H
#define VESK_TESTS_TOOLS_TEST_PLAYER_HELPER_H

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/common/child_process.h"
#include "tests/common/loopback_peer.h"
#include "tests/common/real_simulator.h"
#include "tests/common/temp_dir.h"

namespace test_player_test {

using vesk::test_support::ChildProcess;
using vesk::test_support::LoopbackPeer;
using vesk::test_support::RealSimulatorProcess;
using vesk::test_support::TempDir;

struct Point {
    double x = 0.0;
    double y = 0.0;
};

double distance(const Point & a, const Point & b);
// Degrees, atan2 of the pitch's frame (y down).
double direction(const Point & from, const Point & to);
// |a - b| folded into [0, 180].
double angleGap(double a, double b);

// One player in a "(show T ...)" line of a game log.
struct ShownPlayer {
    int type = 0;
    bool connected = false;
    Point pos;
    double body = 0.0;
    int kicks = 0;  // the first of his command counts
};

// One cycle of a text game log: the ball and every player, the truth the
// simulator itself wrote, whatever the players believe.
struct Show {
    int time = 0;
    Point ball;
    Point ball_vel;
    std::map<std::pair<char, int>, ShownPlayer> players;  // (side, unum)
};

// The text game log (.rcg) of a run: its show lines in order, its play-mode
// changes, and the reach of each player type it lists.
class GameLog {
  public:
    // False, with *error set, when the file cannot be read or holds no show.
    bool read(const std::string & path, std::string * error);

    const std::vector<Show> & shows() const { return M_shows; }
    const std::vector<std::pair<int, std::string>> & playModes() const { return M_modes; }
    // player_size + kickable_margin + ball_size of the type; -1 when unknown.
    double kickableArea(int type) const;
    // The first show at or after time with the player within his type's reach
    // of the ball; nullptr when there is none.
    const Show * firstReach(char side, int unum, int from_time) const;
    // The time of the first play-mode change to mode; -1 when none.
    int modeTime(const std::string & mode) const;

  private:
    bool readShow(const std::string & line);
    void readParams(const std::string & line);

    std::vector<Show> M_shows;
    std::string M_bad_part;
    std::vector<std::pair<int, std::string>> M_modes;
    double M_ball_size = -1.0;
    std::map<int, std::pair<double, double>> M_types;  // id -> size, margin
};

// The simulator's trainer port, driven by the test: replies come from a port
// of their own, where every later command goes.
class Trainer {
  public:
    bool connect(int trainer_port, std::string * error);
    // Sends command and waits for its "(ok" / "(error" / "(warning" reply;
    // the reply, empty when none came.
    std::string command(const std::string & text);
    // The simulator's time now, by (look); -1 when it does not answer.
    int time();
    // Waits until the simulator's time reaches time, at most limit_msec;
    // the time reached.
    int waitForTime(int time, int limit_msec);

  private:
    LoopbackPeer M_peer;
    int M_reply_port = 0;
};

// A real simulator, the test players on it, and a trainer: one run of a
// test. Everything is stopped by its pid when the run ends.
class PlayerRun {
  public:
    ~PlayerRun();

    // Starts the synchronous simulator with coach mode and extra settings.
    bool startSimulator(const std::string & program, const std::vector<std::string> & settings,
                        std::string * error);
    // Starts a test player on the simulator with args after the port and
    // waits for its start line; the player's index.
    int startPlayer(const std::vector<std::string> & args, std::string * error);
    ChildProcess & player(int index) { return *M_players.at(index); }
    Trainer & trainer() { return M_trainer; }
    bool connectTrainer(std::string * error);
    RealSimulatorProcess & simulator() { return M_simulator; }

    // Stops the simulator first, so that the players see it fall silent,
    // then each player with SIGTERM; false when one did not exit 0.
    bool stopAll(std::string * error);
    // Reads the game log; call after stopAll.
    bool readLog(GameLog * log, std::string * error);

  private:
    TempDir M_dir;
    RealSimulatorProcess M_simulator;
    std::vector<std::unique_ptr<ChildProcess>> M_players;
    Trainer M_trainer;
};

std::string testPlayer();

}  // namespace test_player_test

#endif
