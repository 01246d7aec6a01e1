#ifndef VESK_STANDIN_SIMULATOR_TRUTH_WRITER_H
#define VESK_STANDIN_SIMULATOR_TRUTH_WRITER_H

#include <fstream>
#include <string>

#include "tools/standin_simulator/vec2.h"

namespace standin {

class VirtualPlayer;
class World;

// The stand-in's own record of what happened, for tests that check a
// trainer's measurements against it: one JSON object per line, each flushed
// as soon as it is written, so that a killed stand-in loses at most the line
// it was writing. The line kinds are listed in the program's help. Every call
// does nothing while no file is open.
class TruthWriter {
  public:
    // An empty path opens nothing and succeeds; false (with a message on
    // standard error) when the file cannot be created.
    bool open(const std::string & path);

    // The state after a step: play mode, ball, every player with his type.
    void cycle(const World & world);
    void moveBall(long time, const Vec2 & pos, const Vec2 & vel);
    void movePlayer(long time, const VirtualPlayer & player);
    void changeMode(long time, const std::string & mode);
    // result: "ok" or the simulator's warning or error word.
    void changePlayerType(long time, const std::string & team, int unum, int type,
                          const std::string & result);
    void referee(long time, const std::string & text);
    // A player touched the ball in the step: how is "kick" or "collision".
    void touch(long time, const VirtualPlayer & player, const std::string & how);

  private:
    void write(const std::string & line);

    std::ofstream M_out;
};

}  // namespace standin

#endif
