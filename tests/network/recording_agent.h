#ifndef VESK_TESTS_NETWORK_RECORDING_AGENT_H
#define VESK_TESTS_NETWORK_RECORDING_AGENT_H

#include <functional>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "vesk/network/basic_client.h"
#include "vesk/network/soccer_agent.h"
#include "vesk/param/cmd_line_parser.h"

namespace vesk {
namespace testing_net {

// An agent that records what the loop hands it. Each message handler call
// drains the client, like the trainer does, and records one batch.
class RecordingAgent : public SoccerAgent {
  public:
    // Bounds every drain, in case the client never reports an empty queue.
    static const int MAX_DRAIN = 10000;

    explicit RecordingAgent(BasicClient & client)
        : exit_count(0),
          init_result(true),
          init_count(0),
          init_saw_offline(false),
          M_test_client(client) {}

    // The client given to init.
    BasicClient * initClient() const { return M_client; }

    bool handleStart() override { return on_start ? on_start() : true; }

    void handleMessage() override {
        batches.push_back(std::vector<std::string>());
        for (int i = 0; i < MAX_DRAIN && M_test_client.recvMessage() > 0; ++i) {
            batches.back().push_back(M_test_client.message());
        }
        if (on_message) {
            on_message();
        }
    }

    void handleTimeout(int timeout_count, int waited_msec) override {
        timeouts.push_back(std::make_pair(timeout_count, waited_msec));
        if (on_timeout) {
            on_timeout();
        }
    }

    void handleExit() override { ++exit_count; }

    std::function<bool()> on_start;
    std::function<void()> on_message;
    std::function<void()> on_timeout;

    std::vector<std::vector<std::string>> batches;
    std::vector<std::pair<int, int>> timeouts;
    int exit_count;

    bool init_result;
    int init_count;
    std::list<std::string> init_args;
    // Whether the client was offline when the agent's own init ran.
    bool init_saw_offline;

  protected:
    bool initImpl(CmdLineParser & cmd_parser) override {
        ++init_count;
        init_args = cmd_parser.args();
        init_saw_offline = M_client->isOffline();
        return init_result;
    }

  private:
    BasicClient & M_test_client;
};

}  // namespace testing_net
}  // namespace vesk

#endif
