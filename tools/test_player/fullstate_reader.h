#ifndef VESK_TEST_PLAYER_FULLSTATE_READER_H
#define VESK_TEST_PLAYER_FULLSTATE_READER_H

#include <string>

#include "tools/test_player/vec2.h"

namespace test_player {

class TextCursor;

// What one "(fullstate T ...)" holds that the player uses. Positions are
// global (the game log's frame) for both sides, and so is the body angle.
struct FullState {
    int time = -1;
    std::string play_mode;
    bool ball_known = false;
    Vec2 ball_pos;
    Vec2 ball_vel;
    bool self_known = false;
    Vec2 self_pos;
    Vec2 self_vel;
    double self_body = 0.0;  // degrees
    double self_neck = 0.0;  // degrees from the body
    int self_type = -1;
};

// Reads the simulator's full state of the world for one player, whose side
// ('l' or 'r') and number pick himself out among the players listed.
class FullstateReader {
  public:
    // More groups than two full teams bring are a broken message.
    static constexpr int MAX_GROUPS = 64;

    FullstateReader(char side, int unum);

    // False, with *state untouched, when text is no well-formed fullstate.
    bool read(const std::string & text, FullState * state) const;

  private:
    bool readGroup(TextCursor & cursor, FullState * state) const;
    bool readPlayer(TextCursor & cursor, FullState * state) const;

    char M_side;
    int M_unum;
};

}  // namespace test_player

#endif
