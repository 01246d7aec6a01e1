// A drill's own values on a record's line: written as JSON the reader keeps
// exactly, bounded like every other field, and a record of a drill that
// shoots no ball.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "vesk/trial/trial_record_json.h"

namespace vesk {
namespace {

// A trial of a drill of its own: where it put the ball and its values.
TrialRecord ownDrillRecord() {
    // With shot false the record describes a drill's start: the writer puts out start_cycle and
    // the ball_start fields and no shot fields, and the reader refuses a shot_cycle beside
    // start_cycle, as the last bad case below shows.
    TrialRecord r;
    r.trial = 2;
    r.shot = false;
    r.team = "ORVANE2007";
    r.seed = 7;
    r.start_cycle = 310;
    r.ball_start_x = 41.5;
    r.ball_start_y = -3.25;
    r.ball_start_vx = 0.0;
    r.ball_start_vy = 0.0;
    r.outcome = TRIAL_REACHED;
    r.cycles = 6;
    r.ball_x = 52.75;
    r.ball_y = -1.5;
    r.trial_cycles = 50;
    r.version = 19.0;
    return r;
}

// Reads line into *read and records the parser's error and the line as a non-fatal failure if that
// fails. It then writes *read again, and callers compare the result with line, so equality shows
// that reading keeps everything writing emits.
std::string roundTrip(const std::string & line, TrialRecord * read) {
    std::string error;
    EXPECT_TRUE(trialRecordFromJson(line, read, &error)) << error << "\n" << line;
    return trialRecordToJson(*read);
}

TEST(TrialVarsJsonTest, ARecordOfAnyDrillCarriesItsStartAndNoShot) {
    TrialRecord r = ownDrillRecord();
    r.vars.set("distance", 11.0);
    // The expected line pins the writer's order and forms. unum appears as 1 though it is never
    // set. Fixed double fields keep a fraction (0.0, 19.0), while the var 11.0 is written as 11.
    // vars comes last.
    EXPECT_EQ(
        "{\"trial\":2,\"team\":\"ORVANE2007\",\"unum\":1,\"seed\":7,\"start_cycle\":310,"
        "\"ball_start_x\":41.5,\"ball_start_y\":-3.25,\"ball_start_vx\":0.0,\"ball_start_vy\":0.0,"
        "\"outcome\":\"reached\",\"cycles\":6,\"ball_x\":52.75,\"ball_y\":-1.5,"
        "\"trial_cycles\":50,\"version\":19.0,\"vars\":{\"distance\":11}}",
        trialRecordToJson(r));
}

// One parameter of the round-trip suite: label names the instantiation, shot switches the shot
// fields on, and fill is a captureless lambda, converted to a plain function pointer, that sets
// the vars.
struct VarsCase {
    const char * label;
    bool shot;
    void (*fill)(TrialVars *);
    const char * vars_json;  // the object as written; empty: no "vars" key
};

class TrialVarsRoundTripTest : public ::testing::TestWithParam<VarsCase> {};

TEST_P(TrialVarsRoundTripTest, WrittenAndReadBackExactly) {
    const VarsCase & c = GetParam();
    TrialRecord written = ownDrillRecord();
    if (c.shot) {
        written.shot = true;
        written.shot_cycle = 120;
        written.shot_speed = 2.5;
    }
    c.fill(&written.vars);
    const std::string line = trialRecordToJson(written);
    const std::string key = "\"vars\":";
    // An empty expectation means the writer leaves the vars key out entirely rather than writing
    // an empty object.
    if (std::string(c.vars_json).empty()) {
        EXPECT_EQ(std::string::npos, line.find(key)) << line;
    } else {
        // The trailing brace pins vars as the last field of the record, whether or not the shot
        // fields are present.
        EXPECT_NE(std::string::npos, line.find(key + c.vars_json + "}")) << line;
    }
    TrialRecord read;
    EXPECT_EQ(line, roundTrip(line, &read));
    // Comparing the vars as a whole checks names, values, kinds and order together, beyond the
    // text match above.
    EXPECT_TRUE(written.vars == read.vars);
    EXPECT_EQ(c.shot, read.shot);
}

INSTANTIATE_TEST_SUITE_P(
    Values, TrialVarsRoundTripTest,
    ::testing::Values(VarsCase{"none", false, [](TrialVars *) {}, ""},
                      VarsCase{"none_on_a_shot", true, [](TrialVars *) {}, ""},
                      VarsCase{"numbers", false,
                               [](TrialVars * v) {
                                   // Expected forms: 1.0/3.0 is written with 16 digits, enough to
                                   // read back the same double, and -2.5e-300 keeps exponent form.
                                   // The int -4 and 1e15 are written with no fraction; 1e15 is the
                                   // largest magnitude the reader takes.
                                   v->set("distance", 7.5);
                                   v->set("offset_y", -0.1);
                                   v->set("third", 1.0 / 3.0);
                                   v->set("tiny", -2.5e-300);
                                   v->set("count", -4);
                                   v->set("big", 1e15);
                               },
                               "{\"distance\":7.5,\"offset_y\":-0.1,\"third\":0.3333333333333333,"
                               "\"tiny\":-2.5e-300,\"count\":-4,\"big\":1000000000000000}"},
                      VarsCase{"texts", false,
                               [](TrialVars * v) {
                                   v->set("zone", "left");
                                   v->set("quoted", "say \"go\"\\now");
                                   v->set("unicode", "Gr\xc3\xbc\xc3\x9f \xe2\x9a\xbd");
                                   // The count 13 takes every byte of the literal: three letters,
                                   // the tab, four letters, the newline, three letters and the
                                   // 0x01 byte.
                                   v->set("control", std::string("tab\there\nnul\x01", 13));
                                   v->set("empty", "");
                               },
                               "{\"zone\":\"left\",\"quoted\":\"say \\\"go\\\"\\\\now\","
                               "\"unicode\":\"Gr\xc3\xbc\xc3\x9f \xe2\x9a\xbd\","
                               "\"control\":\"tab\\there\\nnul\\u0001\",\"empty\":\"\"}"},
                      VarsCase{"on_a_shot_in_the_order_set", true,
                               [](TrialVars * v) {
                                   // Written order follows first insertion, not name order, so
                                   // zone is written before a.
                                   v->set("zone", "right");
                                   v->set("a", 2.0);
                                   v->set("zone", "left");  // keeps its place
                               },
                               "{\"zone\":\"left\",\"a\":2}"}),
    [](const ::testing::TestParamInfo<VarsCase> & info) { return info.param.label; });

TEST(TrialVarsJsonTest, NumbersTheReaderRefusesAreLeftOutAndNamed) {
    TrialRecord r = ownDrillRecord();
    r.vars.set("a", 1.5);
    // set holds the NaN, the infinity and 1e16. The writer drops each from the vars object and
    // lists it with a vars. prefix in an omitted array after vars, in the order set, while the
    // text b keeps its place.
    r.vars.set("nan", std::numeric_limits<double>::quiet_NaN());
    r.vars.set("inf", -std::numeric_limits<double>::infinity());
    r.vars.set("huge", 1e16);
    r.vars.set("b", "kept");
    const std::string line = trialRecordToJson(r);
    EXPECT_NE(std::string::npos,
              line.find("\"vars\":{\"a\":1.5,\"b\":\"kept\"},"
                        "\"omitted\":[\"vars.nan\",\"vars.inf\",\"vars.huge\"]}"))
        << line;
    // A left-out number is never written as null, which the reader refuses for a var.
    EXPECT_EQ(std::string::npos, line.find("null")) << line;
    TrialRecord read;
    EXPECT_EQ(line, roundTrip(line, &read));
    // Only a and b come back as values; the reader keeps the omitted names, and omits is asked by
    // their vars.-prefixed form.
    EXPECT_EQ(2u, read.vars.size());
    EXPECT_TRUE(read.omits("vars.huge"));
}

TEST(TrialVarsJsonTest, ValuesBeyondTheBoundsAreNotSet) {
    TrialVars vars;
    // A name must be non-empty, must not start with a digit, may hold only letters, digits and
    // '_', and may be at most 64 long; set returns false for each refused name.
    EXPECT_FALSE(vars.set("", 1.0));
    EXPECT_FALSE(vars.set("9lives", 1.0));
    EXPECT_FALSE(vars.set("with space", 1.0));
    EXPECT_FALSE(vars.set("comma,y", 1.0));
    EXPECT_FALSE(vars.set(std::string(65, 'n'), 1.0));
    EXPECT_TRUE(vars.set(std::string(64, 'n'), 1.0));
    // Text values may hold at most 256 bytes.
    EXPECT_FALSE(vars.set("long", std::string(257, 'x')));
    EXPECT_TRUE(vars.set("long", std::string(256, 'x')));
    // The loop starts from the count already held, the 64-letter name and long, so it fills
    // exactly up to the 32-value limit.
    for (int i = vars.size(); i < 32; ++i) EXPECT_TRUE(vars.set("v" + std::to_string(i), i));
    EXPECT_FALSE(vars.set("one_more", 1.0));
    EXPECT_TRUE(vars.set("v5", "replaced"));  // no new name
    EXPECT_EQ(32u, vars.size());
}

TEST(TrialVarsJsonTest, BadVarsAreRefusedWithTheReason) {
    const std::string good = trialRecordToJson(ownDrillRecord());
    // Cuts the closing brace off a valid record that has no vars and appends a vars field, so each
    // case differs from a valid line only in that field.
    auto withVars = [&good](const std::string & vars) {
        return good.substr(0, good.size() - 1) + ",\"vars\":" + vars + "}";
    };
    std::string many = "{";
    // 33 members, one over the limit; the ternary leaves the comma off the first.
    for (int i = 0; i < 33; ++i) many += (i ? ",\"v" : "\"v") + std::to_string(i) + "\":1";
    many += "}";
    struct Case {
        std::string line;
        std::string error;
    };
    // Each error text is compared exactly. A too-long name is not quoted back, while other bad
    // names and values are.
    const Case cases[] = {
        {withVars("[1]"), "field \"vars\" is not an object"},
        {withVars(many), "field \"vars\" holds more than 32 values"},
        {withVars("{\"a b\":1}"),
         "var \"a b\" is not named by up to 64 letters, digits and '_' (not first a digit)"},
        {withVars("{\"" + std::string(65, 'n') + "\":1}"),
         "a var is not named by up to 64 letters, digits and '_' (not first a digit)"},
        {withVars("{\"t\":\"" + std::string(257, 'x') + "\"}"),
         "var \"t\" is longer than 256 bytes"},
        {withVars("{\"d\":1e16}"), "var \"d\" is outside [-1e+15, 1e+15]"},
        {withVars("{\"d\":null}"), "var \"d\" is neither a number nor a text"},
        {withVars("{\"d\":true}"), "var \"d\" is neither a number nor a text"},
        {withVars("{\"d\":{\"e\":1}}"), "nested deeper than a record"},
        {good.substr(0, good.size() - 1) + ",\"vars\":{\"d\":1},\"omitted\":[\"vars.d\"]}",
         "var \"d\" is both given and omitted"},
        {good.substr(0, good.size() - 1) + ",\"omitted\":[\"vars.\"]}",
         "field \"omitted\" names \"vars.\", which cannot be left out"},
        // The fields of a shot and of a start do not mix.
        {good.substr(0, good.size() - 1) + ",\"shot_speed\":2.5}",
         "field \"shot_speed\" without \"shot_cycle\""},
        {good.substr(0, good.size() - 1) + ",\"shot_cycle\":3}",
         "field \"start_cycle\" beside \"shot_cycle\""},
    };
    for (const Case & c : cases) {
        TrialRecord read;
        std::string error;
        EXPECT_FALSE(trialRecordFromJson(c.line, &read, &error)) << c.line;
        EXPECT_EQ(c.error, error) << c.line;
    }
    // At the bounds: taken.
    TrialRecord read;
    std::string error;
    std::string full = "{";
    // 32 values, each at the lower bound -1e15: both the count limit and the magnitude limit are
    // inclusive.
    for (int i = 0; i < 32; ++i) full += (i ? ",\"v" : "\"v") + std::to_string(i) + "\":-1e15";
    full += "}";
    EXPECT_TRUE(trialRecordFromJson(withVars(full), &read, &error)) << error;
    EXPECT_EQ(32u, read.vars.size());
    // An empty object is no values.
    EXPECT_TRUE(trialRecordFromJson(withVars("{}"), &read, &error)) << error;
    // read still held the 32 values from the parse above, so the empty result shows a parse
    // replaces vars rather than adding to them.
    EXPECT_TRUE(read.vars.empty());
    // Writing back gives the line with no vars key, so an empty vars object does not survive a
    // round trip.
    EXPECT_EQ(good, trialRecordToJson(read));
}

}  // namespace
}  // namespace vesk
