/*
 * Exercises the trainer agent through TrainerFixture against a local peer: start-up and option
 * handling, the exact text and log line of every command, and handleTimeout's init resends and
 * silence deadline. It also covers the stopped and running clocks of TrainerAgentImpl and which
 * incoming batches lead to a decision. Messages reach the trainer through M_peer.send followed by
 * a single handleMessage. M_decisions records the game time of each decision, and M_on_action lets
 * a test act inside one. Output is captured per call, so each expectation sees only what the
 * wrapped step printed.
 */
#include "vesk/agent/trainer_agent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/trainer_fixture.h"
#include "vesk/agent/trainer_agent_impl.h"
#include "vesk/agent/trainer_command.h"
#include "vesk/agent/trainer_move_player_command.h"
#include "vesk/common/diagnostics.h"
#include "vesk/network/basic_client.h"

namespace vesk {
namespace {

using test_support::captureDiagnostics;
using test_support::captureOutput;
using test_support::nul;
using test_support::Output;

// A see_global of the newer grammar with one left player at (x, y).
std::string seeGlobal(long cycle, double ball_x = 0.0, double player_x = -3.0) {
    // Only the cycle and the two x coordinates vary. std::to_string writes six decimals, so -3.0
    // becomes -3.000000.
    return "(see_global " + std::to_string(cycle) + " ((g r) 52.5 0) ((g l) -52.5 0) ((b) " +
           std::to_string(ball_x) + " 0 0 0) ((p \"Foo\" 1) " + std::to_string(player_x) +
           " -37 0 0 0 0))";
}

class TrainerAgentTest : public test_support::TrainerFixture {
  protected:
    // The peer sends the batch; the trainer handles one wake-up.
    Output deliver(const std::vector<std::string> & batch) {
        for (const std::string & msg : batch) {
            M_peer.send(msg);
        }
        // Every message is queued before the single handleMessage call, so one wake-up sees the
        // whole batch; the one-decision-per-batch tests depend on this.
        return captureDiagnostics([&] { M_trainer.handleMessage(); });
    }
};

// A freshly constructed trainer, before any init: neutral side, audio memory present, time (0, 0)
// and port 6001.
TEST(TrainerAgentConstructionTest, WorldModelIsNeutralAndHoldsTheHeardMessageMemory) {
    test_support::TestTrainer trainer;
    EXPECT_EQ(NEUTRAL, trainer.world().ourSide());
    EXPECT_TRUE(trainer.world().audioMemory());
    EXPECT_EQ(GameTime(0, 0), trainer.currentTime());
    EXPECT_EQ(6001, trainer.config().port());
}

TEST_F(TrainerAgentTest, StartConnectsAndSendsTheInitWithTheConfiguredVersion) {
    start();
    EXPECT_EQ("trainer: send init\n", M_start_output.err);
    EXPECT_EQ("OK send command [(init (version 9.4))]\n", M_start_output.out);
    EXPECT_TRUE(M_client.isServerAlive());
}

// An empty --host passes init but is refused by handleStart, which leaves the client unconnected
// and writes nothing to standard output.
TEST_F(TrainerAgentTest, StartWithAnEmptyHostFails) {
    const char * argv[] = {"trainer", "--host", ""};
    bool started = true;
    Output o = captureDiagnostics([&] {
        ASSERT_TRUE(M_trainer.init(&M_client, 3, argv));
        started = M_trainer.handleStart();
    });
    EXPECT_FALSE(started);
    EXPECT_EQ("trainer: ***ERROR*** server host name is empty\n", o.err);
    EXPECT_EQ("", o.out);
    EXPECT_FALSE(M_client.isServerAlive());
}

// Parsing stops at --help, so the later --port 7 is never read.
TEST_F(TrainerAgentTest, HelpFailsTheInitialisationWithoutConnecting) {
    const char * argv[] = {"trainer", "--help", "--port", "7"};
    bool ok = true;
    // The help the user asked for goes to standard output itself.
    Output o = captureOutput([&] { ok = M_trainer.init(&M_client, 4, argv); });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(M_client.isServerAlive());
    EXPECT_NE(std::string::npos, o.out.find("System options:\n"));
    EXPECT_NE(std::string::npos, o.out.find("Trainer options:\n"));
    // Nothing was read past the help request.
    EXPECT_EQ(6001, M_trainer.config().port());
}

// Without a connected server, sendInitCommand refuses and writes only to the error stream.
TEST_F(TrainerAgentTest, InitIsNotSentToADeadServer) {
    const char * argv[] = {"trainer"};
    ASSERT_TRUE(M_trainer.init(&M_client, 1, argv));
    bool sent = true;
    Output o = captureDiagnostics([&] { sent = M_trainer.sendInitCommand(); });
    EXPECT_FALSE(sent);
    EXPECT_EQ("trainer: server is not alive\n", o.err);
    EXPECT_EQ("", o.out);
}

// A (done) is sent without an OK line. A move with uniform number 0 is refused before sending, so
// the peer receives nothing within 50 ms.
TEST_F(TrainerAgentTest, CommandsAreLoggedExceptDoneAndEmptyTextsAreNotSent) {
    start();
    bool result = false;
    Output o = captureDiagnostics([&] { result = M_trainer.doRecover(); });
    EXPECT_TRUE(result);
    EXPECT_EQ("OK send command [(recover)]\n", o.out);
    EXPECT_EQ(nul("(recover)"), M_peer.receive());

    o = captureDiagnostics([&] { result = M_trainer.sendCommand(TrainerDoneCommand()); });
    EXPECT_TRUE(result);
    EXPECT_EQ("", o.out);
    EXPECT_EQ(nul("(done)"), M_peer.receive());

    // A move of uniform number 0 writes nothing.
    o = captureDiagnostics([&] { result = M_trainer.doMovePlayer("Foo", 0, Vector2D(1.0, 2.0)); });
    EXPECT_FALSE(result);
    EXPECT_EQ("", o.out);
    EXPECT_EQ("TranierMovePlayerCommand: illegal uniform number\n", o.err);
    EXPECT_EQ("", M_peer.receive(50));
}

// Each trainer operation maps to one protocol text. An AngleDeg adds a fourth number to the player
// move, and doKickOff sends (start).
TEST_F(TrainerAgentTest, EveryCommandOperationSendsItsText) {
    start();
    struct Case {
        std::function<bool()> op;
        const char * text;
    } cases[] = {
        {[&] { return M_trainer.doMoveBall(Vector2D(0, 0), Vector2D(1.5, -0.5)); },
         "(move (ball) 0 0 0 1.5 -0.5)"},
        {[&] { return M_trainer.doMovePlayer("Foo", 1, Vector2D(-10, 5)); },
         "(move (player Foo 1) -10 5)"},
        {[&] { return M_trainer.doMovePlayer("Foo", 1, Vector2D(-10, 5), AngleDeg(90)); },
         "(move (player Foo 1) -10 5 90)"},
        {[&] { return M_trainer.doRecover(); }, "(recover)"},
        {[&] { return M_trainer.doChangeMode(PM_PlayOn); }, "(change_mode play_on)"},
        {[&] { return M_trainer.doChangePlayerType("Foo", 1, 3); }, "(change_player_type Foo 1 3)"},
        {[&] { return M_trainer.doSay("move player"); }, "(say move player)"},
        {[&] { return M_trainer.doKickOff(); }, "(start)"},
        {[&] { return M_trainer.doEye(true); }, "(eye on)"},
        {[&] { return M_trainer.doEar(false); }, "(ear off)"},
        {[&] { return M_trainer.doTeamNames(); }, "(team_names)"},
        {[&] { return M_trainer.doLook(); }, "(look)"},
        {[&] { return M_trainer.doCheckBall(); }, "(check_ball)"},
    };
    // Each case must both log its OK line and deliver its text to the peer in the form nul()
    // gives.
    for (const Case & c : cases) {
        bool result = false;
        Output o = captureDiagnostics([&] { result = c.op(); });
        EXPECT_TRUE(result) << c.text;
        EXPECT_EQ(std::string("OK send command [") + c.text + "]\n", o.out);
        EXPECT_EQ(nul(c.text), M_peer.receive());
    }
}

// init alone opens no connection, so the say is reported as failed on standard output and nothing
// goes to the error stream.
TEST_F(TrainerAgentTest, ACommandWithoutAConnectionIsReportedAsFailed) {
    const char * argv[] = {"trainer"};
    ASSERT_TRUE(M_trainer.init(&M_client, 1, argv));
    bool result = true;
    Output o = captureDiagnostics([&] { result = M_trainer.doSay("hello"); });
    EXPECT_FALSE(result);
    EXPECT_EQ("failed to send command [(say hello)]\n", o.out);
    EXPECT_EQ("", o.err);
}

// The command log off: the commands go out without a line, a command that
// could not be sent is still said, and so are errors.
TEST_F(TrainerAgentTest, WithTheCommandLogOffCommandsGoOutWithoutALine) {
    // The capture spans the whole test, so info() gathers every line. With the log off, the failed
    // send of the unconnected trainer is the only info line.
    start();
    test_support::DiagnosticsCapture capture;
    Diagnostics::i().setCommandLog(false);
    EXPECT_TRUE(M_trainer.doRecover());
    EXPECT_TRUE(M_trainer.doMoveBall(Vector2D(0, 0), Vector2D(1.5, -0.5)));
    EXPECT_EQ(nul("(recover)"), M_peer.receive());
    EXPECT_EQ(nul("(move (ball) 0 0 0 1.5 -0.5)"), M_peer.receive());
    EXPECT_FALSE(M_trainer.doMovePlayer("Foo", 0, Vector2D(1.0, 2.0)));
    EXPECT_EQ("", capture.info());
    EXPECT_EQ("TranierMovePlayerCommand: illegal uniform number\n", capture.err());

    // A second trainer with a fresh, unconnected client shows that a send failure is still
    // reported while the command log is off.
    test_support::TestTrainer unconnected;
    const char * argv[] = {"trainer"};
    BasicClient client;
    ASSERT_TRUE(unconnected.init(&client, 1, argv));
    EXPECT_FALSE(unconnected.doSay("hello"));
    EXPECT_EQ("failed to send command [(say hello)]\n", capture.info());
}

// With a 5 s wait, a timeout at exactly 5000 ms keeps the client alive and 5100 ms ends it. No
// message is printed, because (init ok) had arrived.
TEST_F(TrainerAgentTest, SilenceEndsTheRunOnlyWhenTheWaitIsStrictlyLonger) {
    start({"--server_wait_seconds", "5"});
    // (init ok) marks the run as connected, which is why the later silence is not a failure.
    captureDiagnostics([&] { M_trainer.parse("(init ok)"); });
    M_peer.receiveAll();
    Output o = captureDiagnostics([&] { M_trainer.handleTimeout(50, 5000); });
    EXPECT_TRUE(M_client.isServerAlive());
    o = captureDiagnostics([&] { M_trainer.handleTimeout(51, 5100); });
    EXPECT_FALSE(M_client.isServerAlive());
    EXPECT_EQ("", o.out + o.err);
    // A connected run that goes silent is no failure.
    EXPECT_FALSE(M_trainer.connectionFailed());
}

// The init goes out again each time the waited time passes a new whole second. At 1000 and 2000 it
// is resent, at 1100 and 1900 it is not. At 3100 it is resent once for the third second, even
// though 3000 itself was never seen.
TEST_F(TrainerAgentTest, TheInitGoesOutAgainEverySecondUntilAnyReply) {
    start({"--server_wait_seconds", "5"});
    const std::string init = nul("(init (version 9.4))");
    struct Step {
        int waited_msec;
        bool resent;
    } steps[] = {{100, false},  {900, false}, {1000, true},  {1100, false},
                 {1900, false}, {2000, true}, {2900, false}, {3100, true}};
    for (const Step & step : steps) {
        Output o = captureDiagnostics(
            [&] { M_trainer.handleTimeout(step.waited_msec / 100, step.waited_msec); });
        if (step.resent) {
            EXPECT_EQ(init, M_peer.receive()) << step.waited_msec;
            EXPECT_EQ("OK send command [(init (version 9.4))]\n", o.out);
            EXPECT_EQ("trainer: send init\n", o.err);
        } else {
            EXPECT_EQ("", o.out + o.err) << step.waited_msec;
        }
    }
    EXPECT_TRUE(M_peer.receiveAll().empty());

    // Any reply ends the repeats, even one that is not "(init ok)".
    captureDiagnostics([&] { M_trainer.parse("(warning message_not_null_terminated)"); });
    Output o = captureDiagnostics([&] { M_trainer.handleTimeout(50, 4100); });
    EXPECT_EQ("", o.out + o.err);
    EXPECT_TRUE(M_peer.receiveAll().empty());
    // Without "(init ok)" the run has still failed, and says how.
    o = captureDiagnostics([&] { M_trainer.handleTimeout(51, 5100); });
    EXPECT_EQ("trainer: ***ERROR*** no (init ok) from 127.0.0.1:" + std::to_string(M_peer.port()) +
                  " within 5 seconds.\n",
              o.err);
    EXPECT_TRUE(M_trainer.connectionFailed());
}

// With a 1 s wait and no reply at all, 1000 ms is still within the wait. At 1100 ms the server is
// marked dead, one "no reply" line with the singular "second" is printed, and no further init is
// sent.
TEST_F(TrainerAgentTest, NoReplyWithinTheWaitIsAFailureWithOneLine) {
    start({"--server_wait_seconds", "1"});
    captureDiagnostics([&] { M_trainer.handleTimeout(10, 1000); });
    // Drains the init texts sent so far, so the final check sees only what follows.
    M_peer.receiveAll();
    EXPECT_TRUE(M_client.isServerAlive());
    Output o = captureDiagnostics([&] { M_trainer.handleTimeout(11, 1100); });
    EXPECT_FALSE(M_client.isServerAlive());
    EXPECT_EQ("", o.out);
    EXPECT_EQ("trainer: ***ERROR*** no reply from 127.0.0.1:" + std::to_string(M_peer.port()) +
                  " within 1 second.\n",
              o.err);
    EXPECT_TRUE(M_trainer.connectionFailed());
    EXPECT_TRUE(M_peer.receiveAll().empty());
}

// A wait of 3000000 s is 3000000000 ms, beyond a 32-bit int. 2000000000 ms must still count as
// within it.
TEST_F(TrainerAgentTest, ALargeWaitDoesNotOverflow) {
    start({"--server_wait_seconds", "3000000"});
    captureDiagnostics([&] { M_trainer.handleTimeout(1000, 2000000000); });
    EXPECT_TRUE(M_client.isServerAlive());
}

// Without init no client is registered: the two handlers only report that, and handleStart fails
// silently.
TEST(TrainerAgentWithoutClientTest, HandlersSayThatNoClientIsRegistered) {
    test_support::TestTrainer trainer;
    Output o = captureDiagnostics([&] { trainer.handleMessage(); });
    EXPECT_EQ("TrainerAgent::handleMessage(). Client is not registered.\n", o.err);
    o = captureDiagnostics([&] { trainer.handleTimeout(1, 10); });
    EXPECT_EQ("TrainerAgent::handleTimeout(). Client is not registered.\n", o.err);
    bool started = true;
    o = captureDiagnostics([&] { started = trainer.handleStart(); });
    EXPECT_FALSE(started);
    EXPECT_EQ("", o.err + o.out);
}

// handleExit marks the server dead and prints "finished."; finalize prints the same line again.
TEST_F(TrainerAgentTest, ExitMarksTheServerDeadAndSaysFinished) {
    start();
    // "finished." is written straight to the descriptor, as a signal
    // handler must.
    Output o = captureOutput([&] { M_trainer.handleExit(); });
    EXPECT_FALSE(M_client.isServerAlive());
    EXPECT_EQ("trainer: finished.\n", o.err);
    EXPECT_EQ("", o.out);
    // Nothing goes to the simulator: a trainer has no goodbye.
    EXPECT_EQ("", M_peer.receive(50));

    o = captureOutput([&] { M_trainer.finalize(); });
    EXPECT_EQ("trainer: finished.\n", o.err);
}

//
// Time bookkeeping
//

TEST(TrainerAgentImplTest, StoppedClockCountsDecisionsWithinOneCycle) {
    // While the cycle is stopped, a by-sense update at the same cycle raises the stopped count,
    // and a non-sense update at that cycle keeps it. A new cycle resets the count to 0. A jump of
    // more than one cycle, or a step back, is still taken but reported.
    test_support::TestTrainer trainer;
    TrainerAgentImpl & impl = trainer.impl();
    ASSERT_TRUE(impl.M_server_cycle_stopped);
    struct Step {
        long cycle;
        bool by_sense;
        GameTime expected;
        const char * err;
    } steps[] = {
        {0, true, GameTime(0, 1), ""},
        {0, true, GameTime(0, 2), ""},
        {0, false, GameTime(0, 2), ""},
        {1, false, GameTime(1, 0), ""},
        {1, true, GameTime(1, 1), ""},
        {3, true, GameTime(3, 0),
         "trainer: server cycle stopped mode: previous server time is incorrect?? [1, 1] -> 3\n"},
        {2, true, GameTime(2, 0),
         "trainer: server cycle stopped mode: previous server time is incorrect?? [3, 0] -> 2\n"},
    };
    for (const Step & s : steps) {
        Output o = captureDiagnostics([&] { impl.updateCurrentTime(s.cycle, s.by_sense); });
        EXPECT_EQ(s.expected, impl.M_current_time) << s.cycle;
        EXPECT_EQ(s.err, o.err);
    }
}

// play_on followed by updateServerStatus clears the stopped flag. A second reading of cycle 12 by
// sense then leaves the count at 0 and prints nothing. goal_l_1 stops the clock again.
TEST(TrainerAgentImplTest, RunningClockTakesEveryCycleSilently) {
    test_support::TestTrainer trainer;
    TrainerAgentImpl & impl = trainer.impl();
    ASSERT_TRUE(impl.M_game_mode.update("play_on", GameTime(0, 0)));
    impl.updateServerStatus();
    ASSERT_FALSE(impl.M_server_cycle_stopped);
    impl.M_current_time.assign(10, 0);
    Output o = captureDiagnostics([&] { impl.updateCurrentTime(12, false); });
    EXPECT_EQ(GameTime(12, 0), impl.M_current_time);
    o = captureDiagnostics([&] { impl.updateCurrentTime(12, true); });
    EXPECT_EQ(GameTime(12, 0), impl.M_current_time);
    EXPECT_EQ("", o.err);

    ASSERT_TRUE(impl.M_game_mode.update("goal_l_1", GameTime(12, 0)));
    impl.updateServerStatus();
    EXPECT_TRUE(impl.M_server_cycle_stopped);
}

//
// When the trainer decides
//

TEST_F(TrainerAgentTest, BeforeKickOffEverySeeGlobalIsANewDecision) {
    // Before kick-off the cycle stays at 0, so each see_global raises the stopped count and
    // becomes a decision of its own.
    start();
    M_peer.receiveAll();
    for (int i = 1; i <= 3; ++i) {
        deliver({seeGlobal(0)});
    }
    ASSERT_EQ(3u, M_trainer.M_decisions.size());
    EXPECT_EQ(GameTime(0, 1), M_trainer.M_decisions[0]);
    EXPECT_EQ(GameTime(0, 2), M_trainer.M_decisions[1]);
    EXPECT_EQ(GameTime(0, 3), M_trainer.M_decisions[2]);
}

// The referee hear alone decides nothing. Of the two see_globals in one batch, only the later one,
// cycle 11, is decided.
TEST_F(TrainerAgentTest, OneDecisionPerBatchAtTheLatestTimeStamp) {
    start();
    deliver({"(hear referee 0 play_on)"});
    EXPECT_TRUE(M_trainer.M_decisions.empty());
    deliver({seeGlobal(10), seeGlobal(11)});
    ASSERT_EQ(1u, M_trainer.M_decisions.size());
    EXPECT_EQ(GameTime(11, 0), M_trainer.M_decisions[0]);
}

TEST_F(TrainerAgentTest, HearAloneDoesNotMakeADecision) {
    start();
    deliver({"(hear referee 0 play_on)", seeGlobal(1)});
    ASSERT_EQ(1u, M_trainer.M_decisions.size());
    // The time moves on with the hear, the decision waits for its see_global.
    deliver({"(hear 2 (p \"Foo\" 3) \"hi\")"});
    EXPECT_EQ(GameTime(2, 0), M_trainer.currentTime());
    EXPECT_EQ(1u, M_trainer.M_decisions.size());
    deliver({seeGlobal(2)});
    ASSERT_EQ(2u, M_trainer.M_decisions.size());
    EXPECT_EQ(GameTime(2, 0), M_trainer.M_decisions[1]);
}

// In synch mode a see_global alone is not decided. A (think) brings the decision, and the commands
// issued by M_on_action go out before the (done) that answers it.
TEST_F(TrainerAgentTest, SynchronousModeDecidesOnThinkAndAnswersEachWithOneDone) {
    start();
    M_peer.receiveAll();
    // The server_param message sets the process-wide ServerParam, which the ASSERT reads back.
    deliver({"(server_param (synch_mode 1))", "(hear referee 0 play_on)"});
    ASSERT_TRUE(ServerParam::i().synchMode());

    deliver({seeGlobal(1)});
    EXPECT_TRUE(M_trainer.M_decisions.empty());
    EXPECT_TRUE(M_peer.receiveAll().empty());

    M_trainer.M_on_action = [](test_support::TestTrainer & t) { t.doLook(); };
    Output o = deliver({seeGlobal(2), "(think)"});
    ASSERT_EQ(1u, M_trainer.M_decisions.size());
    EXPECT_EQ(GameTime(2, 0), M_trainer.M_decisions[0]);
    EXPECT_EQ(std::vector<std::string>({nul("(look)"), nul("(done)")}), M_peer.receiveAll());
    EXPECT_EQ("OK send command [(look)]\n", o.out);

    // A second (think) at the same time is answered without a decision.
    deliver({"(think)"});
    EXPECT_EQ(1u, M_trainer.M_decisions.size());
    EXPECT_EQ(std::vector<std::string>({nul("(done)")}), M_peer.receiveAll());

    // A see_global after the think is neither decided nor answered, since in this mode only a
    // think leads to a decision.
    deliver({seeGlobal(3)});
    EXPECT_EQ(1u, M_trainer.M_decisions.size());
    EXPECT_TRUE(M_peer.receiveAll().empty());
}

// None of these messages is a see_global, so neither the hears nor the (ok look ...) reply produce
// a decision.
TEST_F(TrainerAgentTest, WithoutSeeGlobalTheTrainerNeverDecides) {
    start();
    deliver({"(init ok)", "(hear referee 0 play_on)", "(hear 1 (p \"Foo\" 3) \"hi\")"});
    deliver({"(hear 2 (p \"Foo\" 3) \"hi\")", "(ok look 2 ((g r) 52.5 0))"});
    EXPECT_TRUE(M_trainer.M_decisions.empty());
}

}  // namespace
}  // namespace vesk
