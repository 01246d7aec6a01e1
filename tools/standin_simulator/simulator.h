#ifndef VESK_STANDIN_SIMULATOR_SIMULATOR_H
#define VESK_STANDIN_SIMULATOR_SIMULATOR_H

#include <netinet/in.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "tools/standin_simulator/command_handler.h"
#include "tools/standin_simulator/command_recorder.h"
#include "tools/standin_simulator/trainer_link.h"
#include "tools/standin_simulator/truth_writer.h"
#include "tools/standin_simulator/udp_socket.h"
#include "tools/standin_simulator/world.h"

namespace standin {

class InitRequest;
class Options;

// The stand-in's single-threaded loop: the trainer port, the one trainer's
// dedicated port, and the cycle clock that starts with the trainer's init.
class Simulator {
  public:
    static constexpr int EXIT_TIME_OVER = 0;
    static constexpr int EXIT_ERROR = 1;
    static constexpr int EXIT_SILENCE = 2;
    // Consecutive cycles without (done) that end a synchronous run.
    static constexpr int MAX_MISSED_CYCLES = 20;

    explicit Simulator(const Options & options);

    // Runs until time_over, a long silence or an error; returns the exit status.
    int run();

  private:
    typedef std::chrono::steady_clock Clock;

    bool listenLate();
    void waitForInput(Clock::time_point now);
    Clock::time_point nextDeadline(Clock::time_point now) const;
    void drainPort();
    void drainTrainer();
    void onPortDatagram(const std::string & data, const sockaddr_in & from);
    void acceptTrainer(const InitRequest & req, const sockaddr_in & from);
    void onTrainerText(const std::string & text);
    void dropTrainerIfGone();

    bool cycleDue(Clock::time_point now);
    void missedCycle();
    void runCycle(Clock::time_point now);
    void sendSight();
    // A referee text: into the ground truth, and to the trainer if it hears.
    void announce(const std::string & text);
    void finish(int status);

    const Options & M_options;
    std::vector<std::string> M_named_params;
    UdpSocket M_port;
    TrainerLink M_link;
    World M_world;
    TruthWriter M_truth;
    CommandHandler M_handler;
    CommandRecorder M_recorder;
    std::mt19937 M_rng;

    bool M_clock_started;
    long M_ticks;
    Clock::time_point M_next_tick;
    bool M_waiting_done;
    Clock::time_point M_done_deadline;
    int M_missed;
    Clock::time_point M_last_heard;
    int M_status;
};

}  // namespace standin

#endif
