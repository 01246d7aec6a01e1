/*
 * Tests TrialRecordReader, which reads record lines from a stream or a named file and appends each
 * good record to a vector. For each bad line it writes "***ERROR*** name:line: reason" to the
 * stream given at construction and adds one to errorCount. Errors add up across calls on the same
 * reader. Blank lines are skipped without a message. A line longer than the bound (65536 bytes
 * unless set otherwise) is refused and skipped to its end. In these tests, read returns false only
 * when the input gives no record. RepeatedCharBuffer feeds an arbitrarily long line to the reader
 * without holding it in memory.
 */
#include "vesk/trial/trial_record_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "vesk/trial/trial_record_json.h"

namespace vesk {
namespace {

// Only trial, outcome and team are set, and the rest keep their defaults. The line comes from the
// writer, so it is always valid.
std::string recordLine(long trial, TrialOutcome outcome) {
    TrialRecord r;
    r.trial = trial;
    r.outcome = outcome;
    r.team = "T";
    return trialRecordToJson(r);
}

TEST(TrialRecordReaderTest, BadLinesAreReportedAndGoodOnesCount) {
    std::istringstream in(recordLine(1, TRIAL_REACHED) + "\n" +   // 1
                          "{\"trial\":\n" +                       // 2 broken
                          "\n" +                                  // 3 blank
                          recordLine(2, TRIAL_OUT) + "\n" +       // 4
                          "{\"trial\":3,\"colour\":\"red\"}\n" +  // 5 unknown
                          recordLine(3, TRIAL_TIMEOUT));          // 6, no newline
    std::ostringstream err;
    TrialRecordReader reader(err);
    std::vector<TrialRecord> records;
    EXPECT_TRUE(reader.read(in, "runs/a.jsonl", &records));
    ASSERT_EQ(3u, records.size());
    EXPECT_EQ(TRIAL_REACHED, records[0].outcome);
    EXPECT_EQ(TRIAL_OUT, records[1].outcome);
    EXPECT_EQ(3, records[2].trial);
    EXPECT_EQ(2, reader.errorCount());
    EXPECT_EQ(
        "***ERROR*** runs/a.jsonl:2: not valid JSON\n"
        "***ERROR*** runs/a.jsonl:5: unknown field \"colour\"\n",
        err.str());
}

TEST(TrialRecordReaderTest, EmptyAndMissingFilesAreErrors) {
    std::ostringstream err;
    TrialRecordReader reader(err);
    std::vector<TrialRecord> records;
    std::istringstream empty("");
    std::istringstream blank("\n  \n");
    EXPECT_FALSE(reader.read(empty, "empty.jsonl", &records));
    EXPECT_FALSE(reader.read(blank, "blank.jsonl", &records));
    // The file message appends the system's text for the open failure.
    EXPECT_FALSE(reader.readFile("/nonexistent-dir/s.jsonl", &records));
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(3, reader.errorCount());
    EXPECT_EQ(
        "***ERROR*** empty.jsonl:0: empty file\n"
        "***ERROR*** blank.jsonl:0: empty file\n"
        "***ERROR*** /nonexistent-dir/s.jsonl:0: cannot open: No such file or directory\n",
        err.str());
}

// Serves `count` copies of one character and then `tail`, a piece at a
// time: a line of any length that never exists in memory.
class RepeatedCharBuffer : public std::streambuf {
  public:
    RepeatedCharBuffer(char c, std::size_t count, const std::string & tail)
        : M_left(count), M_tail(tail) {
        std::memset(M_piece, c, sizeof(M_piece));
    }

  protected:
    // Serves at most sizeof(M_piece) bytes per refill, so memory stays at one piece plus the tail
    // whatever count is.
    int_type underflow() override {
        // Data is still in the get area, so nothing needs refilling.
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        if (M_left > 0) {
            const std::size_t n = std::min(M_left, sizeof(M_piece));
            M_left -= n;
            setg(M_piece, M_piece, M_piece + n);
        } else if (!M_tail_served && !M_tail.empty()) {
            // The flag makes sure the tail is served only once. After it, the next underflow
            // reaches eof.
            M_tail_served = true;
            // The get area points into M_tail, which lives as long as the buffer.
            setg(&M_tail[0], &M_tail[0], &M_tail[0] + M_tail.size());
        } else {
            return traits_type::eof();
        }
        return traits_type::to_int_type(*gptr());
    }

  private:
    char M_piece[65536];
    std::size_t M_left;
    std::string M_tail;
    bool M_tail_served = false;
};

std::string withField(const std::string & line, const std::string & name,
                      const std::string & value) {
    const std::string key = "\"" + name + "\":";
    // The value ends at the next comma or brace, as in the JSON test's helper.
    const std::string::size_type from = line.find(key) + key.size();
    return line.substr(0, from) + value + line.substr(line.find_first_of(",}", from));
}

std::string repeated(const std::string & text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

// The audit's values, one per line between good ones: each is refused with
// its line, and the good lines all count.
TEST(TrialRecordReaderTest, HostileLinesAreRefusedAndGoodOnesCount) {
    const std::string good = recordLine(1, TRIAL_REACHED);
    struct Hostile {
        std::string line;
        std::string error;
    };
    const Hostile hostile[] = {
        {withField(good, "shot_speed", "1e16"), "field \"shot_speed\" is outside [0, 100]"},
        {withField(good, "shot_speed", "-1e20"), "field \"shot_speed\" is outside [0, 100]"},
        {withField(good, "angle_to_bearing", "1e18"),
         "field \"angle_to_bearing\" is outside [-360, 360]"},
        {withField(good, "shot_dir", "1e300"), "field \"shot_dir\" is outside [-360, 360]"},
        {withField(good, "shot_dir", "-1e300"), "field \"shot_dir\" is outside [-360, 360]"},
        {withField(good, "cycles", "9223372036854775807"),
         "field \"cycles\" is outside [0, 999999999]"},
        {withField(good, "unum", "18446744073709551615"), "field \"unum\" is outside [1, 11]"},
        {withField(good, "unum", "1099511627776"), "field \"unum\" is outside [1, 11]"},
        {withField(good, "trial", "-4"), "field \"trial\" is outside [1, 999999999]"},
        {withField(good, "cycles", "-9"), "field \"cycles\" is outside [0, 999999999]"},
        {std::string(10000, '['), "nested deeper than a record"},
        {"{\"trial\":" + repeated("{\"a\":", 5000), "nested deeper than a record"},
    };
    std::string text = good + "\n";
    std::string expected_err;
    long line = 1;
    for (const Hostile & h : hostile) {
        text += h.line + "\n" + recordLine(2, TRIAL_OUT) + "\n";
        expected_err +=
            "***ERROR*** hostile.jsonl:" + std::to_string(++line) + ": " + h.error + "\n";
        ++line;
    }
    std::istringstream in(text);
    std::ostringstream err;
    TrialRecordReader reader(err);
    std::vector<TrialRecord> records;
    EXPECT_TRUE(reader.read(in, "hostile.jsonl", &records));
    EXPECT_EQ(expected_err, err.str());
    const std::size_t hostile_count = sizeof(hostile) / sizeof(hostile[0]);
    EXPECT_EQ(static_cast<int>(hostile_count), reader.errorCount());
    ASSERT_EQ(hostile_count + 1, records.size());
    EXPECT_EQ(TRIAL_REACHED, records[0].outcome);
    for (std::size_t i = 1; i < records.size(); ++i) EXPECT_EQ(TRIAL_OUT, records[i].outcome);
}

// A 100 MB line of '[' is skipped to its end, never kept: the line after it
// still counts.
TEST(TrialRecordReaderTest, AHugeLineIsRefusedThroughTheLengthBound) {
    const std::string after = "\n" + recordLine(2, TRIAL_OUT) + "\n";
    RepeatedCharBuffer huge('[', 100u * 1024u * 1024u, after);
    std::istream in(&huge);
    std::ostringstream err;
    TrialRecordReader reader(err);
    std::vector<TrialRecord> records;
    EXPECT_TRUE(reader.read(in, "huge.jsonl", &records));
    EXPECT_EQ("***ERROR*** huge.jsonl:1: longer than 65536 bytes\n", err.str());
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(2, records[0].trial);
}

TEST(TrialRecordReaderTest, TheLengthBoundCountsBytesWithoutTheNewline) {
    // Blanks after the object are still one record.
    const std::string line = recordLine(1, TRIAL_REACHED) + std::string(100, ' ');
    struct Case {
        std::size_t bound;
        const char * ending;
        bool read;
    };
    const Case cases[] = {
        {line.size(), "\n", true},    {line.size(), "", true},       {line.size() - 1, "\n", false},
        {line.size() - 1, "", false}, {line.size() + 1, "\n", true},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(std::to_string(c.bound) + " of " + std::to_string(line.size()));
        // Without a newline the line is the last one.
        const bool last = *c.ending == '\0';
        std::istringstream in(last ? line : line + "\n" + recordLine(2, TRIAL_OUT) + "\n");
        std::ostringstream err;
        TrialRecordReader reader(err, c.bound);
        std::vector<TrialRecord> records;
        reader.read(in, "bound.jsonl", &records);
        const std::size_t after = last ? 0u : 1u;
        if (c.read) {
            EXPECT_EQ("", err.str());
            EXPECT_EQ(1u + after, records.size());
        } else {
            EXPECT_EQ(
                "***ERROR*** bound.jsonl:1: longer than " + std::to_string(c.bound) + " bytes\n",
                err.str());
            EXPECT_EQ(after, records.size());
        }
    }
}

TEST(TrialRecordReaderTest, ARaisedBoundReadsALongerRecord) {
    TrialRecord r;
    r.trial = 1;
    r.outcome = TRIAL_REACHED;
    // A 100000-byte team name makes the line longer than the default bound of 65536.
    r.team = std::string(100000, 'T');
    const std::string line = trialRecordToJson(r) + "\n";
    std::ostringstream err;
    TrialRecordReader reader(err);
    std::vector<TrialRecord> records;
    std::istringstream first(line);
    EXPECT_FALSE(reader.read(first, "long.jsonl", &records));
    EXPECT_EQ("***ERROR*** long.jsonl:1: longer than 65536 bytes\n", err.str());
    // Raising the bound on the same reader lets the second read accept the line. err still holds
    // only the first refusal, and records only the second read's record.
    reader.setMaxLineLength(200000);
    std::istringstream second(line);
    EXPECT_TRUE(reader.read(second, "long.jsonl", &records)) << err.str();
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(r.team, records[0].team);
}
}  // namespace
}  // namespace vesk
