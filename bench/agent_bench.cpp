// One whole cycle through the trainer: the agent's parse of the cycle's
// batch, the decision, the drill step and the command texts, sent through a
// client in offline mode (which counts them as sent and sends nothing).
#include <benchmark/benchmark.h>

#include <iostream>
#include <string>
#include <vector>

#include "bench/bench_setup.h"
#include "bench/real_messages.h"
#include "program/dastel_trainer.h"
#include "vesk/agent/trainer_agent_impl.h"
#include "vesk/network/basic_client.h"
#include "vesk/world/global_visual_sensor.h"

namespace {

// The sampling trainer, fed batch by batch instead of from a socket.
class BenchTrainer : public DastelTrainer {
  public:
    // Initialises from an empty command line and leaves the client in offline
    // mode, so that every command is written and counted but goes nowhere.
    bool start(bool statistics) {
        // Statistics on: every trial is checked against a cycle limit and its
        // record written (to nowhere).
        static const char * const S_argv[] = {"vesk_bench", "--stats_file", "/dev/null",
                                              "--trial_cycles", "100000"};
        if (!init(&M_client, statistics ? 5 : 1, S_argv)) return false;
        M_client.setOffline(true);
        M_client.run(this);
        return true;
    }

    // Takes in one message, as the agent's drain loop does.
    void receive(const char * msg) { vesk::TrainerAgentImpl::of(*this).dispatch().parse(msg); }

    // What the message handler decides after draining a batch: the answer to
    // "(think)" or, without synchronisation, one decision per new time stamp.
    void decide(bool think) {
        if (think || visualSensor().time() == currentTime()) {
            vesk::TrainerAgentImpl::of(*this).action();
        }
    }

  protected:
    bool handleStart() override { return true; }
    void handleMessage() override { M_client.requestStop(); }
    void handleExit() override {}

  private:
    vesk::BasicClient M_client;
};

enum Mode { ASYNC_QUIET, SYNCH_QUIET, SYNCH_RESET, ASYNC_TRIAL, ASYNC_TRIAL_STATS };

// The trainer's standard output goes nowhere while this lives.
class SilentStdout {
  public:
    SilentStdout() : M_saved(std::cout.rdbuf(&M_null)) {}
    ~SilentStdout() { std::cout.rdbuf(M_saved); }

  private:
    vesk::bench::NullBuffer M_null;
    std::streambuf * M_saved;
};

void BM_TrainerAgent_Cycle(benchmark::State & state, Mode mode) {
    const bool synch = mode == SYNCH_QUIET || mode == SYNCH_RESET;
    const bool trial = mode == ASYNC_TRIAL || mode == ASYNC_TRIAL_STATS;
    SilentStdout silent;

    BenchTrainer trainer;
    if (!trainer.start(mode == ASYNC_TRIAL_STATS)) {
        state.SkipWithError("the trainer did not start");
        return;
    }
    // The player types are process-wide and taken once; the rest of the
    // handshake goes through the trainer.
    vesk::bench::loadRealHandshake();
    trainer.receive("(init ok)");
    trainer.receive(vesk::bench::serverParamMessage(synch).c_str());
    trainer.receive(vesk::bench::REAL_PLAYER_PARAM_V9);
    trainer.receive("(ok eye on)");
    trainer.receive("(hear referee 0 play_on)");

    // The objects of consecutive cycles; the time is written in front of
    // them per cycle, as the client copies each datagram into its string.
    std::vector<std::string> objects = vesk::bench::seeGlobalSeries(512, 0, mode == SYNCH_RESET);
    if (trial) {
        // A kickable ball once per series: the scene is set, the shot
        // follows, and a trial is under way for the rest of the series.
        objects.front() = vesk::bench::seeGlobalSeries(1, 0, true).front();
    }
    for (std::string & text : objects) text.erase(0, text.find(' ', 12));

    std::string msg;
    msg.reserve(4096);
    long cycle = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        msg.assign("(see_global ");
        msg.append(std::to_string(++cycle));
        msg.append(objects[next]);
        if (++next == objects.size()) next = 0;
        trainer.receive(msg.c_str());
        if (synch) trainer.receive("(think)");
        trainer.decide(synch);
    }
    if (trainer.world().players().size() != 22) state.SkipWithError("the world lost players");
}
// A cycle in which no player can kick the ball, with and without the
// "(think)"/"(done)" exchange, and one in which the drill sets the scene
// again (recover, two moves, play mode, say and done: the most it sends).
BENCHMARK_CAPTURE(BM_TrainerAgent_Cycle, async_quiet, ASYNC_QUIET);
BENCHMARK_CAPTURE(BM_TrainerAgent_Cycle, synch_quiet, SYNCH_QUIET);
BENCHMARK_CAPTURE(BM_TrainerAgent_Cycle, synch_reset, SYNCH_RESET);
// Trials under way nearly all the time, one ending per 512 cycles: the drill's
// bookkeeping alone, and with statistics on (cycle limit and records).
BENCHMARK_CAPTURE(BM_TrainerAgent_Cycle, async_trial, ASYNC_TRIAL);
BENCHMARK_CAPTURE(BM_TrainerAgent_Cycle, async_trial_stats, ASYNC_TRIAL_STATS);

}  // namespace
