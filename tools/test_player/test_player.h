#ifndef VESK_TEST_PLAYER_TEST_PLAYER_H
#define VESK_TEST_PLAYER_TEST_PLAYER_H

#include <csignal>
#include <string>

#include "tools/test_player/ball_memory.h"
#include "tools/test_player/chaser.h"
#include "tools/test_player/fullstate_reader.h"
#include "tools/test_player/localizer.h"
#include "tools/test_player/player_link.h"
#include "tools/test_player/player_options.h"
#include "tools/test_player/player_types.h"
#include "tools/test_player/see_reader.h"

namespace test_player {

// One player's session: the init, then the messages of each cycle and the
// player's one command per cycle, until the simulator falls silent or a
// signal asks it to leave.
//
// In synchronous mode the simulator sends each cycle's sense_body (and
// fullstate, and every other cycle a see) and then "(think)", and waits for
// "(done)": the player answers each think with its command and the done. In
// normal mode the cycle's messages arrive together, and the player answers
// the batch with at most one command for that cycle.
class TestPlayer {
  public:
    static constexpr int INIT_WAIT_MSEC = 5000;
    // How long one wait lasts, so that a signal is noticed soon.
    static constexpr int POLL_SLICE_MSEC = 100;
    // Cycles a full chaser waits for a fullstate before it says none came.
    static constexpr int NO_FULLSTATE_CYCLES = 5;
    // Share of the reach at which a ball seen (not told) counts as reached:
    // a see's distances are rounded by several per cent.
    static constexpr double SEEN_REACH_SHARE = 0.8;
    // Kept from the reach when the fullstate tells the exact distance.
    static constexpr double FULL_REACH_MARGIN = 0.05;

    explicit TestPlayer(const PlayerOptions & options);

    // The process's exit code: 0 after silence or a stop request, 1 when the
    // simulator refused or never answered the init.
    int run(const volatile std::sig_atomic_t & stop_requested);

  private:
    bool connect(std::string * error);
    bool readInitAnswer(const std::string & text, std::string * error);
    void placeOnce();
    void handle(const std::string & text);
    void onThink();
    void onSenseBody(const std::string & text);
    void onSee(const std::string & text);
    void onFullstate(const std::string & text);
    void onHear(const std::string & text);
    void onTypeChange(const std::string & text);
    void act();
    std::string decide();
    std::string decideKick(const BallView & ball, bool from_fullstate);
    bool fullstateFresh() const;
    BallView ballFromFullstate() const;
    BodyMotion bodyMotion(bool from_fullstate) const;
    void sendCommand(const std::string & command);
    void note(const std::string & line) const;

    const PlayerOptions & M_options;
    PlayerLink M_link;
    PlayerTypes M_types;
    Chaser M_chaser;
    BallMemory M_ball;
    char M_side;
    int M_unum;
    bool M_playing;
    bool M_synch;
    int M_time;
    int M_acted_time;
    int M_cycles;
    bool M_fullstate_warned;
    BodySense M_body;
    bool M_has_fullstate;
    FullState M_full;
    Sight M_sight;
    bool M_pose_known;
    Pose M_pose;
};

}  // namespace test_player

#endif
