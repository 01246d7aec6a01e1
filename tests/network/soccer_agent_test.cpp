/*
 * Tests SoccerAgent::init with a RecordingAgent. init takes the client and the command line, acts
 * on --offline itself and passes the remaining arguments to the agent's initImpl, whose result
 * decides the outcome unless the offline file check fails afterwards. The fixture points the
 * client's replay file into a fresh directory, so each test decides whether the offline log
 * exists.
 */
#include "vesk/network/soccer_agent.h"

#include <gtest/gtest.h>

#include <list>
#include <string>

#include "tests/common/stream_capture.h"
#include "tests/common/temp_dir.h"
#include "tests/network/recording_agent.h"
#include "vesk/network/basic_client.h"

namespace vesk {

using testing_net::RecordingAgent;

// The client's replay file lies in a fresh directory, where an offline start
// looks for it.
class SoccerAgentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(M_dir.path().empty());
        client.setReplayFile(replayFile());
    }

    std::string replayFile() const { return M_dir.file("msg_logs/DEBUG.log"); }

    test_support::TempDir M_dir;
    BasicClient client;
    RecordingAgent agent{client};
};

TEST_F(SoccerAgentTest, InitHandsTheArgumentsToTheAgentsOwnInit) {
    const char * const argv[] = {"trainer", "--host", "127.0.0.1", "--port=6001"};
    vesk::test_support::captureStdout();
    // The program name is dropped, and --port=6001 arrives split into "--port" and "6001".
    EXPECT_TRUE(agent.init(&client, 4, argv));
    EXPECT_EQ("", vesk::test_support::capturedStdout());
    EXPECT_EQ(&client, agent.initClient());
    EXPECT_EQ(1, agent.init_count);
    EXPECT_EQ(std::list<std::string>({"--host", "127.0.0.1", "--port", "6001"}), agent.init_args);
    EXPECT_FALSE(client.isOffline());

    agent.init_result = false;
    // With argc 1 only the program name is given, so the recorded arguments become an empty list
    // and the agent's false is returned.
    EXPECT_FALSE(agent.init(&client, 1, argv));
    EXPECT_TRUE(agent.init_args.empty());
}

TEST_F(SoccerAgentTest, OfflineArgumentPutsTheClientOffline) {
    ASSERT_TRUE(M_dir.write("msg_logs/DEBUG.log", ""));
    // --offline is removed from what the agent sees, and the client goes offline before initImpl
    // runs. The replay file is written empty first because an offline init must be able to open
    // it.
    const char * const argv[] = {"trainer", "--offline", "--host", "localhost"};
    vesk::test_support::captureStdout();
    EXPECT_TRUE(agent.init(&client, 4, argv));
    EXPECT_EQ("Playing in offline mode.\n", vesk::test_support::capturedStdout());
    EXPECT_TRUE(client.isOffline());
    // The agent's own init already knows that it replays.
    EXPECT_TRUE(agent.init_saw_offline);
    EXPECT_EQ(std::list<std::string>({"--host", "localhost"}), agent.init_args);
}

TEST_F(SoccerAgentTest, AClientPutOfflineByItsUserStaysOfflineWithoutTheArgument) {
    // Defaults: online, with the replay path relative to the working directory.
    EXPECT_FALSE(BasicClient().isOffline());
    EXPECT_EQ(std::string("msg_logs/DEBUG.log"), BasicClient().replayFile());

    ASSERT_TRUE(M_dir.write("msg_logs/DEBUG.log", ""));
    // Set offline by the user without --offline: init prints nothing and keeps the client offline.
    client.setOffline(true);
    const char * const argv[] = {"trainer"};
    vesk::test_support::captureStdout();
    EXPECT_TRUE(agent.init(&client, 1, argv));
    EXPECT_EQ("", vesk::test_support::capturedStdout());
    EXPECT_TRUE(client.isOffline());
    EXPECT_TRUE(agent.init_saw_offline);
}

// Without the file the replay would end at once, as if it had run.
TEST_F(SoccerAgentTest, OfflineWithoutTheReplayFileFailsAfterTheAgentsInit) {
    const char * const argv[] = {"trainer", "--offline"};
    vesk::test_support::captureStdout();
    vesk::test_support::captureStderr();
    EXPECT_FALSE(agent.init(&client, 2, argv));
    EXPECT_EQ("Playing in offline mode.\n", vesk::test_support::capturedStdout());
    // The open failure prints the path with the strerror text, and init returns false although the
    // agent's own init succeeded.
    EXPECT_EQ("***ERROR*** offline replay file \"" + replayFile() +
                  "\" cannot be opened (No such file or directory)\n",
              vesk::test_support::capturedStderr());
    // The agent's own init ran first (it may have help to print).
    EXPECT_EQ(1, agent.init_count);

    // An agent that refuses is not second-guessed.
    agent.init_result = false;
    vesk::test_support::captureStdout();
    vesk::test_support::captureStderr();
    // With the agent refusing, init returns false without the file error, so the check follows
    // only a successful agent init. Stdout is read just to drop its mode line.
    EXPECT_FALSE(agent.init(&client, 2, argv));
    vesk::test_support::capturedStdout();
    EXPECT_EQ("", vesk::test_support::capturedStderr());
}

TEST_F(SoccerAgentTest, InitWithoutAClientStopsTheProgram) {
    const char * const argv[] = {"trainer"};
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    // A null client kills the process; the empty pattern accepts any output.
    EXPECT_DEATH(agent.init(nullptr, 1, argv), "");
}

}  // namespace vesk
