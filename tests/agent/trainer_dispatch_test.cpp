/*
 * Drives a trainer agent by handing simulator messages straight to parse() and checking four
 * things: what it logs to the captured streams, what it sends to a loopback peer, how its clock,
 * visual sensor and world model change, and whether the run stays connected. Most cases use the
 * fixture's start() and share its peer, client and trainer. Cases that need an unanswered init, or
 * a clean run for each table row, build their own through startFresh(). Process-wide state such as
 * the player type set and the server parameters is put back by restorer objects, so results do not
 * depend on the order tests run in.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/common/data_files.h"
#include "tests/common/player_type_set_restorer.h"
#include "tests/common/trainer_fixture.h"
#include "vesk/agent/trainer_agent.h"
#include "vesk/common/diagnostics.h"
#include "vesk/geometry/vector_2d.h"
#include "vesk/network/basic_client.h"
#include "vesk/world/game_mode.h"
#include "vesk/world/global_player_object.h"
#include "vesk/world/global_visual_sensor.h"
#include "vesk/world/global_world_model.h"
#include "vesk/world/player_type_set.h"

namespace vesk {
namespace {

using test_support::captureDiagnostics;
using test_support::nul;
using test_support::Output;

// A cycle 0 global view with both goals, the ball at the centre and one player per team, the
// second flagged as goalie. Parsing it names both teams and yields two players, as
// SeeGlobalUpdatesSensorAndWorldModel checks.
const char SEE_GLOBAL_0[] =
    "(see_global 0 ((g r) 52.5 0) ((g l) -52.5 0) ((b) 0 0 0 0) "
    "((p \"ORVANE2007\" 1) -3 -37 0 0 0 0) ((p \"Opp\" 1 goalie) 3 -37 0 0 0 0))";

// Only the cycle and the ball's x vary, so a test can tell from the ball position which message
// the sensor or the world model last took. std::to_string prints the double with six decimals, so
// 1.0 gives "1.000000".
std::string seeGlobal(long cycle, double ball_x) {
    return "(see_global " + std::to_string(cycle) + " ((g r) 52.5 0) ((g l) -52.5 0) ((b) " +
           std::to_string(ball_x) + " 0 0 0) ((p \"ORVANE2007\" 1) -3 -37 0 0 0 0))";
}

// A trainer of its own against a peer of its own, started, its init taken:
// for cases that each need a run that has not yet been answered.
void startFresh(test_support::LoopbackPeer & peer, BasicClient & client,
                test_support::TestTrainer & trainer) {
    // The string must outlive argv, which holds its c_str() until init() has read it.
    const std::string port = std::to_string(peer.port());
    const char * argv[] = {"trainer", "--host", "127.0.0.1", "--port", port.c_str()};
    // An ASSERT inside the lambda returns only from the lambda; the failure is still recorded, and
    // the caller carries on.
    captureDiagnostics([&] {
        ASSERT_TRUE(trainer.init(&client, 5, argv));
        ASSERT_TRUE(trainer.handleStart());
    });
    // Drains the init command the trainer just sent, so a case's later receiveAll() sees only what
    // that case caused.
    peer.receiveAll();
}

// The trainer talks to a loopback peer; messages are handed to parse()
// directly, as the drain loop would.
class TrainerDispatchTest : public test_support::TrainerFixture {
  protected:
    // Both standard streams are captured while the message is parsed, and the returned Output
    // carries them for comparison.
    Output parse(const std::string & msg) {
        return captureDiagnostics([&] { M_trainer.parse(msg.c_str()); });
    }
};

TEST_F(TrainerDispatchTest, HeadsThatAreOnlyLogged) {
    start();
    // Connected: an error is no longer the answer to the init.
    parse("(init ok)");
    // Drops the (eye on) that the init reply triggers, so the check at the end sees only what the
    // table's messages sent.
    M_peer.receiveAll();
    // Score, error and warning heads go to stderr, while ok replies go to stdout. A long ok reply
    // is logged cut to its first words plus "...", a short one in full, and a trailing newline in
    // the message is kept, giving two in the log. Unknown heads, a bare "(ok)" and the empty
    // message all get the unsupported line with its different prefix.
    struct Case {
        const char * msg;
        const char * out;
        const char * err;
    } cases[] = {
        {"(score 10 1 0)", "", "trainer: [0, 0] recv score (score 10 1 0)\n"},
        {"(error unknown_command)", "", "trainer: [0, 0] recv (error unknown_command)\n"},
        {"(warning no_team_found)", "", "trainer: [0, 0] recv (warning no_team_found)\n"},
        {"(ok look 4 ((g r) 52.5 0) ((b) 0 0 0 0))", "trainer: [0, 0] recv (ok look ...\n", ""},
        {"(ok check_ball 5 in_field)", "trainer: [0, 0] recv (ok check_ball ...\n", ""},
        {"(ok eye on)", "trainer: [0, 0] recv (ok eye on)\n", ""},
        {"(ok ear off)", "trainer: [0, 0] recv (ok ear off)\n", ""},
        {"(ok move)", "trainer: [0, 0] recv (ok move)\n", ""},
        {"(ok recover)\n", "trainer: [0, 0] recv (ok recover)\n\n", ""},
        // The comparison covers the head's blank or closing parenthesis.
        {"(thinking)", "", "trainer:[0, 0] received unsupported Message : [(thinking)]\n"},
        {"(see_globalx 3)", "",
         "trainer:[0, 0] received unsupported Message : [(see_globalx 3)]\n"},
        {"(ok)", "", "trainer:[0, 0] received unsupported Message : [(ok)]\n"},
        {"(bye)", "", "trainer:[0, 0] received unsupported Message : [(bye)]\n"},
        {"", "", "trainer:[0, 0] received unsupported Message : []\n"},
    };
    // Each message is checked on both streams, with the message itself as the failure note.
    for (const Case & c : cases) {
        Output o = parse(c.msg);
        EXPECT_EQ(c.out, o.out) << c.msg;
        EXPECT_EQ(c.err, o.err) << c.msg;
    }
    // None of these heads ends the run or makes the trainer send anything.
    EXPECT_TRUE(M_client.isServerAlive());
    EXPECT_TRUE(M_peer.receiveAll().empty());
}

// With the command log off the replies are still read, and every line of the
// error stream stays.
TEST_F(TrainerDispatchTest, WithTheCommandLogOffRepliesAreReadWithoutALine) {
    start();
    parse("(init ok)");
    M_peer.receiveAll();
    // Captures the info and error streams for the rest of the test, so both can be checked after
    // several parses.
    test_support::DiagnosticsCapture capture;
    // Switched off only after the init reply has been drained, so the silence checked below comes
    // from the flag. The world updates at the end show the replies were still acted on.
    Diagnostics::i().setCommandLog(false);
    const char * const replies[] = {
        "(ok look 4 ((g r) 52.5 0) ((b) 0 0 0 0))",
        "(ok check_ball 5 in_field)",
        "(ok eye on)",
        "(ok move)",
        "(ok team_names (team l ORVANE2007) (team r Opp))",
        "(ok change_player_type Opp 1 4)",
    };
    for (const char * reply : replies) {
        M_trainer.parse(reply);
    }
    EXPECT_EQ("", capture.info());
    EXPECT_EQ("", capture.err());
    EXPECT_EQ("Opp", M_trainer.world().teamNameRight());
    EXPECT_EQ(4, M_trainer.world().heteroID(RIGHT, 1));

    // The error stream keeps its lines whatever the command log setting is.
    M_trainer.parse("(score 10 1 0)");
    M_trainer.parse("(error unknown_command)");
    M_trainer.parse("(warning no_team_found)");
    M_trainer.parse("(thinking)");
    EXPECT_EQ("", capture.info());
    EXPECT_EQ(
        "trainer: [0, 0] recv score (score 10 1 0)\n"
        "trainer: [0, 0] recv (error unknown_command)\n"
        "trainer: [0, 0] recv (warning no_team_found)\n"
        "trainer:[0, 0] received unsupported Message : [(thinking)]\n",
        capture.err());
}

TEST_F(TrainerDispatchTest, ThinkIsMatchedOnItsSevenCharacters) {
    start();
    // "(think)" is seven characters, and the text after it does not stop the match, so no
    // unsupported-message line appears.
    EXPECT_EQ("", parse("(think) and more").err);
    // The pending think is answered on the next action() with a single (done) datagram.
    captureDiagnostics([&] { M_trainer.action(); });
    EXPECT_EQ(std::vector<std::string>({nul("(done)")}), M_peer.receiveAll());
}

TEST_F(TrainerDispatchTest, MalformedCyclesAreReportedAndLeaveTheTime) {
    start();
    // The whole message is quoted in the report. A referee hear with no cycle at all fails the
    // same way.
    EXPECT_EQ("trainer: time parse error msg=[(see_global x)]\n", parse("(see_global x)").err);
    EXPECT_EQ("trainer: time parse error msg=[(hear referee)]\n", parse("(hear referee)").err);
    // Neither bad message moves the clock from (0, 0), and the sensor keeps (-1, 0), the time it
    // holds before any see.
    EXPECT_EQ(GameTime(0, 0), M_trainer.currentTime());
    EXPECT_EQ(GameTime(-1, 0), M_trainer.visualSensor().time());
}

TEST_F(TrainerDispatchTest, SeeGlobalUpdatesSensorAndWorldModel) {
    start();
    EXPECT_EQ("", parse(SEE_GLOBAL_0).err);
    // No play_on has come yet, so the clock is stopped. A see_global of cycle 0 counts the second
    // part up from 0 to 1 instead of leaving the time at (0, 0).
    EXPECT_EQ(GameTime(0, 1), M_trainer.currentTime());
    EXPECT_EQ(GameTime(0, 1), M_trainer.visualSensor().time());
    EXPECT_EQ(GameTime(0, 1), M_trainer.world().time());
    EXPECT_EQ("ORVANE2007", M_trainer.world().teamNameLeft());
    EXPECT_EQ("Opp", M_trainer.world().teamNameRight());
    // Both team names come from the quoted names in the one message.
    EXPECT_EQ(2u, M_trainer.world().players().size());
}

TEST_F(TrainerDispatchTest, ASecondSeeGlobalOfOneTimeStampChangesOnlyTheSensor) {
    start();
    parse("(hear referee 0 play_on)");
    parse(seeGlobal(5, 1.0));
    parse(seeGlobal(5, 2.0));
    // The sensor takes every message, so it holds the second ball x. The world model took only the
    // first of cycle 5 and keeps 1.0.
    EXPECT_DOUBLE_EQ(2.0, M_trainer.visualSensor().ball().pos().x);
    EXPECT_DOUBLE_EQ(1.0, M_trainer.world().ball().pos().x);
}

TEST_F(TrainerDispatchTest, ARefereeMessageBeforeItsCyclesSeeGlobalDoesNotHideIt) {
    start();
    parse("(hear referee 0 play_on)");
    parse(seeGlobal(1, 1.0));
    // The simulator announces a mode change with the new cycle before that
    // cycle's see_global.
    parse("(hear referee 2 kick_in_l)");
    // The referee message already moved the clock to cycle 2, yet this see_global of cycle 2 still
    // reaches the world model: the ball moves to 7.0 and the mode is KickIn.
    parse(seeGlobal(2, 7.0));
    EXPECT_DOUBLE_EQ(7.0, M_trainer.world().ball().pos().x);
    EXPECT_EQ(GameMode::KickIn, M_trainer.world().gameMode().type());
}

//
// hear and the referee
//

TEST_F(TrainerDispatchTest, RefereePlayOnStartsTheClock) {
    start();
    parse(SEE_GLOBAL_0);
    Output o = parse("(hear referee 0 play_on)");
    EXPECT_EQ("", o.err + o.out);
    // play_on arrives after the first see_global of cycle 0, so the time stays at (0, 1).
    EXPECT_EQ(GameTime(0, 1), M_trainer.currentTime());
    EXPECT_EQ(GameMode::PlayOn, M_trainer.world().gameMode().type());
    // The clock runs now: the next cycle is (1, 0) and a jump is silent.
    parse(seeGlobal(1, 0.0));
    // With the clock running, a new cycle resets the second part to 0: (0, 1) becomes (1, 0).
    EXPECT_EQ(GameTime(1, 0), M_trainer.currentTime());
    // A hear can jump the clock several cycles ahead, here from 1 to 4, without any report.
    o = parse("(hear 4 (p \"Opp\" 2) \"pass\")");
    EXPECT_EQ(GameTime(4, 0), M_trainer.currentTime());
    EXPECT_EQ("", o.err);
}

TEST_F(TrainerDispatchTest, TheTrainersOwnSayEchoChangesNothing) {
    start();
    parse("(hear referee 0 play_on)");
    parse(seeGlobal(3, 1.0));
    const GameTime world_time = M_trainer.world().time();
    // A quoted referee text is taken as the echo of the trainer's own say. The clock moves to its
    // cycle, but the mode, the world model time and the connection stay as they were.
    Output o = parse("(hear 3 referee \"move player\")");
    EXPECT_EQ("", o.err + o.out);
    EXPECT_EQ(GameTime(3, 0), M_trainer.currentTime());
    EXPECT_EQ(GameMode::PlayOn, M_trainer.world().gameMode().type());
    EXPECT_EQ(world_time, M_trainer.world().time());
    EXPECT_TRUE(M_client.isServerAlive());
}

TEST_F(TrainerDispatchTest, OlderRefereeFormWithTheCycleFirst) {
    start();
    // The cycle comes before the sender here, and the referee text is still parsed into mode and
    // side.
    parse("(hear 0 referee kick_off_l)");
    EXPECT_EQ(GameMode::KickOff, M_trainer.world().gameMode().type());
    EXPECT_EQ(LEFT, M_trainer.world().gameMode().side());
}

TEST_F(TrainerDispatchTest, AnUnknownRefereeTextChangesNothing) {
    start();
    parse(SEE_GLOBAL_0);
    // An unrecognised referee text logs nothing and leaves the mode at BeforeKickOff.
    Output o = parse("(hear referee 0 penalty_kick_l)");
    EXPECT_EQ("", o.err);
    EXPECT_EQ(GameMode::BeforeKickOff, M_trainer.world().gameMode().type());
    // The clock is still stopped: the next see_global of cycle 0 counts on.
    parse(SEE_GLOBAL_0);
    // The mode stays BeforeKickOff, so the clock is still stopped and a second see_global of cycle
    // 0 counts on to (0, 2).
    EXPECT_EQ(GameTime(0, 2), M_trainer.currentTime());
}

TEST_F(TrainerDispatchTest, GameEndStopsTheRunWithoutUpdatingTheWorldModel) {
    start();
    parse("(hear referee 0 play_on)");
    // time_over marks the server as gone and is not passed to the world model, which still shows
    // PlayOn. Nothing is sent in answer.
    Output o = parse("(hear referee 1 time_over)");
    EXPECT_EQ("", o.err + o.out);
    EXPECT_FALSE(M_client.isServerAlive());
    EXPECT_EQ(GameMode::PlayOn, M_trainer.world().gameMode().type());
    EXPECT_TRUE(M_peer.receiveAll().empty());
}

TEST_F(TrainerDispatchTest, HearFromAPlayerOnlyMovesTheTime) {
    start();
    parse("(hear referee 0 play_on)");
    parse(seeGlobal(10, 0.0));
    // A player's hear names the sender as (p "team" unum) after the cycle.
    Output o = parse("(hear 12 (p \"Opp\" 2) \"pass\")");
    EXPECT_EQ("", o.err + o.out);
    EXPECT_EQ(GameTime(12, 0), M_trainer.currentTime());
    // The older form puts the sender first and the cycle after it; only the time changes.
    o = parse("(hear (player Opp 2) 13 pass)");
    EXPECT_EQ(GameTime(13, 0), M_trainer.currentTime());
    EXPECT_EQ(GameMode::PlayOn, M_trainer.world().gameMode().type());
}

TEST_F(TrainerDispatchTest, MalformedHearMessages) {
    start();
    parse("(hear referee 4 play_on)");
    // The cycle is read, and the clock moved, before the sender or the mode fails to parse. That
    // is why the reports already show [5, 0] and [6, 0].
    EXPECT_EQ("trainer: [5, 0] *** ERROR *** failed to parse hear sender. [(hear 5\n",
              parse("(hear 5").err);
    EXPECT_EQ("trainer: [6, 0] playmode scan error. (hear referee 6)\n",
              parse("(hear referee 6)").err);
}

//
// The init reply
//

TEST_F(TrainerDispatchTest, InitOkWithTheDefaultsSwitchesOnlyTheEyeOn) {
    start();
    Output o = parse("(init ok)");
    // The command goes out and is logged on stdout with the "OK send command" prefix.
    EXPECT_EQ("OK send command [(eye on)]\n", o.out);
    EXPECT_EQ("", o.err);
    // Every datagram the trainer sends ends in a NUL, hence nul().
    EXPECT_EQ(std::vector<std::string>({nul("(eye on)")}), M_peer.receiveAll());
    EXPECT_TRUE(M_client.isServerAlive());
}

TEST_F(TrainerDispatchTest, InitOkFollowsTheConfiguration) {
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> sent;
    } cases[] = {
        {{"--use_eye", "false", "--use_ear", "true"}, {nul("(ear on)")}},
        {{"--compression", "1"}, {nul("(eye on)"), nul("(compression 1)")}},
        {{"--compression", "9", "--use_ear", "true"},
         {nul("(eye on)"), nul("(ear on)"), nul("(compression 9)")}},
        {{"--compression", "0"}, {nul("(eye on)")}},
        {{"--compression", "10"}, {nul("(eye on)")}},
    };
    for (const Case & c : cases) {
        test_support::LoopbackPeer peer;
        BasicClient client;
        test_support::TestTrainer trainer;
        // args owns the strings, so it must outlive argv, which only points into them.
        std::vector<std::string> args = {"trainer", "--host", "127.0.0.1", "--port",
                                         std::to_string(peer.port())};
        args.insert(args.end(), c.options.begin(), c.options.end());
        std::vector<const char *> argv;
        for (const std::string & a : args) {
            argv.push_back(a.c_str());
        }
        captureDiagnostics([&] {
            ASSERT_TRUE(trainer.init(&client, static_cast<int>(argv.size()), argv.data()));
            ASSERT_TRUE(trainer.handleStart());
            trainer.parse("(init ok)");
        });
        std::vector<std::string> sent = peer.receiveAll();
        ASSERT_FALSE(sent.empty());
        // The first datagram is the init command from handleStart(); only what the init reply
        // caused is compared.
        sent.erase(sent.begin());  // the init
        // The last option names the row in a failure message.
        EXPECT_EQ(c.sent, sent) << args.back();
    }
}

TEST_F(TrainerDispatchTest, ARefusedInitEndsTheRun) {
    // Any reply that is not exactly "(init ok)" counts as a refusal, including a reconnect and
    // "(init okay)".
    const char * replies[] = {"(init error)", "(reconnect 3)", "(init okay)"};
    for (const char * reply : replies) {
        test_support::LoopbackPeer peer;
        BasicClient client;
        test_support::TestTrainer trainer;
        startFresh(peer, client, trainer);
        Output o = captureDiagnostics([&] { trainer.parse(reply); });
        EXPECT_EQ(
            std::string("trainer: Failed to init trainer.. init reply message=[") + reply + "]\n",
            o.err);
        // A refusal marks the server as gone and the connection as failed, and sends nothing.
        EXPECT_FALSE(client.isServerAlive());
        EXPECT_TRUE(trainer.connectionFailed());
        EXPECT_TRUE(peer.receiveAll().empty());
    }
}

TEST_F(TrainerDispatchTest, AnErrorBeforeInitOkIsARefusal) {
    const char * const refusals[] = {"(error already_have_offline_coach)",
                                     "(error illegal_client_version)",
                                     "(error connected_offline_coach_without_coach_mode)"};
    for (const char * refusal : refusals) {
        test_support::LoopbackPeer peer;
        BasicClient client;
        test_support::TestTrainer trainer;
        startFresh(peer, client, trainer);
        // The run counts as failed from the start until "(init ok)" arrives, which
        // InitOkMakesTheRunAConnectedOne also shows.
        EXPECT_TRUE(trainer.connectionFailed());
        Output o = captureDiagnostics([&] { trainer.parse(refusal); });
        // An error head before the init reply is logged with its own refusal text, not as a plain
        // recv line.
        EXPECT_EQ(
            std::string("trainer: ***ERROR*** the simulator refused the init: ") + refusal + "\n",
            o.err);
        EXPECT_EQ("", o.out);
        EXPECT_FALSE(client.isServerAlive());
        EXPECT_TRUE(trainer.connectionFailed());
        EXPECT_TRUE(peer.receiveAll().empty());
    }
}

TEST_F(TrainerDispatchTest, InitOkMakesTheRunAConnectedOne) {
    start();
    EXPECT_TRUE(M_trainer.connectionFailed());
    parse("(init ok)");
    // After "(init ok)" the same error head is only logged and no longer ends the run.
    EXPECT_FALSE(M_trainer.connectionFailed());
    // Errors after it are only logged.
    EXPECT_EQ("trainer: [0, 0] recv (error unknown_command)\n",
              parse("(error unknown_command)").err);
    EXPECT_TRUE(M_client.isServerAlive());
    EXPECT_FALSE(M_trainer.connectionFailed());
}

// Below protocol 7 the global view is "(see " and the echo of the trainer's
// own say is a referee text without quotes; both as the real simulator sent
// them at protocol 5.
TEST_F(TrainerDispatchTest, OlderProtocolSeeAndSayEcho) {
    // The fixture's start() takes extra options; here it selects protocol 5 for this run.
    start({"--version", "5"});
    parse("(init ok)");
    // The older form writes goal, ball and player in full, with unquoted team names. For a player,
    // the third value is the body direction and the last two the velocity, as the checks below
    // read them.
    Output o = parse(
        "(see 0 ((goal r) 52.5 0) ((goal l) -52.5 0) ((ball) 5.30729 -1.87997 1.112 -0.420491) "
        "((player ORVANE2007 1) -10 5 90 0 0.5 -0.25) ((player Opp 1) 3 -37 0 0 0 0))");
    EXPECT_EQ("", o.err);
    EXPECT_EQ(GameTime(0, 1), M_trainer.currentTime());
    EXPECT_EQ(GameTime(0, 1), M_trainer.visualSensor().time());
    EXPECT_EQ(GameTime(0, 1), M_trainer.world().time());
    EXPECT_EQ("ORVANE2007", M_trainer.world().teamNameLeft());
    EXPECT_EQ("Opp", M_trainer.world().teamNameRight());
    ASSERT_EQ(2u, M_trainer.visualSensor().players().size());
    const GlobalPlayerObject & p = M_trainer.visualSensor().players()[0];
    EXPECT_EQ(-10.0, p.pos().x);
    EXPECT_EQ(5.0, p.pos().y);
    EXPECT_EQ(90.0, p.body().degree());
    EXPECT_EQ(0.5, p.vel().x);
    EXPECT_EQ(-0.25, p.vel().y);
    // The ball's third value is its x velocity.
    EXPECT_DOUBLE_EQ(1.112, M_trainer.visualSensor().ball().vel().x);

    const GameTime world_time = M_trainer.world().time();
    // An unquoted referee text at protocol 5 is still the say echo. The mode stays BeforeKickOff,
    // and neither the clock nor the world model time moves.
    o = parse("(hear referee 0 move player)");
    EXPECT_EQ("", o.err + o.out);
    EXPECT_EQ(GameTime(0, 1), M_trainer.currentTime());
    EXPECT_EQ(GameMode::BeforeKickOff, M_trainer.world().gameMode().type());
    EXPECT_EQ(world_time, M_trainer.world().time());
    EXPECT_TRUE(M_client.isServerAlive());
}

//
// Replies the trainer takes over
//

TEST_F(TrainerDispatchTest, CompressionReplySwitchesTheCodecOn) {
    start();
    // A level that is not a number is taken silently and leaves the codec off, so the next look
    // goes out as plain text.
    Output o = parse("(ok compression x)");
    EXPECT_EQ("", o.out + o.err);
    captureDiagnostics([&] { M_trainer.doLook(); });
    EXPECT_EQ(nul("(look)"), M_peer.receive());

    o = parse("(ok compression 3)");
    // A numeric level is logged, and every later command goes out compressed.
    EXPECT_EQ("trainer: [0, 0] set compression level 3\n", o.err);
    captureDiagnostics([&] { M_trainer.doLook(); });
    const std::string sent = M_peer.receive();
    // A zlib stream of its own, not the plain text.
    ASSERT_GE(sent.size(), 2u);
    // The first byte is compared with the zlib header byte, not with the '(' of plain text.
    EXPECT_EQ('\x78', sent[0]);
}

TEST_F(TrainerDispatchTest, TeamNamesReplies) {
    start();
    // An empty list is logged and leaves both names empty.
    Output o = parse("(ok team_names)");
    EXPECT_EQ("trainer: [0, 0] recv (ok team_names)\n", o.out);
    EXPECT_EQ("", M_trainer.world().teamNameLeft());

    parse("(ok team_names (team l Alpha))");
    EXPECT_EQ("Alpha", M_trainer.world().teamNameLeft());
    // A list naming one side sets only that side.
    EXPECT_EQ("", M_trainer.world().teamNameRight());

    o = parse("(ok team_names (team l Alpha) (team r Beta))\n");
    // The trailing newline of the message survives into the log, hence the double newline.
    EXPECT_EQ("trainer: [0, 0] recv (ok team_names (team l Alpha) (team r Beta))\n\n", o.out);
    EXPECT_EQ("Alpha", M_trainer.world().teamNameLeft());
    EXPECT_EQ("Beta", M_trainer.world().teamNameRight());
}

TEST_F(TrainerDispatchTest, LongTeamNamesAreCutToTheBuffer) {
    start();
    const std::string long_name(40, 'x');
    parse("(ok team_names (team l " + long_name + "))");
    // A 40-character name comes back as its first 31 characters. A 32-character name in
    // change_player_type is rejected instead; see MalformedChangePlayerTypeMessages.
    EXPECT_EQ(std::string(31, 'x'), M_trainer.world().teamNameLeft());
}

// The simulator's word sets the type of the player of the team it names,
// on whichever side that team plays; the other side's player keeps his.
TEST_F(TrainerDispatchTest, ChangePlayerTypeReplyTeachesTheWorldModel) {
    struct Case {
        const char * msg;
        const char * out;
        SideID side;
        int unum;
        int type;
    };
    const Case cases[] = {
        {"(ok change_player_type ORVANE2007 1 3)",
         "trainer: [0, 0] recv (ok change_player_type ORVANE2007 1 3)\n", LEFT, 1, 3},
        {"(ok change_player_type Opp 1 4)",
         "trainer: [0, 0] recv (ok change_player_type Opp 1 4)\n", RIGHT, 1, 4},
        {"(change_player_type Opp 2 4)", "", RIGHT, 2, 4},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.msg);
        test_support::LoopbackPeer peer;
        BasicClient client;
        test_support::TestTrainer trainer;
        // A fresh trainer per row keeps one row's type from showing up in the next.
        startFresh(peer, client, trainer);
        const GlobalWorldModel & world = trainer.world();
        captureDiagnostics(
            [&] { trainer.parse("(ok team_names (team l ORVANE2007) (team r Opp))"); });
        Output o = captureDiagnostics([&] { trainer.parse(c.msg); });
        EXPECT_EQ(c.out, o.out);
        EXPECT_EQ("", o.err);
        EXPECT_EQ(c.type, world.heteroID(c.side, c.unum));
        EXPECT_EQ(GlobalWorldModel::TYPE_SET, world.playerTypeSource(c.side, c.unum));
        const SideID other = c.side == LEFT ? RIGHT : LEFT;
        // The same uniform number on the other side keeps type 0 with TYPE_START.
        EXPECT_EQ(0, world.heteroID(other, c.unum));
        EXPECT_EQ(GlobalWorldModel::TYPE_START, world.playerTypeSource(other, c.unum));
    }
}

// Sending the change is no word of it: only the reply sets the type.
TEST_F(TrainerDispatchTest, ChangePlayerTypeCountsOnlyOnceConfirmed) {
    start();
    parse("(ok team_names (team l ORVANE2007) (team r Opp))");
    // Sending the command succeeds, but the world model still shows type 0 from TYPE_START until
    // the reply at the next step.
    captureDiagnostics([&] { ASSERT_TRUE(M_trainer.doChangePlayerType("ORVANE2007", 1, 3)); });
    EXPECT_EQ(0, M_trainer.world().heteroID(LEFT, 1));
    EXPECT_EQ(GlobalWorldModel::TYPE_START, M_trainer.world().playerTypeSource(LEFT, 1));
    parse("(ok change_player_type ORVANE2007 1 3)");
    EXPECT_EQ(3, M_trainer.world().heteroID(LEFT, 1));
    EXPECT_EQ(GlobalWorldModel::TYPE_SET, M_trainer.world().playerTypeSource(LEFT, 1));
}

TEST_F(TrainerDispatchTest, ChangePlayerTypeNamesAnUnknownTeam) {
    start();
    // With no names known, an unknown team takes the first unnamed side, left before right; Beta
    // then takes the right.
    parse("(change_player_type Alpha 5 2)");
    EXPECT_EQ("Alpha", M_trainer.world().teamNameLeft());
    EXPECT_EQ(2, M_trainer.world().heteroID(LEFT, 5));
    parse("(ok change_player_type Beta 7 1)");
    EXPECT_EQ("Beta", M_trainer.world().teamNameRight());
    EXPECT_EQ(1, M_trainer.world().heteroID(RIGHT, 7));
    // Both sides are named: a third team changes nothing on either side.
    parse("(ok change_player_type Gamma 5 6)");
    parse("(change_player_type Gamma 7 6)");
    EXPECT_EQ(2, M_trainer.world().heteroID(LEFT, 5));
    EXPECT_EQ(0, M_trainer.world().heteroID(RIGHT, 5));
    EXPECT_EQ(GlobalWorldModel::TYPE_START, M_trainer.world().playerTypeSource(RIGHT, 5));
    EXPECT_EQ(0, M_trainer.world().heteroID(LEFT, 7));
    EXPECT_EQ(1, M_trainer.world().heteroID(RIGHT, 7));
    EXPECT_EQ("Alpha", M_trainer.world().teamNameLeft());
    EXPECT_EQ("Beta", M_trainer.world().teamNameRight());
}

TEST_F(TrainerDispatchTest, MalformedChangePlayerTypeMessages) {
    start();
    // In order: a non-numeric unum, a negative unum, a negative type, a missing type, and a
    // 32-character name. Each is reported with the whole message, and none gives the left side a
    // name.
    const std::string bad[] = {
        "(change_player_type Alpha x 2)",
        "(change_player_type Alpha -1 2)",
        "(change_player_type Alpha 3 -2)",
        "(change_player_type Alpha 3)",
        "(change_player_type " + std::string(32, 'a') + " 1 2)",
    };
    for (const std::string & msg : bad) {
        Output o = parse(msg);
        EXPECT_EQ("trainer: [0, 0] ***ERROR*** parse error. " + msg + "\n", o.err);
    }
    EXPECT_EQ("", M_trainer.world().teamNameLeft());
}

TEST_F(TrainerDispatchTest, PlayerTypeMessagesFillTheTypeSet) {
    // Put the process-wide type set back afterwards, so that no other test
    // depends on the order in which they run.
    const test_support::PlayerTypeSetRestorer restore_types;
    start();
    const PlayerType * before = nullptr;
    // The lookup of the missing id runs under capture, so any line it writes stays out of the
    // test's output.
    captureDiagnostics([&] { before = PlayerTypeSet::i().get(17); });
    ASSERT_EQ(nullptr, before);
    parse(
        "(player_type (id 17)(player_speed_max 1.1)(stamina_inc_max 40)(player_decay 0.45)"
        "(inertia_moment 6)(dash_power_rate 0.0055)(player_size 0.3)(kickable_margin 0.8)"
        "(kick_rand 0.15)(extra_stamina 60)(effort_max 0.9)(effort_min 0.5))");
    // The player_type message has added id 17 to the process-wide set.
    const PlayerType * type = PlayerTypeSet::i().get(17);
    ASSERT_NE(nullptr, type);
}

TEST_F(TrainerDispatchTest, ServerParamsSwitchSynchronousMode) {
    start();
    ASSERT_FALSE(ServerParam::i().synchMode());
    // A server_param message is applied to the process-wide ServerParam without any output.
    Output o = parse("(server_param (synch_mode 1)(simulator_step 40))");
    EXPECT_EQ("", o.out);
    EXPECT_EQ("", o.err);
    EXPECT_TRUE(ServerParam::i().synchMode());
    EXPECT_EQ(40, ServerParam::i().simulatorStep());
}

TEST_F(TrainerDispatchTest, InitOkSetsTheIntervalToTheSimulatorStep) {
    start();
    parse("(server_param (simulator_step 40))");
    ASSERT_EQ(40, ServerParam::i().simulatorStep());
    parse("(init ok)");
    // The init reply copies the simulator step, here 40 ms, into the client's interval.
    EXPECT_EQ(40, M_client.intervalMSec());
}

// Without synchronous mode, a slowed-down simulator stretches the interval
// to step times factor; a factor below 2 or synchronous mode leaves it.
TEST_F(TrainerDispatchTest, SlowDownFactorStretchesTheInterval) {
    struct Case {
        const char * params;
        // Step 100 with factor 2 gives 200, and 50 with 3 gives 150. Factor 1, or synch_mode 1,
        // leaves the interval as read just before the parse.
        long expected;  // -1: the interval before
    };
    const Case cases[] = {
        {"(synch_mode 0)(simulator_step 100)(slow_down_factor 2)", 200},
        {"(synch_mode 0)(simulator_step 50)(slow_down_factor 3)", 150},
        {"(synch_mode 0)(simulator_step 100)(slow_down_factor 1)", -1},
        {"(synch_mode 1)(simulator_step 100)(slow_down_factor 2)", -1},
    };
    start();
    for (const Case & c : cases) {
        // Restores the server parameters after each row, so the next row starts from the same mode
        // and step.
        const ParamRestorer restore;
        const long before = M_client.intervalMSec();
        parse(std::string("(server_param ") + c.params + ")");
        EXPECT_EQ(c.expected < 0 ? before : c.expected, M_client.intervalMSec()) << c.params;
    }
}

//
// The judge of the player types
//

// The ball, left player 7 and a still right player 2, every number exact.
std::string typeScene(long cycle, const Vector2D & ball_pos, const Vector2D & ball_vel,
                      const Vector2D & pos, const Vector2D & vel, double body) {
    std::ostringstream os;
    // 17 significant digits let each double survive the text round trip exactly, so the judge sees
    // the positions this test computed.
    os.precision(17);
    os << "(see_global " << cycle << " ((g r) 52.5 0) ((g l) -52.5 0) ((b) " << ball_pos.x << ' '
       << ball_pos.y << ' ' << ball_vel.x << ' ' << ball_vel.y << ") ((p \"ORVANE2007\" 7) "
       << pos.x << ' ' << pos.y << ' ' << vel.x << ' ' << vel.y << ' ' << body
       << " 0) ((p \"Opp\" 2) 30 -20 0 0 0 0))";
    return os.str();
}

// The trainer's own judge watches the left team, whose types nobody told:
// a left player who turns while his speed decays as only the real type 14's
// does, and who then kicks the ball farther than type 0 reaches, is counted
// as that type, and the contradiction is said once.
TEST_F(TrainerDispatchTest, TheTypeJudgeReadsTheTrainersWorldModel) {
    const test_support::PlayerTypeSetRestorer restore_types;
    start();
    parse("(init ok)");
    // The player types the real simulator announced.
    for (const std::string & line : test_support::readDataLines("worldmodel_player_types_v9.txt")) {
        ASSERT_EQ("", parse(line).err);
    }
    ASSERT_NE(nullptr, PlayerTypeSet::i().get(14));

    const double decay = 0.476374;  // type 14's player_decay
    Vector2D ball(2.651374, 10.0);
    Vector2D ball_vel;
    Vector2D pos(0.0, 10.0);
    Vector2D vel(1.0, 0.0);
    double body = 0.0;
    // One cycle of motion without a dash: the position adds the velocity, the velocity is scaled
    // by type 14's decay, and the body turns by turn degrees.
    auto coast = [&](double turn) {
        pos += vel;
        vel *= decay;
        body += turn;
    };
    test_support::DiagnosticsCapture capture;
    auto feed = [&](const std::string & msg) { M_trainer.parse(msg.c_str()); };
    // kick_off and then play_on at cycle 1 start the clock, so each later see_global opens a new
    // cycle.
    feed("(hear referee 0 kick_off_l)");
    feed(typeScene(0, ball, ball_vel, pos, vel, body));
    feed("(hear referee 1 play_on)");
    feed(typeScene(1, ball, ball_vel, pos, vel, body));
    // The speed falls from 1.0 to 0.476374 and then to about 0.2269 while the body turns 30
    // degrees each cycle. The player reaches x 1.476374, about 1.175 from the ball at x 2.651374.
    for (long cycle = 2; cycle <= 3; ++cycle) {
        coast(30.0);
        feed(typeScene(cycle, ball, ball_vel, pos, vel, body));
    }
    // The kick: the ball leaves from within type 14's reach only.
    coast(0.0);
    // About the position a ball at (2.651374, 10) given (1.5, 0.3) reaches after one step: 1.5 and
    // 0.3 times the 0.94 decay used below give this velocity.
    ball = Vector2D(4.15, 10.3);
    ball_vel = Vector2D(1.41, 0.282);
    feed(typeScene(4, ball, ball_vel, pos, vel, body));
    // Player and ball keep moving for three more cycles.
    for (long cycle = 5; cycle <= 7; ++cycle) {
        coast(30.0);
        ball += ball_vel;
        ball_vel *= 0.94;
        feed(typeScene(cycle, ball, ball_vel, pos, vel, body));
    }

    // The contradiction is dated cycle 4, the cycle of the kick, and the whole error stream holds
    // only this line.
    EXPECT_EQ(
        "[4, 0] player type contradicted: left ORVANE2007 7 known as type 0 (start) moves as "
        "type 14; counted as type 14 (estimated) from now on\n",
        capture.err());
    EXPECT_EQ(14, M_trainer.world().heteroID(LEFT, 7));
    EXPECT_EQ(GlobalWorldModel::TYPE_ESTIMATED, M_trainer.world().playerTypeSource(LEFT, 7));
    // The right player, whom the judge does not watch, keeps type 0.
    EXPECT_EQ(0, M_trainer.world().heteroID(RIGHT, 2));
}

}  // namespace
}  // namespace vesk
