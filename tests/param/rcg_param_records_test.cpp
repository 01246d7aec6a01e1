/*
 * Checks that the server and player parameter sets convert to and from the fixed binary records of
 * a game log, using the real simulator's version 9 messages as the source values. The fixture
 * parses both messages into sets of its own before each test. A test then calls convertTo to fill
 * a record, decodes its bytes with fieldAt rather than with the conversion code, and compares them
 * against 16.16 fixed-point values from scaled. Records are filled with FILL where the layout is
 * checked, so bytes no field writes stay visible, and with zero where two records are compared
 * byte for byte. Round trips change the set by parsing, call convertFrom, and check what came back
 * and what did not.
 */
#include "vesk/param/rcg_param_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/data_files.h"
#include "tests/common/diagnostics_capture.h"
#include "tests/param/rcg_record_bytes.h"
#include "vesk/param/player_param.h"
#include "vesk/param/rcg_byte_order.h"
#include "vesk/param/server_param.h"

namespace vesk {
namespace {

// The value a named message form gives for one parameter.
std::string valueIn(const std::string & text, const std::string & name) {
    // The leading parenthesis and trailing space make this match a whole name, so the key for
    // goal_width matches neither the start of a longer name such as goal_width_x nor the tail of
    // another name.
    const std::string key = "(" + name + " ";
    const std::string::size_type begin = text.find(key);
    // A name absent from the text gives this marker rather than an empty string, so a missing
    // parameter cannot pass for an empty value.
    if (begin == std::string::npos) return "<missing>";
    const std::string::size_type end = text.find(')', begin);
    // The value is everything between the key and the next closing parenthesis: in "(a (goal_width
    // 14.02)(b 1))" the key "(goal_width " starts at 3, so the text taken starts at 15 and runs 5
    // characters to give "14.02".
    return text.substr(begin + key.size(), end - begin - key.size());
}

class RcgParamRecordsTest : public testing::Test {
  protected:
    void SetUp() override {
        const std::vector<std::string> lines =
            test_support::readDataLines("playertype_real_v9.txt");
        ASSERT_EQ(20u, lines.size());
        // Capturing std::cerr before both parses lets the assertion below fail the setup if either
        // parse reports anything; version 9.4 selects the named message form.
        vesk::test_support::captureErrors();
        M_server.parse(lines[0].c_str(), 9.4);
        M_player.parse(lines[1].c_str(), 9.4);
        ASSERT_EQ("", vesk::test_support::capturedErrors());
    }

    // The real simulator's sets, read into sets of the test's own.
    ServerParam M_server;
    // Google Test builds a new fixture for each test, so changes a test makes by parsing or by
    // convertFrom never reach another test.
    PlayerParam M_player;
};

TEST_F(RcgParamRecordsTest, ServerRecordFieldsLieAtTheirOffsets) {
    rcg::server_params_t record;
    std::memset(&record, FILL, sizeof(record));
    // convertTo also writes the derived values: kickable_area 1.085 is kickable_margin 0.7 +
    // ball_size 0.085 + player_size 0.3, and control_radius_width is control_radius less
    // player_size.
    M_server.convertTo(record);
    const Bytes b = recordBytes(record);

    // Each entry is a byte offset, a width of 2 or 4 and the expected big-endian value; 4-byte
    // reals are 16.16 fixed point, so goal_width 14.02 is expected as llrint(14.02 × 65536) =
    // llrint(918814.72) = 918815.
    struct Field {
        std::size_t offset;
        std::size_t width;
        long long value;
    };
    // Values of the real simulator's message (and defaults where it is
    // silent: stamina_capacity, ball_stuck_area).
    const Field fields[] = {
        {0, 4, scaled(14.02)},    // goal_width
        {24, 4, scaled(1.05)},    // player_speed_max
        {80, 4, scaled(0.1)},     // kick_rand
        {84, 2, 0},               // team_actuator_noise
        {120, 4, scaled(3.0)},    // ball_speed_max
        {144, 4, scaled(1.7)},    // control_radius_width, derived
        {204, 4, scaled(1.085)},  // kickable_area, derived
        {208, 4, scaled(1.2)},    // catchable_area_l
        {220, 2, 2},              // goalie_max_moves
        {232, 2, 0},              // wind_none
        {254, 2, 300},            // half_time
        {264, 2, 300},            // reserved_step
        {276, 2, 1},              // slow_down_factor
        {278, 2, 1},              // use_offside
        {280, 2, 1},              // forbid_kick_off_offside
        {284, 4, scaled(9.15)},   // offside_kick_margin
        {300, 4, scaled(0.1)},    // dir_quantize_step
        {328, 2, 1},              // coach
        {334, 2, 100},            // send_vi_step
        {340, 4, scaled(1.0)},    // slowness_on_top_for_right_team
        {344, 4, scaled(20.0)},   // keepaway_length
        {352, 4, scaled(3.0)},    // ball_stuck_area
        {368, 4, 0},              // tackle_back_dist
        {372, 4, scaled(1.25)},   // tackle_width
        {384, 2, 100},            // drop_ball_time
        {394, 2, 20},             // point_to_duration
        {424, 4, scaled(0.25)},   // side_dash_rate
        {428, 4, 2147483647LL},   // stamina_capacity 148600 saturates
    };
    // The last entry shows saturation: 148600 × 65536 = 9738649600 exceeds the largest 32-bit
    // signed value 2147483647, so the field holds that maximum rather than a wrapped value.
    for (const Field & f : fields) {
        // The offset tags any failure, since it is the only thing that tells the entries apart.
        SCOPED_TRACE(f.offset);
        EXPECT_EQ(f.value, fieldAt(b, f.offset, f.width));
    }
    // Bytes between fields are not written.
    for (std::size_t gap : {86u, 87u, 222u, 223u, 282u, 283u}) {
        // Each checked pair follows a 2-byte field (team_actuator_noise at 84, goalie_max_moves at
        // 220, forbid_kick_off_offside at 280); FILL still being there shows the conversion wrote
        // two bytes, not four.
        SCOPED_TRACE(gap);
        EXPECT_EQ(FILL, b[gap]);
    }
}

TEST_F(RcgParamRecordsTest, ServerRecordRoundTrip) {
    rcg::server_params_t written;
    // Zero rather than FILL is used where records are compared with each other, so bytes no field
    // writes are equal in both.
    std::memset(&written, 0, sizeof(written));
    M_server.convertTo(written);

    // Overwrite the set with other values, then read the record back.
    M_server.parse("(server_param (goal_width 10)(half_time 10)(coach 0))", 9.4);
    M_server.convertFrom(written);
    // 14.02 is not a multiple of 1/65536, so it comes back only to within half a grid step;
    // half_time is an integer and comes back exactly.
    EXPECT_NEAR(14.02, M_server.goalWidth(), 0.5 / 65536);
    EXPECT_EQ(300, M_server.halfTime());
    // These compare with the decoded record value rather than with the message value, so they
    // demand exactly what the record holds.
    EXPECT_EQ(rcg::nltohd(written.ball_speed_max), M_server.ballSpeedMax());
    EXPECT_EQ(rcg::nltohd(written.player_decay), M_server.defaultPlayerDecay());
    EXPECT_EQ(rcg::nltohd(written.dir_quantize_step), M_server.dirQuantizeStep());
    EXPECT_EQ(300, M_server.reservedStep());

    rcg::server_params_t again;
    std::memset(&again, 0, sizeof(again));
    M_server.convertTo(again);
    const Bytes a = recordBytes(written);
    const Bytes b = recordBytes(again);
    // Derived fields are recomputed from rounded inputs: within one step.
    for (std::size_t offset = 0; offset < sizeof(written); offset += 4) {
        SCOPED_TRACE(offset);
        // Offsets 144 and 204 hold control_radius_width and kickable_area; a sum of values each
        // rounded to 1/65536 can differ by one unit from the rounded sum of the unrounded values.
        if (offset == 144 || offset == 204) {
            EXPECT_NEAR(fieldAt(a, offset, 4), fieldAt(b, offset, 4), 1);
        } else {
            EXPECT_EQ(fieldAt(a, offset, 4), fieldAt(b, offset, 4));
        }
    }
}

TEST_F(RcgParamRecordsTest, ServerRecordRecomputesTheDerivedValues) {
    rcg::server_params_t record;
    std::memset(&record, 0, sizeof(record));
    M_server.convertTo(record);
    record.kickable_margin = rcg::hdtonl(0.5);
    // The stored derived fields are set to 99, a value no formula gives here, so the expectations
    // pass only if convertFrom ignores them and recomputes from kickable_margin, ball_size,
    // player_size and control_radius.
    record.kickable_area = rcg::hdtonl(99.0);
    record.control_radius_width = rcg::hdtonl(99.0);
    M_server.convertFrom(record);
    // The expected sums use the decoded record values; with margin 0.5 and the real message's
    // sizes the area is about 0.5 + 0.085 + 0.3 = 0.885, compared exactly.
    EXPECT_DOUBLE_EQ(0.5 + rcg::nltohd(record.ball_size) + rcg::nltohd(record.player_size),
                     M_server.defaultKickableArea());
    EXPECT_DOUBLE_EQ(rcg::nltohd(record.control_radius) - rcg::nltohd(record.player_size),
                     M_server.controlRadiusWidth());
}

TEST_F(RcgParamRecordsTest, ServerRecordTakesTackleValuesOnlyInRange) {
    struct Case {
        const char * name;
        // A pointer to a 32-bit member of the record lets one loop write any of the six fields.
        rcg::Int32 rcg::server_params_t::*field;
        double value;
        bool taken;
    };
    typedef rcg::server_params_t R;
    // Each name pairs values the conversion takes with values it refuses; all are multiples of
    // 1/65536, so a taken value survives the fixed-point trip and prints as written, such as 2.5
    // or -999.5.
    const Case cases[] = {
        {"tackle_dist", &R::tackle_dist, 5.0, false},
        {"tackle_dist", &R::tackle_dist, 3.0, false},
        {"tackle_dist", &R::tackle_dist, 0.0, true},
        {"tackle_dist", &R::tackle_dist, 2.5, true},
        {"tackle_dist", &R::tackle_dist, -0.5, false},
        {"tackle_back_dist", &R::tackle_back_dist, 1.0, false},
        {"tackle_back_dist", &R::tackle_back_dist, 0.5, true},
        {"tackle_back_dist", &R::tackle_back_dist, -0.25, false},
        {"tackle_width", &R::tackle_width, 0.0, false},
        {"tackle_width", &R::tackle_width, 1.5, true},
        {"tackle_width", &R::tackle_width, 2.0, false},
        {"max_tackle_power", &R::max_tackle_power, 0.0, false},
        {"max_tackle_power", &R::max_tackle_power, 150.0, true},
        {"max_tackle_power", &R::max_tackle_power, 200.0, false},
        {"max_back_tackle_power", &R::max_back_tackle_power, -10.0, false},
        {"max_back_tackle_power", &R::max_back_tackle_power, 199.5, true},
        {"ball_stuck_area", &R::ball_stuck_area, 1000.0, false},
        {"ball_stuck_area", &R::ball_stuck_area, -999.5, true},
        {"ball_stuck_area", &R::ball_stuck_area, -1000.0, false},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(c.value);
        rcg::server_params_t record;
        std::memset(&record, 0, sizeof(record));
        // The record starts from the current set, so only the one field changed below differs, and
        // before is that parameter's printed value.
        M_server.convertTo(record);
        const std::string before = valueIn(M_server.toStr(), c.name);
        // The member pointer writes just the one field, in record byte order through hdtonl.
        record.*c.field = rcg::hdtonl(c.value);
        M_server.convertFrom(record);
        std::ostringstream expected;
        expected << c.value;
        // A taken value must print as a default ostringstream prints it, such as "0" for 0.0; a
        // refused one must leave the printed value unchanged.
        EXPECT_EQ(c.taken ? expected.str() : before, valueIn(M_server.toStr(), c.name));
    }
}

TEST_F(RcgParamRecordsTest, PlayerRecordFieldsLieAtTheirOffsets) {
    rcg::player_params_t record;
    std::memset(&record, FILL, sizeof(record));
    M_player.convertTo(record);
    const Bytes b = recordBytes(record);

    struct Field {
        std::size_t offset;
        std::size_t width;
        long long value;
    };
    // The counts are 2-byte fields at 0, 2 and 4, and the rest are 4-byte fixed-point values;
    // negative ones such as -0.1 read back through fieldAt's sign extension.
    const Field fields[] = {
        {0, 2, 18},                // player_types
        {2, 2, 3},                 // subs_max
        {4, 2, 1},                 // pt_max
        {8, 4, 0},                 // player_speed_max_delta_min
        {20, 4, scaled(-0.1)},     // player_decay_delta_min
        {28, 4, scaled(25.0)},     // inertia_moment_delta_factor
        {40, 4, scaled(-100.0)},   // player_size_delta_factor
        {60, 4, scaled(50.0)},     // extra_stamina_delta_max
        {64, 4, scaled(-0.004)},   // effort_max_delta_factor
        {68, 4, scaled(-0.004)},   // effort_min_delta_factor
        {76, 4, scaled(-0.0012)},  // new_dash_power_rate_delta_min
        {80, 4, scaled(0.0008)},   // new_dash_power_rate_delta_max
        {84, 4, scaled(-6000.0)},  // new_stamina_inc_max_delta_factor
        {112, 2, 1},               // allow_mult_default_type
    };
    for (const Field & f : fields) {
        SCOPED_TRACE(f.offset);
        EXPECT_EQ(f.value, fieldAt(b, f.offset, f.width));
    }
    // These bytes lie where no listed field reaches, such as 6 and 7 after pt_max and 111 just
    // before allow_mult_default_type at 112; finding FILL there catches a field written at a wrong
    // offset or width.
    for (std::size_t gap : {6u, 7u, 72u, 75u, 88u, 100u, 111u}) {
        SCOPED_TRACE(gap);
        EXPECT_EQ(FILL, b[gap]);
    }
}

TEST_F(RcgParamRecordsTest, PlayerRecordRoundTripLeavesAllowMultAndSeed) {
    rcg::player_params_t written;
    std::memset(&written, 0, sizeof(written));
    M_player.convertTo(written);
    // The record's flag is set to false so a later read can tell whether convertFrom took it.
    written.allow_mult_default_type = rcg::hbtons(false);

    // The parse changes values the record holds, plus random_seed, so convertFrom has to restore
    // the first group while the checks below show what it leaves alone.
    M_player.parse(
        "(player_param (player_types 7)(pt_max 3)(player_decay_delta_min 0.5)"
        "(new_stamina_inc_max_delta_factor 1)(random_seed 5))",
        9.4);
    M_player.convertFrom(written);
    // player_types is back at the record's 18, which shows the record was read.
    EXPECT_EQ(18, M_player.playerTypes());

    const std::string after = M_player.toStr();
    // The flag keeps the set's true despite the record's false, and random_seed keeps the 5 just
    // parsed.
    EXPECT_EQ("true", valueIn(after, "allow_mult_default_type"));
    EXPECT_EQ("5", valueIn(after, "random_seed"));

    // Everything else came back: writing again gives the same record, but
    // for the flag that was not taken.
    rcg::player_params_t again;
    std::memset(&again, 0, sizeof(again));
    M_player.convertTo(again);
    // Writing again emits the set's flag, 1, not the record's 0.
    EXPECT_EQ(1, fieldAt(recordBytes(again), 112, 2));
    // Copying the record's flag in removes the one known difference, so equal bytes show that
    // every other field came back exactly.
    again.allow_mult_default_type = written.allow_mult_default_type;
    EXPECT_EQ(recordBytes(written), recordBytes(again));
}

}  // namespace
}  // namespace vesk
