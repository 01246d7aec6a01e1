// The stand-in simulator, run as a child process and driven over loopback by
// a scripted trainer. Golden cases compare it with messages recorded from the
// real simulator.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/data_files.h"
#include "tests/tools/standin_simulator_helper.h"

namespace standin_test {

namespace {

// Upper bound for every reply or sight a test waits for. Shorter timeouts, such as 300 ms, are
// used where silence is the expected outcome.
const int WAIT_MS = 5000;
// A one-character string holding the NUL that ends commands and replies. std::string("\0") would
// be empty, because that constructor stops at the first NUL.
const std::string NUL(1, '\0');

// VESK_TEST_DATA_DIR must be defined when building; the recordings sit under its standin
// subdirectory.
std::string dataPath(const std::string & name) {
    return std::string(VESK_TEST_DATA_DIR) + "/standin/" + name;
}

// The numbers after the head of a sight, for a named object such as
// "((b)" or "((p \"ORVANE2007\" 1)".
std::vector<double> objectNumbers(const std::string & sight, const std::string & object) {
    std::vector<double> numbers;
    const std::string::size_type at = sight.find(object);
    if (at == std::string::npos) {
        return numbers;
    }
    // Skips to just past the object's own closing parenthesis, then parses doubles up to the next
    // ')'. For "((b) 1 2 0.5 0.5)" and object "((b)" the result is {1, 2, 0.5, 0.5}; an absent
    // object gives an empty vector.
    const std::string::size_type begin = sight.find(')', at) + 1;
    std::istringstream is(sight.substr(begin, sight.find(')', begin) - begin));
    double v = 0.0;
    while (is >> v) {
        numbers.push_back(v);
    }
    return numbers;
}

}  // namespace

class StandinSimulatorTest : public ::testing::Test {
  protected:
    // Starts the stand-in on a free port and connects the client.
    void connect(const std::vector<std::string> & args, const std::string & version = "9.4",
                 int expected = 21) {
        // An ASSERT inside this void helper returns only from connect, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to end the test as well.
        ASSERT_TRUE(M_sim.startOnFreePort(args));
        ASSERT_GT(M_sim.port(), 0);
        std::vector<std::string> got;
        // Versions 7 and later answer with 21 datagrams: "(init ok)", two more, and 18 player
        // types. Version 6 sends only "(init ok)", which is why the count is a parameter.
        ASSERT_TRUE(M_client.init(M_sim.port(), version, expected, &got));
        ASSERT_EQ("(init ok)" + NUL, got.at(0));
    }

    // Sends the command with its NUL; returns the next reply's text.
    std::string command(const std::string & cmd) {
        EXPECT_TRUE(M_client.send(cmd + NUL));
        return nextReply();
    }

    std::string nextReply() {
        std::string reply;
        // Sights and "(think)" are skipped. A missing reply records a failure but returns an empty
        // string so the test can go on.
        EXPECT_TRUE(M_client.receiveReply(WAIT_MS, &reply)) << "no reply";
        return text(reply);
    }

    std::string nextSight() {
        std::string sight;
        EXPECT_TRUE(M_client.receiveSight(WAIT_MS, &sight)) << "no sight";
        return text(sight);
    }

    // Reads sights until one of cycle t or later.
    std::string sightAtOrAfter(long t) {
        // At most 1000 sights are read. An empty sight means nextSight timed out, which ends the
        // loop instead of waiting another WAIT_MS up to 1000 times.
        for (int i = 0; i < 1000; ++i) {
            const std::string sight = nextSight();
            if (sight.empty() || cycleOf(sight) >= t) {
                return sight;
            }
        }
        return std::string();
    }

    StandinProcess M_sim;
    TrainerClient M_client;
};

// ---------------------------------------------------------------------------
// Golden comparisons with the recorded real simulator.

TEST(StandinGoldenTest, HandshakeMatchesTheRecordingForBothForms) {
    const struct {
        const char * version;
        const char * file;
    } cases[] = {{"9.4", "real_messages_v9.jsonl"},
                 {"7", "real_messages_v7.jsonl"},
                 {"19", "real_messages_v19.jsonl"}};
    for (const auto & c : cases) {
        SCOPED_TRACE(c.version);
        const std::vector<std::string> recorded = loadJsonLines(dataPath(c.file));
        // The recording may hold more lines than the handshake; only the first 21 are compared.
        ASSERT_GE(recorded.size(), 21u);
        StandinProcess sim;
        ASSERT_TRUE(sim.startOnFreePort({}));
        TrainerClient client;
        std::vector<std::string> got;
        ASSERT_TRUE(client.init(sim.port(), c.version, 21, &got));
        EXPECT_NE(sim.port(), client.peerPort()) << "replies must come from a port of their own";
        for (int i = 0; i < 21; ++i) {
            EXPECT_EQ(recorded[i], got[i]) << "datagram " << i;
        }
        // Eye and ear start off: nothing more arrives.
        std::string extra;
        EXPECT_FALSE(client.receive(300, &extra)) << extra;
    }
}

TEST(StandinGoldenTest, PlayerTypesCarryTheFieldsOfTheirProtocol) {
    const struct {
        const char * version;
        const char * last_field;
        int fields;
    } cases[] = {{"14", "catchable_area_l_stretch", 14},
                 {"17.5", "catchable_area_l_stretch", 14},
                 {"18", "flag_max_observation_length", 25},
                 {"19", "land_focus_dist_noise_rate", 29}};
    for (const auto & c : cases) {
        SCOPED_TRACE(c.version);
        StandinProcess sim;
        ASSERT_TRUE(sim.startOnFreePort({}));
        TrainerClient client;
        std::vector<std::string> got;
        ASSERT_TRUE(client.init(sim.port(), c.version, 21, &got));
        // Datagrams 3 to 20 are the player types, so datagram i carries id i - 3, giving ids 0 to
        // 17.
        for (int i = 3; i < 21; ++i) {
            const std::string & type = got[i];
            ASSERT_EQ(0u, type.find("(player_type (id " + std::to_string(i - 3) + ")")) << type;
            // Pairs after the id, each opened by "(".
            const long pairs = std::count(type.begin(), type.end(), '(') - 2;
            EXPECT_EQ(c.fields, pairs) << type;
            // The last ")(" marks where the final field begins, and that field's name must be the
            // one for this protocol.
            const std::string::size_type last = type.rfind(")(");
            ASSERT_NE(std::string::npos, last);
            EXPECT_EQ(0u, type.compare(last + 2, std::strlen(c.last_field), c.last_field)) << type;
            // Each type ends by closing its last field and then the message, followed by the NUL.
            EXPECT_EQ("))" + NUL, type.substr(type.size() - 3)) << type;
        }
    }
}

TEST(StandinProgramTest, ListensOnlyAfterTheDelay) {
    StandinProcess sim;
    // start returns as soon as the port line is read, which here is before the 1000 ms delay is
    // over.
    ASSERT_TRUE(sim.startOnFreePort({"--listen-delay-ms", "1000"}));
    TrainerClient client;
    // Sent to the closed port: lost.
    ASSERT_TRUE(client.sendTo(sim.port(), "(init (version 9.4))" + NUL));
    std::string bytes;
    EXPECT_FALSE(client.receive(300, &bytes)) << bytes;
    // Once the delay is over the same port answers.
    std::vector<std::string> got;
    bool connected = false;
    // Up to 20 tries of 200 ms each, about 4 s, well past the delay. init is resent on every try
    // because the first one was lost.
    for (int attempt = 0; attempt < 20 && !connected; ++attempt) {
        ASSERT_TRUE(client.sendTo(sim.port(), "(init (version 9.4))" + NUL));
        connected = client.receive(200, &bytes) && bytes == "(init ok)" + NUL;
    }
    EXPECT_TRUE(connected);
}

TEST_F(StandinSimulatorTest, RepliesAndSightsMatchTheRecordedSession) {
    // The recorded session after its 21 handshake lines: each reply, and the
    // first sight that followed it.
    std::vector<std::string> replies;
    std::vector<std::string> sight_after;
    // Index of the first reply that has not yet been paired with a following sight.
    std::string::size_type unmatched = 0;
    // The first 21 counted lines of the log are the handshake and are skipped.
    int handshake = 21;
    for (const std::string & line :
         vesk::test_support::readLines(dataPath("real_trainer_session.log"))) {
        // Marker lines are skipped without using up the handshake count, because || short-circuits
        // before the decrement.
        if (line == "ENDOFCHARZUV" || handshake-- > 0) {
            continue;
        }
        if (isSight(line)) {
            // Every reply since the last sight gets this sight. Replies with no sight between them
            // therefore share the same following sight, and later sights do not overwrite it.
            for (; unmatched < replies.size(); ++unmatched) {
                sight_after[unmatched] = line;
            }
        } else {
            replies.push_back(line);
            sight_after.push_back(std::string());
        }
    }
    // What the recorded trainer sent, and how many replies each got.
    const struct {
        const char * cmd;
        int replies;
    } script[] = {
        {"(eye on)", 1},
        {"(ear on)", 1},
        {"(team_names)", 1},
        {"(change_player_type ORVANE2007 1 3)", 1},
        {"(change_player_type ORVANE2007 1 99)", 1},
        {"(move (player ORVANE2007 1) -10 5 90)", 1},
        {"(move (player ORVANE2007 2) 3 4)", 1},
        {"(move (ball) 0 0 0 1.5 -0.5)", 1},
        {"(move (player Unknown 1) 0 0)", 1},
        {"(change_mode play_on)", 2},
        {"(recover)", 1},
        {"(say move player)", 2},
        {"(look)", 1},
        {"(check_ball)", 1},
        {"(bye)", 1},
        {"(change_mode no_such_mode)", 1},
        {"(team_names)", 1},
    };
    // The script's reply counts sum to 19. A different number of parsed replies would shift every
    // pairing of script and log.
    ASSERT_EQ(19u, replies.size());
    ASSERT_NO_FATAL_FAILURE(
        connect({"--right-goalie", "--kick-off-wait", "0", "--cycle-ms", "20"}));

    // r counts the replies consumed over all steps, so replies[r] follows the log.
    std::size_t r = 0;
    bool clock_running = false;
    for (const auto & step : script) {
        SCOPED_TRACE(step.cmd);
        ASSERT_TRUE(M_client.send(step.cmd + NUL));
        // i counts this step's replies while r advances with it. Two steps are answered by a
        // referee hearing plus an ok.
        for (int i = 0; i < step.replies; ++i, ++r) {
            std::string bytes;
            ASSERT_TRUE(M_client.receiveReply(WAIT_MS, &bytes));
            const std::string & rec = replies[r];
            // The log dropped the newline that two replies carry before their NUL.
            const bool newline =
                rec.compare(0, 15, "(ok team_names ") == 0 || rec == "(ok recover)";
            // Before play_on the clock stays at 0, so replies match byte for byte. After it, only
            // replies with no number token (shape(rec) == rec) are still compared exactly.
            if (!clock_running || shape(rec) == rec) {
                EXPECT_EQ(rec + (newline ? "\n" : "") + NUL, bytes);
            } else {
                // The cycle and the moving ball depend on timing: compare the shape.
                EXPECT_EQ(shape(rec), shape(text(bytes)));
            }
        }
        // Updated after the replies, so the replies to play_on itself are still compared exactly.
        clock_running = clock_running || std::string(step.cmd) == "(change_mode play_on)";
        // r - 1 is this step's last reply. A sight is read only if the log had one after that
        // reply.
        if (!sight_after[r - 1].empty()) {
            const std::string sight = nextSight();
            if (clock_running) {
                EXPECT_EQ(shape(sight_after[r - 1]), shape(sight));
            } else {
                EXPECT_EQ(sight_after[r - 1], sight);
            }
        }
    }
}

TEST_F(StandinSimulatorTest, CompressedDatagramsMatchTheRecording) {
    std::vector<std::string> hex;
    for (const std::string & line :
         vesk::test_support::readLines(dataPath("real_compressed_level3.txt"))) {
        // Each line is the datagram in hex, a space, and its text as a JSON string literal.
        const std::string::size_type blank = line.find(' ');
        hex.push_back(line.substr(0, blank));
        // The recording's own text must be what its bytes inflate to.
        std::string inflated;
        ASSERT_TRUE(inflateDatagram(fromHex(hex.back()), &inflated));
        ASSERT_EQ(jsonString(line.substr(blank + 1)), inflated);
    }
    // Six recorded datagrams; only indices 0, 1, 2 and 4 are replayed below.
    ASSERT_EQ(6u, hex.size());
    const std::string & eye_on = hex[0];
    const std::string & sight = hex[1];
    const std::string & ear_on = hex[2];
    const std::string & team_names = hex[4];

    ASSERT_NO_FATAL_FAILURE(
        connect({"--right-goalie", "--kick-off-wait", "0", "--cycle-ms", "20"}));
    // The reply to the request itself travels uncompressed.
    ASSERT_TRUE(M_client.send("(compression 3)" + NUL));
    std::string bytes;
    // The reply is read without inflating, so matching the plain text shows it travelled
    // uncompressed.
    ASSERT_TRUE(M_client.receive(WAIT_MS, &bytes));
    EXPECT_EQ("(ok compression 3)" + NUL, bytes);

    ASSERT_TRUE(M_client.send(deflateDatagram("(eye on)" + NUL, 3, false)));
    ASSERT_TRUE(M_client.receive(WAIT_MS, &bytes));
    EXPECT_EQ(eye_on, toHex(bytes));
    ASSERT_TRUE(M_client.receive(WAIT_MS, &bytes));
    EXPECT_EQ(sight, toHex(bytes));

    // A Z_FINISH payload is read as well as a sync-flushed one.
    const struct {
        std::string payload;
        // A reference to the recorded hex strings above, which outlive this array.
        const std::string & expected;
    } exchanges[] = {
        {deflateDatagram("(ear on)" + NUL, 3, false), ear_on},
        {deflateDatagram("(team_names)" + NUL, 6, true), team_names},
    };
    for (const auto & e : exchanges) {
        ASSERT_TRUE(M_client.send(e.payload));
        // Every sight before the reply is the recorded T = 0 sight, byte for byte.
        while (M_client.receive(WAIT_MS, &bytes) && toHex(bytes) == sight) {
        }
        // The first datagram that differs from the T = 0 sight must be the recorded reply.
        EXPECT_EQ(e.expected, toHex(bytes));
    }
}

// ---------------------------------------------------------------------------
// Connection.

TEST_F(StandinSimulatorTest, RefusedInitsAreAnsweredFromTheTrainerPort) {
    // Started but never connected, so every init goes to the trainer port.
    ASSERT_TRUE(M_sim.startOnFreePort({}));
    const struct {
        const char * init;
        const char * reply;
    } cases[] = {
        {"(init", "(error illegal_command_form)"},
        {"(init (version 0.5))", "(error illegal_command_form)"},
        {"(init (version -3))", "(error illegal_command_form)"},
        {"(init (version 20))", "(error illegal_client_version)"},
        {"(init (version 25.1))", "(error illegal_client_version)"},
    };
    for (const auto & c : cases) {
        SCOPED_TRACE(c.init);
        ASSERT_TRUE(M_client.sendTo(M_sim.port(), c.init + NUL));
        std::string bytes;
        int from = 0;
        ASSERT_TRUE(M_client.receive(WAIT_MS, &bytes, &from));
        EXPECT_EQ(c.reply + NUL, bytes);
        // Refusals come from the trainer port itself, not from a dedicated port.
        EXPECT_EQ(M_sim.port(), from);
    }
}

TEST_F(StandinSimulatorTest, OldProtocolsGetOnlyInitOk) {
    // Without a version the protocol is 3; a trailing newline is dropped.
    const char * const inits[] = {"(init (version 6.5))", "(init)\n", "(init (version abc))"};
    for (const char * init : inits) {
        SCOPED_TRACE(init);
        StandinProcess sim;
        ASSERT_TRUE(sim.startOnFreePort({}));
        TrainerClient client;
        // Sent without a NUL. Each old form gets "(init ok)" alone, with no parameter messages.
        ASSERT_TRUE(client.sendTo(sim.port(), init));
        std::string bytes;
        int from = 0;
        ASSERT_TRUE(client.receive(WAIT_MS, &bytes, &from));
        EXPECT_EQ("(init ok)" + NUL, bytes);
        // Old protocols also get a dedicated reply port.
        EXPECT_NE(sim.port(), from);
        EXPECT_FALSE(client.receive(300, &bytes)) << bytes;
    }
}

TEST_F(StandinSimulatorTest, NewProtocolsOnlyTakeCommandsOnTheDedicatedPort) {
    ASSERT_NO_FATAL_FAILURE(connect({"--kick-off-wait", "0"}));
    // A command sent to the trainer port after a 9.4 handshake.
    ASSERT_TRUE(M_client.sendTo(M_sim.port(), "(move (ball) 5 5)" + NUL));
    std::string bytes;
    int from = 0;
    ASSERT_TRUE(M_client.receive(WAIT_MS, &bytes, &from));
    EXPECT_EQ("(error only_init_allowed_on_init_port)" + NUL, bytes);
    // The error comes from the dedicated port, not from the trainer port the command was sent to.
    EXPECT_EQ(M_client.peerPort(), from);
    // The move was not run.
    EXPECT_EQ("(ok check_ball 0 in_field)", command("(check_ball)"));
    // The ball still at the origin with no velocity confirms that the move to (5, 5) was dropped.
    const std::vector<double> ball = objectNumbers(command("(look)"), "((b)");
    EXPECT_EQ(std::vector<double>({0, 0, 0, 0}), ball);
}

TEST_F(StandinSimulatorTest, OldProtocolsMayUseTheTrainerPort) {
    ASSERT_NO_FATAL_FAILURE(connect({"--kick-off-wait", "0"}, "7"));
    // Under protocol 7 the same path runs the command. x = 60 lies outside the field, so
    // check_ball then says out_of_field.
    ASSERT_TRUE(M_client.sendTo(M_sim.port(), "(move (ball) 60 0)" + NUL));
    std::string bytes;
    int from = 0;
    ASSERT_TRUE(M_client.receive(WAIT_MS, &bytes, &from));
    EXPECT_EQ("(ok move)" + NUL, bytes);
    EXPECT_EQ(M_client.peerPort(), from);
    EXPECT_EQ("(ok check_ball 0 out_of_field)", command("(check_ball)"));
}

TEST_F(StandinSimulatorTest, OnlyOneTrainerAtATime) {
    ASSERT_NO_FATAL_FAILURE(connect({}));
    TrainerClient second;
    // A second socket, and so a second sender port, while the first trainer is still connected.
    ASSERT_TRUE(second.sendTo(M_sim.port(), "(init (version 9.4))" + NUL));
    std::string bytes;
    int from = 0;
    ASSERT_TRUE(second.receive(WAIT_MS, &bytes, &from));
    EXPECT_EQ("(error already_have_offline_coach)" + NUL, bytes);
    EXPECT_EQ(M_sim.port(), from);
}

TEST_F(StandinSimulatorTest, AGoneTrainerFreesTheSlot) {
    // The eye is turned on so sights keep going to the socket after it is closed; with a 10 ms
    // cycle they come often.
    ASSERT_NO_FATAL_FAILURE(connect({"--cycle-ms", "10"}));
    EXPECT_EQ("(ok eye on)", command("(eye on)"));
    M_client.close();
    // The next sights are refused; then a new trainer is welcome.
    bool accepted = false;
    // Up to 50 tries 20 ms apart, each from a new socket so it counts as a new trainer. Refusals
    // are allowed only until the slot frees.
    for (int attempt = 0; attempt < 50 && !accepted; ++attempt) {
        TrainerClient next;
        ASSERT_TRUE(next.sendTo(M_sim.port(), "(init (version 9.4))" + NUL));
        std::string bytes;
        ASSERT_TRUE(next.receive(WAIT_MS, &bytes));
        accepted = bytes == "(init ok)" + NUL;
        if (!accepted) {
            EXPECT_EQ("(error already_have_offline_coach)" + NUL, bytes);
            usleep(20000);
        }
    }
    EXPECT_TRUE(accepted);
}

TEST_F(StandinSimulatorTest, MissingNulGetsAWarningFromVersion8On) {
    ASSERT_NO_FATAL_FAILURE(connect({"--kick-off-wait", "0"}));
    // Under 9.4 a command without its NUL gets a warning first and then its normal reply.
    ASSERT_TRUE(M_client.send("(check_ball)"));
    EXPECT_EQ("(warning message_not_null_terminated)", nextReply());
    EXPECT_EQ("(ok check_ball 0 in_field)", nextReply());

    TrainerClient old;
    StandinProcess sim;
    ASSERT_TRUE(sim.startOnFreePort({"--kick-off-wait", "0"}));
    ASSERT_TRUE(old.init(sim.port(), "7", 21, nullptr));
    ASSERT_TRUE(old.send("(check_ball)"));
    std::string bytes;
    ASSERT_TRUE(old.receiveReply(WAIT_MS, &bytes));
    EXPECT_EQ("(ok check_ball 0 in_field)" + NUL, bytes);
}

// ---------------------------------------------------------------------------
// Commands.

TEST_F(StandinSimulatorTest, RepliesToEachCommand) {
    ASSERT_NO_FATAL_FAILURE(connect({"--kick-off-wait", "0"}));
    // In order: later cases rely on the state that earlier ones leave.
    const struct {
        const char * cmd;
        // Replies in arrival order. Only the listed replies are read, so an unexpected extra
        // datagram would be taken as the next case's reply and fail that case. An empty list, as
        // for "(done)(look)", reads nothing.
        std::vector<std::string> replies;
    } cases[] = {
        {"(ear on)", {"(ok ear on)"}},
        {"(ear off)", {"(ok ear off)"}},
        {"(ear)", {"(error illegal_command_form)"}},
        {"(eye maybe)", {"(error illegal_command_form)"}},
        {"(ear on)", {"(ok ear on)"}},
        {"(LOOK)", {"(error unknown_command)"}},
        {"(bye)", {"(error unknown_command)"}},
        {"look", {"(error illegal_command_form)"}},
        {"", {"(error illegal_command_form)"}},
        {"(change_mode)", {"(error illegal_command_form)"}},
        {"(change_mode kick_off)", {"(error illegal_mode)"}},
        {"(change_mode before_kick_off)", {"(hear referee 0 before_kick_off)", "(ok change_mode)"}},
        {"(change_mode goal_l)", {"(ok change_mode)"}},
        {"(change_mode illegal_defense_r)",
         {"(hear referee 0 illegal_defense_r)", "(ok change_mode)"}},
        {"(move (ball) 1 2)", {"(ok move)"}},
        {"(move (ball) 1 2 45)", {"(ok move)"}},
        {"(move (ball) 1 2 0 0.5)", {"(error illegal_command_form)"}},
        {"(move (ball) 1 2 0 0.5 0.5 extra)", {"(ok move)"}},
        {"(move (ball) 1)", {"(error illegal_object_form)"}},
        {"(move (ball) nan 2)", {"(error illegal_object_form)"}},
        {"(move (b) 1 2)", {"(error illegal_object_form)"}},
        {"(move ball 1 2)", {"(error illegal_object_form)"}},
        {"(move (player ORVANE2007 12) 1 2)", {"(error illegal_object_form)"}},
        {"(move (player ORVANE2007 0) 1 2)", {"(error illegal_object_form)"}},
        {"(move (p \"ORVANE2007\" 1) 1 2)", {"(error illegal_object_form)"}},
        {"(move (player ORVANE2007 1) 1 2 3 4 5)", {"(error illegal_command_form)"}},
        {"(move (player ORVANE2007 1) -20 0 400)", {"(ok move)"}},
        {"(move (player Nobody 4) 1 2)", {"(ok move)"}},
        {"(move (player Opp 9) 1 2)", {"(ok move)"}},
        {"(change_player_type ORVANE2007 1 17)", {"(ok change_player_type ORVANE2007 1 17)"}},
        {"(change_player_type Opp 2 0)", {"(ok change_player_type Opp 2 0)"}},
        {"(change_player_type Nobody 1 3)", {"(warning no_team_found)"}},
        {"(change_player_type ORVANE2007 1 18)", {"(error out_of_range_player_type)"}},
        {"(change_player_type ORVANE2007 1 -1)", {"(error out_of_range_player_type)"}},
        {"(change_player_type ORVANE2007 9 3)", {"(warning no_such_player)"}},
        {"(change_player_type ORVANE2007 1 goalie)", {"(error illegal_command_form)"}},
        {"(change_player_type ORVANE2007 1)", {"(error illegal_command_form)"}},
        {"(say hello there)", {"(hear 0 referee \"hello there\")", "(ok say)"}},
        {"(say hello!)", {"(hear 0 referee \"hello\")", "(ok say)"}},
        {"(say (a+b)*2 <x>)", {"(hear 0 referee \"(a+b)*2 <x>\")", "(ok say)"}},
        {"(say \"quoted\")", {"(error illegal_command_form)"}},
        {"(say)", {"(error illegal_command_form)"}},
        {"(compression 10)", {"(error illegal_command_form)"}},
        {"(compression)", {"(error illegal_command_form)"}},
        {"(compression -1)", {"(ok compression -1)"}},
        {"(recover)", {"(ok recover)\n"}},
        {"(team_names)", {"(ok team_names (team l ORVANE2007) (team r Opp))\n"}},
        {"(look)(check_ball)",
         {"(ok look 0 ((g r) 52.5 0) ((g l) -52.5 0) ((b) 1 2 0.5 0.5) "
          "((p \"ORVANE2007\" 1) -20 0 0 0 180 0) ((p \"ORVANE2007\" 2) -6 -37 0 0 0 0) "
          "((p \"ORVANE2007\" 3) -9 -37 0 0 0 0) ((p \"Opp\" 1) 3 -37 0 0 0 0) "
          "((p \"Opp\" 2) 6 -37 0 0 0 0))"}},
        {"(done)(look)", {}},
        {"(check_ball)", {"(ok check_ball 0 in_field)"}},
    };
    for (const auto & c : cases) {
        SCOPED_TRACE(c.cmd);
        ASSERT_TRUE(M_client.send(c.cmd + NUL));
        for (const std::string & expected : c.replies) {
            EXPECT_EQ(expected, nextReply());
        }
    }
}

TEST_F(StandinSimulatorTest, LongSayMessagesAreCut) {
    ASSERT_NO_FATAL_FAILURE(connect({"--kick-off-wait", "0"}));
    EXPECT_EQ("(ok ear on)", command("(ear on)"));
    const std::string msg(200, 'a');
    // A 200-character message comes back as its first 128 characters.
    EXPECT_EQ("(hear 0 referee \"" + std::string(128, 'a') + "\")", command("(say " + msg + ")"));
    EXPECT_EQ("(ok say)", nextReply());
}

TEST_F(StandinSimulatorTest, CheckBallTellsWhereTheBallIs) {
    ASSERT_NO_FATAL_FAILURE(connect({"--kick-off-wait", "0"}));
    const struct {
        const char * pos;
        const char * status;
    } cases[] = {
        {"0 0", "in_field"},          {"52.585 34.085", "in_field"}, {"52.6 0", "goal_r"},
        {"-55.025 7.04", "goal_l"},   {"-53 7.1", "out_of_field"},   {"-55.1 0", "out_of_field"},
        {"10 -34.1", "out_of_field"},
    };
    // Positions just either side of a line show where each status starts. For example, (52.585,
    // 34.085) is in_field but (10, -34.1) is out_of_field; (-55.025, 7.04) is goal_l but (-53,
    // 7.1) is out_of_field.
    for (const auto & c : cases) {
        SCOPED_TRACE(c.pos);
        EXPECT_EQ("(ok move)", command(std::string("(move (ball) ") + c.pos + ")"));
        EXPECT_EQ(std::string("(ok check_ball 0 ") + c.status + ")", command("(check_ball)"));
    }
}

TEST_F(StandinSimulatorTest, OldProtocolsUseLongNames) {
    // Protocol 6 sends only "(init ok)", hence expected 1. One player per side keeps the object
    // list short.
    ASSERT_NO_FATAL_FAILURE(connect({"--kick-off-wait", "0", "--left-count", "1", "--right-count",
                                     "1", "--right-goalie", "--cycle-ms", "10"},
                                    "6", 1));
    EXPECT_EQ("(ok ear on)", command("(ear on)"));
    EXPECT_EQ("(ok move)", command("(move (player ORVANE2007 1) -3 -37 45)"));
    EXPECT_EQ("(ok move)", command("(move (ball) 0 0 0 1 -1)"));
    // The same object list ends both the look reply and the sight, which differ only in their
    // heads.
    const std::string objects =
        " 0 ((goal r) 52.5 0) ((goal l) -52.5 0) ((ball) 0 0 1 -1) "
        "((player ORVANE2007 1) -3 -37 45 0 0 0) ((player Opp 1) 3 -37 0 0 0 0))";
    EXPECT_EQ("(ok look" + objects, command("(look)"));
    // Under protocol 6 the said text arrives as a referee hearing, unquoted and without a separate
    // cycle layout.
    EXPECT_EQ("(hear referee 0 hi)", command("(say hi)"));
    EXPECT_EQ("(ok say)", nextReply());
    EXPECT_EQ("(ok eye on)", command("(eye on)"));
    EXPECT_EQ("(see" + objects, nextSight());
}

// ---------------------------------------------------------------------------
// The clock.

TEST_F(StandinSimulatorTest, ClockStaysAtZeroUntilKickOff) {
    ASSERT_NO_FATAL_FAILURE(connect({"--kick-off-wait", "0", "--cycle-ms", "5"}));
    EXPECT_EQ("(ok ear on)", command("(ear on)"));
    EXPECT_EQ("(ok eye on)", command("(eye on)"));
    // Twenty sights, about 100 ms at 5 ms cycles, all at time 0 even though kick-off-wait is 0.
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(0, cycleOf(nextSight()));
    }
    // Extra words after a command are ignored.
    EXPECT_EQ("(hear referee 0 kick_off_l)", command("(start now)"));
    EXPECT_EQ("(ok start)", nextReply());
    long last = 0;
    // After kick-off each sight is exactly one cycle after the one before, starting at 1.
    for (int i = 0; i < 10; ++i) {
        const long t = cycleOf(nextSight());
        EXPECT_EQ(last + 1, t);
        last = t;
    }
    // Away from time 0, (start) changes nothing.
    EXPECT_EQ("(ok start)", command("(start)"));
}

TEST_F(StandinSimulatorTest, KicksOffByItselfAfterTheWait) {
    ASSERT_NO_FATAL_FAILURE(connect({"--kick-off-wait", "30", "--cycle-ms", "10"}));
    EXPECT_EQ("(ok ear on)", command("(ear on)"));
    EXPECT_EQ("(ok eye on)", command("(eye on)"));
    std::vector<std::string> sights;
    std::string bytes;
    // Collects every sight that arrives before the kick-off hearing; all of them must still be at
    // time 0.
    ASSERT_TRUE(M_client.receiveReply(WAIT_MS, &bytes, &sights));
    EXPECT_EQ("(hear referee 0 kick_off_l)", text(bytes));
    ASSERT_FALSE(sights.empty());
    for (const std::string & s : sights) {
        EXPECT_EQ(0, cycleOf(s));
    }
    EXPECT_EQ(1, cycleOf(nextSight()));
}

TEST_F(StandinSimulatorTest, StoppingModesFreezeTheClock) {
    ASSERT_NO_FATAL_FAILURE(connect({"--kick-off-wait", "0", "--cycle-ms", "5"}));
    EXPECT_EQ("(ok eye on)", command("(eye on)"));
    EXPECT_EQ("(ok change_mode)", command("(change_mode play_on)"));
    // Waits until the clock has reached at least 3, so it is known to be running.
    const long running = cycleOf(sightAtOrAfter(3));
    const char * const stopping[] = {
        "offside_l",         "goal_r",        "foul_push_l", "back_pass_r",
        "free_kick_fault_l", "catch_fault_r", "time_over"};
    for (const char * mode : stopping) {
        SCOPED_TRACE(mode);
        EXPECT_EQ("(ok change_mode)", command(std::string("(change_mode ") + mode + ")"));
        // The first sight after the change may already be a cycle later, so it supplies the frozen
        // value and the next five must repeat it.
        const long frozen = cycleOf(nextSight());
        EXPECT_GE(frozen, running);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(frozen, cycleOf(nextSight()));
        }
        // free_kick_l restarts the clock before the next stopping mode is tried.
        EXPECT_EQ("(ok change_mode)", command("(change_mode free_kick_l)"));
        EXPECT_GT(cycleOf(sightAtOrAfter(frozen + 1)), frozen);
    }
}

TEST_F(StandinSimulatorTest, TimeOverEndsTheRunWithStatusZero) {
    // A scripted trainer from the handshake to the end of the game.
    ASSERT_NO_FATAL_FAILURE(
        connect({"--cycles", "50", "--cycle-ms", "10", "--kick-off-wait", "0"}));
    EXPECT_EQ("(ok ear on)", command("(ear on)"));
    EXPECT_EQ("(ok eye on)", command("(eye on)"));
    EXPECT_EQ("(hear referee 0 kick_off_l)", command("(start)"));
    EXPECT_EQ("(ok start)", nextReply());
    EXPECT_EQ("(ok move)", command("(move (ball) 0 0 0 2 0)"));
    const std::string play_on = command("(change_mode play_on)");
    // The hearing carries the current cycle. That cycle depends on timing, so it is read back from
    // the message itself.
    EXPECT_EQ("(hear referee " + std::to_string(cycleOf(play_on)) + " play_on)", play_on);
    EXPECT_EQ("(ok change_mode)", nextReply());
    std::vector<std::string> sights;
    std::string bytes;
    ASSERT_TRUE(M_client.receiveReply(WAIT_MS, &bytes, &sights));
    const long end = cycleOf(text(bytes));
    EXPECT_EQ("(hear referee " + std::to_string(end) + " time_over)", text(bytes));
    ASSERT_FALSE(sights.empty());
    // Sights before the announcement are from earlier cycles only.
    EXPECT_LT(cycleOf(sights.back()), end);
    // The last sight follows the announcement, at the same time.
    ASSERT_TRUE(M_client.receive(WAIT_MS, &bytes));
    EXPECT_EQ(end, cycleOf(text(bytes)));
    int status = -1;
    ASSERT_TRUE(M_sim.waitExit(WAIT_MS, &status));
    EXPECT_EQ(0, status);
}

TEST_F(StandinSimulatorTest, AStrangersFirstWordKicksOff) {
    ASSERT_TRUE(M_sim.startOnFreePort({"--kick-off-wait", "0", "--cycle-ms", "5"}));
    // A command from a socket that has not sent init gets no answer, yet the clock starts, as the
    // later sight past cycle 0 shows.
    ASSERT_TRUE(M_client.sendTo(M_sim.port(), "(look)" + NUL));
    std::string bytes;
    EXPECT_FALSE(M_client.receive(200, &bytes)) << bytes;
    // init on the same socket is then accepted.
    ASSERT_TRUE(M_client.init(M_sim.port(), "9.4", 21, nullptr));
    EXPECT_EQ("(ok eye on)", command("(eye on)"));
    EXPECT_GT(cycleOf(sightAtOrAfter(3)), 0);
}

// ---------------------------------------------------------------------------
// Motion.

TEST_F(StandinSimulatorTest, BallSlowsByBallDecay) {
    // --ball-rand 0 removes the noise, so the motion is exact up to printing.
    ASSERT_NO_FATAL_FAILURE(
        connect({"--kick-off-wait", "0", "--ball-rand", "0", "--cycle-ms", "5"}));
    EXPECT_EQ("(ok move)", command("(move (ball) -30 10 0 2.5 -1)"));
    EXPECT_EQ("(ok eye on)", command("(eye on)"));
    EXPECT_EQ("(ok change_mode)", command("(change_mode play_on)"));
    std::vector<double> before = objectNumbers(sightAtOrAfter(1), "((b)");
    for (int i = 0; i < 10; ++i) {
        const std::string sight = nextSight();
        const std::vector<double> now = objectNumbers(sight, "((b)");
        ASSERT_EQ(4u, now.size()) << sight;
        // Six significant digits on each side of the sum.
        EXPECT_NEAR(before[0] + before[2], now[0], 2e-4);
        EXPECT_NEAR(before[1] + before[3], now[1], 2e-4);
        // Velocity shrinks by 0.94 per cycle: 2.5 becomes 2.35, and -1 becomes -0.94.
        EXPECT_NEAR(0.94 * before[2], now[2], 1e-5);
        EXPECT_NEAR(0.94 * before[3], now[3], 1e-5);
        before = now;
    }
}

TEST_F(StandinSimulatorTest, LeftPlayerOneRunsToTheBallAndStopsWithinReach) {
    ASSERT_NO_FATAL_FAILURE(
        connect({"--kick-off-wait", "0", "--ball-rand", "0", "--cycle-ms", "5"}));
    EXPECT_EQ("(ok move)", command("(move (ball) 10 0)"));
    EXPECT_EQ("(ok move)", command("(move (player ORVANE2007 1) -10 0)"));
    EXPECT_EQ("(ok eye on)", command("(eye on)"));
    EXPECT_EQ("(ok change_mode)", command("(change_mode play_on)"));
    const std::string p1 = "((p \"ORVANE2007\" 1)";
    // Starts at the placed position, so the first step is measured from there.
    std::vector<double> last = {-10, 0};
    double dist = 20.0;
    for (int i = 0; i < 40; ++i) {
        const std::string sight = nextSight();
        const std::vector<double> p = objectNumbers(sight, p1);
        ASSERT_EQ(6u, p.size()) << sight;
        const double step = std::hypot(p[0] - last[0], p[1] - last[1]);
        // No single cycle may move him farther than 1.05, plus print rounding.
        EXPECT_LE(step, 1.05 + 1e-4) << sight;
        // Distance to the ball at (10, 0), which was placed with no velocity.
        dist = std::hypot(10 - p[0], 0 - p[1]);
        last = p;
    }
    // Within the smallest kickable area of any type, and standing still.
    EXPECT_LT(dist, 0.98);
    EXPECT_GT(dist, 0.3);
    // Elements 2 and 3 of his numbers are his velocity, and both must be 0.
    EXPECT_EQ(std::vector<double>({0, 0}), std::vector<double>(last.begin() + 2, last.begin() + 4));
    // The others stay where they were put.
    EXPECT_EQ(std::vector<double>({-6, -37, 0, 0, 0, 0}),
              objectNumbers(nextSight(), "((p \"ORVANE2007\" 2)"));
}

// The chasers named on the command line run; left player 1, not named, stays.
TEST_F(StandinSimulatorTest, NamedChasersRunToTheBall) {
    ASSERT_NO_FATAL_FAILURE(connect(
        {"--kick-off-wait", "0", "--ball-rand", "0", "--cycle-ms", "5", "--chasers", "l2,r1"}));
    EXPECT_EQ("(ok move)", command("(move (ball) 0 0)"));
    EXPECT_EQ("(ok move)", command("(move (player ORVANE2007 1) -5 0)"));
    EXPECT_EQ("(ok move)", command("(move (player ORVANE2007 2) -10 0)"));
    EXPECT_EQ("(ok move)", command("(move (player Opp 1) 10 0)"));
    EXPECT_EQ("(ok eye on)", command("(eye on)"));
    EXPECT_EQ("(ok change_mode)", command("(change_mode play_on)"));
    std::string sight;
    // Thirty cycles at up to about 1.05 per cycle are enough for a 10-unit run.
    for (int i = 0; i < 30; ++i) {
        sight = nextSight();
    }
    // Left player 1 starts 5 away from the ball at the origin and must end exactly 5 away. The
    // named chasers must end between 0.3 and 0.98 from it.
    const struct {
        const char * head;
        double dist_min;
        double dist_max;
    } cases[] = {
        {"((p \"ORVANE2007\" 1)", 5.0, 5.0},
        {"((p \"ORVANE2007\" 2)", 0.3, 0.98},
        {"((p \"Opp\" 1)", 0.3, 0.98},
    };
    for (const auto & c : cases) {
        const std::vector<double> p = objectNumbers(sight, c.head);
        ASSERT_EQ(6u, p.size()) << sight;
        const double dist = std::hypot(p[0], p[1]);
        EXPECT_GE(dist, c.dist_min - 1e-4) << c.head;
        EXPECT_LE(dist, c.dist_max + 1e-4) << c.head;
    }
}

// A chaser told to kick sends the ball at the goal; over the line between the
// posts it is a goal only with --goals: announced with the new score, then the
// kick-off of the other side from the centre.
TEST_F(StandinSimulatorTest, KickedBallScoresOnlyWithGoals) {
    for (bool goals : {true, false}) {
        SCOPED_TRACE(goals);
        StandinProcess sim;
        TrainerClient client;
        std::vector<std::string> args = {"--kick-off-wait", "0",   "--ball-rand",   "0",
                                         "--cycle-ms",      "5",   "--chasers",     "l1",
                                         "--chaser-kick",   "2.5", "--right-goalie"};
        if (goals) {
            args.push_back("--goals");
        }
        ASSERT_TRUE(sim.startOnFreePort(args));
        ASSERT_TRUE(client.init(sim.port(), "9.4", 21, nullptr));
        std::vector<std::string> replies;
        std::string bytes;
        // The ball at 41.5 and player 1 a unit behind it at 40.5, so he reaches it at once and
        // kicks it towards the right goal at 52.5.
        for (const char * cmd : {"(move (ball) 41.5 0)", "(move (player ORVANE2007 1) 40.5 0)",
                                 "(ear on)", "(eye on)", "(change_mode play_on)"}) {
            std::string bytes;
            ASSERT_TRUE(client.send(cmd + NUL));
            ASSERT_TRUE(client.receiveReply(WAIT_MS, &bytes));
            replies.push_back(text(bytes));
        }
        // The change is announced before it is confirmed.
        EXPECT_EQ("(hear referee 0 play_on)", replies.back());
        ASSERT_TRUE(client.receiveReply(WAIT_MS, &bytes));
        EXPECT_EQ("(ok change_mode)", text(bytes));
        // The referee's texts, and the first sight after the last of them.
        std::vector<std::string> heard;
        std::string after;
        // Reads 40 datagrams. Each hearing clears after, so after ends up as the first sight that
        // followed the last hearing.
        for (int i = 0; i < 40; ++i) {
            ASSERT_TRUE(client.receive(WAIT_MS, &bytes));
            if (!isSight(bytes)) {
                heard.push_back(text(bytes));
                after.clear();
            } else if (after.empty()) {
                after = text(bytes);
            }
        }
        // Without --goals no hearing may come at all.
        if (!goals) {
            EXPECT_TRUE(heard.empty()) << heard.front();
            continue;
        }
        ASSERT_EQ(2u, heard.size());
        // Both hearings carry the same cycle, taken from the first.
        const std::string t = std::to_string(cycleOf(heard[0]));
        EXPECT_EQ("(hear referee " + t + " goal_l_1)", heard[0]);
        EXPECT_EQ("(hear referee " + t + " kick_off_r)", heard[1]);
        // After the goal the ball is back at the centre with no velocity, the right goalie at 50
        // and left player 1 at -4.
        EXPECT_EQ(std::vector<double>({0, 0, 0, 0}), objectNumbers(after, "((b)"));
        EXPECT_EQ(std::vector<double>({50, 0, 0, 0, 0, 0}),
                  objectNumbers(after, "((p \"Opp\" 1 goalie)"));
        EXPECT_EQ(std::vector<double>({-4, 0, 0, 0, 0, 0}),
                  objectNumbers(after, "((p \"ORVANE2007\" 1)"));
    }
}

TEST_F(StandinSimulatorTest, TheSeedFixesTheNoise) {
    // Five sights after kick-off from each of three runs. The two runs with seed 7 must be
    // identical, and the run with seed 8 must differ.
    std::vector<std::string> runs[3];
    const char * const seeds[] = {"7", "7", "8"};
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(seeds[run]);
        StandinProcess sim;
        ASSERT_TRUE(sim.startOnFreePort({"--kick-off-wait", "0", "--cycle-ms", "5", "--seed",
                                         seeds[run], "--ball-rand", "0.1"}));
        TrainerClient client;
        ASSERT_TRUE(client.init(sim.port(), "9.4", 21, nullptr));
        std::string bytes;
        ASSERT_TRUE(client.send("(move (ball) 0 0 0 3 0)" + NUL));
        ASSERT_TRUE(client.receiveReply(WAIT_MS, &bytes));
        ASSERT_TRUE(client.send("(eye on)" + NUL));
        ASSERT_TRUE(client.receiveReply(WAIT_MS, &bytes));
        ASSERT_TRUE(client.send("(start)" + NUL));
        ASSERT_TRUE(client.receiveReply(WAIT_MS, &bytes));
        while (runs[run].size() < 5 && client.receiveSight(WAIT_MS, &bytes)) {
            // Sights from cycle 0, before the ball starts moving, are skipped.
            if (cycleOf(bytes) > 0) {
                runs[run].push_back(bytes);
            }
        }
        ASSERT_EQ(5u, runs[run].size());
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_NE(runs[0], runs[2]);
}

// ---------------------------------------------------------------------------
// Synchronous mode.

TEST_F(StandinSimulatorTest, SynchModeWaitsForDone) {
    // The 10 s think timeout far exceeds the 300 ms silence check below, so that silence shows the
    // wait for (done).
    ASSERT_NO_FATAL_FAILURE(connect(
        {"--synch", "--cycle-ms", "5", "--think-timeout-ms", "10000", "--kick-off-wait", "0"}));
    // The eye first: a trainer with its eye off is not waited for.
    EXPECT_EQ("(ok eye on)", command("(eye on)"));
    std::string bytes;
    // Right after the eye reply come a sight at cycle 0 and then "(think)".
    ASSERT_TRUE(M_client.receive(WAIT_MS, &bytes));
    EXPECT_EQ(0, cycleOf(text(bytes)));
    ASSERT_TRUE(M_client.receive(WAIT_MS, &bytes));
    ASSERT_EQ("(think)" + NUL, bytes);
    // Commands are run while the simulator waits.
    EXPECT_EQ("(ok change_mode)", command("(change_mode play_on)"));
    // Without (done) the next cycle does not come.
    EXPECT_FALSE(M_client.receive(300, &bytes)) << bytes;
    // Each (done) brings exactly the next cycle.
    long t = -1;
    // Each (done) brings one sight and one "(think)", and the sight is exactly one cycle after the
    // previous one.
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(M_client.send("(done)" + NUL));
        ASSERT_TRUE(M_client.receive(WAIT_MS, &bytes));
        if (t >= 0) {
            ASSERT_EQ(t + 1, cycleOf(text(bytes))) << text(bytes);
        }
        t = cycleOf(text(bytes));
        ASSERT_GT(t, 0) << text(bytes);
        ASSERT_TRUE(M_client.receive(WAIT_MS, &bytes));
        ASSERT_EQ("(think)" + NUL, bytes);
    }
}

TEST_F(StandinSimulatorTest, SynchModeGoesOnWithoutDone) {
    ASSERT_NO_FATAL_FAILURE(connect(
        {"--synch", "--cycle-ms", "5", "--think-timeout-ms", "50", "--kick-off-wait", "0"}));
    EXPECT_EQ("(ok eye on)", command("(eye on)"));
    EXPECT_EQ("(ok change_mode)", command("(change_mode play_on)"));
    const long first = cycleOf(nextSight());
    EXPECT_EQ(first + 1, cycleOf(nextSight()));
    EXPECT_EQ(first + 2, cycleOf(nextSight()));
}

// ---------------------------------------------------------------------------
// Compression.

TEST_F(StandinSimulatorTest, CompressedExchangeDecodesWithAFreshInflater) {
    ASSERT_NO_FATAL_FAILURE(connect({"--kick-off-wait", "0", "--cycle-ms", "10"}));
    // Levels are set in this sequence. header is the expected first two bytes of a compressed
    // reply at that level.
    const struct {
        int level;
        const char * header;
    } cases[] = {{0, "7801"}, {1, "7801"}, {9, "78da"}, {3, "785e"}};
    bool compressed = false;
    for (const auto & c : cases) {
        SCOPED_TRACE(c.level);
        const std::string request = "(compression " + std::to_string(c.level) + ")" + NUL;
        // The first request goes as plain text. Later ones go compressed at level 6, since
        // compression is already on by then.
        ASSERT_TRUE(M_client.send(compressed ? deflateDatagram(request, 6, false) : request));
        std::string bytes;
        ASSERT_TRUE(M_client.receive(WAIT_MS, &bytes));
        std::string reply = bytes;
        // The reply goes out at the setting in force before it.
        if (compressed) {
            // A compression request's reply uses the setting in force before it: plain for the
            // first request, compressed afterwards.
            ASSERT_TRUE(inflateDatagram(bytes, &reply));
        }
        compressed = true;
        EXPECT_EQ("(ok compression " + std::to_string(c.level) + ")" + NUL, reply);
        ASSERT_TRUE(M_client.send(deflateDatagram("(check_ball)" + NUL, 6, false)));
        ASSERT_TRUE(M_client.receive(WAIT_MS, &bytes));
        EXPECT_EQ(c.header, toHex(bytes.substr(0, 2)));
        // Each compressed reply ends with the four bytes a zlib sync flush leaves, so the stream
        // is not finished.
        EXPECT_EQ("0000ffff", toHex(bytes.substr(bytes.size() - 4)));
        ASSERT_TRUE(inflateDatagram(bytes, &reply));
        EXPECT_EQ("(ok check_ball 0 in_field)" + NUL, reply);
    }
    // Plain text, raw deflate and gzip are dropped; later good datagrams work.
    std::string raw = deflateDatagram("(look)" + NUL, 6, false).substr(2);
    // None of these gets a reply, so the next datagram read belongs to the eye-on command below.
    const std::string dropped[] = {"(look)" + NUL, raw, fromHex("1f8b0800000000000003")};
    for (const std::string & d : dropped) {
        ASSERT_TRUE(M_client.send(d));
    }
    ASSERT_TRUE(M_client.send(deflateDatagram("(eye on)" + NUL, 1, true)));
    std::string bytes;
    std::string reply;
    ASSERT_TRUE(M_client.receive(WAIT_MS, &bytes));
    ASSERT_TRUE(inflateDatagram(bytes, &reply));
    EXPECT_EQ("(ok eye on)" + NUL, reply);
    ASSERT_TRUE(M_client.receive(WAIT_MS, &bytes));
    ASSERT_TRUE(inflateDatagram(bytes, &reply));
    EXPECT_EQ(0, cycleOf(text(reply)));
    // Turning it off: the reply is still compressed, then plain text again.
    ASSERT_TRUE(M_client.send(deflateDatagram("(compression -1)" + NUL, 3, false)));
    // Sights keep arriving compressed, and the loop skips them until the reply. The loop also ends
    // on a timeout or a failed inflate.
    while (M_client.receive(WAIT_MS, &bytes) && inflateDatagram(bytes, &reply) && isSight(reply)) {
    }
    EXPECT_EQ("(ok compression -1)" + NUL, reply);
    // After compression is turned off, command reads a plain-text reply again.
    EXPECT_EQ("(ok check_ball 0 in_field)", command("(check_ball)"));
}

// ---------------------------------------------------------------------------
// The program around the loop.

TEST_F(StandinSimulatorTest, RecordsEveryCommandWithItsCycle) {
    // mkstemp creates a unique file. It is closed at once and only its path goes to --record.
    char path[] = "/tmp/standin_record_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_NO_FATAL_FAILURE(
        connect({"--record", path, "--cycles", "60", "--cycle-ms", "5", "--kick-off-wait", "0"}));
    EXPECT_EQ("(ok eye on)", command("(eye on)"));
    EXPECT_EQ("(ok change_mode)", command("(change_mode play_on)"));
    // Lets the clock reach 5 so check_ball is recorded at a nonzero cycle.
    sightAtOrAfter(5);
    const std::string check = command("(check_ball)");
    M_client.send("(done)");
    int status = -1;
    ASSERT_TRUE(M_sim.waitExit(WAIT_MS, &status));
    EXPECT_EQ(0, status);
    // The check_ball reply carries the cycle at which it was run, which must match its record
    // line.
    const long t = cycleOf(check);
    const std::vector<std::string> lines = vesk::test_support::readLines(path);
    std::remove(path);
    // One line per datagram received: the handshake, three commands and (done), each as "cycle
    // text" without the NUL.
    ASSERT_EQ(5u, lines.size());
    EXPECT_EQ("0 (init (version 9.4))", lines[0]);
    EXPECT_EQ("0 (eye on)", lines[1]);
    EXPECT_EQ("0 (change_mode play_on)", lines[2]);
    EXPECT_EQ(std::to_string(t) + " (check_ball)", lines[3]);
    // Without its NUL, and still recorded.
    EXPECT_GE(std::atol(lines[4].c_str()), t);
    EXPECT_EQ(" (done)", lines[4].substr(lines[4].find(' ')));
}

TEST(StandinProgramTest, ExitsAfterASilence) {
    StandinProcess sim;
    ASSERT_TRUE(sim.startOnFreePort({"--silence-ms", "200"}));
    int status = -1;
    ASSERT_TRUE(sim.waitExit(WAIT_MS, &status));
    EXPECT_EQ(2, status);
}

TEST(StandinProgramTest, HelpAndBadOptions) {
    {
        StandinProcess sim;
        // start rather than startOnFreePort, so no --port is added.
        ASSERT_TRUE(sim.start({"--help"}));
        EXPECT_EQ("Usage: standin_simulator [options]", sim.firstLine());
        // Read until stdout closes. The help, minus its first line, is searched for an option and
        // one full entry.
        const std::string help = sim.readRest(WAIT_MS);
        EXPECT_NE(std::string::npos, help.find("--synch"));
        EXPECT_NE(std::string::npos,
                  help.find("  --chaser-speed FRACTION\n"
                            "                         a chaser runs at most FRACTION of his own "
                            "type's top\n"
                            "                         speed (player_speed_max), 0 < FRACTION <= 1 "
                            "(default 1)\n"))
            << help;
        int status = -1;
        ASSERT_TRUE(sim.waitExit(WAIT_MS, &status));
        EXPECT_EQ(0, status);
    }
    const std::vector<std::string> bad[] = {
        {"--bogus"},
        {"--port", "70000"},
        {"--left-count", "12"},
        {"--cycle-ms", "0"},
        {"--left-team", "a b"},
        {"--right-team", "ORVANE2007"},
        {"--cycles"},
        {"--ball-rand", "x"},
        {"stray"},
        {"--chasers", "x1"},
        {"--chasers", "l12"},
        {"--chasers", "l1,"},
        {"--chaser-kick", "-1"},
        {"--chaser-stop", "-0.5"},
        {"--chaser-speed", "0"},
        {"--chaser-speed", "1.5"},
        {"--chaser-speed", "-0.5"},
        {"--truth", "/nonexistent-dir/truth.jsonl"},
    };
    for (const std::vector<std::string> & args : bad) {
        SCOPED_TRACE(args[0]);
        StandinProcess sim;
        EXPECT_FALSE(sim.start(args));
        int status = -1;
        ASSERT_TRUE(sim.waitExit(WAIT_MS, &status));
        EXPECT_EQ(1, status);
    }
}

}  // namespace standin_test
