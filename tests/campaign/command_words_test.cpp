/*
 * Checks the campaign's command-word helpers: splitting a line into words by quoting rules without
 * a shell, filling {name} placeholders inside words, listing the placeholder names, and writing
 * words back as a line that splits to the same words.
 */
#include "program/campaign/command_words.h"

#include <gtest/gtest.h>

namespace campaign {
namespace {

struct SplitCase {
    std::string line;
    std::vector<std::string> words;  // empty: refused
};

// Single quotes keep their text literal, a backslash escapes outside single quotes and inside
// double quotes, and shell operators and $HOME stay plain text; an unclosed quote, a trailing
// backslash or a blank line is refused.
const SplitCase SPLIT_CASES[] = {
    {"./start.sh {host} {port}", {"./start.sh", "{host}", "{port}"}},
    {"  a\tb  ", {"a", "b"}},
    {"sh -c 'echo a; exit 3'", {"sh", "-c", "echo a; exit 3"}},
    {"run \"my team\" x\\ y", {"run", "my team", "x y"}},
    {"a 'it'\\''s' \"q\\\"\"", {"a", "it's", "q\""}},
    {"a '' b", {"a", "", "b"}},
    {"a;b|c $HOME", {"a;b|c", "$HOME"}},
    {"a 'open", {}},
    {"a \"open", {}},
    {"a \\", {}},
    {"   ", {}},
};

TEST(CommandWordsTest, SplitsWithoutAShell) {
    for (const SplitCase & c : SPLIT_CASES) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> words;
        std::string error;
        const bool ok = splitCommandWords(c.line, &words, &error);
        // A case expects success exactly when it lists words, and every refusal must give a
        // reason.
        EXPECT_EQ(!c.words.empty(), ok) << error;
        if (ok) {
            EXPECT_EQ(c.words, words);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

// A value is data: its blanks, quotes and braces stay inside its word.
TEST(CommandWordsTest, PlaceholdersAreFilledAsData) {
    const std::vector<std::string> words = {"p", "--team={team}", "{port}", "{unknown}",
                                            "{", "{run}-{seed}"};
    // The team value holds {port} yet stays literal, so filled text is never filled again;
    // {unknown} and a lone brace pass through.
    const std::vector<std::string> filled = fillPlaceholders(
        words, {{"team", "a b;'{port}'"}, {"port", "6000"}, {"run", "3"}, {"seed", "4"}});
    const std::vector<std::string> expected = {
        "p", "--team=a b;'{port}'", "6000", "{unknown}", "{", "3-4"};
    EXPECT_EQ(expected, filled);
}

// Every "{word}" is a name to check, each once; braces around anything else
// (JSON, an empty pair) are none.
TEST(CommandWordsTest, FindsEveryPlaceholderName) {
    const std::vector<std::string> words = {"p",  "--port={prot}", "{host}:{port}", "{\"a\": 1}",
                                            "{}", "{run",          "{port}",        "x{seed_2}y"};
    // Names come in order of first appearance with duplicates dropped; a misspelt name like prot
    // is still listed so it can be checked.
    const std::vector<std::string> expected = {"prot", "host", "port", "seed_2"};
    EXPECT_EQ(expected, placeholderNames(words));
}

// What quotedCommandLine writes splits back to the same words.
TEST(CommandWordsTest, QuotedLineSplitsBack) {
    const std::vector<std::string> words = {"/bin/p", "a b", "it's", "", "x;y", "--k=v", "{x}"};
    std::vector<std::string> back;
    std::string error;
    ASSERT_TRUE(splitCommandWords(quotedCommandLine(words), &back, &error)) << error;
    EXPECT_EQ(words, back);
    EXPECT_EQ("/bin/p --k=v", quotedCommandLine({"/bin/p", "--k=v"}));
}

}  // namespace
}  // namespace campaign
