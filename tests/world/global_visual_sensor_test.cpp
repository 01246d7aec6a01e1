/*
 * Unit tests for GlobalBallObject, GlobalPlayerObject and GlobalVisualSensor: defaults, angle
 * normalisation, the arm and tackle counters kept by update, print formats, and parse over
 * recorded and hand-built messages. newMessage and oldMessage wrap a ball and player list in the
 * fixed goal entries of each grammar. parseCapturingErrors returns the error output of one parse,
 * and expectErrorLine checks it while ignoring only the source line number. The parse tests cover
 * grammar choice by protocol version, team sides by order of appearance with names kept across
 * messages, goalie and flag tokens, and malformed or cut messages, which keep the players read
 * before the error.
 */
#include "vesk/world/global_visual_sensor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/data_files.h"
#include "tests/common/diagnostics_capture.h"

namespace vesk {

namespace {

// Protocol versions passed to parse; V6 selects the "(ball)"/"(player" grammar and V9 the
// "(b)"/"(p" grammar.
const double V9 = 9.4;
const double V6 = 6.0;

std::vector<std::string> readLines(const std::string & name) {
    return test_support::readLines(test_support::dataPath(name));
}

// Parses and returns what the error stream received.
std::string parseCapturingErrors(GlobalVisualSensor * sensor, const std::string & msg,
                                 double version, const GameTime & current) {
    // Capture begins just before parse and is read right after, so the result holds this parse's
    // output.
    vesk::test_support::captureErrors();
    sensor->parse(msg.c_str(), version, current);
    return vesk::test_support::capturedErrors();
}

// An error line is "<source file> <line number>" directly followed by the
// text; the line number is the only part not compared literally.
void expectErrorLine(const std::string & captured, const std::string & text) {
    // The file name ends with a blank, after which at least one digit must follow, then the text
    // and a newline.
    const std::string file = "global_visual_sensor.cpp ";
    ASSERT_EQ(0u, captured.compare(0, file.size(), file)) << captured;
    std::size_t i = file.size();
    const std::size_t digits = i;
    while (i < captured.size() && std::isdigit(static_cast<unsigned char>(captured[i]))) ++i;
    ASSERT_LT(digits, i) << captured;
    EXPECT_EQ(text + "\n", captured.substr(i)) << captured;
}

std::string newMessage(const std::string & ball, const std::string & players) {
    // The cycle is fixed at 12, and players are appended after the ball entry, followed by the
    // message's closing parenthesis.
    return "(see_global 12 ((g r) 52.5 0) ((g l) -52.5 0) ((b) " + ball + ")" + players + ")";
}

std::string oldMessage(const std::string & ball, const std::string & players) {
    return "(see 12 ((goal r) 52.5 0) ((goal l) -52.5 0) ((ball) " + ball + ")" + players + ")";
}

std::string printed(const GlobalPlayerObject & player) {
    std::ostringstream os;
    player.print(os);
    return os.str();
}

}  // namespace

TEST(GlobalObjectsTest, Defaults) {
    GlobalBallObject ball;
    EXPECT_EQ(0.0, ball.pos().x);
    EXPECT_EQ(0.0, ball.vel().y);

    GlobalPlayerObject player;
    EXPECT_EQ(NEUTRAL, player.side());
    // An unset player has unum -1, side NEUTRAL and an invalid position, and the sensor reserves
    // room for at least 22 players.
    EXPECT_EQ(-1, player.unum());
    EXPECT_FALSE(player.goalie());
    EXPECT_FALSE(player.pos().valid());
    EXPECT_EQ(0.0, player.vel().x);
    EXPECT_EQ(0.0, player.body().degree());
    EXPECT_EQ(0.0, player.face().degree());
    EXPECT_FALSE(player.isPointing());
    EXPECT_FALSE(player.isTackling());

    GlobalVisualSensor sensor;
    EXPECT_EQ(GameTime(-1, 0), sensor.time());
    EXPECT_TRUE(sensor.teamNameLeft().empty());
    EXPECT_TRUE(sensor.players().empty());
    EXPECT_LE(22u, sensor.players().capacity());
}

TEST(GlobalObjectsTest, AnglesAreNormalised) {
    GlobalPlayerObject player;
    // Face is body plus neck, normalised: 170 + 30 = 200 gives -160, and -190 normalises to 170
    // with face -200 giving 160.
    player.setAngle(170, 30);
    EXPECT_EQ(170.0, player.body().degree());
    EXPECT_EQ(-160.0, player.face().degree());
    player.setAngle(-190, -10);
    EXPECT_EQ(170.0, player.body().degree());
    EXPECT_EQ(160.0, player.face().degree());
    // Setting an arm direction counts one pointing cycle, and 190 normalises to -170.
    player.setArm(190);
    EXPECT_EQ(1, player.pointtoCycle());
    EXPECT_EQ(-170.0, player.pointtoAngle().degree());
}

TEST(GlobalObjectsTest, UpdateCountsArmAndTackle) {
    GlobalPlayerObject tracked;
    GlobalPlayerObject seen;
    seen.setTeam(RIGHT, 7, true);
    seen.setPos(1, 2);
    seen.setVel(0.5, -0.5);
    seen.setAngle(45, 10);
    seen.setArm(30);
    seen.setTackle();
    // update copies pose and team, and adds one to the pointing and tackle counters each time the
    // seen player has them.
    tracked.update(seen);
    EXPECT_EQ(RIGHT, tracked.side());
    EXPECT_EQ(7, tracked.unum());
    EXPECT_TRUE(tracked.goalie());
    EXPECT_EQ(2.0, tracked.pos().y);
    EXPECT_EQ(-0.5, tracked.vel().y);
    EXPECT_EQ(45.0, tracked.body().degree());
    EXPECT_EQ(55.0, tracked.face().degree());
    EXPECT_EQ(1, tracked.pointtoCycle());
    EXPECT_EQ(1, tracked.tackleCycle());

    seen.setArm(-60);
    tracked.update(seen);
    EXPECT_EQ(2, tracked.pointtoCycle());
    EXPECT_EQ(-60.0, tracked.pointtoAngle().degree());
    EXPECT_EQ(2, tracked.tackleCycle());

    GlobalPlayerObject still;
    still.setTeam(RIGHT, 7, true);
    // A seen player with neither arm nor tackle resets both counters to 0 and clears both states.
    tracked.update(still);
    EXPECT_EQ(0, tracked.pointtoCycle());
    EXPECT_EQ(0, tracked.tackleCycle());
    EXPECT_FALSE(tracked.isPointing());
    EXPECT_FALSE(tracked.isTackling());
}

TEST(GlobalObjectsTest, PlayerPrint) {
    GlobalPlayerObject player;
    player.setTeam(LEFT, 3, false);
    player.setPos(-10, 5.5);
    player.setVel(0.25, 0);
    player.setAngle(90, -30);
    // Velocity and angles follow the position, face 60 being 90 + -30; the arm and tackle parts
    // are printed only when active.
    EXPECT_EQ("Player (l 3) (-10, 5.5) (0.25, 0) 90 60", printed(player));

    GlobalPlayerObject goalie;
    goalie.setTeam(RIGHT, 1, true);
    goalie.setPos(3, -37);
    goalie.setArm(45);
    goalie.setTackle();
    GlobalPlayerObject tracked;
    tracked.update(goalie);
    tracked.update(goalie);
    // Two updates make both counters 2, printed as the arm cycle and direction and the tackle
    // count.
    EXPECT_EQ("Player (r 1 g) (3, -37) (0, 0) 0 0 arm:cycle=2dir=45 tackle=2", printed(tracked));

    GlobalPlayerObject neutral;
    // A player never given a team prints side "r", and its unset position prints with the values
    // shown.
    EXPECT_EQ("Player (r -1) (1.79769e+308, 1.79769e+308) (0, 0) 0 0", printed(neutral));
}

TEST(GlobalVisualSensorTest, RealMessageAtProtocol9) {
    const std::vector<std::string> lines = readLines("world_see_global_v9.log");
    // The recording holds 50 messages, and index 10 is cycle 1.
    ASSERT_EQ(50u, lines.size());
    // Cycle 1: the ball was shot, player 1 of ORVANE2007 moved to (-10, 5)
    // facing 90 and player 2 to (3, 4).
    const std::string & msg = lines[10];
    ASSERT_EQ(0u, msg.find("(see_global 1 "));

    GlobalVisualSensor sensor;
    EXPECT_EQ("", parseCapturingErrors(&sensor, msg, V9, GameTime(1, 0)));
    EXPECT_EQ(GameTime(1, 0), sensor.time());
    EXPECT_EQ("ORVANE2007", sensor.teamNameLeft());
    EXPECT_EQ("Opp", sensor.teamNameRight());
    // Exact double equality requires parse to give the same double as the compiler's reading of
    // each literal.
    EXPECT_EQ(1.43866, sensor.ball().pos().x);
    EXPECT_EQ(-0.508072, sensor.ball().pos().y);
    EXPECT_EQ(1.35234, sensor.ball().vel().x);
    EXPECT_EQ(-0.477587, sensor.ball().vel().y);

    struct Expected {
        SideID side;
        int unum;
        bool goalie;
        double x, y, body;
    };
    const Expected expected[] = {
        {LEFT, 1, false, -10, 5, 90}, {LEFT, 2, false, 3, 4, 0},    {LEFT, 3, false, -9, -37, 0},
        {RIGHT, 1, true, 3, -37, 0},  {RIGHT, 2, false, 6, -37, 0},
    };
    ASSERT_EQ(5u, sensor.players().size());
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const GlobalPlayerObject & p = sensor.players()[i];
        EXPECT_EQ(expected[i].side, p.side());
        EXPECT_EQ(expected[i].unum, p.unum());
        EXPECT_EQ(expected[i].goalie, p.goalie());
        EXPECT_EQ(expected[i].x, p.pos().x);
        EXPECT_EQ(expected[i].y, p.pos().y);
        EXPECT_EQ(0.0, p.vel().x);
        EXPECT_EQ(expected[i].body, p.body().degree());
        // Face equals body because every neck in this message is 0.
        EXPECT_EQ(expected[i].body, p.face().degree());
        EXPECT_FALSE(p.isPointing());
        EXPECT_FALSE(p.isTackling());
    }
}

TEST(GlobalVisualSensorTest, GrammarChosenByVersion) {
    // Recorded at protocol 7: the same text as at 9.4, the ball just shot
    // with velocity (1.5, -0.5).
    const std::string msg = readLines("world_see_global_v9.log")[8];
    ASSERT_NE(std::string::npos, msg.find("((b) 0 0 1.5 -0.5)"));
    GlobalVisualSensor sensor;
    // Version 7.0 already uses the newer grammar.
    EXPECT_EQ("", parseCapturingErrors(&sensor, msg, 7.0, GameTime(0, 8)));
    EXPECT_EQ(1.5, sensor.ball().vel().x);
    EXPECT_EQ(-0.5, sensor.ball().vel().y);
    EXPECT_EQ(5u, sensor.players().size());

    // At 6.99 the older grammar is used, so "(ball)" does not match and error 2 is reported,
    // quoting the message from the blank before "((b)". The players of the earlier parse are
    // cleared.
    const std::string err = parseCapturingErrors(&sensor, msg, 6.99, GameTime(0, 9));
    expectErrorLine(err, "***ERROR*** invalide message(2) " + msg.substr(msg.find(" ((b)")) + "]");
    EXPECT_TRUE(sensor.players().empty());
}

TEST(GlobalVisualSensorTest, WholeRealSessionParsesCleanly) {
    GlobalVisualSensor sensor;
    long stopped = 0;
    for (const std::string & msg : readLines("world_see_global_v9.log")) {
        // Each message gets its own time, and every message in the session has five players.
        EXPECT_EQ("", parseCapturingErrors(&sensor, msg, V9, GameTime(0, stopped++))) << msg;
        EXPECT_EQ(5u, sensor.players().size()) << msg;
    }
    // The last message of the session.
    EXPECT_EQ(25.2924, sensor.ball().pos().x);
    EXPECT_EQ(-9.6914, sensor.ball().pos().y);
    EXPECT_EQ(0.146591, sensor.ball().vel().x);
    EXPECT_EQ(-0.0537318, sensor.ball().vel().y);
    EXPECT_EQ("ORVANE2007", sensor.teamNameLeft());
    EXPECT_EQ("Opp", sensor.teamNameRight());
}

TEST(GlobalVisualSensorTest, NumbersAsTheSimulatorWritesThem) {
    GlobalVisualSensor sensor;
    // "-0" keeps its negative sign and "1e+02" reads as 100. Face is -179 + -45 = -224, which
    // normalises to 136.
    const std::string msg = newMessage("-0 1.23e-05 -1.23457e+06 2.0518",
                                       " ((p \"A\" 9) -0.5 1e+02 -0 1.5e-3 -179 -45)");
    EXPECT_EQ("", parseCapturingErrors(&sensor, msg, V9, GameTime(12, 0)));
    EXPECT_EQ(0.0, sensor.ball().pos().x);
    EXPECT_TRUE(std::signbit(sensor.ball().pos().x));
    EXPECT_EQ(1.23e-05, sensor.ball().pos().y);
    EXPECT_EQ(-1.23457e+06, sensor.ball().vel().x);
    EXPECT_EQ(2.0518, sensor.ball().vel().y);
    ASSERT_EQ(1u, sensor.players().size());
    const GlobalPlayerObject & p = sensor.players()[0];
    EXPECT_EQ(-0.5, p.pos().x);
    EXPECT_EQ(100.0, p.pos().y);
    EXPECT_TRUE(std::signbit(p.vel().x));
    EXPECT_EQ(1.5e-3, p.vel().y);
    EXPECT_EQ(-179.0, p.body().degree());
    EXPECT_EQ(136.0, p.face().degree());
}

TEST(GlobalVisualSensorTest, FirstTeamNamedIsLeftAndNamesStay) {
    GlobalVisualSensor sensor;
    parseCapturingErrors(
        &sensor, newMessage("0 0 0 0", " ((p \"A\" 1) 1 1 0 0 0 0) ((p \"B\" 1) 2 2 0 0 0 0)"), V9,
        GameTime(1, 0));
    EXPECT_EQ("A", sensor.teamNameLeft());
    EXPECT_EQ("B", sensor.teamNameRight());

    // Here B's player comes first and is given LEFT, since sides follow the order within each
    // message, while the stored names A and B stay as they were.
    parseCapturingErrors(
        &sensor, newMessage("0 0 0 0", " ((p \"B\" 1) 2 2 0 0 0 0) ((p \"A\" 1) 1 1 0 0 0 0)"), V9,
        GameTime(2, 0));
    EXPECT_EQ("A", sensor.teamNameLeft());
    EXPECT_EQ("B", sensor.teamNameRight());
    ASSERT_EQ(2u, sensor.players().size());
    EXPECT_EQ(LEFT, sensor.players()[0].side());
    EXPECT_EQ(2.0, sensor.players()[0].pos().x);
    EXPECT_EQ(RIGHT, sensor.players()[1].side());
}

TEST(GlobalVisualSensorTest, ShortTeamTokenSetsNoName) {
    GlobalVisualSensor sensor;
    // The token "\"\"" is under three characters, so no left name is set, but its player is still
    // LEFT.
    parseCapturingErrors(
        &sensor, newMessage("0 0 0 0", " ((p \"\" 1) 1 1 0 0 0 0) ((p \"R\" 2) 2 2 0 0 0 0)"), V9,
        GameTime(1, 0));
    EXPECT_EQ("", sensor.teamNameLeft());
    EXPECT_EQ("R", sensor.teamNameRight());
    ASSERT_EQ(2u, sensor.players().size());
    EXPECT_EQ(LEFT, sensor.players()[0].side());

    // The left name is still open and is taken from a later message.
    parseCapturingErrors(&sensor, newMessage("0 0 0 0", " ((p \"L\" 1) 1 1 0 0 0 0)"), V9,
                         GameTime(2, 0));
    EXPECT_EQ("L", sensor.teamNameLeft());
    EXPECT_EQ("R", sensor.teamNameRight());
}

// As the real simulator wrote its look reply at protocol 5, after player 1
// was moved to (-10, 5) facing 90 and the ball was shot.
TEST(GlobalVisualSensorTest, RealProtocol5MessageIsReadToTheDigit) {
    GlobalVisualSensor sensor;
    // The message starts with "(ok look" and uses the older grammar with X Y BODY NECK VX VY; at
    // version 5.0 its numbers must be read exactly as written.
    const std::string msg =
        "(ok look 4 ((goal r) 52.5 0) ((goal l) -52.5 0) ((ball) 5.30729 -1.87997 1.112 "
        "-0.420491) ((player ORVANE2007 1) -10 5 90 0 0 0) ((player ORVANE2007 2) 3 4 0 0 0 0) "
        "((player ORVANE2007 3) -9 -37 0 0 0 0) ((player Opp 1) 3 -37 0 0 0 0) ((player Opp 2) 6 "
        "-37 0 0 0 0))";
    EXPECT_EQ("", parseCapturingErrors(&sensor, msg, 5.0, GameTime(4, 0)));
    EXPECT_EQ(5.30729, sensor.ball().pos().x);
    EXPECT_EQ(-1.87997, sensor.ball().pos().y);
    EXPECT_EQ(1.112, sensor.ball().vel().x);
    EXPECT_EQ(-0.420491, sensor.ball().vel().y);
    EXPECT_EQ("ORVANE2007", sensor.teamNameLeft());
    EXPECT_EQ("Opp", sensor.teamNameRight());
    ASSERT_EQ(5u, sensor.players().size());
    const GlobalPlayerObject & moved = sensor.players()[0];
    EXPECT_EQ(-10.0, moved.pos().x);
    EXPECT_EQ(5.0, moved.pos().y);
    EXPECT_EQ(90.0, moved.body().degree());
    EXPECT_EQ(90.0, moved.face().degree());
    EXPECT_EQ(0.0, moved.vel().x);
    EXPECT_EQ(0.0, moved.vel().y);
    EXPECT_EQ(3.0, sensor.players()[1].pos().x);
    EXPECT_EQ(RIGHT, sensor.players()[4].side());
    EXPECT_EQ(6.0, sensor.players()[4].pos().x);
}

TEST(GlobalVisualSensorTest, OlderGrammarNamesAndOrder) {
    GlobalVisualSensor sensor;
    // In the older order, body 30 and neck 15 come before velocity 0.5 -0.5, so face is 45.
    const std::string both = oldMessage(
        "1.5 -2 0.25 -0.125",
        " ((player Alpha 2 goalie) -6 -37 30 15 0.5 -0.5) ((player Beta 1) 3 -37 -90 0 0 0)");
    EXPECT_EQ("", parseCapturingErrors(&sensor, both, V6, GameTime(12, 0)));
    EXPECT_EQ("Alpha", sensor.teamNameLeft());
    EXPECT_EQ("Beta", sensor.teamNameRight());
    EXPECT_EQ(1.5, sensor.ball().pos().x);
    EXPECT_EQ(-0.125, sensor.ball().vel().y);
    ASSERT_EQ(2u, sensor.players().size());
    const GlobalPlayerObject & a = sensor.players()[0];
    EXPECT_EQ(LEFT, a.side());
    EXPECT_EQ(2, a.unum());
    EXPECT_TRUE(a.goalie());
    EXPECT_EQ(-6.0, a.pos().x);
    EXPECT_EQ(0.5, a.vel().x);
    EXPECT_EQ(-0.5, a.vel().y);
    EXPECT_EQ(30.0, a.body().degree());
    EXPECT_EQ(45.0, a.face().degree());
    EXPECT_FALSE(sensor.players()[1].goalie());
    EXPECT_EQ(RIGHT, sensor.players()[1].side());

    // A message naming one team replaces only that side's name, and the
    // older grammar replaces names on every message.
    EXPECT_EQ(
        "", parseCapturingErrors(&sensor, oldMessage("0 0 0 0", " ((player Gamma 1) 1 1 0 0 0 0)"),
                                 V6, GameTime(13, 0)));
    EXPECT_EQ("Gamma", sensor.teamNameLeft());
    EXPECT_EQ("Beta", sensor.teamNameRight());

    // The short names are not the older grammar.
    const std::string err =
        parseCapturingErrors(&sensor, newMessage("0 0 0 0", ""), V6, GameTime(14, 0));
    expectErrorLine(err, "***ERROR*** invalide message(2)  ((b) 0 0 0 0))]");
}

TEST(GlobalVisualSensorTest, GoalieMarker) {
    struct Case {
        const char * head;
        bool goalie;
    };
    // Only a lowercase "g" or "goalie" after the unum marks a goalie. Other markers are accepted
    // without error and do not mark one.
    const Case cases[] = {
        {"((p \"A\" 1 goalie)", true}, {"((p \"A\" 1 g)", true},  {"((p \"A\" 1)", false},
        {"((p \"A\" 1 x)", false},     {"((p \"A\" 1 G)", false},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.head);
        GlobalVisualSensor sensor;
        const std::string msg = newMessage("0 0 0 0", std::string(" ") + c.head + " 1 2 0 0 0 0)");
        EXPECT_EQ("", parseCapturingErrors(&sensor, msg, V9, GameTime(1, 0)));
        ASSERT_EQ(1u, sensor.players().size());
        EXPECT_EQ(c.goalie, sensor.players()[0].goalie());
        EXPECT_EQ(2.0, sensor.players()[0].pos().y);
    }
}

TEST(GlobalVisualSensorTest, PlayerFlags) {
    struct Case {
        const char * flags;
        bool pointing;
        double angle;
        bool tackling;
    };
    // "t" sets tackle and any other token is a direction, normalised so 190 gives -170. Extra
    // blanks are allowed.
    const Case cases[] = {
        {"", false, 0, false},
        {" t", false, 0, true},
        {" 45", true, 45, false},
        {" 45 t", true, 45, true},
        {" -135 t", true, -135, true},
        {" 190", true, -170, false},
        // Any other token is read as a direction.
        {" k", true, 0, false},
        {"  20 ", true, 20, false},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.flags);
        GlobalVisualSensor sensor;
        const std::string msg = newMessage("0 0 0 0", std::string(" ((p \"A\" 1) 1 2 0 0 0 0") +
                                                          c.flags + ") ((p \"A\" 2) 5 6 0 0 0 0)");
        EXPECT_EQ("", parseCapturingErrors(&sensor, msg, V9, GameTime(1, 0)));
        ASSERT_EQ(2u, sensor.players().size());
        const GlobalPlayerObject & p = sensor.players()[0];
        EXPECT_EQ(c.pointing, p.isPointing());
        EXPECT_EQ(c.angle, p.pointtoAngle().degree());
        EXPECT_EQ(c.tackling, p.isTackling());
        EXPECT_EQ(2, sensor.players()[1].unum());
        EXPECT_FALSE(sensor.players()[1].isPointing());
    }

    // The older grammar has no flags.
    GlobalVisualSensor sensor;
    parseCapturingErrors(&sensor, oldMessage("0 0 0 0", " ((player A 1) 1 2 0 0 0 0 45 t)"), V6,
                         GameTime(1, 0));
    ASSERT_EQ(1u, sensor.players().size());
    EXPECT_FALSE(sensor.players()[0].isPointing());
    EXPECT_FALSE(sensor.players()[0].isTackling());
}

TEST(GlobalVisualSensorTest, PointingCounterOverThreeMessages) {
    GlobalVisualSensor sensor;
    GlobalPlayerObject tracked;
    const char * players[] = {
        " ((p \"A\" 4) 1 2 0 0 0 0 45)",
        " ((p \"A\" 4) 1 2 0 0 0 0 50 t)",
        " ((p \"A\" 4) 1 2 0 0 0 0 55)",
        " ((p \"A\" 4) 1 2 0 0 0 0)",
    };
    // The pointing counter rises with each consecutive message that has a direction. The tackle
    // counter is 1 only on the message with "t" and drops to 0 on the next. A message without
    // flags resets both.
    const int pointing[] = {1, 2, 3, 0};
    const int tackle[] = {0, 1, 0, 0};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        parseCapturingErrors(&sensor, newMessage("0 0 0 0", players[i]), V9, GameTime(i, 0));
        ASSERT_EQ(1u, sensor.players().size());
        tracked.update(sensor.players()[0]);
        EXPECT_EQ(pointing[i], tracked.pointtoCycle());
        EXPECT_EQ(tackle[i], tracked.tackleCycle());
    }
    EXPECT_EQ(55.0, tracked.pointtoAngle().degree());
}

TEST(GlobalVisualSensorTest, MalformedBallKeepsPreviousState) {
    GlobalVisualSensor sensor;
    // The real message first gives the sensor a ball, players and names to keep.
    ASSERT_EQ("", parseCapturingErrors(&sensor, readLines("world_see_global_v9.log")[10], V9,
                                       GameTime(1, 0)));
    const std::string bad =
        "(see_global 2 ((g r) 52.5 0) ((g l) -52.5 0) ((b) 1 2 x 4) ((p \"New\" 1) 0 0 0 0 0 0))";
    const std::string err = parseCapturingErrors(&sensor, bad, V9, GameTime(2, 0));
    // A bad ball number gives error 2. The time is still updated and the earlier ball and names
    // are kept, but the players are cleared.
    expectErrorLine(err,
                    "***ERROR*** invalide message(2)  ((b) 1 2 x 4) ((p \"New\" 1) 0 0 0 0 0 0))]");
    EXPECT_EQ(GameTime(2, 0), sensor.time());
    EXPECT_EQ(1.43866, sensor.ball().pos().x);
    EXPECT_EQ(-0.477587, sensor.ball().vel().y);
    EXPECT_TRUE(sensor.players().empty());
    EXPECT_EQ("ORVANE2007", sensor.teamNameLeft());
    EXPECT_EQ("Opp", sensor.teamNameRight());
}

TEST(GlobalVisualSensorTest, TruncatedBeforeTheBall) {
    GlobalVisualSensor sensor;
    // A message cut before the ball, or an empty one, reports error 2 with nothing quoted.
    expectErrorLine(parseCapturingErrors(&sensor, "(see_global 3 ((g r) 52.5 0)", V9, GameTime()),
                    "***ERROR*** invalide message(2) ]");
    expectErrorLine(parseCapturingErrors(&sensor, "", V9, GameTime()),
                    "***ERROR*** invalide message(2) ]");
}

TEST(GlobalVisualSensorTest, NoPlayers) {
    GlobalVisualSensor sensor;
    parseCapturingErrors(&sensor, newMessage("0 0 0 0", " ((p \"A\" 1) 1 1 0 0 0 0)"), V9,
                         GameTime(1, 0));
    ASSERT_EQ(1u, sensor.players().size());
    // An empty player list is not an error and replaces the earlier players.
    EXPECT_EQ("", parseCapturingErrors(&sensor, newMessage("3 -4 0.5 0", ""), V9, GameTime(2, 0)));
    EXPECT_TRUE(sensor.players().empty());
    EXPECT_EQ(3.0, sensor.ball().pos().x);
    EXPECT_EQ(-4.0, sensor.ball().pos().y);
    EXPECT_EQ(0.5, sensor.ball().vel().x);
}

TEST(GlobalVisualSensorTest, PlayerErrorsKeepWhatCameBefore) {
    struct Case {
        const char * third;
        const char * error;
    };
    // The third player fails at a different stage in each case: a non-numeric unum or a wrong tag
    // gives error 3, a third team gives error 4, and a bad or missing number gives error 5. Error
    // 5 quotes from after the player's head.
    const Case cases[] = {
        {" ((p \"C\" x) 1 1 0 0 0 0)",
         "***ERROR*** invalide message(3) [((p \"C\" x) 1 1 0 0 0 0)) ((p \"A\" 9) 0 0 0 0 0 0))]"},
        {" ((q \"C\" 3) 1 1 0 0 0 0)",
         "***ERROR*** invalide message(3) [((q \"C\" 3) 1 1 0 0 0 0)) ((p \"A\" 9) 0 0 0 0 0 0))]"},
        {" ((p \"C\" 3) 1 1 0 0 0 0)",
         "***ERROR*** invalide message(4) [((p \"C\" 3) 1 1 0 0 0 0)) ((p \"A\" 9) 0 0 0 0 0 0))]"},
        {" ((p \"A\" 3) 1 1 0 x 0 0)",
         "***ERROR*** invalide message(5) [ 1 1 0 x 0 0)) ((p \"A\" 9) 0 0 0 0 0 0))]"},
        {" ((p \"B\" 3 goalie) 1 1 0 0 0)",
         "***ERROR*** invalide message(5) [ 1 1 0 0 0)) ((p \"A\" 9) 0 0 0 0 0 0))]"},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.third);
        GlobalVisualSensor sensor;
        const std::string msg = newMessage(
            "0 0 0 0", std::string(" ((p \"A\" 1) 1 1 0 0 0 0) ((p \"B\" 2) 2 2 0 0 0 0)") +
                           c.third + ") ((p \"A\" 9) 0 0 0 0 0 0)");
        // The two players read before the error are kept, the later player A 9 is never read, and
        // the time still updates.
        expectErrorLine(parseCapturingErrors(&sensor, msg, V9, GameTime(5, 1)), c.error);
        EXPECT_EQ(GameTime(5, 1), sensor.time());
        ASSERT_EQ(2u, sensor.players().size());
        EXPECT_EQ(2, sensor.players()[1].unum());
        EXPECT_EQ("A", sensor.teamNameLeft());
        EXPECT_EQ("B", sensor.teamNameRight());
    }
}

TEST(GlobalVisualSensorTest, TeamTokenWidthIsBounded) {
    GlobalVisualSensor sensor;
    // Forty letters plus quotes exceed the 31-character token, so the unum cannot be read and
    // error 3 leaves no players and no name.
    const std::string name(40, 'N');
    const std::string player = " ((p \"" + name + "\" 1) 1 1 0 0 0 0)";
    const std::string err =
        parseCapturingErrors(&sensor, newMessage("0 0 0 0", player), V9, GameTime(1, 0));
    expectErrorLine(err, "***ERROR*** invalide message(3) [" + player.substr(1) + ")]");
    EXPECT_TRUE(sensor.players().empty());
    EXPECT_EQ("", sensor.teamNameLeft());

    // 31 characters, quotes included, is the longest token read.
    const std::string longest(29, 'M');
    parseCapturingErrors(&sensor, newMessage("0 0 0 0", " ((p \"" + longest + "\" 1) 1 1 0 0 0 0)"),
                         V9, GameTime(2, 0));
    ASSERT_EQ(1u, sensor.players().size());
    EXPECT_EQ(longest, sensor.teamNameLeft());
}

TEST(GlobalVisualSensorTest, EveryTruncationIsSafe) {
    // The real message with one more player carrying every optional part.
    std::string msg = readLines("world_see_global_v9.log")[10];
    // The extra player goes before the message's final parenthesis.
    msg.insert(msg.size() - 1, " ((p \"ORVANE2007\" 4 goalie) 1 2 3 4 5 6 -45 t)");
    for (std::size_t len = 0; len <= msg.size(); ++len) {
        SCOPED_TRACE(len);
        GlobalVisualSensor sensor;
        parseCapturingErrors(&sensor, msg.substr(0, len), V9, GameTime(1, 0));
        // For every prefix, at most six players are kept and each has a real side, never NEUTRAL.
        EXPECT_LE(sensor.players().size(), 6u);
        for (const GlobalPlayerObject & p : sensor.players()) {
            EXPECT_TRUE(p.side() == LEFT || p.side() == RIGHT);
        }
    }
    GlobalVisualSensor sensor;
    // The full message parses cleanly, and the added player carries its goalie mark, direction -45
    // and tackle.
    EXPECT_EQ("", parseCapturingErrors(&sensor, msg, V9, GameTime(1, 0)));
    ASSERT_EQ(6u, sensor.players().size());
    EXPECT_TRUE(sensor.players()[5].goalie());
    EXPECT_EQ(-45.0, sensor.players()[5].pointtoAngle().degree());
    EXPECT_TRUE(sensor.players()[5].isTackling());
}

TEST(GlobalVisualSensorTest, Print) {
    GlobalVisualSensor sensor;
    parseCapturingErrors(
        &sensor,
        newMessage("1.5 -0.5 0.25 0",
                   " ((p \"A\" 1 goalie) -3 -37 0 0 10 5) ((p \"B\" 2) 6 -37 0 0 0 0 30 t)"),
        V9, GameTime(12, 0));
    std::ostringstream os;
    sensor.print(os);
    // The header shows the time and the ball's position and velocity, followed by one line per
    // player in the player print format; face 15 is 10 + 5.
    EXPECT_EQ(
        "Coach Visual [12, 0] ball: (1.5, -0.5)(0.25, 0)\n"
        "Player (l 1 g) (-3, -37) (0, 0) 10 15\n"
        "Player (r 2) (6, -37) (0, 0) 0 0 arm:cycle=1dir=30 tackle=1\n",
        os.str());
}

}  // namespace vesk
