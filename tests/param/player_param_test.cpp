/*
 * Tests PlayerParam, which reads a "(player_param ...)" server message into a set of player
 * parameters and lists them back through toStr. The message version picks the form: from 8.0 each
 * value comes as a (name value) group, and below it values come in a fixed positional order.
 * Expected listings are built from data files by expectedPlayerText. The fixture gives each test
 * its own set, reset to the defaults by parsing their named form, and tests that check several
 * messages call SetUp() again to reset it. Names from later protocols go to the laterParams store
 * instead of the set.
 */
#include "vesk/param/player_param.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/common/data_files.h"
#include "tests/common/diagnostics_capture.h"
#include "vesk/param/later_params.h"

namespace vesk {
namespace {

using test_support::readDataText;

// The files hold one (name value) group a line; `changes` replaces the
// values of some names.
std::string expectedPlayerText(const std::string & name,
                               const std::map<std::string, std::string> & changes = {}) {
    std::istringstream in(readDataText(name));
    std::string text = "(player_param ";
    std::string line;
    while (std::getline(in, line)) {
        // The name runs from after the leading '(' to the first blank, so "(player_types 7)" gives
        // player_types.
        const std::string param = line.substr(1, line.find(' ') - 1);
        const auto it = changes.find(param);
        // Groups are joined with nothing between them, as toStr lists them: "(player_param (a 1)(b
        // 2))".
        text += it == changes.end() ? line : "(" + param + " " + it->second + ")";
    }
    return text + ")";
}

// Taken during static initialization, before any test can parse into the process-wide set, so
// BeforeMain sees it as built.
const std::string g_player_text_before_main = PlayerParam::i().toStr();
const int g_player_types_before_main = PlayerParam::i().playerTypes();

TEST(PlayerParamDefaultsTest, BeforeMain) {
    EXPECT_EQ(expectedPlayerText("param_player_defaults.txt"), g_player_text_before_main);
    EXPECT_EQ(7, g_player_types_before_main);
}

TEST(PlayerParamDefaultsTest, ConstantsHaveTheirNamesAndValues) {
    EXPECT_EQ(7, PlayerParam::DEFAULT_PLAYER_TYPES);
    EXPECT_EQ(3, PlayerParam::DEFAULT_SUBS_MAX);
    EXPECT_EQ(3, PlayerParam::DEFAULT_PT_MAX);
    EXPECT_EQ(true, PlayerParam::DEFAULT_ALLOW_MULT_DEFAULT_TYPE);
    EXPECT_EQ(0.0, PlayerParam::DEFAULT_PLAYER_SPEED_MAX_DELTA_MIN);
    EXPECT_EQ(0.0, PlayerParam::DEFAULT_PLAYER_SPEED_MAX_DELTA_MAX);
    EXPECT_EQ(0.0, PlayerParam::DEFAULT_STAMINA_INC_MAX_DELTA_FACTOR);
    EXPECT_EQ(0.0, PlayerParam::DEFAULT_PLAYER_DECAY_DELTA_MIN);
    EXPECT_EQ(0.2, PlayerParam::DEFAULT_PLAYER_DECAY_DELTA_MAX);
    EXPECT_EQ(25.0, PlayerParam::DEFAULT_INERTIA_MOMENT_DELTA_FACTOR);
    EXPECT_EQ(0.0, PlayerParam::DEFAULT_DASH_POWER_RATE_DELTA_MIN);
    EXPECT_EQ(0.0, PlayerParam::DEFAULT_DASH_POWER_RATE_DELTA_MAX);
    EXPECT_EQ(-100.0, PlayerParam::DEFAULT_PLAYER_SIZE_DELTA_FACTOR);
    EXPECT_EQ(0.0, PlayerParam::DEFAULT_KICKABLE_MARGIN_DELTA_MIN);
    EXPECT_EQ(0.2, PlayerParam::DEFAULT_KICKABLE_MARGIN_DELTA_MAX);
    EXPECT_EQ(0.5, PlayerParam::DEFAULT_KICK_RAND_DELTA_FACTOR);
    EXPECT_EQ(0.0, PlayerParam::DEFAULT_EXTRA_STAMINA_DELTA_MIN);
    EXPECT_EQ(100.0, PlayerParam::DEFAULT_EXTRA_STAMINA_DELTA_MAX);
    EXPECT_EQ(-0.002, PlayerParam::DEFAULT_EFFORT_MAX_DELTA_FACTOR);
    EXPECT_EQ(-0.002, PlayerParam::DEFAULT_EFFORT_MIN_DELTA_FACTOR);
    EXPECT_EQ(-1, PlayerParam::DEFAULT_RANDOM_SEED);
    EXPECT_EQ(0.0, PlayerParam::DEFAULT_NEW_DASH_POWER_RATE_DELTA_MIN);
    EXPECT_EQ(0.002, PlayerParam::DEFAULT_NEW_DASH_POWER_RATE_DELTA_MAX);
    EXPECT_EQ(-10000.0, PlayerParam::DEFAULT_NEW_STAMINA_INC_MAX_DELTA_FACTOR);
}

// Every test reads into a set of its own, which the defaults in the named
// form (it carries all of them) leave as built.
class PlayerParamTest : public testing::Test {
  protected:
    void SetUp() override {
        vesk::test_support::captureErrors();
        // Version 8.0 selects the named form, and the defaults file names every member, so calling
        // SetUp again restores all of them after an earlier parse.
        const bool result =
            M_param.parse(expectedPlayerText("param_player_defaults.txt").c_str(), 8.0);
        ASSERT_EQ("", vesk::test_support::capturedErrors());
        ASSERT_TRUE(result);
        ASSERT_EQ(expectedPlayerText("param_player_defaults.txt"), M_param.toStr());
    }

    // Parses and returns what was written to std::cerr.
    std::string parse(const std::string & msg, double version, bool * result) {
        vesk::test_support::captureErrors();
        *result = M_param.parse(msg.c_str(), version);
        return vesk::test_support::capturedErrors();
    }

    PlayerParam M_param;
};

// A set built apart starts from the defaults, and what it reads leaves the
// process's set as it was.
TEST(PlayerParamDefaultsTest, ASetBuiltApartHoldsTheDefaultsAndStaysApart) {
    PlayerParam own;
    EXPECT_EQ(expectedPlayerText("param_player_defaults.txt"), own.toStr());
    // Parsing into this separate set leaves PlayerParam::i() at its default of 7.
    ASSERT_TRUE(own.parse("(player_param (player_types 18))", 9.4));
    EXPECT_EQ(18, own.playerTypes());
    EXPECT_EQ(7, PlayerParam::i().playerTypes());
}

TEST_F(PlayerParamTest, NamedMessageSetsOnlyWhatItNames) {
    bool result = false;
    EXPECT_EQ("", parse("(player_param (player_types 18))", 8.0, &result));
    EXPECT_TRUE(result);
    EXPECT_EQ(18, M_param.playerTypes());
    EXPECT_EQ(expectedPlayerText("param_player_defaults.txt", {{"player_types", "18"}}),
              M_param.toStr());
}

TEST_F(PlayerParamTest, PositionalMessageSetsExactlyThePositionalMembers) {
    bool result = false;
    EXPECT_EQ("", parse(readDataText("param_player_v7_distinct.txt"), 7.0, &result));
    EXPECT_TRUE(result);
    EXPECT_EQ(expectedPlayerText("param_player_v7_distinct_expected.txt"), M_param.toStr());
}

TEST_F(PlayerParamTest, ShortPositionalMessageSetsTheValuesItHas) {
    bool result = true;
    // Ten positional values fill the first ten members in order. The members keep those values
    // although the parse returns false for the short message and writes no error.
    EXPECT_EQ("",
              parse("(player_param 1001 1002 1003 4.5 5.5 6.5 7.5 8.5 9.5 10.5)", 7.0, &result));
    EXPECT_FALSE(result);
    EXPECT_EQ(
        expectedPlayerText("param_player_defaults.txt", {{"player_types", "1001"},
                                                         {"subs_max", "1002"},
                                                         {"pt_max", "1003"},
                                                         {"player_speed_max_delta_min", "4.5"},
                                                         {"player_speed_max_delta_max", "5.5"},
                                                         {"stamina_inc_max_delta_factor", "6.5"},
                                                         {"player_decay_delta_min", "7.5"},
                                                         {"player_decay_delta_max", "8.5"},
                                                         {"inertia_moment_delta_factor", "9.5"},
                                                         {"dash_power_rate_delta_min", "10.5"}}),
        M_param.toStr());
}

TEST_F(PlayerParamTest, PositionalValueThatDoesNotFitStopsReading) {
    // The first value of each message cannot be read whole as an int. Reading stops there, nothing
    // after it is stored, and the parse fails without a message.
    const char * const messages[] = {
        "(player_param 99999999999 1002 1003)",
        "(player_param nan 1002 1003)",
        "(player_param 1e3 1002 1003)",
    };
    for (const char * msg : messages) {
        SCOPED_TRACE(msg);
        SetUp();
        bool result = true;
        EXPECT_EQ("", parse(msg, 7.0, &result));
        EXPECT_FALSE(result);
        // "1e3" reads as 1 and stops at "e3", which no int starts with.
        const int expected = msg == messages[2] ? 1 : 7;
        // Out of range and nan leave player_types at its default 7. In every case the other
        // members keep their defaults, so 1002 and 1003 are never stored.
        EXPECT_EQ(expected, M_param.playerTypes());
        EXPECT_EQ(expectedPlayerText("param_player_defaults.txt",
                                     {{"player_types", std::to_string(expected)}}),
                  M_param.toStr());
    }
}

TEST_F(PlayerParamTest, SeedAndMultipleDefaultTypeOnlyFromNamedMessage) {
    bool result = false;
    // A positional message of 23 values at version 7.0 still succeeds and yields the same listing
    // as the real version 7 message. The named message at 8.0 that follows is what changes
    // random_seed and allow_mult_default_type.
    const std::string longer =
        "(player_param 18 3 1 0 0 0 -0.1 0.1 25 0 0 -100 -0.1 0.1 1 0 50 -0.004 -0.004 0 5 1 2)";
    EXPECT_EQ("", parse(longer, 7.0, &result));
    EXPECT_TRUE(result);
    EXPECT_EQ(expectedPlayerText("param_real_player_param_v7_expected.txt"), M_param.toStr());

    EXPECT_EQ("",
              parse("(player_param (random_seed 5)(allow_mult_default_type false))", 8.0, &result));
    EXPECT_TRUE(result);
    EXPECT_EQ(expectedPlayerText("param_real_player_param_v7_expected.txt",
                                 {{"random_seed", "5"}, {"allow_mult_default_type", "false"}}),
              M_param.toStr());
}

TEST_F(PlayerParamTest, RealMessages) {
    bool result = false;
    EXPECT_EQ("", parse(readDataText("param_real_player_param_v9.txt"), 9.4, &result));
    EXPECT_TRUE(result);
    EXPECT_EQ(18, M_param.playerTypes());
    EXPECT_EQ(expectedPlayerText("param_real_player_param_v9_expected.txt"), M_param.toStr());

    SetUp();
    EXPECT_EQ("", parse(readDataText("param_real_player_param_v7.txt"), 7.0, &result));
    EXPECT_TRUE(result);
    EXPECT_EQ(expectedPlayerText("param_real_player_param_v7_expected.txt"), M_param.toStr());
}

TEST_F(PlayerParamTest, UnknownNameIsReportedAndTheRestIsSet) {
    bool result = false;
    // An unknown name writes one error with its name and value, yet the parse succeeds and later
    // groups such as player_types are still set.
    EXPECT_EQ(
        "***ERROR*** RCSSParamParser. unknown parameter name or invalid value. "
        "name=[no_such_param] value=[1.3]\n",
        parse("(player_param (no_such_param 1.3)(player_types 18))", 19.0, &result));
    EXPECT_TRUE(result);
    EXPECT_EQ(18, M_param.playerTypes());
}

TEST_F(PlayerParamTest, NamesOfLaterProtocolsAreKnownAndKeptAsText) {
    bool result = false;
    EXPECT_EQ("", parse("(player_param (catchable_area_l_stretch_max 1.3)(player_types 17)"
                        "(kick_power_rate_delta_min 0))",
                        19.0, &result));
    EXPECT_TRUE(result);
    EXPECT_EQ(17, M_param.playerTypes());
    // laterParams is reached through the class rather than through M_param, which holds only its
    // own members.
    EXPECT_EQ("1.3", PlayerParam::laterParams().value("catchable_area_l_stretch_max"));
    EXPECT_EQ("0", PlayerParam::laterParams().value("kick_power_rate_delta_min"));
    // They stay out of the set's own listing.
    EXPECT_EQ(std::string::npos, M_param.toStr().find("catchable_area_l_stretch_max"));
}

TEST_F(PlayerParamTest, VersionSelectsTheMessageForm) {
    bool result = true;
    // Below 8.0 a named message is refused without a message, and player_types keeps 7.
    EXPECT_EQ("", parse("(player_param (player_types 18))", 7.99, &result));
    EXPECT_FALSE(result);
    EXPECT_EQ(7, M_param.playerTypes());

    // At 8.0 a positional message is refused the same way.
    EXPECT_EQ("", parse("(player_param 18 3 1)", 8.0, &result));
    EXPECT_FALSE(result);
    EXPECT_EQ(7, M_param.playerTypes());

    // At 7.99 the same positional message sets player_types to 18 but still returns false, as
    // other short positional messages do.
    EXPECT_EQ("", parse("(player_param 18 3 1)", 7.99, &result));
    EXPECT_FALSE(result);
    EXPECT_EQ(18, M_param.playerTypes());
}

}  // namespace
}  // namespace vesk
