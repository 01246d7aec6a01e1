/*
 * Checks Logger output written to a per-test temporary file. Each record is a line of cycle,
 * level, a one-letter tag and a payload. The tests cover the level mask, the flush rules, and
 * opening, reopening and truncating files. The fixture owns a GameTime at cycle 1234 and hands the
 * logger a pointer to it, so changing M_time between calls changes the cycle stamped on later
 * records. Most tests scope the Logger in a block, relying on its destruction to flush before the
 * file is read.
 */
#include "vesk/logging/logger.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <functional>
#include <iomanip>
#include <sstream>
#include <string>

#include "tests/common/data_files.h"

namespace vesk {

namespace {

// Colour components go in as char; c(255) must still print as ff, so bytes are treated as
// unsigned.
char c(int v) {
    return static_cast<char>(v);
}

class LoggerTest : public testing::Test {
  protected:
    // Cycle 1234 is the first field of every expected record that does not reassign M_time.
    LoggerTest() : M_time(1234, 0) {}

    void SetUp() override {
        const testing::TestInfo * info = testing::UnitTest::GetInstance()->current_test_info();
        // Test name plus process id keeps files apart across tests and across concurrent runs of
        // the binary.
        M_path = path(info->name());
    }

    void TearDown() override {
        std::remove(M_path.c_str());
        // Only the reopen test creates the ".2" file; removing a file that does not exist simply
        // fails without effect.
        std::remove((M_path + ".2").c_str());
    }

    std::string path(const std::string & name) const {
        return testing::TempDir() + "vesk_logger_" + name + "_" + std::to_string(::getpid()) +
               ".log";
    }

    static std::string contents(const std::string & file) { return test_support::readFile(file); }

    std::string contents() const { return contents(M_path); }

    // A logger writing to M_path with the given levels on.
    void openLog(Logger & log, int levels) {
        // ASSERT_TRUE inside this helper returns only from the helper, so the calling test goes on
        // after a failed open.
        ASSERT_TRUE(log.open(M_path));
        log.setLogFlag(&M_time, levels, true);
    }

    GameTime M_time;
    std::string M_path;
};

std::string fixed4(double v) {
    std::ostringstream os;
    os << std::fixed << std::setprecision(4) << v;
    return os.str();
}

}  // namespace

TEST_F(LoggerTest, RecordFormats) {
    struct Case {
        std::function<void(Logger &)> add;
        const char * line;
    };
    // Coordinates use four fixed decimals and char colours become lowercase #rrggbb, while named
    // colours pass through unchanged. A null colour leaves nothing after the trailing space. A
    // coloured message gains a "(c colour) " prefix, and T records use printf formatting.
    const Case cases[] = {
        {[](Logger & l) { l.addPoint(4, 10.0, -5.5, c(255), c(0), c(0)); },
         "1234 4 p 10.0000 -5.5000 #ff0000\n"},
        {[](Logger & l) { l.addPoint(4, 0.00004, -0.00005, "blue"); },
         "1234 4 p 0.0000 -0.0001 blue\n"},
        {[](Logger & l) { l.addLine(4, 1.0, 2.0, -3.0, 4.25, c(255), c(0), c(128)); },
         "1234 4 l 1.0000 2.0000 -3.0000 4.2500 #ff0080\n"},
        {[](Logger & l) { l.addLine(4, 1.0, 2.0, 3.0, 4.0, "#123abc"); },
         "1234 4 l 1.0000 2.0000 3.0000 4.0000 #123abc\n"},
        {[](Logger & l) { l.addCircle(4, -1.0, 1.0, 0.5, c(1), c(2), c(3)); },
         "1234 4 c -1.0000 1.0000 0.5000 #010203\n"},
        {[](Logger & l) { l.addCircle(4, -1.0, 1.0, 0.5, "red"); },
         "1234 4 c -1.0000 1.0000 0.5000 red\n"},
        {[](Logger & l) { l.addRect(4, -52.5, -34.0, 105.0, 68.0, c(0), c(255), c(0)); },
         "1234 4 r -52.5000 -34.0000 105.0000 68.0000 #00ff00\n"},
        {[](Logger & l) { l.addRect(4, 1.0, 2.0, 3.0, 4.0, static_cast<const char *>(nullptr)); },
         "1234 4 r 1.0000 2.0000 3.0000 4.0000 \n"},
        {[](Logger & l) { l.addTriangle(4, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, c(16), c(32), c(48)); },
         "1234 4 t 1.0000 2.0000 3.0000 4.0000 5.0000 6.0000 #102030\n"},
        {[](Logger & l) { l.addTriangle(4, 0.0, 0.0, 1.0, 0.0, 0.0, 1.0, "gray"); },
         "1234 4 t 0.0000 0.0000 1.0000 0.0000 0.0000 1.0000 gray\n"},
        {[](Logger & l) { l.addTriangle(4, 0.0, 0.0, 1.0, 0.0, 0.0, 1.0); },
         "1234 4 t 0.0000 0.0000 1.0000 0.0000 0.0000 1.0000 \n"},
        {[](Logger & l) { l.addMessage(4, 1.0, 2.0, "hello", c(0), c(128), c(255)); },
         "1234 4 m 1.0000 2.0000 (c #0080ff) hello\n"},
        {[](Logger & l) { l.addMessage(4, 1.0, 2.0, "pass here", "red"); },
         "1234 4 m 1.0000 2.0000 (c red) pass here\n"},
        {[](Logger & l) { l.addMessage(4, 1.0, 2.0, "plain"); }, "1234 4 m 1.0000 2.0000 plain\n"},
        {[](Logger & l) { l.addMessage(4, 1.0, 2.0, nullptr, "red"); },
         "1234 4 m 1.0000 2.0000 (c red) \n"},
        {[](Logger & l) { l.addText(4, "kick %d to (%.1f, %s)", 7, 1.25, "left"); },
         "1234 4 T kick 7 to (1.2, left)\n"},
        {[](Logger & l) { l.addText(4, "%s", ""); }, "1234 4 T \n"},
    };
    for (const Case & tc : cases) {
        {
            // A fresh logger per case reopens and so truncates the file, so contents() afterwards
            // holds only this case's record.
            Logger log;
            openLog(log, 4);
            tc.add(log);
        }
        EXPECT_EQ(tc.line, contents());
    }
}

TEST_F(LoggerTest, RecordsCarryTheCurrentCycleAndTheirOwnLevel) {
    {
        Logger log;
        openLog(log, 0x7);
        log.addText(1, "a");
        // Each record takes the cycle at the moment it is added. The level is printed as passed,
        // not masked: 6 is written because it shares bits with 0x7.
        M_time.assign(-1, 3);
        log.addPoint(6, 0.0, 0.0, "red");
        M_time.assign(1234567890123L, 0);
        log.addText(2, "b");
    }
    EXPECT_EQ("1234 1 T a\n-1 6 p 0.0000 0.0000 red\n1234567890123 2 T b\n", contents());
}

TEST_F(LoggerTest, LevelMask) {
    {
        Logger log;
        // A record is kept when its level shares any bit with the enabled flags: 4 & 10 is 0 and
        // dropped, while 6 & 10 is 2 and kept. Passing false clears just the given bits, so 10
        // survives clearing 2 through bit 8.
        openLog(log, 2 | 8);
        log.addText(4, "off");
        log.addCircle(4, 0.0, 0.0, 1.0, "red");
        log.addText(6, "shares bit 2");
        log.addText(8, "eight");
        log.setLogFlag(&M_time, 2, false);
        log.addText(2, "switched off");
        log.addText(10, "eight still on");
        log.setLogFlag(&M_time, 2 | 8, false);
        log.addText(10, "all off");
    }
    EXPECT_EQ("1234 6 T shares bit 2\n1234 8 T eight\n1234 10 T eight still on\n", contents());
}

TEST_F(LoggerTest, NothingWithoutTime) {
    {
        Logger log;
        ASSERT_TRUE(log.open(M_path));
        // With no time source even level -1, all bits set, is dropped, and passing nullptr as the
        // time turns logging off again.
        log.addText(-1, "no time source yet");
        log.addPoint(-1, 0.0, 0.0, "red");
        log.setLogFlag(nullptr, 4, true);
        log.addText(4, "time source cleared");
        log.addMessage(4, 0.0, 0.0, "m", c(1), c(2), c(3));
        log.flush();
    }
    EXPECT_EQ("", contents());
}

TEST_F(LoggerTest, NothingWithoutFile) {
    Logger log;
    // With no file open, records are not buffered at all, so opening later and flushing writes
    // nothing.
    log.setLogFlag(&M_time, 4, true);
    log.addText(4, "dropped");
    log.addLine(4, 0.0, 0.0, 1.0, 1.0, "red");
    log.print("dropped too\n");
    log.flush();
    // Nothing was buffered while closed either.
    ASSERT_TRUE(log.open(M_path));
    log.flush();
    EXPECT_EQ("", contents());
}

TEST_F(LoggerTest, TextIsCutToTheBufferSizes) {
    const std::string long_text(3000, 'x');
    {
        Logger log;
        // A level mask of -1 enables every bit.
        openLog(log, -1);
        log.addText(4, "%s", long_text.c_str());
        M_time.assign(LONG_MAX, 0);
        // The 3000-character text is cut to 2047. With LONG_MAX and INT_MIN, the prefix is cut
        // after its 31 characters, losing " T ", while the text still follows.
        log.addText(INT_MIN, "tail");
    }
    EXPECT_EQ("1234 4 T " + std::string(2047, 'x') + "\n" + "9223372036854775807 -2147483648tail\n",
              contents());
}

TEST_F(LoggerTest, ShapeNumbersAreCutAt127Characters) {
    {
        Logger log;
        openLog(log, 4);
        log.addPoint(4, 1.0e200, 0.0, c(255), c(0), c(0));
        log.addMessage(4, 0.0, -1.0e150, "text", "red");
    }
    // fixed4 reproduces the four-decimal formatting, so the expected prefix can be cut at the same
    // 127 characters as the logger's numeric part. The colour and message text are appended after
    // the cut intact.
    const std::string point = "1234 4 p " + fixed4(1.0e200) + " 0.0000 ";
    const std::string message = "1234 4 m 0.0000 " + fixed4(-1.0e150) + " ";
    ASSERT_GT(point.size(), 127u);
    ASSERT_GT(message.size(), 127u);
    EXPECT_EQ(point.substr(0, 127) + "#ff0000\n" + message.substr(0, 127) + "(c red) text\n",
              contents());
}

TEST_F(LoggerTest, TextRecordFlushesPastTheLimit) {
    // Buffer size at which a text record triggers a flush; reaching it exactly is not enough.
    const std::string::size_type LIMIT = 24576;
    Logger log;
    openLog(log, 1);
    M_time.assign(1, 0);

    // Fill the buffer to exactly the limit: one drawing record, then text
    // records of at most 96 characters each ("1 1 T " + text + "\n").
    log.addPoint(1, 1.0, 2.0, "red");
    std::string expected = "1 1 p 1.0000 2.0000 red\n";
    // Each record adds at most 96 characters, and the last is shortened to land exactly on LIMIT.
    // "1 1 T " plus the newline take 7 characters, hence line - 7 letters of text.
    while (expected.size() < LIMIT) {
        const std::string::size_type line =
            std::min<std::string::size_type>(96, LIMIT - expected.size());
        ASSERT_GE(line, 7u);
        // The letter follows the running size, so a misordered or lost record changes the output.
        const std::string text(line - 7, 'a' + expected.size() % 26);
        log.addText(1, "%s", text.c_str());
        expected += "1 1 T " + text + "\n";
    }
    ASSERT_EQ(LIMIT, expected.size());
    EXPECT_EQ("", contents()) << "a buffer of exactly the limit stays in memory";

    // Going one record past the limit writes the whole buffer, this record included.
    log.addText(1, "over");
    expected += "1 1 T over\n";
    EXPECT_EQ(expected, contents());

    // The buffer is empty again: a drawing record waits for the next flush.
    log.addPoint(1, 3.0, 4.0, "blue");
    // Adding a drawing record never checks the limit, so it stays buffered until flush().
    EXPECT_EQ(expected, contents());
    log.flush();
    EXPECT_EQ(expected + "1 1 p 3.0000 4.0000 blue\n", contents());
}

TEST_F(LoggerTest, DrawingRecordsNeverFlushByThemselves) {
    Logger log;
    openLog(log, 1);
    for (int i = 0; i < 2000; ++i) {
        // 2000 records of 45 characters make 90000 bytes, far past the text limit, yet nothing
        // reaches the file until flush().
        log.addLine(1, 0.0, 0.0, 100.0, 100.0, "red");
    }
    EXPECT_EQ("", contents());
    log.flush();
    EXPECT_EQ(2000u * std::string("1234 1 l 0.0000 0.0000 100.0000 100.0000 red\n").size(),
              contents().size());
}

TEST_F(LoggerTest, DestructorFlushes) {
    {
        Logger log;
        openLog(log, 4);
        log.addText(4, "first");
        log.addRect(4, 0.0, 0.0, 1.0, 1.0, "red");
        // Nothing is written before destruction; the destructor's flush writes both records in
        // order.
        EXPECT_EQ("", contents());
    }
    EXPECT_EQ("1234 4 T first\n1234 4 r 0.0000 0.0000 1.0000 1.0000 red\n", contents());
}

TEST_F(LoggerTest, ClearDiscardsBufferedRecords) {
    {
        Logger log;
        openLog(log, 4);
        log.addText(4, "discarded");
        // clear() drops buffered records only; logging stays on, so later records are kept.
        log.clear();
        log.addText(4, "kept");
    }
    EXPECT_EQ("1234 4 T kept\n", contents());
}

TEST_F(LoggerTest, PrintBypassesTheBuffer) {
    Logger log;
    openLog(log, 4);
    log.addText(4, "buffered");
    // print writes straight to the file, ahead of records still in the buffer.
    log.print("# header\n");
    EXPECT_EQ("# header\n", contents());
    log.flush();
    EXPECT_EQ("# header\n1234 4 T buffered\n", contents());
}

TEST_F(LoggerTest, OpenTruncates) {
    {
        // Pre-existing content must be gone after open.
        std::ofstream out(M_path);
        out << "old content\n";
    }
    {
        Logger log;
        openLog(log, 4);
        log.addText(4, "new");
    }
    EXPECT_EQ("1234 4 T new\n", contents());
}

TEST_F(LoggerTest, ReopenFlushesAndClosesTheOldFile) {
    const std::string second = M_path + ".2";
    {
        Logger log;
        openLog(log, 4);
        log.addText(4, "to the first file");
        // Opening a second path first flushes the buffer to the old file; later records go only to
        // the new one.
        ASSERT_TRUE(log.open(second));
        EXPECT_EQ("1234 4 T to the first file\n", contents());
        log.addText(4, "to the second file");
    }
    EXPECT_EQ("1234 4 T to the first file\n", contents());
    EXPECT_EQ("1234 4 T to the second file\n", contents(second));
}

TEST_F(LoggerTest, FailedOpenLeavesLoggingOff) {
    const std::string bad = testing::TempDir() + "vesk_no_such_dir/sub/log.txt";
    {
        Logger log;
        openLog(log, 4);
        log.addText(4, "before");
        // A failed open still flushes and closes the old file, leaving no file open, so later
        // records are dropped.
        EXPECT_FALSE(log.open(bad));
        EXPECT_FALSE(log.isOpen());
        log.addText(4, "after");
        log.flush();
    }
    EXPECT_EQ("1234 4 T before\n", contents());
}

}  // namespace vesk
