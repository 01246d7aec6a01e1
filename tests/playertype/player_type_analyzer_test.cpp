#include "vesk/playertype/player_type_analyzer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/data_files.h"
#include "tests/common/diagnostics_capture.h"
#include "vesk/common/diagnostics.h"
#include "vesk/param/player_param.h"
#include "vesk/param/server_param.h"
#include "vesk/world/game_mode.h"
#include "vesk/world/global_visual_sensor.h"
#include "vesk/world/global_world_model.h"
#include "vesk/world/player_type.h"
#include "vesk/world/player_type_set.h"

namespace vesk {

namespace {

const char * const LEFT_NAME = "ORVANE2007";
const char * const RIGHT_NAME = "Opp";

// Real types: decay and kickable area of the ones the scenarios rely on.
const int FAST_TYPE = 14;  // decay 0.476374, the largest kickable area 1.179799
const double FAST_DECAY = 0.476374;

struct Player {
    SideID side;
    int unum;
    Vector2D pos;
    Vector2D vel;
    double body;
    bool goalie;
};

Player player(SideID side, int unum, const Vector2D & pos, const Vector2D & vel = Vector2D(),
              double body = 0.0, bool goalie = false) {
    Player p = {side, unum, pos, vel, body, goalie};
    return p;
}

// One snapshot of the field.
struct Scene {
    Vector2D ball_pos;
    Vector2D ball_vel;
    std::vector<Player> players;

    Player * find(SideID side, int unum) {
        for (Player & p : players) {
            if (p.side == side && p.unum == unum) return &p;
        }
        return nullptr;
    }
};

// A see_global message in the newer grammar, left team first, with every
// number exact.
std::string seeGlobal(long cycle, const Scene & scene) {
    std::ostringstream os;
    os.precision(17);
    os << "(see_global " << cycle << " ((g r) 52.5 0) ((g l) -52.5 0) ((b) " << scene.ball_pos.x
       << ' ' << scene.ball_pos.y << ' ' << scene.ball_vel.x << ' ' << scene.ball_vel.y << ')';
    for (SideID side : {LEFT, RIGHT}) {
        for (const Player & p : scene.players) {
            if (p.side != side) continue;
            os << " ((p \"" << (side == LEFT ? LEFT_NAME : RIGHT_NAME) << "\" " << p.unum
               << (p.goalie ? " goalie" : "") << ") " << p.pos.x << ' ' << p.pos.y << ' ' << p.vel.x
               << ' ' << p.vel.y << ' ' << p.body << " 0)";
        }
    }
    os << ')';
    return os.str();
}

// A world model, with its analyzer, fed with scenes.
struct Driver {
    Driver(SideID our_side, const ParamSources & params)
        : world(params), type_analyzer(world, params) {
        world.init(our_side);
        world.setTypeWitness(&type_analyzer);
    }

    void setPlayMode(GameMode::Type type, SideID side, long cycle) {
        const GameTime t(cycle, 0);
        world.updatePlayMode(GameMode(type, side, t), t);
    }

    void see(long cycle, const Scene & scene) {
        const GameTime t(cycle, 0);
        const std::string msg = seeGlobal(cycle, scene);
        sensor.parse(msg.c_str(), 9.4, t);
        world.updateAfterSeeGlobal(sensor, t);
    }

    const PlayerTypeAnalyzer & analyzer() const { return type_analyzer; }

    // The opponent's ruled-out type ids.
    std::vector<int> ruledOut(int unum) const {
        std::vector<int> ids;
        const PlayerTypeAnalyzer::Data * d = analyzer().opponentData(unum);
        for (std::size_t t = 0; t < d->M_invalid_flags.size(); ++t) {
            if (d->M_invalid_flags[t]) ids.push_back(static_cast<int>(t));
        }
        return ids;
    }

    GlobalWorldModel world;
    PlayerTypeAnalyzer type_analyzer;
    GlobalVisualSensor sensor;
};

// Moves a player on by one cycle without a dash: the speed only decays.
void coast(Player * p, double decay, double turn) {
    p->pos += p->vel;
    p->vel *= decay;
    p->body += turn;
}

// Lets the ball roll on freely.
void roll(Scene * scene) {
    scene->ball_pos += scene->ball_vel;
    scene->ball_vel *= 0.94;
}

// Loads the 18 player types recorded from the real simulator into a type set
// of the test's own, on parameter sets of its own.
class PlayerTypeAnalyzerTest : public testing::Test {
  protected:
    void SetUp() override {
        const std::vector<std::string> lines =
            test_support::readDataLines("worldmodel_player_types_v9.txt");
        ASSERT_EQ(19u, lines.size());
        ASSERT_TRUE(M_player.parse(lines[0].c_str(), 9.4));
        ASSERT_EQ(18, M_player.playerTypes());
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const PlayerType type(M_server, lines[i].c_str(), 9.4);
            if (M_types.playerTypeMap().count(type.id()) == 0) {
                M_types.insert(type);
            }
        }
        ASSERT_EQ(18u, M_types.playerTypeMap().size());
    }

    ParamSources sources() const { return ParamSources(M_server, M_player, M_types); }

    ServerParam M_server;
    PlayerParam M_player;
    PlayerTypeSet M_types{M_server, M_player};
};

std::vector<int> allTypesBut(int kept) {
    std::vector<int> ids;
    for (int t = 0; t < 18; ++t) {
        if (t != kept) ids.push_back(t);
    }
    return ids;
}

bool matches(const std::string & text, const char * pattern) {
    return std::regex_match(text, std::regex(pattern));
}

}  // namespace

TEST_F(PlayerTypeAnalyzerTest, DecayAndKickDetermineTheTypeOnce) {
    // Type 14 has the largest reach; the decay leaves five types of similar
    // decay, and a kick from beyond their reach rules them out.
    struct Case {
        SideID our_side;
        SideID their_side;
        const char * our_name;
    };
    const Case cases[] = {
        {NEUTRAL, LEFT, RIGHT_NAME},
        {RIGHT, LEFT, RIGHT_NAME},
        {LEFT, RIGHT, LEFT_NAME},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.our_side);
        Driver driver(c.our_side, sources());
        const SideID our_players = c.their_side == LEFT ? RIGHT : LEFT;
        Scene scene;
        scene.ball_pos = Vector2D(2.651374, 10.0);  // at rest
        scene.players.push_back(
            player(c.their_side, 1, Vector2D(-50.0, 0.0), Vector2D(), 0.0, true));
        scene.players.push_back(player(c.their_side, 7, Vector2D(0.0, 10.0), Vector2D(1.0, 0.0)));
        scene.players.push_back(player(our_players, 2, Vector2D(30.0, -20.0)));
        Player * opp = scene.find(c.their_side, 7);

        vesk::test_support::captureInfo();
        vesk::test_support::captureErrors();
        driver.world.setPlayerType(c.their_side, 7, -1);
        driver.setPlayMode(GameMode::PlayOn, NEUTRAL, 0);
        driver.see(0, scene);  // the play mode changed: nothing analysed
        coast(opp, FAST_DECAY, 30.0);
        driver.see(1, scene);
        EXPECT_EQ(std::vector<int>({0, 1, 2, 3, 4, 6, 9, 10, 11, 12, 13, 16}), driver.ruledOut(7));
        EXPECT_EQ(-1, driver.world.heteroID(c.their_side, 7));

        coast(opp, FAST_DECAY, 30.0);  // now 1.175 m from the ball
        driver.see(2, scene);
        EXPECT_EQ(12u, driver.ruledOut(7).size());

        // The ball leaves as if kicked by the player, who did not turn.
        coast(opp, FAST_DECAY, 0.0);
        scene.ball_pos = Vector2D(4.15, 10.3);
        scene.ball_vel = Vector2D(1.41, 0.282);
        driver.see(3, scene);
        for (int cycle = 4; cycle < 8; ++cycle) {
            coast(opp, FAST_DECAY, 30.0);
            roll(&scene);
            driver.see(cycle, scene);
        }
        const std::string out = vesk::test_support::capturedInfo();
        EXPECT_EQ("", vesk::test_support::capturedErrors());

        EXPECT_EQ("[3, 0] " + std::string(c.our_name) + " Coach: determined opponent 7 type = 14\n",
                  out);
        EXPECT_EQ(FAST_TYPE, driver.analyzer().heteroID(7));
        EXPECT_EQ(FAST_TYPE, driver.world.heteroID(c.their_side, 7));
        EXPECT_EQ(0, driver.world.heteroID(c.their_side, 1));  // the goalie
        EXPECT_EQ(0, driver.world.heteroID(our_players, 2));   // teammates are not analysed
    }
}

TEST_F(PlayerTypeAnalyzerTest, DecayCheckKeepsTypesWithinThePlayerNoise) {
    // player_rand 0.05: a type of decay d is kept while |v.x| |0.4 - d| / d
    // and |v.y| |0.4 - d| / d stay within 0.05 |v|.
    struct Case {
        Vector2D vel;
        std::vector<int> kept;
    };
    const Case cases[] = {
        {Vector2D(1.0, 0.0), {0, 9, 12, 13}},
        {Vector2D(0.6, 0.8), {0, 9, 10, 12, 13}},
        {Vector2D(-0.6, -0.8), {0, 9, 10, 12, 13}},
        {Vector2D(0.0, 0.5), {0, 9, 12, 13}},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(testing::Message() << c.vel.x << ", " << c.vel.y);
        Driver driver(NEUTRAL, sources());
        Scene scene;
        scene.players.push_back(player(LEFT, 4, Vector2D(10.0, 10.0), c.vel, 179.0));
        driver.world.setPlayerType(LEFT, 4, -1);
        driver.setPlayMode(GameMode::PlayOn, NEUTRAL, 0);
        driver.see(0, scene);
        coast(&scene.players[0], 0.4, 2.0);  // seen as -179: a turn across the seam
        driver.see(1, scene);

        std::vector<int> kept;
        const std::vector<int> ruled_out = driver.ruledOut(4);
        for (int t = 0; t < 18; ++t) {
            if (std::find(ruled_out.begin(), ruled_out.end(), t) == ruled_out.end()) {
                kept.push_back(t);
            }
        }
        EXPECT_EQ(c.kept, kept);
    }
}

TEST_F(PlayerTypeAnalyzerTest, NoAnalysisAcrossAGapOrAPlayModeChange) {
    // A decay of 0.2 fits no type: the cycle that analyses it rules out all
    // and restarts.
    struct Case {
        const char * name;
        long step_cycle;   // the cycle after the regular cycle 1
        bool change_mode;  // a new play mode in that cycle
        long restart_cycle;
    };
    const Case cases[] = {
        {"next cycle", 2, false, 2},
        {"cycle missed", 3, false, 4},
        {"play mode changed", 2, true, 3},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.name);
        Driver driver(NEUTRAL, sources());
        Scene scene;
        scene.players.push_back(player(LEFT, 7, Vector2D(0.0, 10.0), Vector2D(1.0, 0.0)));
        scene.players.push_back(player(RIGHT, 5, Vector2D(30.0, -20.0)));
        Player * opp = &scene.players[0];

        vesk::test_support::captureInfo();
        vesk::test_support::captureErrors();
        driver.world.setPlayerType(LEFT, 7, -1);
        driver.setPlayMode(GameMode::PlayOn, NEUTRAL, 0);
        driver.see(0, scene);
        coast(opp, 0.2, 0.0);  // no turn: no decay check
        driver.see(1, scene);
        coast(opp, 0.2, 30.0);
        if (c.change_mode) driver.setPlayMode(GameMode::KickIn, LEFT, c.step_cycle);
        driver.see(c.step_cycle, scene);
        if (c.restart_cycle != c.step_cycle) {
            EXPECT_EQ("", vesk::test_support::capturedInfo());
            vesk::test_support::captureInfo();
            coast(opp, 0.2, 30.0);
            driver.see(c.step_cycle + 1, scene);
        }
        EXPECT_EQ("[" + std::to_string(c.restart_cycle) +
                      ", 0] Opp Coach: no player type for opponent 7. restart analysis.\n",
                  vesk::test_support::capturedInfo());
        vesk::test_support::capturedErrors();

        // Under analysis again, with every type admitted.
        EXPECT_EQ(-1, driver.analyzer().heteroID(7));
        EXPECT_TRUE(driver.ruledOut(7).empty());
        EXPECT_EQ(18u, driver.analyzer().opponentData(7)->M_invalid_flags.size());
    }
}

TEST_F(PlayerTypeAnalyzerTest, GoalieReportsDefaultType) {
    Driver driver(NEUTRAL, sources());
    Scene scene;
    scene.players.push_back(player(LEFT, 1, Vector2D(-50.0, 0.0), Vector2D(), 0.0, true));
    driver.world.setPlayerType(LEFT, 1, -1);
    driver.setPlayMode(GameMode::PlayOn, NEUTRAL, 0);
    driver.see(0, scene);  // not analysed
    EXPECT_EQ(-1, driver.analyzer().heteroID(1));
    EXPECT_EQ(-1, driver.world.heteroID(LEFT, 1));
    driver.see(1, scene);
    EXPECT_EQ(0, driver.analyzer().heteroID(1));
    EXPECT_EQ(0, driver.world.heteroID(LEFT, 1));

    driver.world.setPlayerType(LEFT, 1, -1);
    EXPECT_EQ(-1, driver.analyzer().heteroID(1));
    driver.see(2, scene);
    EXPECT_EQ(0, driver.world.heteroID(LEFT, 1));
}

TEST_F(PlayerTypeAnalyzerTest, KickCheck) {
    // The ball rolls from (-10, 0) at 1 m per cycle; in cycle 2 it may be
    // kicked. The players stand still.
    const Vector2D prev_ball(-9.0, 0.0);  // where the ball is in cycle 1
    const std::vector<int> beyond_1_1015 = {0, 2, 3, 5, 7, 8, 9, 16, 17};
    struct Case {
        const char * name;
        Vector2D opponent;  // relative to prev_ball
        bool teammate_near;
        bool kicked;
        bool opponent_turns;
        Vector2D kicked_ball;  // relative to prev_ball
        std::vector<int> ruled_out;
    };
    const Case cases[] = {
        // Type 13 reaches 1.100831: within the 0.001 allowance.
        {"opponent alone", Vector2D(0.0, 1.1015), false, true, false, Vector2D(0.94, -0.5),
         beyond_1_1015},
        {"ball rolls freely", Vector2D(0.0, 1.1015), false, false, false, Vector2D(), {}},
        {"teammate near too", Vector2D(0.0, 1.1015), true, true, false, Vector2D(0.94, -0.5), {}},
        {"teammate alone", Vector2D(20.0, 20.0), true, true, false, Vector2D(0.94, -0.5), {}},
        {"opponent collides with the ball",
         Vector2D(0.0, 1.1015),
         false,
         true,
         false,
         Vector2D(0.2, 1.1015),
         {}},
        {"opponent turned", Vector2D(0.0, 1.1015), false, true, true, Vector2D(0.94, -0.5), {}},
        {"opponent beyond every reach",
         Vector2D(0.0, 1.19),
         false,
         true,
         false,
         Vector2D(0.94, -0.5),
         {}},
        // Farther than any kick sends it: the trainer's hand.
        {"ball placed far off", Vector2D(0.0, 1.1015), false, true, false, Vector2D(15.0, 3.0), {}},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.name);
        Driver driver(NEUTRAL, sources());
        Scene scene;
        scene.ball_pos = Vector2D(-10.0, 0.0);
        scene.ball_vel = Vector2D(1.0, 0.0);
        scene.players.push_back(player(LEFT, 7, prev_ball + c.opponent));
        scene.players.push_back(player(
            RIGHT, 3, c.teammate_near ? prev_ball + Vector2D(0.0, -0.8) : Vector2D(30.0, -20.0)));
        driver.world.setPlayerType(LEFT, 7, -1);
        driver.setPlayMode(GameMode::PlayOn, NEUTRAL, 0);
        driver.see(0, scene);
        roll(&scene);
        driver.see(1, scene);
        ASSERT_TRUE(driver.ruledOut(7).empty());

        if (c.kicked) {
            scene.ball_pos = prev_ball + c.kicked_ball;
            scene.ball_vel = Vector2D(0.94, -0.47);
        } else {
            roll(&scene);
        }
        if (c.opponent_turns) scene.players[0].body = 45.0;
        driver.see(2, scene);
        EXPECT_EQ(c.ruled_out, driver.ruledOut(7));
        EXPECT_EQ(-1, driver.analyzer().heteroID(7));
    }
}

TEST_F(PlayerTypeAnalyzerTest, NoDecisionWhereTheRefereeMayHaveMovedThePlayer) {
    // Our side is left, so the opponents are the right team. A decay of 0.2
    // rules out every type; the restart line shows that a decision was taken.
    struct Case {
        const char * name;
        GameMode::Type mode;
        SideID mode_side;
        Vector2D opponent;
        bool decided;
    };
    const Case cases[] = {
        {"play on", GameMode::PlayOn, NEUTRAL, Vector2D(5.0, 10.0), true},
        {"our kick-in, near the ball", GameMode::KickIn, LEFT, Vector2D(5.0, 10.0), false},
        {"their kick-in, near the ball", GameMode::KickIn, RIGHT, Vector2D(5.0, 10.0), true},
        {"our kick-in, far from the ball", GameMode::KickIn, LEFT, Vector2D(5.0, 13.0), true},
        {"our goal kick, before their goal", GameMode::GoalKick, LEFT, Vector2D(40.0, 5.0), false},
        {"our kick-in, before their goal", GameMode::KickIn, LEFT, Vector2D(40.0, 5.0), true},
        {"their goal kick, before their goal", GameMode::GoalKick, RIGHT, Vector2D(40.0, 5.0),
         true},
        {"off the field", GameMode::PlayOn, NEUTRAL, Vector2D(56.0, 20.0), false},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.name);
        Driver driver(LEFT, sources());
        Scene scene;
        scene.players.push_back(player(LEFT, 9, Vector2D(-30.0, -20.0)));
        scene.players.push_back(player(RIGHT, 7, c.opponent, Vector2D(1.0, 0.0)));
        Player * opp = scene.find(RIGHT, 7);

        vesk::test_support::captureInfo();
        driver.world.setPlayerType(RIGHT, 7, -1);
        driver.setPlayMode(c.mode, c.mode_side, 0);
        driver.see(0, scene);
        coast(opp, 0.2, 30.0);
        driver.see(1, scene);
        const std::string out = vesk::test_support::capturedInfo();
        if (c.decided) {
            EXPECT_EQ("[1, 0] ORVANE2007 Coach: no player type for opponent 7. restart analysis.\n",
                      out);
            EXPECT_TRUE(driver.ruledOut(7).empty());
        } else {
            EXPECT_EQ("", out);
            EXPECT_EQ(allTypesBut(-1), driver.ruledOut(7));  // the checks still ran
        }
        EXPECT_EQ(-1, driver.analyzer().heteroID(7));
    }
}

TEST_F(PlayerTypeAnalyzerTest, PlayersThatMayHaveCollidedAreNotChecked) {
    // Opponent 7 turns and slows down by 0.2, which fits no type, from
    // `start` to `start` + (1, 0). Unless he may have collided, all types
    // are ruled out and the analysis restarts.
    struct Case {
        const char * name;
        Vector2D start;
        Vector2D ball;
        Vector2D other_opponent;
        Vector2D teammate;
        bool collided;
    };
    const Vector2D far_a(-30.0, -20.0);
    const Vector2D far_b(30.0, -20.0);
    const Case cases[] = {
        {"nothing near", Vector2D(0.0, 10.0), Vector2D(0.0, 0.0), far_a, far_b, false},
        {"ball 0.4 away", Vector2D(0.0, 10.0), Vector2D(1.4, 10.0), far_a, far_b, true},
        {"ball 0.41 away", Vector2D(0.0, 10.0), Vector2D(1.41, 10.0), far_a, far_b, false},
        {"opponent 0.6 away", Vector2D(0.0, 10.0), Vector2D(0.0, 0.0), Vector2D(1.0, 10.6), far_b,
         true},
        {"teammate 0.6 away", Vector2D(0.0, 10.0), Vector2D(0.0, 0.0), far_a, Vector2D(1.6, 10.0),
         true},
        {"teammate 0.63 away", Vector2D(0.0, 10.0), Vector2D(0.0, 0.0), far_a, Vector2D(1.63, 10.0),
         false},
        {"left goal post near", Vector2D(-52.0, -6.0), Vector2D(0.0, 0.0), far_a, far_b, true},
        {"right goal post near", Vector2D(50.5, 8.0), Vector2D(0.0, 0.0), far_a, far_b, true},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.name);
        Driver driver(NEUTRAL, sources());
        Scene scene;
        scene.ball_pos = c.ball;
        scene.players.push_back(player(LEFT, 7, c.start, Vector2D(1.0, 0.0)));
        scene.players.push_back(player(LEFT, 8, c.other_opponent));
        scene.players.push_back(player(RIGHT, 3, c.teammate));

        vesk::test_support::captureInfo();
        driver.world.setPlayerType(LEFT, 7, -1);
        driver.setPlayMode(GameMode::PlayOn, NEUTRAL, 0);
        driver.see(0, scene);
        coast(&scene.players[0], 0.2, 30.0);
        driver.see(1, scene);
        const std::string out = vesk::test_support::capturedInfo();
        EXPECT_EQ(c.collided, driver.analyzer().opponentData(7)->M_maybe_collide);
        EXPECT_EQ(c.collided
                      ? ""
                      : "[1, 0] Opp Coach: no player type for opponent 7. restart analysis.\n",
                  out);
        EXPECT_TRUE(driver.ruledOut(7).empty());
    }
}

// Crowds of 22 players in a few square metres, now and then by a goal post
// or the ball: every opponent's collision mark is what checking each pair
// of players, the ball and the posts one by one gives.
TEST_F(PlayerTypeAnalyzerTest, CollisionMarksMatchEveryPairInRandomCrowds) {
    const ServerParam & sp = M_server;
    const double ps = sp.defaultPlayerSize();
    const double r = sp.goalPostRadius();
    const double ball_d2 = std::pow(ps + sp.ballSize() + 0.02, 2);
    const double player_d2 = std::pow(2.0 * ps + 0.02, 2);
    const Vector2D post(sp.pitchHalfLength() - r, sp.goalHalfWidth() + r);
    const double post_d2 = std::pow(ps + r + 2.0, 2);

    std::mt19937 rng(11);
    std::uniform_real_distribution<double> spread(-2.5, 2.5);
    int marked = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const Vector2D centre =
            round % 5 == 0 ? Vector2D(50.0, 8.0) : Vector2D(spread(rng) * 8.0, 0.0);
        Scene scene;
        scene.ball_pos = centre + Vector2D(spread(rng), spread(rng));
        for (SideID side : {LEFT, RIGHT}) {
            for (int unum = 1; unum <= 11; ++unum) {
                const Vector2D at = centre + Vector2D(spread(rng) * 1.5, spread(rng));
                scene.players.push_back(player(side, unum, at));
            }
        }
        Driver driver(NEUTRAL, sources());
        driver.setPlayMode(GameMode::PlayOn, NEUTRAL, 0);
        test_support::captureInfo();
        driver.see(0, scene);
        driver.see(1, scene);
        test_support::capturedInfo();

        for (const Player & a : scene.players) {
            if (a.side != LEFT) continue;
            bool expected = a.pos.dist2(scene.ball_pos) < ball_d2 ||
                            Vector2D(std::fabs(a.pos.x), std::fabs(a.pos.y)).dist2(post) < post_d2;
            for (const Player & b : scene.players) {
                if (&b != &a && a.pos.dist2(b.pos) < player_d2) expected = true;
            }
            marked += expected;
            EXPECT_EQ(expected, driver.analyzer().opponentData(a.unum)->M_maybe_collide) << a.unum;
        }
    }
    // Both answers occur often.
    EXPECT_GT(marked, 600);
    EXPECT_LT(marked, 2700);
}

TEST_F(PlayerTypeAnalyzerTest, BadUniformNumbersAreReported) {
    Driver driver(NEUTRAL, sources());
    PlayerTypeAnalyzer analyzer(driver.world);

    vesk::test_support::captureErrors();
    EXPECT_EQ(-1, analyzer.heteroID(12));
    EXPECT_EQ(-1, analyzer.heteroID(0));
    EXPECT_EQ(
        "PlayerTypeAnalyzer::heteroID() Illegal unum 12\n"
        "PlayerTypeAnalyzer::heteroID() Illegal unum 0\n",
        vesk::test_support::capturedErrors());

    vesk::test_support::captureErrors();
    analyzer.reset(12);
    EXPECT_TRUE(matches(vesk::test_support::capturedErrors(),
                        "player_type_analyzer\\.cpp [0-9]+ Illegal unum = 12\n"));
    EXPECT_EQ(nullptr, analyzer.opponentData(12));
    EXPECT_EQ(0, analyzer.heteroID(11));

    // Each analysed cycle reports an opponent numbered outside 1..11.
    Scene scene;
    scene.players.push_back(player(LEFT, 12, Vector2D(0.0, 0.0)));
    driver.setPlayMode(GameMode::PlayOn, NEUTRAL, 0);
    driver.see(0, scene);
    vesk::test_support::captureErrors();
    driver.see(1, scene);
    EXPECT_TRUE(matches(vesk::test_support::capturedErrors(),
                        "player_type_analyzer\\.cpp [0-9]+ Illegal uniform number 12\n"));
}

}  // namespace vesk

namespace vesk {

namespace {

// Player 7 of the left team moves as only type 14 can: his speed decays as
// that of five types while he turns, then he kicks from beyond the reach of
// the four others. Starts with a change of play mode, so that nothing seen
// before counts.
void showTypeFourteen(Driver & driver, long first) {
    Scene scene;
    scene.ball_pos = Vector2D(2.651374, 10.0);
    scene.players.push_back(player(LEFT, 7, Vector2D(0.0, 10.0), Vector2D(1.0, 0.0)));
    scene.players.push_back(player(RIGHT, 2, Vector2D(30.0, -20.0)));
    Player * p = scene.find(LEFT, 7);
    driver.setPlayMode(GameMode::KickOff, LEFT, first);
    driver.see(first, scene);
    driver.setPlayMode(GameMode::PlayOn, NEUTRAL, first + 1);
    driver.see(first + 1, scene);
    coast(p, FAST_DECAY, 30.0);
    driver.see(first + 2, scene);
    coast(p, FAST_DECAY, 30.0);
    driver.see(first + 3, scene);
    coast(p, FAST_DECAY, 0.0);
    scene.ball_pos = Vector2D(4.15, 10.3);
    scene.ball_vel = Vector2D(1.41, 0.282);
    driver.see(first + 4, scene);
    for (long cycle = first + 5; cycle < first + 8; ++cycle) {
        coast(p, FAST_DECAY, 30.0);
        roll(&scene);
        driver.see(cycle, scene);
    }
}

}  // namespace

// A type the world model knows is only checked: the analyser's contrary
// evidence is reported once for the player and makes the type estimated;
// evidence that agrees leaves a told type as told.
TEST_F(PlayerTypeAnalyzerTest, EvidenceAgainstAKnownTypeIsReportedOnce) {
    Driver driver(NEUTRAL, sources());
    const GlobalWorldModel & world = driver.world;
    vesk::test_support::captureInfo();
    vesk::test_support::captureErrors();
    showTypeFourteen(driver, 0);
    EXPECT_EQ(
        "[4, 0] player type contradicted: left ORVANE2007 7 known as type 0 (start) moves as "
        "type 14; counted as type 14 (estimated) from now on\n",
        vesk::test_support::capturedErrors());
    EXPECT_EQ(FAST_TYPE, world.heteroID(LEFT, 7));
    EXPECT_EQ(GlobalWorldModel::TYPE_ESTIMATED, world.playerTypeSource(LEFT, 7));
    EXPECT_DOUBLE_EQ(M_types.get(FAST_TYPE)->kickableArea(), world.kickableArea(LEFT, 7));
    // Another look has begun, for a later change.
    EXPECT_TRUE(driver.analyzer().watching(7));
    EXPECT_EQ(0, world.heteroID(RIGHT, 7));

    // The trainer's change is the word of the simulator; evidence against it
    // once more changes the type but says nothing new.
    vesk::test_support::captureErrors();
    driver.world.setPlayerType(LEFT, 7, 3);
    EXPECT_EQ(GlobalWorldModel::TYPE_SET, world.playerTypeSource(LEFT, 7));
    showTypeFourteen(driver, 8);
    EXPECT_EQ("", vesk::test_support::capturedErrors());
    EXPECT_EQ(FAST_TYPE, world.heteroID(LEFT, 7));
    EXPECT_EQ(GlobalWorldModel::TYPE_ESTIMATED, world.playerTypeSource(LEFT, 7));

    // Evidence that agrees with a told type leaves it told.
    vesk::test_support::captureErrors();
    driver.world.setPlayerType(LEFT, 7, FAST_TYPE);
    showTypeFourteen(driver, 16);
    EXPECT_EQ("", vesk::test_support::capturedErrors());
    EXPECT_EQ(FAST_TYPE, world.heteroID(LEFT, 7));
    EXPECT_EQ(GlobalWorldModel::TYPE_SET, world.playerTypeSource(LEFT, 7));

    // Checks are silent: no notes of decisions or restarts.
    EXPECT_EQ("", vesk::test_support::capturedInfo());
}

// A type nobody told is searched for, with notes, and the answer taken as
// the best there is.
TEST_F(PlayerTypeAnalyzerTest, SearchedTypeIsTakenAsEstimated) {
    Driver driver(NEUTRAL, sources());
    vesk::test_support::captureInfo();
    vesk::test_support::captureErrors();
    driver.world.setPlayerType(LEFT, 7, -1);
    showTypeFourteen(driver, 0);
    EXPECT_EQ("", vesk::test_support::capturedErrors());
    EXPECT_EQ("[4, 0] Opp Coach: determined opponent 7 type = 14\n",
              vesk::test_support::capturedInfo());
    EXPECT_EQ(FAST_TYPE, driver.world.heteroID(LEFT, 7));
    EXPECT_EQ(GlobalWorldModel::TYPE_ESTIMATED, driver.world.playerTypeSource(LEFT, 7));
    EXPECT_FALSE(driver.analyzer().watching(7));
}

// With the command log off the search decides the same without its notes.
TEST_F(PlayerTypeAnalyzerTest, SearchWithTheCommandLogOffDecidesWithoutNotes) {
    Driver driver(NEUTRAL, sources());
    test_support::DiagnosticsCapture capture;
    Diagnostics::i().setCommandLog(false);
    driver.world.setPlayerType(LEFT, 7, -1);
    showTypeFourteen(driver, 0);
    EXPECT_EQ("", capture.info());
    EXPECT_EQ("", capture.err());
    EXPECT_EQ(FAST_TYPE, driver.world.heteroID(LEFT, 7));
    EXPECT_EQ(GlobalWorldModel::TYPE_ESTIMATED, driver.world.playerTypeSource(LEFT, 7));
}

// A goalie's type is not assumed while it is checked: a goalie told another
// type keeps it.
TEST_F(PlayerTypeAnalyzerTest, WatchedGoalieKeepsHisToldType) {
    Driver driver(NEUTRAL, sources());
    Scene scene;
    scene.players.push_back(player(LEFT, 1, Vector2D(-50.0, 0.0), Vector2D(), 0.0, true));
    driver.world.setPlayerType(LEFT, 1, 5);
    driver.setPlayMode(GameMode::PlayOn, NEUTRAL, 0);
    for (long cycle = 0; cycle < 3; ++cycle) {
        driver.see(cycle, scene);
    }
    EXPECT_EQ(-1, driver.analyzer().heteroID(1));
    EXPECT_EQ(5, driver.world.heteroID(LEFT, 1));
    EXPECT_EQ(GlobalWorldModel::TYPE_SET, driver.world.playerTypeSource(LEFT, 1));
}

// An analyser built on a type set of its own judges by that set as it
// stands at each cycle: a type added later reaches the kick check too.
TEST_F(PlayerTypeAnalyzerTest, TypesAddedToItsOwnSetLaterReachIt) {
    PlayerTypeSet types(M_server, M_player);
    for (int id = 1; id < 18; ++id) {
        if (id != FAST_TYPE) types.insert(*M_types.get(id));
    }
    ASSERT_EQ(nullptr, types.find(FAST_TYPE));
    Driver driver(NEUTRAL, ParamSources(M_server, M_player, types));
    vesk::test_support::captureInfo();
    vesk::test_support::captureErrors();
    driver.world.setPlayerType(LEFT, 7, -1);
    showTypeFourteen(driver, 0);
    // Beyond every reach the set holds, the kick counts for nobody.
    EXPECT_EQ(-1, driver.analyzer().heteroID(7));

    types.insert(*M_types.get(FAST_TYPE));
    driver.world.setPlayerType(LEFT, 7, -1);
    showTypeFourteen(driver, 8);
    EXPECT_EQ("[12, 0] Opp Coach: determined opponent 7 type = 14\n",
              vesk::test_support::capturedInfo());
    EXPECT_EQ(FAST_TYPE, driver.world.heteroID(LEFT, 7));
    vesk::test_support::capturedErrors();
}

}  // namespace vesk
