#ifndef VESK_TESTS_COMMON_TRAINER_FIXTURE_H
#define VESK_TESTS_COMMON_TRAINER_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/diagnostics_capture.h"
#include "tests/common/loopback_peer.h"
#include "tests/common/param_restorer.h"
#include "tests/common/test_trainer.h"
#include "vesk/network/basic_client.h"

namespace vesk {
namespace test_support {

// A trainer connected to a loopback peer that plays the simulator; the
// process-wide parameters are put back after each test.
class TrainerFixture : public ::testing::Test {
  protected:
    // Loads the options and starts: from then on the client writes to the peer
    // and the peer answers to the client. What the library said during the
    // start is kept.
    void start(const std::vector<std::string> & extra = std::vector<std::string>());

    ParamRestorer M_params;
    LoopbackPeer M_peer;
    BasicClient M_client;
    TestTrainer M_trainer;
    Output M_start_output;
};

inline std::string nul(const std::string & text) {
    return text + '\0';
}

}  // namespace test_support
}  // namespace vesk

#endif
