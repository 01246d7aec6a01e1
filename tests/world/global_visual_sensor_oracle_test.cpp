// The sensor reads the common plain numbers without sscanf. These tests hold
// it to the plain sscanf reading of the same patterns, over real messages
// with their numbers rewritten and characters broken at random.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/data_files.h"
#include "vesk/world/global_visual_sensor.h"

namespace vesk {

namespace {

// Checks that GlobalVisualSensor::parse agrees with a reference reader built on sscanf over the
// same patterns, for many generated messages. referenceParse skips the header word and the two
// goal entries, reads the ball, then reads players one at a time. For each player it reads the
// team token and unum, the goalie marker, six numbers and, in the newer grammar, trailing flags.
// compare runs both readers on one message and redirects std::cerr to catch the sensor's error
// line. It then requires the same error text, ball, team names and player fields, where two
// numbers match only if they have the same value and the same sign of zero, or are both not a
// number. The tests feed it three base messages: whole, cut short at every length, with numbers
// rewritten, and with characters broken, using fixed seeds so every run sees the same inputs.
struct RefPlayer {
    bool left;
    int unum;
    bool goalie;
    double v[6];
    bool pointing;
    double point;
    bool tackle;
};

// What the sensor must report. When ball_read is false the ball is not compared, and an empty
// error means no error line is expected.
struct RefResult {
    bool ball_read = false;
    double ball[4] = {0, 0, 0, 0};
    std::vector<RefPlayer> players;
    std::string error;  // the error line after its source location
    std::string left, right;
};

// Stops on the first c or on the terminating NUL, never past it, so callers can test *p to detect
// a message that ended early.
const char * skipTo(const char * p, char c) {
    while (*p && *p != c) ++p;
    return p;
}

// Moves one past c, or stays on the NUL when c is absent, so repeated calls on a cut message stay
// at its end.
const char * skipPast(const char * p, char c) {
    p = skipTo(p, c);
    return *p ? p + 1 : p;
}

// The reading of a message, step by step with sscanf.
RefResult referenceParse(const char * msg, bool old) {
    RefResult r;
    // Skips the first word, such as "(see_global", and the blank after it.
    const char * p = skipTo(msg, ' ');
    if (*p == ' ') ++p;
    // Each goal entry such as "((g r) 52.5 0)" closes two parentheses, so four passes step over
    // both goals and leave p on the blank before the ball.
    for (int i = 0; i < 4; ++i) p = skipPast(p, ')');
    int n = 0;
    // The older grammar spells the ball "(ball)" and players "(player"; the newer one uses "(b)"
    // and "(p". %n is not counted in sscanf's result, so a full match returns exactly 4, and n is
    // left at 0 if the match fails earlier.
    if (std::sscanf(p, old ? " ((ball) %lf %lf %lf %lf) %n " : " ((b) %lf %lf %lf %lf) %n ",
                    &r.ball[0], &r.ball[1], &r.ball[2], &r.ball[3], &n) != 4) {
        // The ball error carries the rest of the message with no opening bracket, unlike the
        // player errors below, because the sensor's text is matched literally.
        r.error = std::string("***ERROR*** invalide message(2) ") + p + "]";
        return r;
    }
    r.ball_read = true;
    p += n;
    std::string first, second;
    while (*p) {
        p = skipTo(p, '(');
        if (!*p) break;
        char token[32];
        RefPlayer pl = {};
        n = 0;
        // %31[^ ] takes at most 31 characters of the team token, quotes included in the newer
        // grammar, which is what the 32-byte buffer holds with its NUL. A longer token leaves its
        // remaining characters for %d, which then fails.
        if (std::sscanf(p, old ? " ((player %31[^ ] %d %n " : " ((p %31[^ ] %d %n ", token,
                        &pl.unum, &n) != 2) {
            r.error = std::string("***ERROR*** invalide message(3) [") + p + "]";
            break;
        }
        // Sides go by first appearance within this message: the first distinct token is left, the
        // second is right, and a third distinct token ends the reading with error 4.
        if (token == first) {
            pl.left = true;
        } else if (token == second) {
            pl.left = false;
        } else if (first.empty()) {
            first = token;
            pl.left = true;
        } else if (second.empty()) {
            second = token;
            pl.left = false;
        } else {
            r.error = std::string("***ERROR*** invalide message(4) [") + p + "]";
            break;
        }
        p += n;
        // After the trailing blanks of the head pattern, p is on the marker or on ')'. Only a
        // lowercase g, as in "g" or "goalie", marks a goalie, so "G" and "x" do not.
        pl.goalie = *p == 'g';
        p = skipPast(p, ')');
        n = 0;
        if (std::sscanf(p, " %lf %lf %lf %lf %lf %lf %n ", &pl.v[0], &pl.v[1], &pl.v[2], &pl.v[3],
                        &pl.v[4], &pl.v[5], &n) != 6) {
            r.error = std::string("***ERROR*** invalide message(5) [") + p + "]";
            break;
        }
        p += n;
        if (old) {
            // X Y BODY NECK VX VY, kept here as X Y VX VY BODY NECK.
            const double body = pl.v[2];
            const double neck = pl.v[3];
            pl.v[2] = pl.v[4];
            pl.v[3] = pl.v[5];
            pl.v[4] = body;
            pl.v[5] = neck;
        }
        // Newer-grammar flags up to the player's ')': a token starting with 't' sets tackle, and
        // any other token is read by strtod as a pointing direction. For example, "k" points at 0
        // and "-45" points at -45.
        while (!old && *p && *p != ')') {
            while (*p == ' ') ++p;
            if (!*p || *p == ')') break;
            if (*p == 't') {
                pl.tackle = true;
            } else {
                pl.pointing = true;
                pl.point = std::strtod(p, nullptr);
            }
            while (*p && *p != ' ' && *p != ')') ++p;
        }
        r.players.push_back(pl);
        // Steps over every consecutive ')' so that both the player's closing "))" and the
        // message's own final ')' are consumed before the next '(' is sought.
        p = skipTo(p, ')');
        while (*p == ')') ++p;
    }
    if (old) {
        r.left = first;
        r.right = second;
    } else {
        // Newer tokens keep their quotes, so the first and last characters are cut: "\"Alpha\""
        // gives Alpha. A token shorter than three characters, such as "\"\"", leaves the name
        // empty.
        if (first.size() >= 3) r.left = first.substr(1, first.size() - 2);
        if (second.size() >= 3) r.right = second.substr(1, second.size() - 2);
    }
    return r;
}

// Same value, same sign of zero, or both not a number.
bool same(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

void compare(const std::string & msg, bool old) {
    // Every failure below reports the message that caused it.
    SCOPED_TRACE(msg);
    const RefResult ref = referenceParse(msg.c_str(), old);

    GlobalVisualSensor sensor;
    std::ostringstream err;
    // The sensor writes errors to std::cerr. The buffer is swapped only around parse, and version
    // 6.0 or 9.4 selects the older or newer grammar.
    std::streambuf * saved = std::cerr.rdbuf(err.rdbuf());
    sensor.parse(msg.c_str(), old ? 6.0 : 9.4, GameTime(1, 0));
    std::cerr.rdbuf(saved);

    const std::string line = err.str();
    // The sensor's line starts with its source location, so only the text from the error marker
    // onward is compared. With no marker, the whole captured text must be empty.
    const std::size_t at = line.find("***ERROR***");
    EXPECT_EQ(ref.error.empty() ? std::string() : ref.error + "\n",
              at == std::string::npos ? line : line.substr(at));
    // The ball is checked only when the reference read it, since after a ball error nothing new
    // was read.
    if (ref.ball_read) {
        EXPECT_TRUE(same(ref.ball[0], sensor.ball().pos().x));
        EXPECT_TRUE(same(ref.ball[1], sensor.ball().pos().y));
        EXPECT_TRUE(same(ref.ball[2], sensor.ball().vel().x));
        EXPECT_TRUE(same(ref.ball[3], sensor.ball().vel().y));
    }
    EXPECT_EQ(ref.left, sensor.teamNameLeft());
    EXPECT_EQ(ref.right, sensor.teamNameRight());
    ASSERT_EQ(ref.players.size(), sensor.players().size());
    for (std::size_t i = 0; i < ref.players.size(); ++i) {
        const RefPlayer & r = ref.players[i];
        const GlobalPlayerObject & p = sensor.players()[i];
        EXPECT_EQ(r.left ? LEFT : RIGHT, p.side());
        EXPECT_EQ(r.unum, p.unum());
        EXPECT_EQ(r.goalie, p.goalie());
        EXPECT_TRUE(same(r.v[0], p.pos().x));
        EXPECT_TRUE(same(r.v[1], p.pos().y));
        EXPECT_TRUE(same(r.v[2], p.vel().x));
        EXPECT_TRUE(same(r.v[3], p.vel().y));
        // Both sides pass through AngleDeg so normalisation matches. Face is body plus neck: body
        // 179 with neck -90 gives 89.
        EXPECT_TRUE(same(AngleDeg(r.v[4]).degree(), p.body().degree()));
        EXPECT_TRUE(same(AngleDeg(r.v[4] + r.v[5]).degree(), p.face().degree()));
        EXPECT_EQ(r.pointing, p.isPointing());
        if (r.pointing) {
            EXPECT_TRUE(same(AngleDeg(r.point).degree(), p.pointtoAngle().degree()));
        }
        EXPECT_EQ(r.tackle, p.isTackling());
    }
}

std::string realMessage() {
    // The eleventh line of the recording.
    const std::vector<std::string> lines =
        test_support::readLines(test_support::dataPath("world_see_global_v9.log"));
    // Too short a recording gives an empty message, which both readers must reject with the same
    // error.
    return lines.size() >= 11 ? lines[10] : std::string();
}

// A number in the forms the simulator writes and in many it does not.
std::string randomNumber(std::mt19937 & rng) {
    // One draw in ten takes an entry from this list of edge forms, each picked with equal chance.
    static const char * const SPECIAL[] = {
        "-0",
        "0",
        "9007199254740992",
        "9007199254740993",
        "1e22",
        "1e23",
        "1e-22",
        "1e-23",
        "5.",
        ".5",
        "-.5",
        "00000000000000000000001.5",
        "1234567890123456789",
        "12345678901234567890",
        "0.1",
        "0x1p3",
        "inf",
        "-nan",
        "1e",
        "1e+",
        "+3",
        "-",
        ".",
        "2.0518",
        "1.23e-05",
        "-1.23457e+06",
        "0.30000000000000004",
        "123456789e-30",
        "18446744073709551621",
    };
    std::uniform_int_distribution<int> pick(0, 9);
    if (pick(rng) == 0) {
        std::uniform_int_distribution<std::size_t> s(0, sizeof(SPECIAL) / sizeof(SPECIAL[0]) - 1);
        return SPECIAL[s(rng)];
    }
    std::uniform_int_distribution<int> digits(0, 21);
    std::uniform_int_distribution<int> digit(0, 9);
    std::string out;
    // Four draws in ten add a sign, mostly '-'. The integer part has 1 to 8 digits, because digits
    // % 8 gives 0 to 7 and the loop runs once more than that.
    if (pick(rng) < 4) out += pick(rng) < 8 ? '-' : '+';
    for (int i = digits(rng) % 8; i >= 0; --i) out += static_cast<char>('0' + digit(rng));
    // Six in ten add a point with 0 to 21 digits after it, so forms like "5." with nothing after
    // the point also occur.
    if (pick(rng) < 6) {
        out += '.';
        for (int i = digits(rng); i > 0; --i) out += static_cast<char>('0' + digit(rng));
    }
    // Three in ten add an exponent, with an optional sign, between 0 and 40.
    if (pick(rng) < 3) {
        out += pick(rng) < 5 ? 'e' : 'E';
        if (pick(rng) < 7) out += pick(rng) < 5 ? '-' : '+';
        std::uniform_int_distribution<int> exp(0, 40);
        out += std::to_string(exp(rng));
    }
    return out;
}

// Plain decimal numbers that no single correctly rounded operation converts:
// long significands, exponents far from zero, underflow and overflow, and the
// forms of decaying speeds that "%g" writes.
std::string farNumber(std::mt19937 & rng) {
    // One draw in ten uses this list.
    static const char * const SPECIAL[] = {
        "1.60694e-40",
        "-4.94066e-324",
        "2.47033e-324",
        "2.47032e-324",
        "1e-400",
        "-0e-400",
        "1.79769e+308",
        "1.7976931348623159e308",
        "1e309",
        "-1e99999",
        "1e000000000005",
        "0.0000000000000000000000000000001",
        "123456789012345678901234567890",
        "9007199254740993.0000000000000001",
        "1e-23",
        "4.4e-24",
    };
    std::uniform_int_distribution<int> pick(0, 9);
    if (pick(rng) == 0) {
        std::uniform_int_distribution<std::size_t> s(0, sizeof(SPECIAL) / sizeof(SPECIAL[0]) - 1);
        return SPECIAL[s(rng)];
    }
    char buf[64];
    // Half of the other draws write a speed from -1.05 to 1.05 times 0.4 raised to up to 900
    // cycles, so small and underflowing results appear in the six-digit %g form.
    if (pick(rng) < 5) {
        // A speed decaying by 0.4 a cycle, as the simulator writes it.
        std::uniform_real_distribution<double> speed(-1.05, 1.05);
        std::uniform_int_distribution<int> cycles(0, 900);
        std::snprintf(buf, sizeof(buf), "%g", speed(rng) * std::pow(0.4, cycles(rng)));
        return buf;
    }
    // The rest have 1 to 30 integer digits, an optional fraction of 1 to 30 digits, and always an
    // exponent from -340 to 340.
    std::uniform_int_distribution<int> digits(1, 30);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> exp(-340, 340);
    std::string out = pick(rng) < 3 ? "-" : "";
    for (int i = digits(rng); i > 0; --i) out += static_cast<char>('0' + digit(rng));
    if (pick(rng) < 6) {
        out += '.';
        for (int i = digits(rng); i > 0; --i) out += static_cast<char>('0' + digit(rng));
    }
    out += pick(rng) < 5 ? 'e' : 'E';
    out += std::to_string(exp(rng));
    return out;
}

// Replaces every number of the message that stands after a blank with one
// from the generator.
std::string rewriteNumbersWith(const std::string & msg, std::mt19937 & rng,
                               std::string (*generate)(std::mt19937 &)) {
    std::string out;
    std::size_t i = 0;
    while (i < msg.size()) {
        const char c = msg[i];
        // A number starts at '-' or a digit right after a blank and runs to the next blank or ')'.
        // So the cycle, goal coordinates, unums and flag directions are all rewritten, while
        // digits inside team names are not.
        const bool starts = (c == '-' || (c >= '0' && c <= '9')) && i > 0 && msg[i - 1] == ' ';
        if (!starts) {
            out += c;
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < msg.size() && msg[j] != ' ' && msg[j] != ')') ++j;
        out += generate(rng);
        i = j;
    }
    return out;
}

std::string rewriteNumbers(const std::string & msg, std::mt19937 & rng) {
    return rewriteNumbersWith(msg, rng, randomNumber);
}

std::string breakCharacters(std::string msg, std::mt19937 & rng) {
    // The last byte is a non-ASCII character, and sizeof minus 2 keeps the terminating NUL out of
    // the picks.
    static const char ALPHABET[] = " \t\n)(.eE+-0123456789xpnaif\"gtk\xa0";
    std::uniform_int_distribution<int> ops(1, 3);
    std::uniform_int_distribution<int> kind(0, 2);
    std::uniform_int_distribution<std::size_t> ch(0, sizeof(ALPHABET) - 2);
    // Makes 1 to 3 edits, each replacing, inserting or erasing one character at a random position,
    // and stops early if the message becomes empty.
    for (int k = ops(rng); k > 0 && !msg.empty(); --k) {
        std::uniform_int_distribution<std::size_t> at(0, msg.size() - 1);
        const std::size_t i = at(rng);
        switch (kind(rng)) {
            case 0:
                msg[i] = ALPHABET[ch(rng)];
                break;
            case 1:
                msg.insert(i, 1, ALPHABET[ch(rng)]);
                break;
            default:
                msg.erase(i, 1);
                break;
        }
    }
    return msg;
}

// A newer-grammar message with a "k" flag read as a direction, a goalie with tackle, a plain
// direction, and a player with both direction and tackle; its ball uses the forms %g writes.
const char * const SYNTHETIC =
    "(see_global 7 ((g r) 52.5 0) ((g l) -52.5 0) ((b) -0 1.23e-05 -1.23457e+06 2.0518) "
    "((p \"Alpha\" 1) -1 0 0 0 0 0 k) ((p \"Alpha\" 2 goalie) -6 -37 0 0 0 0 t) "
    "((p \"Beta\" 1) 3 -37 0 0 0 0 20) ((p \"Beta\" 11) 3.5 -7.25 0.1 -0.2 179 -90 -45 t))";

// An older-grammar message whose first player has body and neck before velocity.
const char * const OLD =
    "(see 7 ((goal r) 52.5 0) ((goal l) -52.5 0) ((ball) 1.5 -2 0.25 -0.125) "
    "((player Alpha 2 goalie) -6 -37 0.5 -0.5 30 15) ((player Beta 1) 3 -37 0 0 -90 0))";

}  // namespace

// Each base message is also read with the wrong grammar, where both readers must fail the same
// way.
TEST(GlobalVisualSensorOracleTest, BaseMessagesAgree) {
    compare(realMessage(), false);
    compare(SYNTHETIC, false);
    compare(OLD, true);
    compare(OLD, false);
    compare(SYNTHETIC, true);
}

TEST(GlobalVisualSensorOracleTest, EveryTruncationAgrees) {
    const std::string bases[] = {realMessage(), SYNTHETIC, OLD};
    for (const std::string & base : bases) {
        for (std::size_t len = 0; len <= base.size(); ++len) {
            // Comparing addresses picks the older grammar for the OLD base only.
            compare(base.substr(0, len), &base == &bases[2]);
            // Stops at the first disagreement so the output shows one failing message.
            if (HasFailure()) return;
        }
    }
}

TEST(GlobalVisualSensorOracleTest, RewrittenNumbersAgree) {
    // A fixed seed makes the same 3000 messages every run; the bases are used in turn.
    std::mt19937 rng(20240611);
    const std::string bases[] = {realMessage(), SYNTHETIC, OLD};
    for (int i = 0; i < 3000; ++i) {
        const std::string & base = bases[i % 3];
        compare(rewriteNumbers(base, rng), &base == &bases[2]);
        if (HasFailure()) return;
    }
}

TEST(GlobalVisualSensorOracleTest, NumbersBeyondTheExactShortcutAgree) {
    std::mt19937 rng(4049);
    const std::string bases[] = {realMessage(), SYNTHETIC, OLD};
    for (int i = 0; i < 3000; ++i) {
        const std::string & base = bases[i % 3];
        std::string msg = rewriteNumbersWith(base, rng, farNumber);
        // Odd iterations also break characters, so far numbers are tested inside damaged messages
        // too.
        if (i % 2) msg = breakCharacters(msg, rng);
        compare(msg, &base == &bases[2]);
        if (HasFailure()) return;
    }
}

TEST(GlobalVisualSensorOracleTest, BrokenCharactersAgree) {
    std::mt19937 rng(7);
    const std::string bases[] = {realMessage(), SYNTHETIC, OLD};
    for (int i = 0; i < 6000; ++i) {
        const std::string & base = bases[i % 3];
        compare(breakCharacters(base, rng), &base == &bases[2]);
        if (HasFailure()) return;
    }
}

}  // namespace vesk
