/*
 * Checks how trainer commands render into the simulator's text protocol. Each test builds
 * commands, renders them through `render`, and compares both the written text and whatever the
 * command printed to the diagnostics channel. A command with an illegal argument is expected to
 * write nothing and print exactly one error line. Text that could end a field early counts as
 * illegal, as does a uniform number or player type out of range. Two tests change the global
 * `ServerParam` or `PlayerParam` through `parse`, render, and restore the saved value before any
 * expectation runs. This keeps a failing expectation from leaving changed parameters behind for
 * later tests.
 */
#include "vesk/agent/trainer_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/common/diagnostics_capture.h"
#include "vesk/agent/trainer_change_player_type_command.h"
#include "vesk/agent/trainer_move_ball_command.h"
#include "vesk/agent/trainer_move_player_command.h"
#include "vesk/common/play_mode.h"
#include "vesk/geometry/angle_deg.h"
#include "vesk/geometry/vector_2d.h"
#include "vesk/param/player_param.h"
#include "vesk/param/server_param.h"

namespace vesk {
namespace {

// A shared pointer to the const base lets one table hold every command subclass. Each entry is
// rendered through the virtual `toStr`.
typedef std::shared_ptr<const TrainerCommand> CommandPtr;

// `text` is what the command wrote to the stream. `err` is what it printed to the diagnostics
// channel while doing so.
struct Rendered {
    std::string text;
    std::string err;
};

// Renders the command the way the agent does: into a fresh string stream.
Rendered render(const TrainerCommand & com) {
    std::ostringstream os;
    // The capture is created before `toStr` runs and read before it leaves scope, so it catches
    // only the lines printed by this one render.
    vesk::test_support::DiagnosticsCapture capture;
    std::ostream & result = com.toStr(os);
    Rendered r;
    r.err = capture.err();
    r.text = os.str();
    // `toStr` must return the stream it was given, so that calls can be chained;
    // `AppendsToTheGivenStream` writes `<<` straight after one.
    EXPECT_EQ(&os, &result) << "toStr must return its stream";
    return r;
}

// `label` names the case in failure messages, and `text` is the exact wire text expected.
struct TextCase {
    const char * label;
    CommandPtr command;
    std::string text;
};

// Forwards the constructor arguments to the chosen subclass and returns the result as a
// `CommandPtr`. This lets each table entry be a single expression whatever its type.
template <typename T, typename... Args>
CommandPtr make(Args &&... args) {
    return std::make_shared<const T>(std::forward<Args>(args)...);
}

TEST(TrainerCommandTest, WritesWireTexts) {
    const std::string team = "Foo";
    const Vector2D pos(-10.0, 5.0);
    // Numbers are written with six significant digits, as in these entries: `acos(-1)` gives
    // 3.14159, 20.1234567 gives 20.1235, 0.00001 gives 1e-05 and 1e6 gives 1e+06. A version of
    // 19.0 is written as 19, and -0.0 keeps its sign. An angle of 450 is written as 90. A mode
    // without a name (`PM_Null`, `PM_NoServerMode`, or the value equal to `PLAY_MODE_COUNT`)
    // leaves the field after `change_mode` empty. An invalidated velocity drops the velocity
    // fields, and a uniform number of 12 passes the change-type command unchecked.
    const std::vector<TextCase> cases = {
        {"init default version", make<TrainerInitCommand>(9.4), "(init (version 9.4))"},
        {"init whole version", make<TrainerInitCommand>(19.0), "(init (version 19))"},
        {"check ball", make<TrainerCheckBallCommand>(), "(check_ball)"},
        {"look", make<TrainerLookCommand>(), "(look)"},
        {"team names", make<TrainerTeamNamesCommand>(), "(team_names)"},
        {"ear on", make<TrainerEarCommand>(true), "(ear on)"},
        {"ear off", make<TrainerEarCommand>(false), "(ear off)"},
        {"eye on", make<TrainerEyeCommand>(true), "(eye on)"},
        {"eye off", make<TrainerEyeCommand>(false), "(eye off)"},
        {"kick-off", make<TrainerKickOffCommand>(), "(start)"},
        {"recover", make<TrainerRecoverCommand>(), "(recover)"},
        {"done", make<TrainerDoneCommand>(), "(done)"},
        {"change mode play_on", make<TrainerChangeModeCommand>(PM_PlayOn), "(change_mode play_on)"},
        {"change mode last named", make<TrainerChangeModeCommand>(PM_PenaltyScore_Right),
         "(change_mode penalty_score_r)"},
        {"change mode 0", make<TrainerChangeModeCommand>(PM_Null), "(change_mode )"},
        {"change mode 50", make<TrainerChangeModeCommand>(PM_NoServerMode), "(change_mode )"},
        {"change mode outside the numbering",
         make<TrainerChangeModeCommand>(static_cast<PlayMode>(PLAY_MODE_COUNT)), "(change_mode )"},
        {"say", make<TrainerSayCommand>("move player"), "(say move player)"},
        {"say every sign the simulator reads", make<TrainerSayCommand>("a (b) .+-*/?<>_ 9Z"),
         "(say a (b) .+-*/?<>_ 9Z)"},
        {"compression", make<TrainerCompressionCommand>(3), "(compression 3)"},
        {"compression off", make<TrainerCompressionCommand>(-1), "(compression -1)"},

        {"ball xy", make<TrainerMoveBallCommand>(52.5, -34.0), "(move (ball) 52.5 -34)"},
        {"ball six digits", make<TrainerMoveBallCommand>(std::acos(-1.0), 0.0),
         "(move (ball) 3.14159 0)"},
        {"ball rounding", make<TrainerMoveBallCommand>(20.1234567, 0.00001),
         "(move (ball) 20.1235 1e-05)"},
        {"ball negative zero", make<TrainerMoveBallCommand>(-0.0, 1e6), "(move (ball) -0 1e+06)"},
        {"ball vector", make<TrainerMoveBallCommand>(Vector2D(1.5, 2.0)), "(move (ball) 1.5 2)"},
        {"ball xy velocity", make<TrainerMoveBallCommand>(0.0, 0.0, 1.5, -0.5),
         "(move (ball) 0 0 0 1.5 -0.5)"},
        {"ball vector velocity", make<TrainerMoveBallCommand>(Vector2D(0, 0), Vector2D(2.7, 0)),
         "(move (ball) 0 0 0 2.7 0)"},
        {"ball invalid velocity",
         make<TrainerMoveBallCommand>(Vector2D(3, 4), Vector2D::INVALIDATED), "(move (ball) 3 4)"},

        {"player vector", make<TrainerMovePlayerCommand>(team, 1, pos),
         "(move (player Foo 1) -10 5)"},
        {"player xy", make<TrainerMovePlayerCommand>(team, 11, -10.0, 5.0),
         "(move (player Foo 11) -10 5)"},
        {"player vector angle", make<TrainerMovePlayerCommand>(team, 1, pos, AngleDeg(90)),
         "(move (player Foo 1) -10 5 90)"},
        {"player xy angle", make<TrainerMovePlayerCommand>(team, 1, -10.0, 5.0, AngleDeg(450)),
         "(move (player Foo 1) -10 5 90)"},
        {"player angle zero", make<TrainerMovePlayerCommand>(team, 1, pos, AngleDeg(0)),
         "(move (player Foo 1) -10 5 0)"},
        {"player angle -180", make<TrainerMovePlayerCommand>(team, 1, pos, AngleDeg(-180)),
         "(move (player Foo 1) -10 5 -180)"},
        {"player vector angle vector",
         make<TrainerMovePlayerCommand>(team, 1, pos, AngleDeg(90), Vector2D(0.3, 0)),
         "(move (player Foo 1) -10 5 90 0.3 0)"},
        {"player vector angle invalid velocity",
         make<TrainerMovePlayerCommand>(team, 1, pos, AngleDeg(90), Vector2D::INVALIDATED),
         "(move (player Foo 1) -10 5 90)"},
        {"player vector angle vx vy",
         make<TrainerMovePlayerCommand>(team, 1, pos, AngleDeg(-45.5), 0.3, -0.25),
         "(move (player Foo 1) -10 5 -45.5 0.3 -0.25)"},
        {"player xy angle vx vy",
         make<TrainerMovePlayerCommand>(team, 7, 1.0 / 3.0, -2.0, AngleDeg(33.33333333), 1e-5, 0.0),
         "(move (player Foo 7) 0.333333 -2 33.3333 1e-05 0)"},
        {"player name of every sign and 15 characters",
         make<TrainerMovePlayerCommand>("Opp-team_2007AB", 2, 6.0, -37.0),
         "(move (player Opp-team_2007AB 2) 6 -37)"},

        {"change type -1", make<TrainerChangePlayerTypeCommand>("ORVANE2007", 1, -1),
         "(change_player_type ORVANE2007 1 -1)"},
        {"change type 3", make<TrainerChangePlayerTypeCommand>("ORVANE2007", 1, 3),
         "(change_player_type ORVANE2007 1 3)"},
        {"change type unchecked unum", make<TrainerChangePlayerTypeCommand>("Opp", 12, 0),
         "(change_player_type Opp 12 0)"},
        {"change type last",
         make<TrainerChangePlayerTypeCommand>("Opp", 2, PlayerParam::i().playerTypes() - 1),
         "(change_player_type Opp 2 " + std::to_string(PlayerParam::i().playerTypes() - 1) + ")"},
    };

    // Every case must give its exact text and print nothing to the diagnostics channel.
    for (const TextCase & c : cases) {
        const Rendered r = render(*c.command);
        EXPECT_EQ(c.text, r.text) << c.label;
        EXPECT_EQ("", r.err) << c.label;
    }
}

// `err` is the exact diagnostic output expected, trailing newline included.
struct SuppressedCase {
    const char * label;
    CommandPtr command;
    std::string err;
};

// A move-player command refuses uniform numbers outside 1 to 11 with every constructor form. A
// change-type command refuses type ids outside -1 to `playerTypes() - 1`. The refused id follows
// "Id" with no blank, as in "Id-2".
TEST(TrainerCommandTest, SuppressesIllegalArgumentsWithErrorLine) {
    const std::string unum_err = "TranierMovePlayerCommand: illegal uniform number\n";
    // The upper bound is read from the singleton, so `n_types` itself is the first refused id.
    const int n_types = PlayerParam::i().playerTypes();
    const std::vector<SuppressedCase> cases = {
        {"unum 0", make<TrainerMovePlayerCommand>("Foo", 0, Vector2D(1, 2)), unum_err},
        {"unum 12", make<TrainerMovePlayerCommand>("Foo", 12, 1.0, 2.0), unum_err},
        {"unum -1 with angle", make<TrainerMovePlayerCommand>("Foo", -1, 1.0, 2.0, AngleDeg(3)),
         unum_err},
        {"unum 12 with velocity",
         make<TrainerMovePlayerCommand>("Foo", 12, 1.0, 2.0, AngleDeg(3), 0.1, 0.2), unum_err},
        {"type -2", make<TrainerChangePlayerTypeCommand>("Foo", 1, -2),
         "TranierChangePlayerTypeCommand: illegal type Id-2\n"},
        {"type player_types", make<TrainerChangePlayerTypeCommand>("Foo", 1, n_types),
         "TranierChangePlayerTypeCommand: illegal type Id" + std::to_string(n_types) + "\n"},
        {"type 99", make<TrainerChangePlayerTypeCommand>("Foo", 1, 99),
         "TranierChangePlayerTypeCommand: illegal type Id99\n"},
    };

    // A refused command must write no text at all, not even a partial one.
    for (const SuppressedCase & c : cases) {
        const Rendered r = render(*c.command);
        EXPECT_EQ("", r.text) << c.label;
        EXPECT_EQ(c.err, r.err) << c.label;
    }
}

// Text from outside (the configured team name, names the simulator sent, a
// message) is never written where it would end a field early and turn the
// rest into more of the command.
TEST(TrainerCommandTest, RefusesTextThatWouldChangeTheCommand) {
    // A name that would move player 1 to (0, 0) and change the play mode.
    const std::string injected =
        "ORVANE2007 1) 0 0) (change_mode free_kick_r) (move (player ORVANE2007";
    // These prefixes differ from the ones used by the range checks, so each expectation shows
    // which check refused the command.
    const std::string move_err = "TrainerMovePlayerCommand: illegal team name\n";
    const std::string type_err = "TrainerChangePlayerTypeCommand: illegal team name\n";
    const std::string say_err = "TrainerSayCommand: illegal message\n";
    // Team names are refused when they are empty or contain a blank, quote, newline or
    // parenthesis, and when they are longer than 15 characters. The 15-character name in
    // `WritesWireTexts` passes. Messages are refused when empty or blank only, when they hold a
    // quote, NUL, '!' or unbalanced parentheses, and when they close the command early.
    const std::vector<SuppressedCase> cases = {
        {"move, injected name", make<TrainerMovePlayerCommand>(injected, 1, 10.0, 0.0), move_err},
        {"move with angle and velocity, injected name",
         make<TrainerMovePlayerCommand>(injected, 1, Vector2D(1, 2), AngleDeg(3), 0.1, 0.2),
         move_err},
        {"move, blank", make<TrainerMovePlayerCommand>("Opp team", 2, 6.0, -37.0), move_err},
        {"move, empty name", make<TrainerMovePlayerCommand>("", 1, 0.0, 0.0), move_err},
        {"move, quoted name", make<TrainerMovePlayerCommand>("\"Foo\"", 1, 0.0, 0.0), move_err},
        {"move, 16 characters", make<TrainerMovePlayerCommand>("ABCDEFGHIJKLMNOP", 1, 0.0, 0.0),
         move_err},
        {"change type, injected name",
         make<TrainerChangePlayerTypeCommand>("Opp 1 0) (change_mode play_on", 1, 0), type_err},
        {"change type, newline", make<TrainerChangePlayerTypeCommand>("Opp\n", 1, 0), type_err},
        {"say, closes the command early", make<TrainerSayCommand>("hi) (change_mode play_on"),
         say_err},
        {"say, unclosed parenthesis", make<TrainerSayCommand>("(hi"), say_err},
        {"say, quote", make<TrainerSayCommand>("a \"b\""), say_err},
        {"say, leading quote", make<TrainerSayCommand>("\"hi"), say_err},
        {"say, cut short by the simulator", make<TrainerSayCommand>("hello!"), say_err},
        {"say, NUL inside", make<TrainerSayCommand>(std::string("a\0b", 3)), say_err},
        {"say, empty", make<TrainerSayCommand>(""), say_err},
        {"say, blanks only", make<TrainerSayCommand>("   "), say_err},
    };

    // As in the other table-driven tests, every case must write no text and print its own error
    // line.
    for (const SuppressedCase & c : cases) {
        const Rendered r = render(*c.command);
        EXPECT_EQ("", r.text) << c.label;
        EXPECT_EQ(c.err, r.err) << c.label;
    }
}

// The simulator cuts a longer message to its announced size: the whole
// message or nothing.
TEST(TrainerCommandTest, SayFollowsTheAnnouncedMessageSize) {
    // The current size is read first so it can be restored afterwards. The default-size renders
    // use it before the parameter is changed.
    const int saved = ServerParam::i().coachSayMsgSize();
    const Rendered at_default = render(TrainerSayCommand(std::string(saved, 'a')));
    const Rendered over_default = render(TrainerSayCommand(std::string(saved + 1, 'a')));
    // This changes the process-wide parameters. The next renders check that the limit is read when
    // rendering: "a b c" is exactly 5 characters and passes, "a b cd" is 6 and is refused.
    ASSERT_TRUE(ServerParam::instance().parse("(server_param (say_coach_msg_size 5))", 9.4));
    const Rendered at_five = render(TrainerSayCommand("a b c"));
    const Rendered over_five = render(TrainerSayCommand("a b cd"));
    const std::string restore = "(server_param (say_coach_msg_size " + std::to_string(saved) + "))";
    // Restoring happens before any `EXPECT`, so later tests see the default again even if an
    // expectation here fails.
    ASSERT_TRUE(ServerParam::instance().parse(restore.c_str(), 9.4));

    // The default is checked only after restoring, so that a wrong value cannot leave the limit
    // changed.
    EXPECT_EQ(128, saved);
    EXPECT_EQ("(say " + std::string(saved, 'a') + ")", at_default.text);
    EXPECT_EQ("", over_default.text);
    EXPECT_EQ("TrainerSayCommand: illegal message\n", over_default.err);
    EXPECT_EQ("(say a b c)", at_five.text);
    EXPECT_EQ("", over_five.text);
}

// The check reads the number of types the simulator announced, not a fixed
// bound.
TEST(TrainerCommandTest, TypeCheckFollowsTheAnnouncedNumberOfTypes) {
    const int saved = PlayerParam::i().playerTypes();
    // With 18 types the legal ids are 0 to 17: 17 must pass and 18 must be refused with its error
    // line.
    ASSERT_TRUE(PlayerParam::instance().parse("(player_param (player_types 18))", 9.4));

    const Rendered last = render(TrainerChangePlayerTypeCommand("Opp", 1, 17));
    const Rendered over = render(TrainerChangePlayerTypeCommand("Opp", 1, 18));

    const std::string restore = "(player_param (player_types " + std::to_string(saved) + "))";
    // Parameters are restored before asserting, for the same reason as in
    // `SayFollowsTheAnnouncedMessageSize`.
    ASSERT_TRUE(PlayerParam::instance().parse(restore.c_str(), 9.4));

    EXPECT_EQ("(change_player_type Opp 1 17)", last.text);
    EXPECT_EQ("", last.err);
    EXPECT_EQ("", over.text);
    EXPECT_EQ("TranierChangePlayerTypeCommand: illegal type Id18\n", over.err);
}

// `check()` alone returns the verdict and prints the error line for an illegal number, without
// rendering anything.
TEST(TrainerCommandTest, MovePlayerCheckAcceptsOneToEleven) {
    const int unums[] = {-1, 0, 1, 6, 11, 12};
    for (int unum : unums) {
        // Only 1 to 11 count as legal, so -1, 0 and 12 must fail and 1, 6 and 11 must pass.
        const bool legal = 1 <= unum && unum <= 11;
        vesk::test_support::DiagnosticsCapture capture;
        EXPECT_EQ(legal, TrainerMovePlayerCommand("Foo", unum, 0.0, 0.0).check()) << unum;
        const std::string err = capture.err();
        EXPECT_EQ(legal ? "" : "TranierMovePlayerCommand: illegal uniform number\n", err) << unum;
    }
}

// `toStr` appends after what the stream already holds and does not reset it. Output from
// successive and chained calls therefore concatenates in order.
TEST(TrainerCommandTest, AppendsToTheGivenStream) {
    std::ostringstream os;
    os << "x";
    TrainerLookCommand().toStr(os) << "|";
    TrainerMoveBallCommand(1.0, 2.0).toStr(os);
    EXPECT_EQ("x(look)|(move (ball) 1 2)", os.str());
}

// Pairs a command with the kind `type()` must report and the text `name()` must return.
struct KindCase {
    CommandPtr command;
    TrainerCommand::Type type;
    const char * name;
};

// Both move commands report the same kind `MOVE` and name "move", whether they move the ball or a
// player.
TEST(TrainerCommandTest, ReportsKindAndName) {
    const std::vector<KindCase> cases = {
        {make<TrainerInitCommand>(9.4), TrainerCommand::INIT, "init"},
        {make<TrainerCheckBallCommand>(), TrainerCommand::CHECK_BALL, "check_ball"},
        {make<TrainerLookCommand>(), TrainerCommand::LOOK, "look"},
        {make<TrainerTeamNamesCommand>(), TrainerCommand::TEAM_NAMES, "team_names"},
        {make<TrainerEarCommand>(true), TrainerCommand::EAR, "ear"},
        {make<TrainerEyeCommand>(true), TrainerCommand::EYE, "eye"},
        {make<TrainerKickOffCommand>(), TrainerCommand::START, "start"},
        {make<TrainerChangeModeCommand>(PM_PlayOn), TrainerCommand::CHANGE_MODE, "change_mode"},
        {make<TrainerMoveBallCommand>(0.0, 0.0), TrainerCommand::MOVE, "move"},
        {make<TrainerMovePlayerCommand>("Foo", 1, 0.0, 0.0), TrainerCommand::MOVE, "move"},
        {make<TrainerRecoverCommand>(), TrainerCommand::RECOVER, "recover"},
        {make<TrainerChangePlayerTypeCommand>("Foo", 1, 0), TrainerCommand::CHANGE_PLAYER_TYPE,
         "change_player_type"},
        {make<TrainerSayCommand>("hi"), TrainerCommand::SAY, "say"},
        {make<TrainerCompressionCommand>(1), TrainerCommand::COMPRESSION, "compression"},
        {make<TrainerDoneCommand>(), TrainerCommand::DONE, "done"},
    };

    for (const KindCase & c : cases) {
        EXPECT_EQ(c.type, c.command->type()) << c.name;
        EXPECT_EQ(c.name, c.command->name());
    }
    // The simulator's numbering of the kinds.
    EXPECT_EQ(0, TrainerCommand::INIT);
    // The enum values are pinned because the numbering must match the simulator's: `INIT` 0,
    // `MOVE` 8, `DONE` 13.
    EXPECT_EQ(8, TrainerCommand::MOVE);
    EXPECT_EQ(13, TrainerCommand::DONE);
}

}  // namespace
}  // namespace vesk
