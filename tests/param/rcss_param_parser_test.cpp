/*
 * Checks how RCSSParamParser reads a "(type (name value)...)" message into a ParamMap of three
 * string entries and one int, capturing what it writes to std::cerr. The cases cover how names and
 * values are cut, including quotes and escapes, and the false result when no pair is present. They
 * also cover malformed messages, which are reported and set nothing, and unknown names and refused
 * values, which are reported while the other pairs are still set. Every variable starts at a
 * marker value, so a test can tell an untouched variable from one set to empty text.
 */
#include "vesk/param/rcss_param_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/diagnostics_capture.h"
#include "vesk/param/param_map.h"

namespace vesk {
namespace {

// Every error line the parser writes starts with this text; the rest echoes the message or names
// the pair.
const std::string HEAD = "***ERROR*** RCSSParamParser. ";

// Three string variables and one int, all starting with a marker value so
// that "unchanged" can be told from "set to the empty text".
class RCSSParamParserTest : public testing::Test {
  protected:
    // M_map is declared after the variables it points at, so it is built after them and destroyed
    // before them.
    RCSSParamParserTest() : M_a("unset"), M_b("unset"), M_c("unset"), M_n(-7), M_map("test") {
        // Each add call binds a name to a variable, so a parsed value for a, b, c or n is written
        // straight into that member.
        M_map.add()("a", "", &M_a, "")("b", "", &M_b, "")("c", "", &M_c, "")("n", "", &M_n, "");
    }

    // Parses `msg` into the map; returns what was written to std::cerr.
    std::string parse(const char * msg, bool * result) {
        // Capturing starts before the parser is built, so anything written while constructing it
        // or parsing is caught.
        vesk::test_support::captureErrors();
        RCSSParamParser parser(msg);
        *result = parser.parse(M_map);
        return vesk::test_support::capturedErrors();
    }

    std::string M_a;
    std::string M_b;
    std::string M_c;
    int M_n;
    ParamMap M_map;
};

struct CutCase {
    const char * msg;
    const char * a;
    const char * b;
};

TEST_F(RCSSParamParserTest, CutsNamesAndCleansValues) {
    // As the table shows, an unquoted value runs to the next closing parenthesis with spaces, a
    // leading one included. A quoted value keeps parentheses and drops text after its closing
    // quote, and single quotes unescape \' while an unquoted backslash stays. A repeated name
    // leaves its last value, and a name not in the message leaves "unset".
    const CutCase cases[] = {
        {"(server_param (a 14.02)(b \"~/.rcssserver-landmark.xml\"))", "14.02",
         "~/.rcssserver-landmark.xml"},
        {"  (  server_param   (a 1) (b 2) )", "1", "2"},
        {"(p (a \"\")(b x))", "", "x"},
        {"(p (a 'it\\'s')(b y))", "it's", "y"},
        // A quoted value ends at the next double quote, escaped or not.
        {"(p (a \"say \\\"hi\\\"\")(b z))", "say \\", "z"},
        {"(p (a \"(x y) z\")(b 1))", "(x y) z", "1"},
        {"(p (a two words)(b 'open))", "two words", "'open"},
        {"(p (a  5))", " 5", "unset"},
        {"(p (a '))", "", "unset"},
        {"(p (a \"q\" tail)(b 3))", "q", "3"},
        {"(p (a 1)(a 2))", "2", "unset"},
        {"(p (a x\\'y))", "x\\'y", "unset"},
    };
    for (const CutCase & c : cases) {
        SCOPED_TRACE(c.msg);
        // Only a and b are reset between cases, since only they are checked.
        M_a = "unset";
        M_b = "unset";
        bool result = false;
        EXPECT_EQ("", parse(c.msg, &result));
        EXPECT_TRUE(result);
        EXPECT_EQ(c.a, M_a);
        EXPECT_EQ(c.b, M_b);
    }
}

TEST_F(RCSSParamParserTest, MessageWithoutPairsSetsNothing) {
    // A type name with no (name value) group, even one followed by bare words, yields false and
    // writes nothing to std::cerr.
    for (const char * msg : {"(server_param)", "(server_param )", "(server_param 14.02 5 0.3)"}) {
        SCOPED_TRACE(msg);
        bool result = true;
        EXPECT_EQ("", parse(msg, &result));
        EXPECT_FALSE(result);
    }
}

struct FailCase {
    const char * msg;
    std::string error;
};

TEST_F(RCSSParamParserTest, MalformedMessageIsReportedAndSetsNothing) {
    // Each error echoes the whole message, or names the pair, after the header; an empty or blank
    // message echoes as itself, and a message not starting with an opening parenthesis fails on
    // the type name.
    const FailCase cases[] = {
        {"", HEAD + "Failed to parse parameter type name. \n"},
        {"   ", HEAD + "Failed to parse parameter type name.    \n"},
        {"server_param (a 1)", HEAD + "Failed to parse parameter type name. server_param (a 1)\n"},
        {"(a 1)(goal_width)", HEAD + "Failed to parse parameter name. (a 1)(goal_width)\n"},
        {"(server_param (a 1)(goal_width))",
         HEAD + "Failed to parse parameter name. (server_param (a 1)(goal_width))\n"},
        {"(server_param (a 1)(b 2",
         HEAD + "Failed to parse parameter value for [b] in (server_param (a 1)(b 2\n"},
        {"(server_param (a 1)(b \"abc)",
         HEAD + "Failed to parse string parameter value for [b] in (server_param (a 1)(b \"abc)\n"},
    };
    for (const FailCase & c : cases) {
        SCOPED_TRACE(c.msg);
        bool result = true;
        EXPECT_EQ(c.error, parse(c.msg, &result));
        EXPECT_FALSE(result);
        // Even pairs that come before the fault, such as (a 1), stay unset: a malformed message
        // sets none of its pairs.
        EXPECT_EQ("unset", M_a);
        EXPECT_EQ("unset", M_b);
    }
}

TEST_F(RCSSParamParserTest, NullMessageIsReportedLikeAnEmptyOne) {
    bool result = true;
    // A null message gives the same type-name error, with an empty echo, as "" does.
    EXPECT_EQ(HEAD + "Failed to parse parameter type name. \n", parse(nullptr, &result));
    EXPECT_FALSE(result);
}

TEST_F(RCSSParamParserTest, UnknownNameIsReportedAndTheOthersAreSet) {
    bool result = false;
    // new_param is reported with its value, while a, b and c around it are set and the result
    // stays true.
    const std::string err = parse("(server_param (a 1)(new_param 2.5)(b \"x\")(c 3))", &result);
    EXPECT_EQ(HEAD + "unknown parameter name or invalid value. name=[new_param] value=[2.5]\n",
              err);
    EXPECT_TRUE(result);
    EXPECT_EQ("1", M_a);
    EXPECT_EQ("x", M_b);
    EXPECT_EQ("3", M_c);
}

TEST_F(RCSSParamParserTest, RefusedValueFollowsTheEntrysOwnLine) {
    const std::string cast =
        "bad lexical cast: source type value could not be interpreted as target";
    // The int entry refuses 12x and also " 5", whose leading space the string entry a keeps. Each
    // refusal writes the cast failure with the value, then the parser's line; n keeps -7 while the
    // later pair a is still set.
    const FailCase cases[] = {
        {"(p (n 12x)(a 1))", cast + "  [12x]\n" + HEAD +
                                 "unknown parameter name or invalid value. name=[n] value=[12x]\n"},
        {"(p (n  5)(a 1))", cast + "  [ 5]\n" + HEAD +
                                "unknown parameter name or invalid value. name=[n] value=[ 5]\n"},
    };
    for (const FailCase & c : cases) {
        SCOPED_TRACE(c.msg);
        M_a = "unset";
        bool result = false;
        EXPECT_EQ(c.error, parse(c.msg, &result));
        EXPECT_TRUE(result);
        EXPECT_EQ(-7, M_n);
        EXPECT_EQ("1", M_a);
    }
}

TEST_F(RCSSParamParserTest, NumberEntryTakesAPlainValue) {
    bool result = false;
    // A leading minus sign is part of a plain int value.
    EXPECT_EQ("", parse("(p (n -12))", &result));
    EXPECT_TRUE(result);
    EXPECT_EQ(-12, M_n);
}

}  // namespace
}  // namespace vesk
