#ifndef VESK_TESTS_COMMON_TEST_TRAINER_H
#define VESK_TESTS_COMMON_TEST_TRAINER_H

#include <functional>
#include <vector>

#include "vesk/agent/trainer_agent.h"
#include "vesk/agent/trainer_agent_impl.h"

namespace vesk {
namespace test_support {

// A trainer whose decision the test supplies; it opens the protected
// operations, reaches the message dispatch and the steps of a run through the
// agent's private side, and records the time of every decision.
class TestTrainer : public TrainerAgent {
  public:
    using TrainerAgent::currentTime;
    using TrainerAgent::handleExit;
    using TrainerAgent::handleMessage;
    using TrainerAgent::handleStart;
    using TrainerAgent::handleTimeout;
    using TrainerAgent::sendCommand;

    // Takes in one message, as the drain loop of handleMessage() does.
    void parse(const char * msg) { impl().dispatch().parse(msg); }
    // The decision step that handleMessage() runs after the drain.
    void action() { impl().action(); }
    bool sendInitCommand() { return impl().sendInitCommand(); }
    TrainerAgentImpl & impl() { return TrainerAgentImpl::of(*this); }

    std::vector<GameTime> M_decisions;
    std::function<void(TestTrainer &)> M_on_action;

  protected:
    void actionImpl() override {
        M_decisions.push_back(currentTime());
        if (M_on_action) {
            M_on_action(*this);
        }
    }
};

}  // namespace test_support
}  // namespace vesk

#endif
