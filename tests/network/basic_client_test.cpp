/*
 * Exercises BasicClient against loopback UDP peers that play the simulator, a second reply port
 * and a stranger on 127.0.0.2. The fixture's connect sends an init datagram so the peer learns the
 * client's address, and later server sends are aimed at that address. Loop tests hand run a
 * RecordingAgent whose lambdas steer the run: on_start connects, on_message and on_timeout call
 * requestStop, and guard bounds any run. The other tests call sendMessage, recvMessage,
 * setCompressionLevel and connectTo directly, then check return values, message() text and the
 * lines printed to stderr.
 */
#include "vesk/network/basic_client.h"

#include <gtest/gtest.h>
#include <netdb.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tests/common/loopback_peer.h"
#include "tests/common/stream_capture.h"
#include "tests/common/temp_dir.h"
#include "tests/compression/real_datagrams.h"
#include "tests/network/recording_agent.h"

namespace vesk {

using test_support::LoopbackPeer;
using testing_net::RecordingAgent;

typedef std::vector<std::string> Batch;

namespace {

const int WAIT_MSEC = 1000;
// Every run in these tests ends well before this many loop calls.
const int MAX_HANDLER_CALLS = 50;

// Inflates one datagram with a new z_stream, so the datagram must decode with no state left from
// earlier ones. Only Z_OK counts as success: a stream that reaches Z_STREAM_END, or any error,
// gives "<error>". At most 4096 bytes of output are kept.
std::string inflateFresh(const std::string & bytes) {
    z_stream s;
    std::memset(&s, 0, sizeof(s));
    inflateInit(&s);
    char out[4096];
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data()));
    s.avail_in = static_cast<uInt>(bytes.size());
    s.next_out = reinterpret_cast<Bytef *>(out);
    s.avail_out = sizeof(out);
    const int ret = inflate(&s, Z_SYNC_FLUSH);
    const std::string text = ret == Z_OK ? std::string(out, sizeof(out) - s.avail_out) : "<error>";
    inflateEnd(&s);
    return text;
}

}  // namespace

class BasicClientTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(server.ok()); }

    // Connects the client and lets the server learn the client's address.
    bool connect(long interval_msec = 10) {
        // The interval is in milliseconds; connect(100) in the timeout test gives the 100 ms steps
        // seen there.
        if (!client.connectTo("127.0.0.1", server.port(), interval_msec)) {
            return false;
        }
        std::string data;
        // 7 is the six characters of "(init)" plus the terminating NUL, which the server receives
        // as well.
        if (client.sendMessage("(init)") != 7 || !server.receive(&data)) {
            return false;
        }
        // This is the client's source address as the server saw it; server sends in the tests go
        // here.
        client_addr = server.lastSender();
        return data == std::string("(init)", 7);
    }

    // Receives the next message, waiting at most about WAIT_MSEC for it.
    std::string nextMessage() {
        // Up to WAIT_MSEC tries with a 1 ms sleep each, so about one second in all. A return of 0
        // means nothing is waiting; a negative return is shown as, for example, "<-1>".
        for (int i = 0; i < WAIT_MSEC; ++i) {
            const int n = client.recvMessage();
            if (n != 0) {
                return n > 0 ? std::string(client.message()) : "<" + std::to_string(n) + ">";
            }
            ::usleep(1000);
        }
        return "<nothing>";
    }

    // Stops a run that goes on longer than any test needs.
    void guard(RecordingAgent & agent) {
        // Batches and timeouts are counted together, so a run that never meets its own stop
        // condition ends once more than MAX_HANDLER_CALLS handler calls are recorded, instead of
        // hanging.
        if (agent.batches.size() + agent.timeouts.size() > MAX_HANDLER_CALLS) {
            client.requestStop();
        }
    }

    LoopbackPeer server;
    BasicClient client;
    sockaddr_in client_addr;
};

// With a 100 ms interval the timeouts report (count, waited msec) as (1,100), (2,200), (3,300), so
// waited = count x interval. After the third timeout the server sends a datagram and the handler
// switches to 10 ms. The count then restarts at 1, reading (1,10) and (2,20), and the second
// timeout after the batch stops the run.
TEST_F(BasicClientTest, TimeoutsCountNominalSilenceUntilADatagramArrives) {
    RecordingAgent agent(client);
    std::string interval_errors;
    agent.on_start = [&] {
        if (!connect(100)) {
            return false;
        }
        // Zero, a negative value and 9 (below the 10 ms floor) each print an error and leave 100
        // ms in force, as the first three timeouts show.
        vesk::test_support::captureStderr();
        client.setIntervalMSec(0);
        client.setIntervalMSec(-5);
        client.setIntervalMSec(9);
        interval_errors = vesk::test_support::capturedStderr();
        return true;
    };
    agent.on_timeout = [&] {
        guard(agent);
        // This fires only before any batch, so exactly one datagram is sent, on the third timeout.
        if (agent.batches.empty() && agent.timeouts.size() == 3) {
            server.sendTo(client_addr, "(hello)");
        }
        // timeouts.back().first is the count since the last datagram, so this stops at the second
        // timeout after the message.
        if (!agent.batches.empty() && agent.timeouts.back().first == 2) {
            client.requestStop();
        }
    };
    // A new interval applies from the next wait on.
    agent.on_message = [&] { client.setIntervalMSec(10); };

    client.run(&agent);

    EXPECT_EQ(
        "***ERROR*** interval msec must be positive value. [0]\n"
        "***ERROR*** interval msec must be positive value. [-5]\n"
        "***ERROR*** interval msec should be more than or equal 10. [9]\n",
        interval_errors);
    const std::vector<std::pair<int, int>> expected = {
        {1, 100}, {2, 200}, {3, 300}, {1, 10}, {2, 20}};
    EXPECT_EQ(expected, agent.timeouts);
    EXPECT_EQ(std::vector<Batch>({{"(hello)"}}), agent.batches);
    EXPECT_EQ(1, agent.exit_count);
}

TEST_F(BasicClientTest, OneWakeUpDrainsEveryWaitingDatagram) {
    RecordingAgent agent(client);
    agent.on_start = [&] {
        if (!connect()) {
            return false;
        }
        // Each text goes out with its NUL (4 bytes). settle lets all three queue before run
        // begins, so the first wake-up finds them together and the agent's drain puts them in one
        // batch.
        for (const char * text : {"(a)", "(b)", "(c)"}) {
            server.sendTo(client_addr, std::string(text, 4));
        }
        test_support::settle();
        return true;
    };
    // Stopping in the first handler shows there was a single wake-up; no timeout occurs because
    // data is already waiting when the loop starts.
    agent.on_message = [&] { client.requestStop(); };
    agent.on_timeout = [&] { guard(agent); };

    client.run(&agent);

    EXPECT_EQ(std::vector<Batch>({{"(a)", "(b)", "(c)"}}), agent.batches);
    EXPECT_TRUE(agent.timeouts.empty());
    EXPECT_EQ(1, agent.exit_count);
}

// A stop asked for in a handler ends the loop right after it, whether the
// client waits on its socket or replays a file with more to come; the agent
// still gets its exit. A stop asked for before run belongs to an earlier run.
TEST_F(BasicClientTest, RequestStopEndsTheRunOnlineAndOffline) {
    test_support::TempDir dir;
    // ENDOFCHARZUV lines end a batch in the replay file, so offline the first wake-up yields only
    // (a) and the rest remains unread.
    ASSERT_TRUE(dir.write("replay.log", "(a)\nENDOFCHARZUV\n(b)\nENDOFCHARZUV\n(c)\n"));
    for (const bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline" : "online");
        // A fresh client for each mode; only the fixture server's port is shared.
        BasicClient stopping;
        stopping.setOffline(offline);
        stopping.setReplayFile(dir.file("replay.log"));
        RecordingAgent agent(stopping);
        agent.on_start = [&] {
            if (!stopping.connectTo("127.0.0.1", server.port(), 10)) {
                return false;
            }
            if (!offline) {
                std::string init;
                stopping.sendMessage("(init)");
                if (!server.receive(&init)) {
                    return false;
                }
                server.sendTo(server.lastSender(), std::string("(a)", 4));
                test_support::settle();
            }
            return true;
        };
        agent.on_message = [&] { stopping.requestStop(); };
        agent.on_timeout = [&] {
            if (agent.timeouts.size() > MAX_HANDLER_CALLS) {
                stopping.requestStop();
            }
        };
        // This stop comes before run and is dropped by it. The loop still delivers (a), and the
        // stop from on_message then ends it.
        stopping.requestStop();

        vesk::test_support::captureStdout();
        stopping.run(&agent);
        EXPECT_EQ(offline ? "In offline mode.\n" : "", vesk::test_support::capturedStdout());

        EXPECT_EQ(std::vector<Batch>({{"(a)"}}), agent.batches);
        EXPECT_TRUE(agent.timeouts.empty());
        EXPECT_EQ(1, agent.exit_count);
        // After the run the alive flag is cleared in both modes. The replay is unfinished:
        // offline, (b) and (c) were never read.
        EXPECT_FALSE(stopping.isServerAlive());
        EXPECT_FALSE(stopping.isReplayFinished());
    }
}

TEST_F(BasicClientTest, SendsGoToTheReplyPortAndStrangersAreIgnored) {
    LoopbackPeer reply_port;
    LoopbackPeer stranger("127.0.0.2");
    ASSERT_TRUE(reply_port.ok());
    ASSERT_TRUE(stranger.ok());
    ASSERT_TRUE(connect());

    // A reply from reply_port redirects the client's sends there, away from the port it connected
    // to; within 50 ms the server gets nothing.
    ASSERT_TRUE(reply_port.sendTo(client_addr, std::string("(init ok)", 10)));
    EXPECT_EQ("(init ok)", nextMessage());
    EXPECT_EQ(9, client.sendMessage("(eye on)"));
    std::string data;
    ASSERT_TRUE(reply_port.receive(&data));
    EXPECT_EQ(std::string("(eye on)", 9), data);
    EXPECT_FALSE(server.receive(&data, 50));

    // The stranger's datagram is neither delivered nor followed; the next
    // datagram from the server's host is delivered in the same call.
    ASSERT_TRUE(stranger.sendTo(client_addr, "(evil)"));
    ASSERT_TRUE(reply_port.sendTo(client_addr, std::string("(ok eye on)", 12)));
    test_support::settle();
    vesk::test_support::captureStderr();
    // The stranger's datagram is dropped with a warning, and the same call returns the next one,
    // 12 bytes with its NUL.
    EXPECT_EQ(12, client.recvMessage());
    EXPECT_STREQ("(ok eye on)", client.message());
    ASSERT_TRUE(stranger.sendTo(client_addr, "(evil)"));
    test_support::settle();
    // A lone foreign datagram gives 0 and leaves message() holding the last delivered text.
    EXPECT_EQ(0, client.recvMessage());
    const std::string line =
        "***WARNING*** BasicSocket::receiveDatagramPacket() ignored a datagram from [127.0.0.2:" +
        std::to_string(stranger.port()) + "].\n";
    EXPECT_EQ(line + line, vesk::test_support::capturedStderr());
    EXPECT_STREQ("(ok eye on)", client.message());

    EXPECT_EQ(9, client.sendMessage("(ear on)"));
    ASSERT_TRUE(reply_port.receive(&data));
    EXPECT_EQ(std::string("(ear on)", 9), data);
    // The dropped datagram changed nothing: sends still go to reply_port.
    EXPECT_FALSE(stranger.receive(&data, 50));
}

TEST_F(BasicClientTest, MessageTextEndsAtTheFirstNulOrFillsTheBuffer) {
    ASSERT_TRUE(connect());
    struct Case {
        std::string datagram;
        std::string text;
    };
    // Each case pairs a datagram with the text message() should then hold. Text stops at the first
    // NUL, and a 9000-byte datagram arrives as its first 8192 bytes. A full 8192-byte datagram
    // with no NUL still yields an 8192-character string.
    const Case cases[] = {
        {std::string("(ok look)", 10), "(ok look)"},
        {std::string("(ok recover)\n", 14), "(ok recover)\n"},
        {std::string("(a)\0(b)", 7), "(a)"},
        {std::string(8192, 'x'), std::string(8192, 'x')},
        {std::string(9000, 'y'), std::string(8192, 'y')},  // cut by the system
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.datagram.size());
        ASSERT_TRUE(server.sendTo(client_addr, c.datagram));
        EXPECT_EQ(c.text, nextMessage());
        // strlen confirms that message() is terminated right after the expected text.
        EXPECT_EQ(c.text.size(), std::strlen(client.message()));
    }
}

TEST_F(BasicClientTest, CompressedTrafficIsOneZlibStreamPerDatagram) {
    ASSERT_TRUE(connect());
    // setCompressionLevel returns the level in force before the call: 0 here, and 3 when switching
    // back below.
    EXPECT_EQ(0, client.setCompressionLevel(3));

    std::string sent;
    // With compression on, the return value is the compressed size on the wire, not 7.
    const int n = client.sendMessage("(look)");
    ASSERT_TRUE(server.receive(&sent));
    EXPECT_EQ(static_cast<int>(sent.size()), n);
    // The compressed payload includes the terminating NUL, hence the 7-byte expectation.
    EXPECT_EQ(std::string("(look)", 7), inflateFresh(sent));
    std::string second;
    client.sendMessage("(eye on)");
    ASSERT_TRUE(server.receive(&second));
    EXPECT_EQ(std::string("(eye on)", 9), inflateFresh(second));

    // What the client sends, it reads back.
    ASSERT_TRUE(server.sendTo(client_addr, sent));
    EXPECT_EQ("(look)", nextMessage());

    // c_str() cuts each recorded text at its first NUL, as message() does.
    for (const testing_data::RealDatagram & d : testing_data::loadRealDatagrams()) {
        ASSERT_TRUE(server.sendTo(client_addr, d.bytes));
        EXPECT_EQ(std::string(d.text.c_str()), nextMessage());
    }

    // Level 0 turns compression off in both directions: the send is a plain 9 bytes and a plain
    // reply is read as text.
    EXPECT_EQ(3, client.setCompressionLevel(0));
    EXPECT_EQ(9, client.sendMessage("(ear on)"));
    ASSERT_TRUE(server.receive(&sent));
    EXPECT_EQ(std::string("(ear on)", 9), sent);
    ASSERT_TRUE(server.sendTo(client_addr, std::string("(ok ear on)", 12)));
    EXPECT_EQ("(ok ear on)", nextMessage());
}

TEST_F(BasicClientTest, UnsupportedCompressionLevelChangesNothing) {
    ASSERT_TRUE(connect());
    // Levels 10 and -1 are refused with an error. The return stays 0, the unchanged level, and the
    // next send is plain.
    for (int level : {10, -1}) {
        vesk::test_support::captureStderr();
        EXPECT_EQ(0, client.setCompressionLevel(level));
        EXPECT_EQ("***ERROR*** unsupported compression level " + std::to_string(level) + "\n",
                  vesk::test_support::capturedStderr());
    }
    std::string sent;
    EXPECT_EQ(7, client.sendMessage("(look)"));
    ASSERT_TRUE(server.receive(&sent));
    EXPECT_EQ(std::string("(look)", 7), sent);

    // A refusal keeps a nonzero level too: after 9, asking for 10 returns 9 and the next send is
    // still compressed.
    EXPECT_EQ(0, client.setCompressionLevel(9));
    vesk::test_support::captureStderr();
    EXPECT_EQ(9, client.setCompressionLevel(10));
    EXPECT_EQ("***ERROR*** unsupported compression level 10\n",
              vesk::test_support::capturedStderr());
    client.sendMessage("(look)");
    ASSERT_TRUE(server.receive(&sent));
    EXPECT_EQ(std::string("(look)", 7), inflateFresh(sent));
    EXPECT_EQ(9, client.setCompressionLevel(0));
}

// A client that never connected has no socket: both calls return 0 and message() is empty.
TEST_F(BasicClientTest, WithoutASocketNothingIsSentOrReceived) {
    EXPECT_FALSE(client.isServerAlive());
    EXPECT_EQ(0, client.sendMessage("(look)"));
    EXPECT_EQ(0, client.recvMessage());
    EXPECT_STREQ("", client.message());
}

TEST_F(BasicClientTest, FailedConnectionIsReportedAndClearsTheAliveFlag) {
    ASSERT_TRUE(connect());
    ASSERT_TRUE(client.isServerAlive());
    vesk::test_support::captureStderr();
    // A connectTo with an unresolvable name after a good connection fails, prints the resolver
    // error and clears the alive flag.
    EXPECT_FALSE(client.connectTo("bad host name", 6001, 100));
    EXPECT_EQ(
        "***ERROR*** BasicSocket::setAddr() failed to find host [bad host name]\n"
        "BasicSocket. error " +
            std::to_string(EAI_NONAME) + gai_strerror(EAI_NONAME) +
            "\n"
            "BasicClinet::connectTo() Failed to create connection.\n",
        vesk::test_support::capturedStderr());
    EXPECT_FALSE(client.isServerAlive());
    // The socket stays, and says that it cannot work.
    vesk::test_support::captureStderr();
    // sendto and recvfrom now fail with EBADF, so both calls return -1 and each prints its call
    // name with the strerror text.
    EXPECT_EQ(-1, client.sendMessage("(look)"));
    EXPECT_EQ(-1, client.recvMessage());
    EXPECT_EQ(std::string("sendto: ") + std::strerror(EBADF) +
                  "\nrecvfrom: " + std::strerror(EBADF) + "\n",
              vesk::test_support::capturedStderr());
}

TEST_F(BasicClientTest, FailedStartSkipsTheLoopButNotTheExit) {
    RecordingAgent agent(client);
    // A false start skips every handler except handleExit, which still runs once.
    agent.on_start = [] { return false; };
    client.run(&agent);
    EXPECT_TRUE(agent.batches.empty());
    EXPECT_TRUE(agent.timeouts.empty());
    EXPECT_EQ(1, agent.exit_count);
}

TEST_F(BasicClientTest, RunWithoutAnAgentStopsTheProgram) {
    // The threadsafe style runs the death statement in a freshly started child process; the empty
    // pattern accepts any output.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEATH(client.run(nullptr), "");
}

}  // namespace vesk
