/*
 * Checks the conversion between a player type and the binary player_type_t record of a game log,
 * building types against the ServerParam::i() singleton. One test fixes the layout by decoding
 * bytes with the test's byte helpers: a 2-byte id, two untouched bytes, then eleven 16.16
 * fixed-point values. The other tests convert to a record and construct a type back from it. They
 * check values to within half a grid step, that derived values are rebuilt, and that values on the
 * 1/65536 grid come back exactly and print in the message form.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tests/param/rcg_record_bytes.h"
#include "vesk/param/rcg_byte_order.h"
#include "vesk/param/rcg_param_records.h"
#include "vesk/param/server_param.h"
#include "vesk/world/player_type.h"

namespace vesk {
namespace {

TEST(RcgPlayerTypeRecordTest, FieldsLieAtTheirOffsets) {
    // The eleven reals after the id are given in the order the record stores them, so values[i]
    // below sits at offset 4 + 4i.
    const PlayerType t(ServerParam::i(), 5, 1.05, 44.6811, 0.310303, 2.75757, 0.00605314, 0.3,
                       0.786813, 0.186813, 79.9046, 0.880382, 0.480382);
    rcg::player_type_t record;
    std::memset(&record, FILL, sizeof(record));
    t.convertTo(record);
    const Bytes bytes = recordBytes(record);

    EXPECT_EQ(5, fieldAt(bytes, 0, 2));
    const double values[] = {1.05,     44.6811,  0.310303, 2.75757,  0.00605314, 0.3,
                             0.786813, 0.186813, 79.9046,  0.880382, 0.480382};
    // i runs to 10, whose field starts at 4 + 40 = 44 and ends at 48.
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        // scaled rounds to the nearest grid step, so 1.05 × 65536 = 68812.8 becomes 68813.
        EXPECT_EQ(scaled(values[i]), fieldAt(bytes, 4 + 4 * i, 4));
    }
    // The two bytes after the id belong to no field and stay untouched.
    EXPECT_EQ(FILL, bytes[2]);
    EXPECT_EQ(FILL, bytes[3]);
}

TEST(RcgPlayerTypeRecordTest, RoundTripKeepsTheValuesToTheRecordsResolution) {
    const ServerParam & sp = ServerParam::i();
    const PlayerType original(sp, 6, 1.05, 47.6092, 0.458848, 6.47119, 0.00556513, 0.3, 0.611705,
                              0.0117052, 97.378, 0.810488, 0.410488);
    rcg::player_type_t record;
    std::memset(&record, 0, sizeof(record));
    original.convertTo(record);
    // This constructor reads every value from the record and rebuilds what is derived from them.
    const PlayerType copy(sp, record);

    // Half of 1/65536 is the most that rounding to the nearest grid step can move a value.
    const double step = 0.5 / 65536.0;
    EXPECT_EQ(6, copy.id());
    EXPECT_NEAR(original.playerSpeedMax(), copy.playerSpeedMax(), step);
    EXPECT_NEAR(original.staminaIncMax(), copy.staminaIncMax(), step);
    EXPECT_NEAR(original.playerDecay(), copy.playerDecay(), step);
    EXPECT_NEAR(original.inertiaMoment(), copy.inertiaMoment(), step);
    EXPECT_NEAR(original.dashPowerRate(), copy.dashPowerRate(), step);
    EXPECT_NEAR(original.playerSize(), copy.playerSize(), step);
    EXPECT_NEAR(original.kickableMargin(), copy.kickableMargin(), step);
    EXPECT_NEAR(original.kickRand(), copy.kickRand(), step);
    EXPECT_NEAR(original.extraStamina(), copy.extraStamina(), step);
    EXPECT_NEAR(original.effortMax(), copy.effortMax(), step);
    EXPECT_NEAR(original.effortMin(), copy.effortMin(), step);

    // The derived values are rebuilt from the values read back.
    EXPECT_DOUBLE_EQ(sp.ballSize() + copy.playerSize() + copy.kickableMargin(),
                     copy.kickableArea());
    // Only the size of the rebuilt dash distance table is checked, not its entries.
    EXPECT_EQ(50u, copy.dashDistanceTable().size());

    // Values that are multiples of 1/65536 come back exactly, and a second
    // trip changes nothing.
    rcg::player_type_t again;
    std::memset(&again, 0, sizeof(again));
    copy.convertTo(again);
    EXPECT_EQ(recordBytes(record), recordBytes(again));
}

// Every value here is a sum of powers of two that fits the 16.16 grid, so decoding is exact and
// toStr prints the short form, such as 5 and 64 with no decimals.
TEST(RcgPlayerTypeRecordTest, ExactValuesComeBackExactly) {
    const ServerParam & sp = ServerParam::i();
    rcg::player_type_t record;
    std::memset(&record, 0, sizeof(record));
    // The id is a 16-bit field written with hitons; the reals use hdtonl.
    record.id = rcg::hitons(3);
    record.player_speed_max = rcg::hdtonl(1.25);
    record.stamina_inc_max = rcg::hdtonl(45.5);
    record.player_decay = rcg::hdtonl(0.375);
    record.inertia_moment = rcg::hdtonl(5.0);
    record.dash_power_rate = rcg::hdtonl(0.0078125);  // 2^-7
    record.player_size = rcg::hdtonl(0.25);
    record.kickable_margin = rcg::hdtonl(0.75);
    record.kick_rand = rcg::hdtonl(-0.0625);
    record.extra_stamina = rcg::hdtonl(64.0);
    record.effort_max = rcg::hdtonl(1.0);
    record.effort_min = rcg::hdtonl(0.5);

    const PlayerType t(sp, record);
    EXPECT_EQ(
        "(player_type (id 3)(player_speed_max 1.25)(stamina_inc_max 45.5)(player_decay 0.375)"
        "(inertia_moment 5)(dash_power_rate 0.0078125)(player_size 0.25)(kickable_margin 0.75)"
        "(kick_rand -0.0625)(extra_stamina 64)(effort_max 1)(effort_min 0.5))",
        t.toStr());
    // accel 0.78125, top speed 0.78125 / 0.625 = 1.25, exactly the limit.
    EXPECT_DOUBLE_EQ(1.25, t.realSpeedMax());
}

}  // namespace
}  // namespace vesk
