// The stand-in's referee, its chasers' reach by player type, and its ground
// truth file, driven over loopback by a scripted trainer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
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
//
// The calls below are what the real simulator (rcssserver 19, ball_rand 0)
// was seen to do with a scripted trainer and players, read from its game log:
// an untouched ball over the side line at (11.94, 34.85) came to rest at
// (11.94, 34) with drop_ball and play_on heard in that step; one at
// (52.56, 34.5) at (52.5, 34); one at (52.7, 34.5) gave goal_kick_r at
// (47, 9.16) though it crossed the side line first; a left player's kick over
// his own goal line gave corner_kick_r at (-51.5, 33); players of the side
// the call went against (both for a drop ball) within 9.45 m of the spot
// stood 9.45 m from it, straight back; a ball that ended a step 0.2 m from a
// still player was at 1.9075 with velocity -0.188 and the player at 2.2925
// (from 2.0, 1.88 and 2.2), and counted as his touch.

// Where a ball moved to (x, y) with (vx, vy) and left alone is first out (its
// centre more than its radius, 0.085, beyond a line): the step, counted from
// the move, and where that step left it.
struct Exit {
    long steps = 0;
    double x = 0.0;
    double y = 0.0;
};

Exit rollOut(double x, double y, double vx, double vy, double decay) {
    Exit e;
    for (long c = 1; c < 200; ++c) {
        x += vx;
        y += vy;
        vx *= decay;
        vy *= decay;
        if (std::fabs(y) > 34.085 || std::fabs(x) > 52.585) {
            e.steps = c;
            e.x = x;
            e.y = y;
            return e;
        }
    }
    return e;
}

typedef std::map<long, std::vector<std::string>> Script;

// A synchronous run with the referee and no noise, driven cycle by cycle:
// script[T] is sent after the sight of cycle T, before the (done) that lets
// step T + 1 run (the commands of cycle 0 once, before kick-off). It ends
// with the sight of cycle `last`.
struct ScriptedRun {
    Told told;
    std::map<long, std::string> sights;
    // The referee's texts as heard, and what the stand-in wrote down.
    std::vector<std::string> heard;
    std::vector<json> truth;

    // The texts heard with a cycle after `cycle`: the trainer's own mode
    // changes are heard in the cycle of the command.
    std::vector<std::string> heardAfter(long cycle) const {
        std::vector<std::string> texts;
        for (const std::string & h : heard) {
            if (cycleOf(h) > cycle) texts.push_back(h);
        }
        return texts;
    }

    const json * cycleLine(long time) const {
        for (const json & j : truth) {
            if (j.at("kind") == "cycle" && j.at("time") == time) return &j;
        }
        return nullptr;
    }

    std::vector<std::string> linesOfKind(const std::string & kind) const {
        std::vector<std::string> lines;
        for (const json & j : truth) {
            if (j.at("kind") == kind) lines.push_back(j.dump());
        }
        return lines;
    }
};

void runScript(const std::vector<std::string> & args, const Script & script, long last,
               ScriptedRun * run) {
    vesk::test_support::TempDir dir;
    const std::string path = dir.file("truth.jsonl");
    std::vector<std::string> all = {
        "--synch", "--kick-off-wait", "0",       "--ball-rand", "0", "--cycle-ms",
        "5",       "--referee",       "--truth", path};
    all.insert(all.end(), args.begin(), args.end());
    StandinProcess sim;
    Trainer trainer;
    ASSERT_TRUE(trainer.connect(sim, all));
    run->told = toldBy(trainer.init());
    EXPECT_EQ("(ok eye on)", trainer.command("(eye on)"));
    EXPECT_EQ("(ok ear on)", trainer.command("(ear on)"));
    std::set<long> scripted;
    long seen = -1;
    std::string bytes;
    while (seen < last && trainer.client().receive(WAIT_MS, &bytes)) {
        const std::string t = text(bytes);
        if (isSight(bytes)) {
            seen = cycleOf(t);
            run->sights[seen] = t;
        } else if (t != "(think)") {
            trainer.heard().push_back(t);
        } else {
            const Script::const_iterator commands = script.find(seen);
            if (commands != script.end() && scripted.insert(seen).second) {
                for (const std::string & cmd : commands->second) trainer.command(cmd);
            }
            trainer.client().send("(done)" + NUL);
        }
    }
    ASSERT_EQ(last, seen) << "the run stopped early";
    sim.stop();
    run->heard = trainer.heard();
    for (const std::string & line : vesk::test_support::readLines(path)) {
        run->truth.push_back(json::parse(line, nullptr, false));
        ASSERT_FALSE(run->truth.back().is_discarded()) << line;
    }
}

const std::vector<std::string> WITH_TWO_PLAYERS = {"--left-count", "1", "--right-count", "1"};
const std::vector<std::string> NOBODY_RUNS = {"--chasers", "none"};
const std::vector<std::string> RUNS_INTO_LEFT = {
    "(move (player ORVANE2007 1) 2.2 0 0)", "(move (ball) 0 0 0 2 0)", "(change_mode play_on)"};

// Who touches the ball in step 1, before the shot of cycle 1 takes it away:
// the left or right chaser kicks it (towards the goal he attacks, from
// 0.5 m), or it runs into a left player who stands still.
enum Toucher { NOBODY, LEFT_KICKS, RIGHT_KICKS, LEFT_IS_RUN_INTO };

// The stand-in's options for `who`, and the trainer's commands of cycle 0.
void touchInStepOne(Toucher who, std::vector<std::string> * args,
                    std::vector<std::string> * commands) {
    *args = WITH_TWO_PLAYERS;
    if (who == LEFT_KICKS || who == RIGHT_KICKS) {
        args->insert(args->end(), {"--chasers", who == LEFT_KICKS ? "l1" : "r1", "--chaser-kick",
                                   "1", "--chaser-stop", "0.5"});
    } else {
        args->insert(args->end(), NOBODY_RUNS.begin(), NOBODY_RUNS.end());
    }
    if (who == LEFT_KICKS) {
        *commands = {"(move (player ORVANE2007 1) 0 0 0)", "(move (ball) 0.6 0)"};
    } else if (who == RIGHT_KICKS) {
        *commands = {"(move (player Opp 1) 0 0 180)", "(move (ball) -0.6 0)"};
    } else if (who == LEFT_IS_RUN_INTO) {
        commands->assign(RUNS_INTO_LEFT.begin(), RUNS_INTO_LEFT.end() - 1);
    }
    commands->push_back("(change_mode play_on)");
}

std::vector<std::string> blankSeparated(const std::string & text, char separator = ' ') {
    std::vector<std::string> words;
    std::istringstream is(text);
    for (std::string w; std::getline(is, w, separator);) {
        if (!w.empty()) words.push_back(w);
    }
    return words;
}

// The referee's call on a ball over a line decides by the last touch; the
// ball comes to rest at its spot in the step it left, and no sight shows it
// out.
TEST(StandinRefereeTest, TheLastTouchDecidesTheCallOnABallOverALine) {
    const double ON_LINE = NAN;  // the side line's spot: where the step left the ball
    const struct {
        const char * name;
        Toucher who;
        const char * then;    // the trainer's commands of cycle 1 before the shot, by ';'
        double x, y, vx, vy;  // the shot of cycle 1
        const char * texts;   // the call, blank-separated
        const char * mode_after;
        double spot_x, spot_y;
        const char * touch;  // the truth's touch of step 1: "l kick", or "" for none
    } cases[] = {
        {"untouched over the side line: a drop ball", NOBODY, "", 10, 30, 1, 2.5,
         "drop_ball play_on", "play_on", ON_LINE, 34, ""},
        {"untouched past the corner flag along the side line", NOBODY, "", 51.9, -33.5, 0.66, -1,
         "drop_ball play_on", "play_on", 52.5, -34, ""},
        {"kicked by the left over the side line", LEFT_KICKS, "", 10, 30, 1, 2.5, "kick_in_r",
         "kick_in_r", ON_LINE, 34, "l kick"},
        {"kicked by the right over the side line", RIGHT_KICKS, "", -10, -30, -1, -2.5, "kick_in_l",
         "kick_in_l", ON_LINE, -34, "r kick"},
        {"run into a left player, then over the side line", LEFT_IS_RUN_INTO, "", 10, 30, 1, 2.5,
         "kick_in_r", "kick_in_r", ON_LINE, 34, "l collision"},
        {"kicked by the left over his own goal line", LEFT_KICKS, "", -48, -20, -2.8, 0,
         "corner_kick_r", "corner_kick_r", -51.5, -33, "l kick"},
        {"kicked by the left over the right goal line", LEFT_KICKS, "", 48, 20, 2.8, 0,
         "goal_kick_r", "goal_kick_r", 47, 9.16, "l kick"},
        {"kicked by the right over his own goal line", RIGHT_KICKS, "", 48, 20, 2.8, 0,
         "corner_kick_l", "corner_kick_l", 51.5, 33, "r kick"},
        {"kicked by the right over the left goal line", RIGHT_KICKS, "", -48, -20, -2.8, 0,
         "goal_kick_l", "goal_kick_l", -47, -9.16, "r kick"},
        {"untouched over the right goal line", NOBODY, "", 48, 15, 2.8, 0.3, "goal_kick_r",
         "goal_kick_r", 47, 9.16, ""},
        {"over both lines, the side line first: the goal line decides", NOBODY, "", 51.9, 33.5, 0.8,
         1, "goal_kick_r", "goal_kick_r", 47, 9.16, ""},
        {"the trainer's play_on forgets nothing", LEFT_KICKS, "(change_mode play_on)", 10, 30, 1,
         2.5, "kick_in_r", "kick_in_r", ON_LINE, 34, "l kick"},
        {"another play mode forgets the toucher", LEFT_KICKS,
         "(change_mode free_kick_l);(change_mode play_on)", 10, 30, 1, 2.5, "drop_ball play_on",
         "play_on", ON_LINE, 34, "l kick"},
        {"through the posts: a goal", NOBODY, "", 48, 0, 2.8, 0, "goal_l_1 kick_off_r",
         "kick_off_r", 0, 0, ""},
    };
    for (const auto & c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream shot;
        shot << "(move (ball) " << c.x << ' ' << c.y << " 0 " << c.vx << ' ' << c.vy << ')';
        std::vector<std::string> then = blankSeparated(c.then, ';');
        then.push_back(shot.str());
        std::vector<std::string> args;
        std::vector<std::string> before;
        touchInStepOne(c.who, &args, &before);
        ScriptedRun run;
        // The left kicker's ball, the left player's collision: out of the way
        // of the shot's out well within these cycles.
        const Exit exit = rollOut(c.x, c.y, c.vx, c.vy, 0.94);
        ASSERT_GT(exit.steps, 0);
        const long decided = 1 + exit.steps;
        ASSERT_NO_FATAL_FAILURE(runScript(args, {{0, before}, {1, then}}, decided + 2, &run));
        ASSERT_EQ(0.94, run.told.ball_decay);

        std::vector<std::string> expected;
        for (const std::string & t : blankSeparated(c.texts)) {
            expected.push_back("(hear referee " + std::to_string(decided) + " " + t + ")");
        }
        EXPECT_EQ(expected, run.heardAfter(1));
        const json * after = run.cycleLine(decided);
        ASSERT_NE(nullptr, after);
        EXPECT_EQ(c.mode_after, after->at("play_mode").get<std::string>());
        for (const auto & s : run.sights) {
            const std::vector<double> ball = objectNumbers(s.second, "((b)");
            ASSERT_EQ(4u, ball.size()) << s.second;
            EXPECT_LE(std::fabs(ball[0]), 52.585) << s.second;
            EXPECT_LE(std::fabs(ball[1]), 34.085) << s.second;
        }
        const double spot_x =
            std::isnan(c.spot_x) ? std::min(52.5, std::max(-52.5, exit.x)) : c.spot_x;
        const std::vector<double> ball = objectNumbers(run.sights[decided], "((b)");
        ASSERT_EQ(4u, ball.size());
        EXPECT_NEAR(spot_x, ball[0], 1e-4);
        EXPECT_NEAR(c.spot_y, ball[1], 1e-4);
        EXPECT_EQ(0.0, ball[2]);
        EXPECT_EQ(0.0, ball[3]);
        EXPECT_EQ(ball, objectNumbers(run.sights[decided + 2], "((b)"));

        std::vector<std::string> touches;
        for (const json & j : run.truth) {
            if (j.at("kind") == "touch" && j.at("time") == 1) {
                touches.push_back(j.at("side").get<std::string>() + " " +
                                  j.at("how").get<std::string>());
            }
        }
        EXPECT_EQ(std::string(c.touch).empty() ? std::vector<std::string>()
                                               : std::vector<std::string>{c.touch},
                  touches);
        std::vector<std::string> calls;
        for (const json & j : run.truth) {
            if (j.at("kind") == "referee") calls.push_back(j.at("text").get<std::string>());
        }
        EXPECT_EQ(blankSeparated(c.texts), calls);
    }
}

// The referee's own call is a change of play mode: it forgets the toucher,
// and the trainer's play_on after it does not bring him back.
TEST(StandinRefereeTest, TheRefereesOwnCallForgetsTheToucher) {
    ScriptedRun run;
    const Exit exit = rollOut(10, 30, 1, 2.5, 0.94);
    const long first = 1 + exit.steps;
    const long second = first + exit.steps;
    std::vector<std::string> args;
    std::vector<std::string> before;
    touchInStepOne(LEFT_KICKS, &args, &before);
    ASSERT_NO_FATAL_FAILURE(
        runScript(args,
                  {{0, before},
                   {1, {"(move (ball) 10 30 0 1 2.5)"}},
                   {first, {"(change_mode play_on)", "(move (ball) -10 30 0 -1 2.5)"}}},
                  second + 1, &run));
    const std::string f = std::to_string(first);
    const std::string s = std::to_string(second);
    // The trainer's own play_on is heard as well.
    EXPECT_EQ((std::vector<std::string>{
                  "(hear referee " + f + " kick_in_r)", "(hear referee " + f + " play_on)",
                  "(hear referee " + s + " drop_ball)", "(hear referee " + s + " play_on)"}),
              run.heardAfter(1));
    const json * after = run.cycleLine(second);
    ASSERT_NE(nullptr, after);
    EXPECT_EQ("play_on", after->at("play_mode").get<std::string>());
    EXPECT_NEAR(-exit.x, after->at("ball").at("x").get<double>(), 1e-9);
    EXPECT_EQ(34.0, after->at("ball").at("y").get<double>());
}

// A ball that ends a step against a player who stands still bounces back off
// him, both pushed apart, as the real simulator did with the same numbers.
TEST(StandinRefereeTest, ABallRunningIntoAPlayerBouncesOffHim) {
    ScriptedRun run;
    ASSERT_NO_FATAL_FAILURE(runScript(NOBODY_RUNS, {{0, RUNS_INTO_LEFT}}, 2, &run));
    const json * step = run.cycleLine(1);
    ASSERT_NE(nullptr, step);
    EXPECT_NEAR(1.9075, step->at("ball").at("x").get<double>(), 1e-9);
    EXPECT_NEAR(-0.188, step->at("ball").at("vx").get<double>(), 1e-9);
    EXPECT_EQ(0.0, step->at("ball").at("y").get<double>());
    const json & p = step->at("players").at(0);
    ASSERT_EQ(1, p.at("unum").get<int>());
    EXPECT_NEAR(2.2925, p.at("x").get<double>(), 1e-9);
    EXPECT_EQ(
        (std::vector<std::string>{
            R"({"how":"collision","kind":"touch","side":"l","team":"ORVANE2007","time":1,"unum":1})"}),
        run.linesOfKind("touch"));
    // Now 0.385 apart, as far as the ball and his body reach: nothing more.
    const json * next = run.cycleLine(2);
    ASSERT_NE(nullptr, next);
    EXPECT_NEAR(1.9075 - 0.188, next->at("ball").at("x").get<double>(), 1e-9);
}

// The players of the side the call went against (both sides for a drop
// ball) within 9.45 m of the ball's spot step straight back to 9.45 m; the
// others stay.
TEST(StandinRefereeTest, PlayersStepBackFromTheSpot) {
    const Exit exit = rollOut(10, 30, 1, 2.5, 0.94);
    const double spot_x = exit.x;
    const struct {
        const char * name;
        std::vector<std::string> before;
        bool left_moves;
        bool right_moves;
    } cases[] = {
        {"a drop ball", {"(change_mode play_on)"}, true, true},
        {"a kick-in against the left", RUNS_INTO_LEFT, true, false},
    };
    for (const auto & c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRun run;
        std::vector<std::string> args = WITH_TWO_PLAYERS;
        args.insert(args.end(), NOBODY_RUNS.begin(), NOBODY_RUNS.end());
        const long decided = 1 + exit.steps;
        ASSERT_NO_FATAL_FAILURE(
            runScript(args,
                      {{0, c.before},
                       {1,
                        {"(move (player ORVANE2007 1) 11.5 33.5)", "(move (player Opp 1) 12.5 33)",
                         "(move (ball) 10 30 0 1 2.5)"}}},
                      decided, &run));
        const json * after = run.cycleLine(decided);
        ASSERT_NE(nullptr, after);
        EXPECT_NEAR(spot_x, after->at("ball").at("x").get<double>(), 1e-9);
        const struct {
            double x, y;
            bool moves;
        } players[] = {{11.5, 33.5, c.left_moves}, {12.5, 33.0, c.right_moves}};
        for (int i = 0; i < 2; ++i) {
            const json & p = after->at("players").at(i);
            const double dx = players[i].x - spot_x;
            const double dy = players[i].y - 34.0;
            const double k = players[i].moves ? 9.45 / std::hypot(dx, dy) : 1.0;
            EXPECT_NEAR(spot_x + dx * k, p.at("x").get<double>(), 1e-9) << p.dump();
            EXPECT_NEAR(34.0 + dy * k, p.at("y").get<double>(), 1e-9) << p.dump();
        }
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
        std::map<long, std::string> sights = trainer.watchUntil(exit.steps + 1, false);
        const std::string t = std::to_string(exit.steps);
        const std::vector<std::string> heard = {"(hear referee " + t + " drop_ball)",
                                                "(hear referee " + t + " play_on)"};
        EXPECT_EQ(c.referee && c.ear ? heard : std::vector<std::string>(), trainer.heard());
        const std::vector<double> ball = objectNumbers(sights[exit.steps], "((b)");
        ASSERT_EQ(4u, ball.size());
        EXPECT_EQ(c.referee, std::fabs(ball[1]) <= 34.0 + 1e-4) << sights[exit.steps];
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
    // Nobody touched the ball over the side line: a drop ball.
    ASSERT_EQ(2u, trainer.heard().size());
    const std::string heard = trainer.heard()[0];
    const std::string t = std::to_string(cycleOf(heard));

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
        R"({"kind":"referee","text":"drop_ball","time":)" + t + "}",
        R"({"kind":"referee","text":"play_on","time":)" + t + "}",
    };
    EXPECT_EQ(expected, events);
    EXPECT_EQ("(hear referee " + t + " drop_ball)", heard);
    EXPECT_EQ("(hear referee " + t + " play_on)", trainer.heard()[1]);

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
        // Play goes on after a drop ball.
        EXPECT_EQ("play_on", cycle->at("play_mode").get<std::string>());
        if (s.first >= cycleOf(heard)) {
            EXPECT_EQ(34.0, b.at("y").get<double>());
        }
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
