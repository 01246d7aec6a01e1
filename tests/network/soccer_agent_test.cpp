#include "vesk/network/soccer_agent.h"

#include <gtest/gtest.h>

#include <list>
#include <string>

#include "tests/common/stream_capture.h"
#include "tests/network/recording_agent.h"
#include "vesk/network/basic_client.h"

namespace vesk {

using testing_net::RecordingAgent;

class SoccerAgentTest : public ::testing::Test {
  protected:
    void SetUp() override { SoccerAgent::isOffline = false; }
    void TearDown() override { SoccerAgent::isOffline = false; }

    BasicClient client;
    RecordingAgent agent{client};
};

TEST_F(SoccerAgentTest, InitHandsTheArgumentsToTheAgentsOwnInit) {
    const char * const argv[] = {"trainer", "--host", "127.0.0.1", "--port=6001"};
    vesk::test_support::captureStdout();
    EXPECT_TRUE(agent.init(&client, 4, argv));
    EXPECT_EQ("", vesk::test_support::capturedStdout());
    EXPECT_EQ(&client, agent.initClient());
    EXPECT_EQ(1, agent.init_count);
    EXPECT_EQ(std::list<std::string>({"--host", "127.0.0.1", "--port", "6001"}), agent.init_args);
    EXPECT_FALSE(SoccerAgent::isOffline);

    agent.init_result = false;
    EXPECT_FALSE(agent.init(&client, 1, argv));
    EXPECT_TRUE(agent.init_args.empty());
}

TEST_F(SoccerAgentTest, OfflineArgumentSetsTheStaticFlag) {
    const char * const argv[] = {"trainer", "--offline", "--host", "localhost"};
    vesk::test_support::captureStdout();
    EXPECT_TRUE(agent.init(&client, 4, argv));
    EXPECT_EQ("Playing in offline mode.\n", vesk::test_support::capturedStdout());
    EXPECT_TRUE(SoccerAgent::isOffline);
    EXPECT_EQ(std::list<std::string>({"--host", "localhost"}), agent.init_args);
}

TEST_F(SoccerAgentTest, InitWithoutAClientStopsTheProgram) {
    const char * const argv[] = {"trainer"};
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEATH(agent.init(nullptr, 1, argv), "");
}

}  // namespace vesk
