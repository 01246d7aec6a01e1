#ifndef VESK_TESTS_COMMON_TEST_TRAINER_H
#define VESK_TESTS_COMMON_TEST_TRAINER_H

#include <functional>
#include <vector>

#include "vesk/agent/trainer_agent.h"

namespace vesk {
namespace test_support {

// A trainer whose decision the test supplies; it opens the protected
// operations and records the time of every decision.
class TestTrainer : public TrainerAgent {
  public:
    using TrainerAgent::action;
    using TrainerAgent::analyzeCycle;
    using TrainerAgent::currentTime;
    using TrainerAgent::handleExit;
    using TrainerAgent::handleMessage;
    using TrainerAgent::handleStart;
    using TrainerAgent::handleTimeout;
    using TrainerAgent::parse;
    using TrainerAgent::sendCommand;
    using TrainerAgent::sendInitCommand;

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
