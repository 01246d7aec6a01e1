#include "vesk/network/soccer_agent.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <list>
#include <string>

#include "tests/common/stream_capture.h"
#include "tests/common/temp_dir.h"
#include "tests/network/recording_agent.h"
#include "vesk/network/basic_client.h"

namespace vesk {

using testing_net::RecordingAgent;

// Runs in a fresh working directory, where an offline start looks for its
// replay file.
class SoccerAgentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SoccerAgent::isOffline = false;
        ASSERT_NE(nullptr, ::getcwd(M_old_dir, sizeof(M_old_dir)));
        ASSERT_FALSE(M_dir.path().empty());
        ASSERT_EQ(0, ::chdir(M_dir.path().c_str()));
    }
    void TearDown() override {
        EXPECT_EQ(0, ::chdir(M_old_dir));
        SoccerAgent::isOffline = false;
    }

    test_support::TempDir M_dir;
    char M_old_dir[PATH_MAX];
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
    ASSERT_TRUE(M_dir.write("msg_logs/DEBUG.log", ""));
    const char * const argv[] = {"trainer", "--offline", "--host", "localhost"};
    vesk::test_support::captureStdout();
    EXPECT_TRUE(agent.init(&client, 4, argv));
    EXPECT_EQ("Playing in offline mode.\n", vesk::test_support::capturedStdout());
    EXPECT_TRUE(SoccerAgent::isOffline);
    EXPECT_EQ(std::list<std::string>({"--host", "localhost"}), agent.init_args);
}

// Without the file the replay would end at once, as if it had run.
TEST_F(SoccerAgentTest, OfflineWithoutTheReplayFileFailsAfterTheAgentsInit) {
    const char * const argv[] = {"trainer", "--offline"};
    vesk::test_support::captureStdout();
    vesk::test_support::captureStderr();
    EXPECT_FALSE(agent.init(&client, 2, argv));
    EXPECT_EQ("Playing in offline mode.\n", vesk::test_support::capturedStdout());
    EXPECT_EQ(
        "***ERROR*** offline replay file \"msg_logs/DEBUG.log\" cannot be opened (No such file "
        "or directory)\n",
        vesk::test_support::capturedStderr());
    // The agent's own init ran first (it may have help to print).
    EXPECT_EQ(1, agent.init_count);

    // An agent that refuses is not second-guessed.
    agent.init_result = false;
    vesk::test_support::captureStdout();
    vesk::test_support::captureStderr();
    EXPECT_FALSE(agent.init(&client, 2, argv));
    vesk::test_support::capturedStdout();
    EXPECT_EQ("", vesk::test_support::capturedStderr());
}

TEST_F(SoccerAgentTest, InitWithoutAClientStopsTheProgram) {
    const char * const argv[] = {"trainer"};
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEATH(agent.init(nullptr, 1, argv), "");
}

}  // namespace vesk
