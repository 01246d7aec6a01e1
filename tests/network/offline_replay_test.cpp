/*
 * Checks how BasicClient replays a message log offline. Each wake-up of run hands the agent the
 * lines up to the next ENDOFCHARZUV line, and the run ends with the file. The fixture writes the
 * log into a fresh directory and sets the client offline on it. Its on_start connects and sends an
 * init datagram, keeping the result so tests can show that offline sends reach no one. run
 * captures standard output, where the offline loop announces itself.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/common/data_files.h"
#include "tests/common/loopback_peer.h"
#include "tests/common/stream_capture.h"
#include "tests/common/temp_dir.h"
#include "tests/compression/real_datagrams.h"
#include "tests/network/recording_agent.h"
#include "vesk/network/basic_client.h"

namespace vesk {

using test_support::LoopbackPeer;
using test_support::readFile;
using testing_net::RecordingAgent;

typedef std::vector<std::string> Batch;

namespace {

// Every replay in these tests ends well before this many handler calls.
const size_t MAX_HANDLER_CALLS = 200;

}  // namespace

// Each test's client replays msg_logs/DEBUG.log in a fresh directory.
class OfflineReplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(M_dir.path().empty());
        client.setOffline(true);
        client.setReplayFile(replayFile());
        ASSERT_TRUE(server.ok());

        agent.on_start = [this] {
            if (!client.connectTo("127.0.0.1", server.port(), 10)) {
                return false;
            }
            // Stays -2 if on_start never gets this far; offline this send returns 1 and nothing
            // reaches the server.
            start_send_result = client.sendMessage("(init (version 9.4))");
            return true;
        };
        // A handler that never sees the end would loop forever.
        agent.on_message = [this] {
            if (agent.batches.size() > MAX_HANDLER_CALLS) {
                client.requestStop();
            }
        };
    }

    std::string replayFile() const { return M_dir.file("msg_logs/DEBUG.log"); }

    void writeReplay(const std::string & content) {
        ASSERT_TRUE(M_dir.write("msg_logs/DEBUG.log", content));
    }

    // Runs the client; returns what it wrote to standard output.
    std::string run() {
        vesk::test_support::captureStdout();
        client.run(&agent);
        return vesk::test_support::capturedStdout();
    }

    void expectNothingSent() {
        std::string data;
        EXPECT_FALSE(server.receive(&data, 100)) << data;
    }

    LoopbackPeer server;
    BasicClient client;
    // Declared after client, which it holds by reference, so it is built once client exists.
    RecordingAgent agent{client};
    int start_send_result = -2;

    test_support::TempDir M_dir;
};

TEST_F(OfflineReplayTest, ReplaysBatchByBatchAndSendsNothing) {
    // Batches come out as (a),(b) up to the marker, then (c) up to end of file. Reaching the end
    // finishes the replay, so no empty batch follows (c).
    writeReplay("(a)\n(b)\nENDOFCHARZUV\n(c)\n");
    EXPECT_EQ("In offline mode.\n", run());
    EXPECT_EQ(std::vector<Batch>({{"(a)", "(b)"}, {"(c)"}}), agent.batches);
    EXPECT_EQ(1, start_send_result);
    EXPECT_TRUE(client.isReplayFinished());
    EXPECT_TRUE(agent.timeouts.empty());
    EXPECT_EQ(1, agent.exit_count);
    expectNothingSent();
}

// With no file, the first wake-up finds the end at once: one empty batch, then the run ends.
TEST_F(OfflineReplayTest, MissingReplayFileEndsTheReplayAtOnce) {
    EXPECT_EQ("In offline mode.\n", run());
    EXPECT_EQ(std::vector<Batch>({{}}), agent.batches);
    EXPECT_EQ(1, agent.exit_count);
    expectNothingSent();
}

TEST_F(OfflineReplayTest, LinesTooLongForTheBufferAreSkippedWithOneErrorLine) {
    // The buffer holds 8191 characters plus a terminator. The file's lines are (a), 8191 x's
    // (kept), 8192 y's (skipped), (b), the marker, and 20000 z's with no newline (skipped). That
    // gives {(a), x's, (b)} and then an empty batch, with errors for the third and sixth lines.
    const std::string longest(8191, 'x');
    writeReplay("(a)\n" + longest + "\n" + std::string(8192, 'y') + "\n(b)\nENDOFCHARZUV\n" +
                std::string(20000, 'z'));
    vesk::test_support::captureStderr();
    run();
    EXPECT_EQ("***ERROR*** BasicClient::recvMessage() skipped line 3 of " + replayFile() +
                  ": longer than 8191 characters.\n"
                  "***ERROR*** BasicClient::recvMessage() skipped line 6 of " +
                  replayFile() + ": longer than 8191 characters.\n",
              vesk::test_support::capturedStderr());
    EXPECT_EQ(std::vector<Batch>({{"(a)", longest, "(b)"}, {}}), agent.batches);
}

TEST_F(OfflineReplayTest, CompressedLinesAreDecompressedWhole) {
    // The recorded bytes hold NUL bytes but no newline.
    const testing_data::RealDatagram d = testing_data::loadRealDatagrams().at(0);
    ASSERT_EQ(std::string::npos, d.bytes.find('\n'));
    writeReplay(d.bytes + "\nENDOFCHARZUV\n");
    // Replaces the fixture's start with no connection, only compression, so the replayed line is
    // inflated as a whole and its NUL bytes do not cut it short.
    agent.on_start = [this] {
        client.setCompressionLevel(3);
        return true;
    };
    run();
    // The marker ends the first batch, so the next call finds only the end of file.
    EXPECT_EQ(std::vector<Batch>({{"(ok eye on)"}, {}}), agent.batches);
}

TEST_F(OfflineReplayTest, ReplaysARecordedSession) {
    const std::string session = readFile(VESK_TEST_DATA_DIR "/network_real_trainer_session.log");
    ASSERT_FALSE(session.empty());
    writeReplay(session);
    run();

    // The recording ends with a marker, so the last call finds only the end.
    ASSERT_EQ(49u, agent.batches.size());
    EXPECT_TRUE(agent.batches.back().empty());
    EXPECT_EQ("(init ok)", agent.batches.front().front());
    size_t messages = 0;
    for (const Batch & batch : agent.batches) {
        messages += batch.size();
        for (const std::string & m : batch) {
            EXPECT_EQ('(', m[0]) << m;
        }
    }
    EXPECT_EQ(90u, messages);
}

TEST_F(OfflineReplayTest, FailedStartReplaysNothing) {
    writeReplay("(a)\n");
    // A failed start prints no offline line, delivers nothing and leaves the replay unfinished.
    // Stderr is read only to discard the resolver error.
    agent.on_start = [this] { return client.connectTo("bad host name", 6001, 10); };
    vesk::test_support::captureStderr();
    EXPECT_EQ("", run());
    vesk::test_support::capturedStderr();
    EXPECT_TRUE(agent.batches.empty());
    EXPECT_EQ(1, agent.exit_count);
    EXPECT_FALSE(client.isReplayFinished());
}

// The second client runs to its end inside the first one's first wake-up:
// each replays its own file, and the end of one replay is not the end of the
// other.
TEST_F(OfflineReplayTest, TwoClientsReplayEachItsOwnFile) {
    writeReplay("(a)\nENDOFCHARZUV\n(b)\nENDOFCHARZUV\n(c)\n");
    ASSERT_TRUE(M_dir.write("other.log", "(x)\n(y)\nENDOFCHARZUV\n(z)\n"));
    BasicClient other;
    other.setOffline(true);
    other.setReplayFile(M_dir.file("other.log"));
    RecordingAgent other_agent(other);
    other_agent.on_message = [&] {
        if (other_agent.batches.size() > MAX_HANDLER_CALLS) {
            other.requestStop();
        }
    };
    agent.on_start = [] { return true; };
    agent.on_message = [&] {
        if (agent.batches.size() == 1) {
            // This is a nested run on the first batch: the other client replays its whole file
            // here. Its mode line therefore comes second in the captured output, and each replay
            // finishes on its own file.
            other.run(&other_agent);
        }
        if (agent.batches.size() > MAX_HANDLER_CALLS) {
            client.requestStop();
        }
    };

    EXPECT_EQ("In offline mode.\nIn offline mode.\n", run());
    EXPECT_EQ(std::vector<Batch>({{"(x)", "(y)"}, {"(z)"}}), other_agent.batches);
    EXPECT_EQ(std::vector<Batch>({{"(a)"}, {"(b)"}, {"(c)"}}), agent.batches);
    EXPECT_TRUE(other.isReplayFinished());
    EXPECT_TRUE(client.isReplayFinished());
    EXPECT_EQ(1, other_agent.exit_count);
    EXPECT_EQ(1, agent.exit_count);
}

}  // namespace vesk
