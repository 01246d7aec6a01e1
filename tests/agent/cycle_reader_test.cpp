// The head-and-cycle reader stands in for the sscanf pattern "(%127s %ld "
// where it claims a message. These tests hold every claim to that pattern,
// over the recorded messages, generated heads and broken ones.
#include "vesk/agent/cycle_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/common/data_files.h"

namespace vesk {

namespace {

struct Reading {
    bool read;
    long cycle;
};

Reading byPattern(const std::string & msg) {
    char head[128];
    long cycle = 0;
    const bool read = std::sscanf(msg.c_str(), "(%127s %ld ", head, &cycle) == 2;
    return Reading{read, cycle};
}

// A claim must be the pattern's reading; true when the reader claimed.
bool agrees(const std::string & msg) {
    SCOPED_TRACE(msg);
    long cycle = -12345;
    const bool claimed = readHeadCycle(msg.c_str(), &cycle);
    if (claimed) {
        const Reading ref = byPattern(msg);
        EXPECT_TRUE(ref.read);
        EXPECT_EQ(ref.cycle, cycle);
    }
    return claimed;
}

std::vector<std::string> recordedMessages() {
    std::vector<std::string> messages;
    for (const char * name :
         {"trainer_real_session.log", "world_see_global_v9.log", "trainer_drill.log"}) {
        for (const std::string & line : test_support::readLines(test_support::dataPath(name))) {
            if (line != "ENDOFCHARZUV") messages.push_back(line);
        }
    }
    return messages;
}

std::string pick(std::mt19937 & rng, const std::vector<std::string> & choices) {
    std::uniform_int_distribution<std::size_t> at(0, choices.size() - 1);
    return choices[at(rng)];
}

std::string digits(std::mt19937 & rng) {
    std::uniform_int_distribution<int> count(0, 24);
    std::uniform_int_distribution<int> digit(0, 9);
    std::string out;
    for (int i = count(rng); i > 0; --i) out += static_cast<char>('0' + digit(rng));
    return out;
}

// "(" head blanks sign digits rest, each part in forms that the pattern
// reads and in forms that it does not.
std::string generatedHead(std::mt19937 & rng) {
    static const std::vector<std::string> HEADS = {
        "see_global",
        "hear",
        "ok",
        "think)",
        "x",
        "",
        " see_global",
        "\tok",
        "see\xa0x",
        "a\x7f",
        "b\x01",
        "\xc3\xa9t\xc3\xa9",
        std::string(127, 'w'),
        std::string(128, 'w'),
        std::string(126, 'w') + "\x80",
    };
    static const std::vector<std::string> BLANKS = {" ", "  ",   "\t",    "\n", "\v\f\r",
                                                    "",  "\xa0", " \xa0", "x"};
    static const std::vector<std::string> SIGNS = {"", "", "-", "+", "--", "+-", " -"};
    static const std::vector<std::string> RESTS = {"", " ((g r) 52.5 0)", ")", "abc", "5", "\xa0"};
    return "(" + pick(rng, HEADS) + pick(rng, BLANKS) + pick(rng, SIGNS) + digits(rng) +
           pick(rng, RESTS);
}

std::string broken(std::string msg, std::mt19937 & rng) {
    static const char ALPHABET[] = " \t\n()-+0123456789ehr_\x7f\x80\xa0\xff";
    std::uniform_int_distribution<int> ops(1, 3);
    std::uniform_int_distribution<int> kind(0, 2);
    std::uniform_int_distribution<std::size_t> ch(0, sizeof(ALPHABET) - 2);
    for (int k = ops(rng); k > 0 && !msg.empty(); --k) {
        // The head and the time stand in the first few characters.
        std::uniform_int_distribution<std::size_t> at(0, std::min<std::size_t>(msg.size(), 24) - 1);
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

}  // namespace

TEST(CycleReaderTest, ReadsEveryRecordedTimedMessageAsThePatternDoes) {
    const std::vector<std::string> messages = recordedMessages();
    ASSERT_FALSE(messages.empty());
    int claimed = 0;
    int timed = 0;
    for (const std::string & msg : messages) {
        const bool claim = agrees(msg);
        claimed += claim ? 1 : 0;
        // The messages that carry a time first: see_global and the timed
        // hear forms. The reader must take them, or it saves nothing.
        if (msg.compare(0, 12, "(see_global ") == 0 || msg.compare(0, 7, "(hear 1") == 0) {
            ++timed;
            EXPECT_TRUE(claim) << msg;
        }
    }
    EXPECT_GT(timed, 50);
    EXPECT_GE(claimed, timed);
}

TEST(CycleReaderTest, GeneratedHeadsAgree) {
    std::mt19937 rng(1207);
    int claimed = 0;
    for (int i = 0; i < 20000; ++i) {
        claimed += agrees(generatedHead(rng)) ? 1 : 0;
        if (HasFailure()) return;
    }
    // Plenty of the generated heads are in the plain form.
    EXPECT_GT(claimed, 1000);
}

TEST(CycleReaderTest, BrokenRecordedMessagesAgree) {
    std::mt19937 rng(88);
    const std::vector<std::string> messages = recordedMessages();
    for (int i = 0; i < 20000; ++i) {
        std::uniform_int_distribution<std::size_t> at(0, messages.size() - 1);
        agrees(broken(messages[at(rng)], rng));
        if (HasFailure()) return;
    }
}

TEST(CycleReaderTest, TableOfEdges) {
    struct Case {
        const char * msg;
        bool claimed;
        long cycle;
    };
    const std::string word127 = "(" + std::string(127, 'w') + " 9";
    const std::string word128 = "(" + std::string(128, 'w') + " 9";
    const Case cases[] = {
        {"(see_global 0 ((g r) 52.5 0)", true, 0},
        {"(see_global 5999)", true, 5999},
        {"(hear 3 referee \"move player\")", true, 3},
        {"(x -17", true, -17},
        {"(x +17", true, 17},
        {"(x \t\n 8", true, 8},
        {"(x 123456789012345678", true, 123456789012345678L},
        // Left to the pattern: more digits than the reader takes, a blank
        // after "(", a word the pattern cuts, bytes a locale may read.
        {"(x 1234567890123456789", false, 0},
        {"( see_global 5", false, 0},
        {word127.c_str(), true, 9},
        {word128.c_str(), false, 0},
        {"(x\xa0 5", false, 0},
        {"(x \xa0 5", false, 0},
        // Read by neither.
        {"(hear referee 0 play_on)", false, 0},
        {"(think)", false, 0},
        {"(x - 5", false, 0},
        {"see_global 5", false, 0},
        {"(", false, 0},
        {"", false, 0},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.msg);
        long cycle = -1;
        EXPECT_EQ(c.claimed, readHeadCycle(c.msg, &cycle));
        if (c.claimed) {
            EXPECT_EQ(c.cycle, cycle);
        }
        agrees(c.msg);
    }
}

}  // namespace vesk
