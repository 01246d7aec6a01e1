#ifndef VESK_STANDIN_SIMULATOR_COMMAND_HANDLER_H
#define VESK_STANDIN_SIMULATOR_COMMAND_HANDLER_H

#include <string>

namespace standin {

class TrainerLink;
class TruthWriter;
class World;

// Runs the trainer's commands on the world and answers them with the
// simulator's own reply texts; what changes the world goes to the ground truth.
class CommandHandler {
  public:
    // Longest text that (say) passes on.
    static constexpr std::string::size_type SAY_MSG_SIZE = 128;

    CommandHandler(World & world, TrainerLink & link, TruthWriter & truth);

    // Runs the first command in text (without its NUL); the rest is ignored.
    void handle(const std::string & text);
    // Whether a (done) arrived since the last call.
    bool takeDone();

  private:
    void start();
    void changeMode(const std::string & args);
    void move(const std::string & args);
    void look();
    void checkBall();
    void teamNames();
    void recover();
    void eye(const std::string & args);
    void ear(const std::string & args);
    void say(const std::string & args);
    void changePlayerType(const std::string & args);
    void compression(const std::string & args);

    void reply(const std::string & text);
    void announce(const std::string & mode);

    World & M_world;
    TrainerLink & M_link;
    TruthWriter & M_truth;
    bool M_done;
};

}  // namespace standin

#endif
