/*
 * Checks TextCursor's readers on small texts, mostly from tables of cases: integers within the
 * range of int, numbers that must end where nothing can continue them, literals matched in place,
 * and tokens and words bounded by blanks or a width.
 */
#include "vesk/common/text_cursor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace vesk {
namespace {

// The end pointer excludes the terminating NUL, so the cursor sees only the characters of text.
TextCursor cursorOn(const char * text) {
    return TextCursor(text, text + std::strlen(text));
}

TEST(TextCursorTest, IntegerTakesTheRangeOfIntAndNoMore) {
    struct Case {
        const char * text;
        bool read;
        int value;
        int consumed;
    };
    // consumed counts leading blanks and the sign too: "  42)" consumes 2 spaces and 2 digits, 4
    // in all. Leading zeros in "0000000000012" do not count toward overflow. The minimum is
    // written as -2147483647 - 1 because 2147483648 alone is not an int literal.
    const Case cases[] = {
        {"  42)", true, 42, 4},
        {"+7 ", true, 7, 2},
        {"-2147483648", true, -2147483647 - 1, 11},
        {"2147483647", true, 2147483647, 10},
        {"0000000000012", true, 12, 13},
        {"2147483648", false, 0, 0},
        {"-2147483649", false, 0, 0},
        {"-", false, 0, 0},
        {"x1", false, 0, 0},
    };
    for (const Case & c : cases) {
        TextCursor cursor = cursorOn(c.text);
        int value = 0;
        EXPECT_EQ(c.read, cursor.integer(&value)) << c.text;
        if (c.read) {
            EXPECT_EQ(c.value, value) << c.text;
            EXPECT_EQ(c.consumed, cursor.consumed()) << c.text;
        }
    }
}

TEST(TextCursorTest, NumberNeedsAnEndThatCannotContinueIt) {
    struct Case {
        const char * text;
        bool read;
        double value;
    };
    // "1.5x" and "0x10" fail because a letter follows the digits. nan and the overflowing 1e999
    // are refused.
    const Case cases[] = {
        {" 1.5)", true, 1.5}, {"-0.25 ", true, -0.25}, {"3e2", true, 300.0},  {"1.5x", false, 0.0},
        {"0x10", false, 0.0}, {"nan", false, 0.0},     {"1e999", false, 0.0},
    };
    for (const Case & c : cases) {
        TextCursor cursor = cursorOn(c.text);
        double value = 0.0;
        EXPECT_EQ(c.read, cursor.number(&value)) << c.text;
        if (c.read) {
            EXPECT_EQ(c.value, value) << c.text;
        }
    }
}

TEST(TextCursorTest, LiteralSkipsNoBlanksAndLeavesTheCursorOnAMismatch) {
    TextCursor cursor = cursorOn(" (p \"A\" 1)");
    EXPECT_FALSE(cursor.literal("(p"));
    EXPECT_EQ(0, cursor.consumed());
    cursor.skipSpace();
    // The partial match of "(p" against "(player" leaves the cursor where the skipped blank put
    // it.
    EXPECT_FALSE(cursor.literal("(player"));
    EXPECT_EQ(1, cursor.consumed());
    EXPECT_TRUE(cursor.literal("(p"));
    EXPECT_EQ(3, cursor.consumed());
}

TEST(TextCursorTest, TokenStopsAtASpaceOrItsWidthAndWordAtAnyBlank) {
    const char * text = nullptr;
    std::size_t len = 0;
    TextCursor cursor = cursorOn("  \"Team\tA\" 1");
    // token stops only at a space, so the tab inside the quoted name stays in it; word, below,
    // stops at the tab.
    ASSERT_TRUE(cursor.token(&text, &len, 31));
    EXPECT_EQ("\"Team\tA\"", std::string(text, len));

    cursor = cursorOn("abcdef g");
    ASSERT_TRUE(cursor.token(&text, &len, 4));
    EXPECT_EQ("abcd", std::string(text, len));

    cursor = cursorOn(" name\tvalue");
    ASSERT_TRUE(cursor.word(&text, &len));
    EXPECT_EQ("name", std::string(text, len));

    cursor = cursorOn("   ");
    EXPECT_FALSE(cursor.word(&text, &len));
    EXPECT_FALSE(cursor.token(&text, &len, 31));
}

}  // namespace
}  // namespace vesk
