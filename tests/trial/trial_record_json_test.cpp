#include "vesk/trial/trial_record_json.h"

#include <gtest/gtest.h>

#include <string>

namespace vesk {
namespace {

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
    EXPECT_EQ(std::string::npos, line.find('\n'));
    TrialRecord read;
    std::string error;
    ASSERT_TRUE(trialRecordFromJson(line, &read, &error)) << error;
    expectSame(written, read);
}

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
        const std::string key = std::string("\"") + field + "\":";
        EXPECT_EQ(std::string::npos, plain.find(key)) << plain;
        EXPECT_NE(std::string::npos, adaptive.find(key)) << adaptive;
    }
    for (const std::string & line : {plain, adaptive}) {
        TrialRecord read;
        std::string error;
        ASSERT_TRUE(trialRecordFromJson(line, &read, &error)) << error;
        expectSame(line == plain ? sampleRecord() : adaptiveRecord(), read);
    }
}

TEST(TrialRecordJsonTest, AnyTeamNameGivesValidJson) {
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
    EXPECT_EQ("bad\xef\xbf\xbd\xef\xbf\xbd", read.team);
}

TEST(TrialRecordJsonTest, BadLinesAreRefusedWithTheReason) {
    const std::string good = trialRecordToJson(sampleRecord());
    auto replaced = [&good](const std::string & from, const std::string & to) {
        std::string line = good;
        line.replace(line.find(from), from.size(), to);
        return line;
    };
    struct Case {
        std::string line;
        std::string error;
    };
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

}  // namespace
}  // namespace vesk
