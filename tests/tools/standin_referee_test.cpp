// The stand-in's referee, its chasers' reach by player type, and its ground
// truth file, driven over loopback by a scripted trainer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/data_files.h"
#include "tests/common/temp_dir.h"
#include "tests/tools/standin_simulator_helper.h"

namespace standin_test {

namespace {

using nlohmann::json;

const int WAIT_MS = 5000;
const std::string NUL(1, '\0');
const std::string P1 = "((p \"ORVANE2007\" 1)";

// The value of "(name value)" in a named parameter message.
double namedValue(const std::string & message, const std::string & name) {
    const std::string key = "(" + name + " ";
    const std::string::size_type at = message.find(key);
    EXPECT_NE(std::string::npos, at) << name;
    return at == std::string::npos ? 0.0 : std::atof(message.c_str() + at + key.size());
}

// What the init told the trainer: the ball's decay, each type's reach and top
// speed.
struct Told {
    double ball_decay = 0.0;
    std::vector<double> kickable_area;
    std::vector<double> speed_max;
};

Told toldBy(const std::vector<std::string> & init_messages) {
    Told told;
    const std::string & server = init_messages.at(1);
    told.ball_decay = namedValue(server, "ball_decay");
    const double ball_size = namedValue(server, "ball_size");
    for (size_t i = 3; i < init_messages.size(); ++i) {
        const std::string & type = init_messages[i];
        told.kickable_area.push_back(ball_size + namedValue(type, "player_size") +
                                     namedValue(type, "kickable_margin"));
        told.speed_max.push_back(namedValue(type, "player_speed_max"));
    }
    return told;
}

// The numbers after the head of an object in a sight, e.g. "((b)".
std::vector<double> objectNumbers(const std::string & sight, const std::string & object) {
    std::vector<double> numbers;
    const std::string::size_type at = sight.find(object);
    if (at == std::string::npos) {
        return numbers;
    }
    const std::string::size_type begin = sight.find(')', at) + 1;
    std::istringstream is(sight.substr(begin, sight.find(')', begin) - begin));
    double v = 0.0;
    while (is >> v) {
        numbers.push_back(v);
    }
    return numbers;
}

// A connected trainer: commands get their replies read, announcements that
// come first are kept in `heard`.
class Trainer {
  public:
    bool connect(StandinProcess & sim, const std::vector<std::string> & args,
                 const std::string & version = "9.4") {
        std::vector<std::string> got;
        if (!sim.startOnFreePort(args) || !M_client.init(sim.port(), version, 21, &got)) {
            return false;
        }
        for (const std::string & g : got) {
            M_init.push_back(text(g));
        }
        return true;
    }

    // Sends cmd; returns its reply, the first that is not a referee's text.
    std::string command(const std::string & cmd) {
        std::string bytes;
        EXPECT_TRUE(M_client.send(cmd + NUL));
        while (M_client.receiveReply(WAIT_MS, &bytes)) {
            if (text(bytes).compare(0, 14, "(hear referee ") != 0) {
                return text(bytes);
            }
            M_heard.push_back(text(bytes));
        }
        ADD_FAILURE() << "no reply to " << cmd;
        return std::string();
    }

    // Reads until a sight of cycle `last`: sights by cycle, the referee's
    // texts in `heard`. In synchronous mode each sight gets its (done).
    std::map<long, std::string> watchUntil(long last, bool synch) {
        std::map<long, std::string> sights;
        std::string bytes;
        while (M_client.receive(WAIT_MS, &bytes)) {
            const std::string t = text(bytes);
            if (isSight(bytes)) {
                sights[cycleOf(t)] = t;
                if (cycleOf(t) >= last) {
                    break;
                }
            } else if (t == "(think)") {
                if (synch) M_client.send("(done)" + NUL);
            } else {
                M_heard.push_back(t);
            }
        }
        return sights;
    }

    const std::vector<std::string> & init() const { return M_init; }
    std::vector<std::string> & heard() { return M_heard; }
    TrainerClient & client() { return M_client; }

  private:
    TrainerClient M_client;
    std::vector<std::string> M_init;
    std::vector<std::string> M_heard;
};

// ---------------------------------------------------------------------------
// The referee.

// Where a ball shot from `pos` with `vel` first lies wholly beyond a line
// (the ball's centre more than its radius, 0.085, past it), the cycle of that
// step, and where it crossed the line itself.
struct Exit {
    long cycle = 0;
    bool over_side_line = false;
    double cross_x = 0.0;
    double cross_y = 0.0;
};

Exit rollOut(double x, double y, double vx, double vy, double decay) {
    Exit e;
    for (long c = 1; c < 200; ++c) {
        const double nx = x + vx;
        const double ny = y + vy;
        if (std::fabs(ny) > 34.085 || std::fabs(nx) > 52.585) {
            e.cycle = c;
            const double line_y = ny > 0 ? 34.0 : -34.0;
            const double line_x = nx > 0 ? 52.5 : -52.5;
            const double ty = std::fabs(ny) > 34.085 ? (line_y - y) / vy : 2.0;
            const double tx = std::fabs(nx) > 52.585 ? (line_x - x) / vx : 2.0;
            e.over_side_line = ty < tx;
            const double t = std::min(tx, ty);
            e.cross_x = x + vx * t;
            e.cross_y = y + vy * t;
            return e;
        }
        x = nx;
        y = ny;
        vx *= decay;
        vy *= decay;
    }
    return e;
}

// A ball shot over a line with nobody kicking: the side whose half it left
// gets the ball. Through the posts it is a goal and the kick-off follows.
TEST(StandinRefereeTest, ABallOverALineIsPutBackInTheStepItLeaves) {
    const struct {
        double x, y, vx, vy;
        const char * texts;  // what the referee says, blank-separated
        double spot_x;       // NAN: where the ball crossed the line
        double spot_y;
    } cases[] = {
        {10, 30, 1, 2.5, "kick_in_r", NAN, 34},
        {-20, -30, -0.5, -2.6, "kick_in_l", NAN, -34},
        {48, 15, 2.8, 0.3, "goal_kick_r", 47, 9.16},
        {-48, -20, -2.8, 0, "goal_kick_l", -47, -9.16},
        {48, 0, 2.8, 0, "goal_l_1 kick_off_r", 0, 0},
    };
    for (const auto & c : cases) {
        SCOPED_TRACE(c.texts);
        StandinProcess sim;
        Trainer trainer;
        ASSERT_TRUE(trainer.connect(sim, {"--kick-off-wait", "0", "--ball-rand", "0", "--cycle-ms",
                                          "5", "--chasers", "none", "--referee"}));
        const Told told = toldBy(trainer.init());
        std::ostringstream shot;
        shot << "(move (ball) " << c.x << ' ' << c.y << " 0 " << c.vx << ' ' << c.vy << ')';
        EXPECT_EQ("(ok move)", trainer.command(shot.str()));
        EXPECT_EQ("(ok ear on)", trainer.command("(ear on)"));
        EXPECT_EQ("(ok eye on)", trainer.command("(eye on)"));
        EXPECT_EQ("(ok change_mode)", trainer.command("(change_mode play_on)"));
        trainer.heard().clear();

        const Exit exit = rollOut(c.x, c.y, c.vx, c.vy, told.ball_decay);
        ASSERT_GT(exit.cycle, 0);
        std::map<long, std::string> sights = trainer.watchUntil(exit.cycle + 2, false);
        std::vector<std::string> expected;
        std::istringstream texts(c.texts);
        for (std::string t; texts >> t;) {
            expected.push_back("(hear referee " + std::to_string(exit.cycle) + " " + t + ")");
        }
        EXPECT_EQ(expected, trainer.heard());
        // No sight shows the ball out; from the decision on it rests on its spot.
        for (const auto & s : sights) {
            const std::vector<double> ball = objectNumbers(s.second, "((b)");
            ASSERT_EQ(4u, ball.size()) << s.second;
            EXPECT_LE(std::fabs(ball[0]), 52.585) << s.second;
            EXPECT_LE(std::fabs(ball[1]), 34.085) << s.second;
        }
        const std::vector<double> ball = objectNumbers(sights[exit.cycle], "((b)");
        ASSERT_EQ(4u, ball.size()) << "no sight of cycle " << exit.cycle;
        EXPECT_NEAR(std::isnan(c.spot_x) ? exit.cross_x : c.spot_x, ball[0], 1e-4);
        EXPECT_NEAR(c.spot_y, ball[1], 1e-4);
        EXPECT_EQ(0.0, ball[2]);
        EXPECT_EQ(0.0, ball[3]);
        EXPECT_EQ(ball, objectNumbers(sights[exit.cycle + 2], "((b)"));
    }
}

// The ear decides whether the trainer hears the decision; without the referee
// the ball rolls on beyond the line.
TEST(StandinRefereeTest, TheDecisionIsHeardOnlyWithEarOnAndMadeOnlyWithTheReferee) {
    const struct {
        bool referee;
        bool ear;
    } cases[] = {{true, true}, {true, false}, {false, true}};
    for (const auto & c : cases) {
        SCOPED_TRACE(std::string(c.referee ? "referee" : "no referee") + (c.ear ? ", ear on" : ""));
        StandinProcess sim;
        Trainer trainer;
        std::vector<std::string> args = {"--kick-off-wait", "0", "--ball-rand", "0",
                                         "--cycle-ms",      "5", "--chasers",   "none"};
        if (c.referee) args.push_back("--referee");
        ASSERT_TRUE(trainer.connect(sim, args));
        const Told told = toldBy(trainer.init());
        EXPECT_EQ("(ok move)", trainer.command("(move (ball) 10 30 0 1 2.5)"));
        if (c.ear) {
            EXPECT_EQ("(ok ear on)", trainer.command("(ear on)"));
        }
        EXPECT_EQ("(ok eye on)", trainer.command("(eye on)"));
        EXPECT_EQ("(ok change_mode)", trainer.command("(change_mode play_on)"));
        trainer.heard().clear();
        const Exit exit = rollOut(10, 30, 1, 2.5, told.ball_decay);
        std::map<long, std::string> sights = trainer.watchUntil(exit.cycle + 1, false);
        const std::vector<std::string> heard = {"(hear referee " + std::to_string(exit.cycle) +
                                                " kick_in_r)"};
        EXPECT_EQ(c.referee && c.ear ? heard : std::vector<std::string>(), trainer.heard());
        const std::vector<double> ball = objectNumbers(sights[exit.cycle], "((b)");
        ASSERT_EQ(4u, ball.size());
        EXPECT_EQ(c.referee, std::fabs(ball[1]) <= 34.0 + 1e-4) << sights[exit.cycle];
        const std::string check = trainer.command("(check_ball)");
        const std::string status = c.referee ? " in_field)" : " out_of_field)";
        ASSERT_GT(check.size(), status.size());
        EXPECT_EQ(status, check.substr(check.size() - status.size())) << check;
    }
}

// The server parameters tell the trainer whether the referee is on, in the
// named and in the positional form (values 95 and 96 are coach and
// coach_w_referee).
TEST(StandinRefereeTest, ServerParametersSayWhetherTheRefereeIsOn) {
    for (bool referee : {false, true}) {
        SCOPED_TRACE(referee);
        std::vector<std::string> args;
        if (referee) args.push_back("--referee");
        for (const char * version : {"9.4", "19"}) {
            StandinProcess sim;
            Trainer trainer;
            ASSERT_TRUE(trainer.connect(sim, args, version));
            const std::string & server = trainer.init().at(1);
            EXPECT_EQ(referee ? 0.0 : 1.0, namedValue(server, "coach")) << version;
            EXPECT_EQ(referee ? 1.0 : 0.0, namedValue(server, "coach_w_referee")) << version;
        }
        StandinProcess sim;
        ASSERT_TRUE(sim.startOnFreePort(args));
        TrainerClient client;
        std::vector<std::string> got;
        ASSERT_TRUE(client.init(sim.port(), "7", 21, &got));
        std::istringstream values(text(got.at(1)).substr(std::string("(server_param ").size()));
        std::vector<std::string> v;
        for (std::string w; values >> w;) v.push_back(w);
        ASSERT_GE(v.size(), 96u);
        EXPECT_EQ(referee ? "0" : "1", v[94]);
        EXPECT_EQ(referee ? "1" : "0", v[95]);
    }
}

// ---------------------------------------------------------------------------
// Reach by player type.

// A chaser halts at --chaser-stop and kicks only when that is strictly within
// his own type's kickable area, as the trainer was told it at init: the types
// of protocol 19 differ from those of 9.4.
TEST(StandinReachTest, AChaserKicksOnlyWithinHisOwnTypesReach) {
    const struct {
        const char * version;
        int type;
        const char * stop;
        bool kicks;
    } cases[] = {
        {"9.4", 1, "1.13", true}, {"9.4", 0, "1.13", false}, {"9.4", 3, "1.03", false},
        {"9.4", 0, "1.03", true}, {"9.4", 6, "1.14", true},  {"19", 6, "1.14", false},
    };
    for (const auto & c : cases) {
        SCOPED_TRACE(std::string(c.version) + " type " + std::to_string(c.type) + " stop " +
                     c.stop);
        StandinProcess sim;
        Trainer trainer;
        ASSERT_TRUE(trainer.connect(sim,
                                    {"--kick-off-wait", "0", "--ball-rand", "0", "--cycle-ms", "5",
                                     "--chaser-kick", "2", "--chaser-stop", c.stop},
                                    c.version));
        const Told told = toldBy(trainer.init());
        const double stop = std::atof(c.stop);
        ASSERT_EQ(c.kicks, stop < told.kickable_area.at(c.type));
        const std::string change =
            "(change_player_type ORVANE2007 1 " + std::to_string(c.type) + ")";
        EXPECT_EQ("(ok " + change.substr(1), trainer.command(change));
        EXPECT_EQ("(ok move)", trainer.command("(move (ball) 0 0)"));
        EXPECT_EQ("(ok move)", trainer.command("(move (player ORVANE2007 1) -10 0)"));
        EXPECT_EQ("(ok eye on)", trainer.command("(eye on)"));
        EXPECT_EQ("(ok change_mode)", trainer.command("(change_mode play_on)"));
        // Ten cycles to the ball, a few more for a kick to show.
        const std::map<long, std::string> sights = trainer.watchUntil(16, false);
        bool kicked = false;
        double closest = 100.0;
        for (const auto & s : sights) {
            const std::vector<double> ball = objectNumbers(s.second, "((b)");
            const std::vector<double> p = objectNumbers(s.second, P1);
            ASSERT_EQ(4u, ball.size());
            ASSERT_EQ(6u, p.size());
            kicked = kicked || ball[0] != 0.0;
            closest = std::min(closest, std::hypot(ball[0] - p[0], ball[1] - p[1]));
        }
        EXPECT_EQ(c.kicks, kicked);
        EXPECT_NEAR(stop, closest, 1e-4);
    }
}

// ---------------------------------------------------------------------------
// The ground truth.

const json * lastCycle(const std::vector<json> & lines, long time) {
    const json * found = nullptr;
    for (const json & j : lines) {
        if (j.at("kind") == "cycle" && j.at("time") == time) found = &j;
    }
    return found;
}

// A synchronous run with noise and the referee: every line parses, the
// trainer's commands are there with the cycle they ran in, each cycle agrees
// with the sight of that cycle, and the file is complete while the stand-in
// still runs.
TEST(StandinTruthTest, TheTruthFileAgreesWithTheSights) {
    vesk::test_support::TempDir dir;
    const std::string path = dir.file("truth.jsonl");
    StandinProcess sim;
    Trainer trainer;
    ASSERT_TRUE(trainer.connect(sim, {"--synch", "--kick-off-wait", "0", "--cycle-ms", "5",
                                      "--seed", "3", "--referee", "--truth", path}));
    const Told told = toldBy(trainer.init());
    EXPECT_EQ("(ok eye on)", trainer.command("(eye on)"));
    EXPECT_EQ("(ok ear on)", trainer.command("(ear on)"));
    trainer.watchUntil(0, false);
    const char * const commands[] = {
        "(change_player_type ORVANE2007 1 2)", "(change_player_type Nobody 1 2)",
        "(move (player ORVANE2007 1) -5 30)",  "(move (player Nobody 1) 0 0)",
        "(move (ball) 0 30 0 1 2.5)",          "(change_mode play_on)",
    };
    for (const char * cmd : commands) {
        trainer.command(cmd);
    }
    trainer.heard().clear();
    trainer.client().send("(done)" + NUL);
    const std::map<long, std::string> sights = trainer.watchUntil(6, true);
    ASSERT_EQ(1u, trainer.heard().size());
    const std::string heard = trainer.heard()[0];

    std::vector<json> lines;
    for (const std::string & line : vesk::test_support::readLines(path)) {
        lines.push_back(json::parse(line, nullptr, false));
        ASSERT_FALSE(lines.back().is_discarded()) << line;
        ASSERT_TRUE(lines.back().contains("kind") && lines.back().contains("time")) << line;
    }
    std::vector<std::string> events;
    for (const json & j : lines) {
        if (j.at("kind") != "cycle") events.push_back(j.dump());
    }
    const std::vector<std::string> expected = {
        R"({"kind":"change_player_type","result":"ok","team":"ORVANE2007","time":0,"type":2,"unum":1})",
        R"({"kind":"change_player_type","result":"no_team_found","team":"Nobody","time":0,"type":2,"unum":1})",
        R"({"kind":"move_player","side":"l","team":"ORVANE2007","time":0,"unum":1,"x":-5.0,"y":30.0})",
        R"({"kind":"move_ball","time":0,"vx":1.0,"vy":2.5,"x":0.0,"y":30.0})",
        R"({"kind":"change_mode","play_mode":"play_on","time":0})",
        R"({"kind":"referee","text":"kick_in_r","time":)" + std::to_string(cycleOf(heard)) + "}",
    };
    EXPECT_EQ(expected, events);
    EXPECT_EQ("(hear referee " + std::to_string(cycleOf(heard)) + " kick_in_r)", heard);

    for (const auto & s : sights) {
        SCOPED_TRACE(s.second);
        const json * cycle = lastCycle(lines, s.first);
        ASSERT_NE(nullptr, cycle);
        const json & b = cycle->at("ball");
        const std::vector<double> ball = objectNumbers(s.second, "((b)");
        const double truth[] = {b.at("x").get<double>(), b.at("y").get<double>(),
                                b.at("vx").get<double>(), b.at("vy").get<double>()};
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(truth[i], ball.at(i), 1e-4);
        ASSERT_EQ(5u, cycle->at("players").size());
        for (const json & p : cycle->at("players")) {
            const std::string head = "((p \"" + p.at("team").get<std::string>() + "\" " +
                                     std::to_string(p.at("unum").get<int>()) + ")";
            const std::vector<double> seen = objectNumbers(s.second, head);
            ASSERT_EQ(6u, seen.size()) << head;
            EXPECT_NEAR(p.at("x").get<double>(), seen[0], 1e-4);
            EXPECT_NEAR(p.at("y").get<double>(), seen[1], 1e-4);
            EXPECT_EQ(p.at("side") == "l", p.at("team") == "ORVANE2007");
            const int type = p.at("team") == "ORVANE2007" && p.at("unum") == 1 ? 2 : 0;
            EXPECT_EQ(type, p.at("type").get<int>());
            EXPECT_DOUBLE_EQ(told.kickable_area.at(type), p.at("kickable_area").get<double>());
        }
        const bool stopped = s.first >= cycleOf(heard);
        EXPECT_EQ(stopped ? "kick_in_r" : "play_on", cycle->at("play_mode").get<std::string>());
    }
}

// --chaser-speed caps each step of a chaser at that share of his type's top
// speed, as the trainer was told it; far from the ball he runs at the cap.
// Without the option he runs at the full top speed.
TEST(StandinTruthTest, TheChaserSpeedCapsEachStep) {
    const struct {
        const char * speed;  // null: the option left out
        double fraction;
    } cases[] = {{nullptr, 1.0}, {"0.5", 0.5}, {"0.25", 0.25}};
    for (const auto & c : cases) {
        SCOPED_TRACE(c.fraction);
        vesk::test_support::TempDir dir;
        const std::string path = dir.file("truth.jsonl");
        std::vector<std::string> args = {"--synch", "--kick-off-wait", "0", "--ball-rand",
                                         "0",       "--cycle-ms",      "5", "--truth",
                                         path};
        if (c.speed != nullptr) {
            args.insert(args.end(), {"--chaser-speed", c.speed});
        }
        StandinProcess sim;
        Trainer trainer;
        ASSERT_TRUE(trainer.connect(sim, args));
        const double cap = c.fraction * toldBy(trainer.init()).speed_max.at(0);
        EXPECT_EQ("(ok eye on)", trainer.command("(eye on)"));
        trainer.watchUntil(0, true);
        for (const char * cmd : {"(move (ball) 10 0)", "(move (player ORVANE2007 1) -10 0)",
                                 "(change_mode play_on)"}) {
            trainer.command(cmd);
        }
        trainer.client().send("(done)" + NUL);
        trainer.watchUntil(8, true);

        double x = -10.0;
        double y = 0.0;
        int steps = 0;
        for (const std::string & line : vesk::test_support::readLines(path)) {
            const json j = json::parse(line, nullptr, false);
            if (j.is_discarded() || j.at("kind") != "cycle" || j.at("time") < 1 ||
                j.at("time") > 8) {
                continue;
            }
            for (const json & p : j.at("players")) {
                if (p.at("team") != "ORVANE2007" || p.at("unum") != 1) continue;
                const double nx = p.at("x").get<double>();
                const double ny = p.at("y").get<double>();
                // Twenty metres away, he never arrives within these cycles.
                EXPECT_NEAR(cap, std::hypot(nx - x, ny - y), 1e-9) << line;
                x = nx;
                y = ny;
                ++steps;
            }
        }
        EXPECT_EQ(8, steps);
    }
}

}  // namespace

}  // namespace standin_test
