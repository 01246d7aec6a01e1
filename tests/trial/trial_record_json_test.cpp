/*
 * Tests that a TrialRecord written by trialRecordToJson reads back through trialRecordFromJson
 * with every field equal, and that the reader refuses bad input with an exact message. The
 * fixtures sampleRecord, adaptiveRecord and rangedRecord each build on the one before, and
 * expectSame compares the fields they share. Most tests write a record, change its text with a
 * string edit, and read it back. The later tests cover how the writer handles values it will not
 * put on the line: it leaves them out and names them in an "omitted" list that the reader checks.
 */
#include "vesk/trial/trial_record_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vesk {
namespace {

// Every field gets a value that differs from the default. The seed is above the 32-bit signed
// range, so the round trip shows it stays a 64-bit integer.
TrialRecord sampleRecord() {
    TrialRecord r;
    r.trial = 3;
    r.shot_cycle = 120;
    r.place_x = -12.5;
    r.place_y = 15.612494995995995;
    r.shot_speed = 2.25;
    r.shot_dir = 140.5;
    r.angle_to_bearing = -10.25;
    r.outcome = TRIAL_INTERCEPTED;
    r.kicker_side = RIGHT;
    r.kicker_unum = 7;
    r.cycles = 14;
    r.ball_x = -9.5;
    r.ball_y = 8.0;
    r.player_dist = 3.5;
    r.player_type = 4;
    r.seed = 4294967295LL;
    r.team = "ORVANE2007";
    r.unum = 1;
    return r;
}

// Doubles are compared with EXPECT_EQ, so a round trip must give back the exact same value, not a
// close one. The range fields that rangedRecord adds and the omitted list are not compared here.
void expectSame(const TrialRecord & a, const TrialRecord & b) {
    EXPECT_EQ(a.trial, b.trial);
    EXPECT_EQ(a.shot_cycle, b.shot_cycle);
    EXPECT_EQ(a.place_x, b.place_x);
    EXPECT_EQ(a.place_y, b.place_y);
    EXPECT_EQ(a.shot_speed, b.shot_speed);
    EXPECT_EQ(a.shot_dir, b.shot_dir);
    EXPECT_EQ(a.angle_to_bearing, b.angle_to_bearing);
    EXPECT_EQ(a.outcome, b.outcome);
    EXPECT_EQ(a.kicker_side, b.kicker_side);
    EXPECT_EQ(a.kicker_unum, b.kicker_unum);
    EXPECT_EQ(a.cycles, b.cycles);
    EXPECT_EQ(a.ball_x, b.ball_x);
    EXPECT_EQ(a.ball_y, b.ball_y);
    EXPECT_EQ(a.player_dist, b.player_dist);
    EXPECT_EQ(a.player_type, b.player_type);
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.team, b.team);
    EXPECT_EQ(a.unum, b.unum);
    EXPECT_EQ(a.adaptive, b.adaptive);
    EXPECT_EQ(a.adapt_speed, b.adapt_speed);
    EXPECT_EQ(a.threshold, b.threshold);
    EXPECT_EQ(a.threshold_low, b.threshold_low);
    EXPECT_EQ(a.threshold_high, b.threshold_high);
    EXPECT_EQ(a.slope, b.slope);
}

// Turns on adaptive and fills the five fields that, as the test below shows, appear on the line
// only when adaptive is set.
TrialRecord adaptiveRecord() {
    TrialRecord r = sampleRecord();
    r.adaptive = true;
    r.adapt_speed = 2.4666666666666668;
    r.threshold = 2.4312;
    r.threshold_low = 2.3125;
    r.threshold_high = 2.5575;
    r.slope = 17.25;
    return r;
}

TEST(TrialRecordJsonTest, LineReadsBackExactly) {
    const TrialRecord written = sampleRecord();
    const std::string line = trialRecordToJson(written);
    // The reader works one line at a time, so a record must never contain a raw newline.
    EXPECT_EQ(std::string::npos, line.find('\n'));
    TrialRecord read;
    std::string error;
    ASSERT_TRUE(trialRecordFromJson(line, &read, &error)) << error;
    expectSame(written, read);
}

// A timeout with no kicker and no player leaves all four fields out. The record still reads back
// equal, so each missing field comes back as exactly the value written here.
TEST(TrialRecordJsonTest, FieldsThatDoNotApplyAreLeftOut) {
    TrialRecord written = sampleRecord();
    written.outcome = TRIAL_TIMEOUT;
    written.kicker_side = NEUTRAL;
    written.kicker_unum = 0;
    written.player_dist = -1.0;
    written.player_type = -1;
    const std::string line = trialRecordToJson(written);
    for (const char * field : {"kicker_side", "kicker_unum", "player_dist", "player_type"}) {
        EXPECT_EQ(std::string::npos, line.find(field)) << line;
    }
    TrialRecord read;
    std::string error;
    ASSERT_TRUE(trialRecordFromJson(line, &read, &error)) << error;
    expectSame(written, read);
}

TEST(TrialRecordJsonTest, AdaptiveFieldsAppearOnlyInAdaptiveRecords) {
    const char * const fields[] = {"adapt_speed", "threshold", "threshold_low", "threshold_high",
                                   "slope"};
    const std::string plain = trialRecordToJson(sampleRecord());
    const std::string adaptive = trialRecordToJson(adaptiveRecord());
    for (const char * field : fields) {
        // The key includes the quotes and the colon so that "threshold" does not match inside
        // "threshold_low" or "threshold_high".
        const std::string key = std::string("\"") + field + "\":";
        EXPECT_EQ(std::string::npos, plain.find(key)) << plain;
        EXPECT_NE(std::string::npos, adaptive.find(key)) << adaptive;
    }
    for (const std::string & line : {plain, adaptive}) {
        TrialRecord read;
        std::string error;
        ASSERT_TRUE(trialRecordFromJson(line, &read, &error)) << error;
        // Picks the record to compare against by checking which of the two lines is being read.
        expectSame(line == plain ? sampleRecord() : adaptiveRecord(), read);
    }
}

TEST(TrialRecordJsonTest, AnyTeamNameGivesValidJson) {
    // The NUL name is built with an explicit length of 8, because a plain literal would stop at
    // the embedded NUL. Quotes, backslashes and control bytes must be escaped to come back
    // unchanged.
    const std::string names[] = {
        "quote\"and\\backslash", "tab\tnew\nline", std::string("nul\0byte", 8), "\x01\x1f",
        "caf\xc3\xa9",  // valid UTF-8 stays as it is
    };
    for (const std::string & name : names) {
        TrialRecord written = sampleRecord();
        written.team = name;
        TrialRecord read;
        std::string error;
        ASSERT_TRUE(trialRecordFromJson(trialRecordToJson(written), &read, &error)) << error;
        EXPECT_EQ(name, read.team);
    }
    // Bytes that are not UTF-8 are replaced rather than breaking the line.
    TrialRecord written = sampleRecord();
    written.team = "bad\xff\xfe";
    TrialRecord read;
    std::string error;
    ASSERT_TRUE(trialRecordFromJson(trialRecordToJson(written), &read, &error)) << error;
    // Each of the two invalid bytes becomes one U+FFFD, which is three bytes in UTF-8.
    EXPECT_EQ("bad\xef\xbf\xbd\xef\xbf\xbd", read.team);
}

TEST(TrialRecordJsonTest, BadLinesAreRefusedWithTheReason) {
    const std::string good = trialRecordToJson(sampleRecord());
    // Replaces only the first match of from, and expects from to be present in the good line.
    auto replaced = [&good](const std::string & from, const std::string & to) {
        std::string line = good;
        line.replace(line.find(from), from.size(), to);
        return line;
    };
    struct Case {
        std::string line;
        std::string error;
    };
    // The error comes from the first problem found. In the last case adapt_speed is given, so the
    // next adaptive field checked, threshold_low, is reported as missing. The record is flat, so
    // its first '}' is the closing brace.
    const Case cases[] = {
        {good.substr(0, good.size() / 2), "not valid JSON"},
        {"[1, 2]", "not a JSON object"},
        {replaced("\"trial\"", "\"trail\""), "unknown field \"trail\""},
        {replaced("\"shot_cycle\":120,", ""), "field \"shot_cycle\" is missing"},
        {replaced("\"cycles\":14", "\"cycles\":\"14\""), "field \"cycles\" is not a number"},
        {replaced("\"cycles\":14", "\"cycles\":14.5"), "field \"cycles\" is not a whole number"},
        {replaced("\"team\":\"ORVANE2007\"", "\"team\":7"), "field \"team\" is not a text"},
        {replaced("\"intercepted\"", "\"won\""), "unknown outcome \"won\""},
        {replaced("\"kicker_side\":\"r\"", "\"kicker_side\":\"x\""), "unknown kicker_side \"x\""},
        {replaced("}", ",\"threshold\":2.5}"), "field \"threshold\" without \"adapt_speed\""},
        {replaced("}", ",\"adapt_speed\":2.5,\"threshold\":2.5}"),
         "field \"threshold_low\" is missing"},
    };
    for (const Case & c : cases) {
        TrialRecord read;
        std::string error;
        EXPECT_FALSE(trialRecordFromJson(c.line, &read, &error)) << c.line;
        EXPECT_EQ(c.error, error) << c.line;
    }
}

// The line with the value of one scalar field replaced by `value` as text.
std::string withField(const std::string & line, const std::string & name,
                      const std::string & value) {
    // Returns the line unchanged when the key is absent. The test below catches that with
    // ASSERT_NE.
    const std::string key = "\"" + name + "\":";
    const std::string::size_type begin = line.find(key);
    if (begin == std::string::npos) return line;
    const std::string::size_type from = begin + key.size();
    // The value ends at the next comma or brace, so this works only for scalar values that contain
    // neither.
    const std::string::size_type to = line.find_first_of(",}", from);
    return line.substr(0, from) + value + line.substr(to);
}

// An adaptive record of a run with the speed range [2, 3].
TrialRecord rangedRecord() {
    // With a speed range of [2, 3], threshold_low and threshold_high are checked against it as
    // well as against their general bounds.
    TrialRecord r = adaptiveRecord();
    r.shot_speed_min = 2.0;
    r.shot_speed_max = 3.0;
    r.version = 19.0;
    r.trial_cycles = 25;
    r.seen_shot_speed = 2.2;
    r.seen_shot_dir = 141.0;
    r.dist_at_shot = 20.5;
    r.player_x_at_shot = -12.0;
    r.player_y_at_shot = 16.0;
    r.kickable_area = 0.7;
    return r;
}

// Each case swaps one value in an otherwise valid line. unum 1099511627776 and player_type
// 4294967296 are multiples of 2^32, so their refusal shows the bound is applied to the whole
// value. threshold_high 1e5 fails the general [0, 100] check first, while 3.5 passes it and fails
// only against the speed range. 1e400 cannot be held as a double and is refused as invalid JSON. A
// one-level "[3]" is a type error, not a depth error.
TEST(TrialRecordJsonTest, ValuesNoRunCouldWriteAreRefused) {
    const std::string good = trialRecordToJson(rangedRecord());
    TrialRecord read;
    std::string error;
    ASSERT_TRUE(trialRecordFromJson(good, &read, &error)) << error;
    struct Case {
        const char * field;
        const char * value;
        const char * error;
    };
    const Case cases[] = {
        {"shot_speed", "1e16", "field \"shot_speed\" is outside [0, 100]"},
        {"shot_speed", "-1e20", "field \"shot_speed\" is outside [0, 100]"},
        {"shot_speed", "3e8", "field \"shot_speed\" is outside [0, 100]"},
        {"shot_speed", "1e300", "field \"shot_speed\" is outside [0, 100]"},
        {"shot_dir", "-1e300", "field \"shot_dir\" is outside [-360, 360]"},
        {"angle_to_bearing", "1e18", "field \"angle_to_bearing\" is outside [-360, 360]"},
        {"seen_shot_dir", "360.5", "field \"seen_shot_dir\" is outside [-360, 360]"},
        {"place_x", "1000.5", "field \"place_x\" is outside [-1000, 1000]"},
        {"ball_y", "-1e200", "field \"ball_y\" is outside [-1000, 1000]"},
        {"player_dist", "-0.5", "field \"player_dist\" is outside [0, 2000]"},
        {"dist_at_shot", "2000.5", "field \"dist_at_shot\" is outside [0, 2000]"},
        {"cycles", "9223372036854775807", "field \"cycles\" is outside [0, 999999999]"},
        {"cycles", "-1", "field \"cycles\" is outside [0, 999999999]"},
        {"cycles", "1000000000", "field \"cycles\" is outside [0, 999999999]"},
        {"shot_cycle", "-7", "field \"shot_cycle\" is outside [0, 999999999]"},
        {"trial", "-3", "field \"trial\" is outside [1, 999999999]"},
        {"trial", "0", "field \"trial\" is outside [1, 999999999]"},
        {"unum", "18446744073709551615", "field \"unum\" is outside [1, 11]"},
        {"unum", "1099511627776", "field \"unum\" is outside [1, 11]"},
        {"unum", "12", "field \"unum\" is outside [1, 11]"},
        {"kicker_unum", "0", "field \"kicker_unum\" is outside [1, 11]"},
        {"player_type", "4294967296", "field \"player_type\" is outside [0, 999]"},
        {"seed", "-2", "field \"seed\" is outside [-1, 9223372036854775807]"},
        {"seed", "9223372036854775808", "field \"seed\" is outside [-1, 9223372036854775807]"},
        {"trial_cycles", "-1", "field \"trial_cycles\" is outside [0, 999999999]"},
        {"version", "0", "field \"version\" is outside [1, 1000]"},
        {"ceiling", "1.5", "field \"ceiling\" is outside [0, 1]"},
        {"slope", "-2", "field \"slope\" is outside [0, 1e+09]"},
        {"threshold_high", "1e5", "field \"threshold_high\" is outside [0, 100]"},
        {"threshold_high", "3.5", "field \"threshold_high\" is outside the speed range [2, 3]"},
        {"threshold_low", "1.5", "field \"threshold_low\" is outside the speed range [2, 3]"},
        {"shot_speed", "1e400", "not valid JSON"},
        {"trial", "[[[3]]]", "nested deeper than a record"},
        {"trial", "{\"a\":{}}", "nested deeper than a record"},
        {"trial", "[3]", "field \"trial\" is not a number"},
    };
    for (const Case & c : cases) {
        const std::string line = withField(good, c.field, c.value);
        ASSERT_NE(good, line) << c.field;
        // error is reused across the cases, so it is cleared to keep each message separate.
        error.clear();
        EXPECT_FALSE(trialRecordFromJson(line, &read, &error)) << line;
        EXPECT_EQ(c.error, error) << line;
    }
}

// "omitted" must be a list of strings. Each string must name a field that may be left out and that
// is absent from the line.
TEST(TrialRecordJsonTest, OmittedFieldsMustBeNumbersTheLineLacks) {
    const std::string good = trialRecordToJson(sampleRecord());
    // Drops the closing brace so each case can append its own tail.
    const std::string open = good.substr(0, good.size() - 1);
    struct Case {
        std::string line;
        std::string error;
    };
    const Case cases[] = {
        {open + ",\"omitted\":\"ball_x\"}", "field \"omitted\" is not a list of field names"},
        {open + ",\"omitted\":[7]}", "field \"omitted\" is not a list of field names"},
        {open + ",\"omitted\":[\"team\"]}",
         "field \"omitted\" names \"team\", which cannot be left out"},
        {open + ",\"omitted\":[\"colour\"]}",
         "field \"omitted\" names \"colour\", which cannot be left out"},
        {open + ",\"omitted\":[\"ball_x\"]}", "field \"ball_x\" is both given and omitted"},
        {open + ",\"omitted\":[[\"ball_x\"]]}", "nested deeper than a record"},
    };
    for (const Case & c : cases) {
        TrialRecord read;
        std::string error;
        EXPECT_FALSE(trialRecordFromJson(c.line, &read, &error)) << c.line;
        EXPECT_EQ(c.error, error) << c.line;
    }
}

// A see_global with the ball at 1e200 1e200 gives an end position no pitch
// holds and an infinite distance to the player: they are left out and
// named, never written as null, and the line reads back.
TEST(TrialRecordJsonTest, AbsurdMeasurementsAreLeftOutAndNamed) {
    TrialRecord written = sampleRecord();
    written.ball_x = 1e200;
    written.ball_y = 1e200;
    // hypot gives about 1.4e200, and multiplying by 1e200 overflows to infinity.
    written.player_dist = std::hypot(1e200, 1e200) * 1e200;
    written.shot_dir = std::numeric_limits<double>::quiet_NaN();
    const std::string line = trialRecordToJson(written);
    EXPECT_EQ(std::string::npos, line.find("null")) << line;
    // Names are listed in the order the writer emits fields, not in the order they were set above.
    const std::string tail = ",\"omitted\":[\"shot_dir\",\"ball_x\",\"ball_y\",\"player_dist\"]}";
    ASSERT_GE(line.size(), tail.size());
    EXPECT_EQ(tail, line.substr(line.size() - tail.size()));
    TrialRecord read;
    std::string error;
    ASSERT_TRUE(trialRecordFromJson(line, &read, &error)) << error;
    EXPECT_EQ(std::vector<std::string>({"shot_dir", "ball_x", "ball_y", "player_dist"}),
              read.omitted);
    // The fields left out keep their defaults; the rest is as written.
    EXPECT_EQ(0.0, read.ball_x);
    // The defaults are 0.0 for ball_x and -1.0 for player_dist.
    EXPECT_EQ(-1.0, read.player_dist);
    EXPECT_EQ(written.place_y, read.place_y);
    EXPECT_EQ(written.cycles, read.cycles);
    // Written again, the record says the same.
    EXPECT_EQ(line, trialRecordToJson(read));
}

TEST(TrialRecordJsonTest, AThresholdOutsideTheSpeedRangeIsLeftOut) {
    // 3.5 is above shot_speed_max 3, so the writer leaves threshold_high out and names it rather
    // than writing a line the reader would refuse.
    TrialRecord written = rangedRecord();
    written.threshold_high = 3.5;
    const std::string line = trialRecordToJson(written);
    TrialRecord read;
    std::string error;
    ASSERT_TRUE(trialRecordFromJson(line, &read, &error)) << error << ": " << line;
    EXPECT_EQ(std::vector<std::string>({"threshold_high"}), read.omitted);
    EXPECT_EQ(written.threshold_low, read.threshold_low);
    // Without the range on the line there is nothing to hold it against.
    written.shot_speed_max = -1.0;
    ASSERT_TRUE(trialRecordFromJson(trialRecordToJson(written), &read, &error)) << error;
    EXPECT_TRUE(read.omitted.empty());
    EXPECT_EQ(3.5, read.threshold_high);
}
}  // namespace
}  // namespace vesk
