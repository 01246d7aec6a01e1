/*
 * Checks CommandText's two text validators against tables of cases. Team names go through
 * teamNameFault and isTeamName, and say messages go through isSayMessage with a limit of 20. For
 * each name, the test requires isTeamName to be true exactly when the expected fault text is
 * empty, so the two functions must always agree.
 */
#include "vesk/agent/command_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesk {
namespace {

struct NameCase {
    std::string name;
    std::string fault;  // empty: accepted
};

TEST(CommandTextTest, TeamNamesTheSimulatorCouldAccept) {
    // Fault positions count from 1. A printable byte is quoted and any other byte is shown as
    // \xNN. Fifteen characters pass while sixteen are refused.
    const std::vector<NameCase> cases = {
        {"ORVANE2007", ""},
        {"a", ""},
        {"Opp-team_2007AB", ""},
        {"_-_", ""},
        {"", "is empty"},
        {"Opp-team_2007ABC", "is 16 characters long"},
        {std::string(100000, 'A'), "is 100000 characters long"},
        {"Opp team", "holds ' ' at character 4"},
        {"A)", "holds ')' at character 2"},
        {"(A", "holds '(' at character 1"},
        {"\"A\"", "holds '\"' at character 1"},
        {"it's", "holds ''' at character 3"},
        {"A.B", "holds '.' at character 2"},
        {"Tab\tA", "holds \\x09 at character 4"},
        {"A\n", "holds \\x0a at character 2"},
        {std::string("A\0B", 3), "holds \\x00 at character 2"},
        {"A\x7f", "holds \\x7f at character 2"},
        {"\xc3\xa9quipe", "holds \\xc3 at character 1"},
        // A bad character is named before the length.
        {std::string(20, 'A') + " ", "holds ' ' at character 21"},
    };
    // The name is streamed into each failure message, so a failing case shows the input that
    // caused it.
    for (const NameCase & c : cases) {
        EXPECT_EQ(c.fault, CommandText::teamNameFault(c.name)) << c.name;
        EXPECT_EQ(c.fault.empty(), CommandText::isTeamName(c.name)) << c.name;
    }
}

struct SayCase {
    std::string message;
    bool accepted;
};

// Accepted messages fit within the limit (20 characters pass, 21 fail), are not blank and balance
// their parentheses. Characters such as '!', '"', ',', tab, newline, NUL and non-ASCII bytes are
// refused.
TEST(CommandTextTest, SayMessagesTheSimulatorSaysWhole) {
    const std::vector<SayCase> cases = {
        {"move player", true},
        {"a", true},
        {" a ", true},
        {"(a (b)) c", true},
        {"0123456789 .+-*/?<>_", true},
        {std::string(20, 'x'), true},
        {std::string(21, 'x'), false},
        {"", false},
        {" ", false},
        {"a)", false},
        {")(", false},
        {"((a)", false},
        {"hello!", false},
        {"\"quoted\"", false},
        {"a,b", false},
        {"a\tb", false},
        {"a\nb", false},
        {std::string("a\0", 2), false},
        {"caf\xc3\xa9", false},
    };
    for (const SayCase & c : cases) {
        EXPECT_EQ(c.accepted, CommandText::isSayMessage(c.message, 20)) << c.message;
    }
    // A limit of zero refuses even a one-character message.
    EXPECT_FALSE(CommandText::isSayMessage("a", 0));
}

}  // namespace
}  // namespace vesk
