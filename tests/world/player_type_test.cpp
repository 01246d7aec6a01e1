/*
 * Checks PlayerType on its own. It covers the default type taken from a ServerParam, the values
 * derived from the parameters, the dash distance table and the cycle counts read from it, and the
 * stamina predictions for dashing and waiting. It also covers kick rate, the dash power that holds
 * the speed limit, acceleration normalization, the two text forms, the id check of the explicit
 * constructors, and the reading of named and positional player_type messages. speedAfter and
 * distanceAfter give the uncut geometric series that table entries and counts are checked against.
 * Most tests use the process-wide ServerParam::i() with its built-in defaults; tests needing other
 * server values parse their own ServerParam and pass it in.
 */
#include "vesk/world/player_type.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "tests/common/diagnostics_capture.h"
#include "vesk/geometry/angle_deg.h"
#include "vesk/geometry/vector_2d.h"
#include "vesk/param/player_param.h"
#include "vesk/param/server_param.h"

namespace vesk {
namespace {

// With the built-in server defaults: accel 0.6 (= 1.0 * 100 * 0.006), decay
// 0.4, top speed 1.0 below the speed limit 1.2.
const double ACCEL = 0.6;
const double DECAY = 0.4;

// Speed just before the decay of the k-th full-power dash from rest, and the
// distance covered after k dashes, for an acceleration a that is never cut.
double speedAfter(double a, double decay, int k) {
    // This is the sum a(1 + d + ... + d^(k-1)); with a 0.6 and d 0.4, k = 2 gives 0.84.
    return a * (1.0 - std::pow(decay, k)) / (1.0 - decay);
}

double distanceAfter(double a, double decay, int k) {
    // This is the sum of speedAfter over 1..k in closed form; k = 2 gives 0.6 + 0.84 = 1.44, the
    // table's second entry.
    return a / (1.0 - decay) * (k - decay * (1.0 - std::pow(decay, k)) / (1.0 - decay));
}

// Builds a type with id 1 that differs from the server defaults only where
// given, on the server parameters sp.
PlayerType makeType(double speed_max, double decay, double dash_power_rate,
                    double stamina_inc_max = 45.0, double effort_max = 1.0,
                    const ServerParam & sp = ServerParam::i()) {
    // Arguments follow the message's field order: id, speed limit, stamina_inc_max, decay, inertia
    // moment 5, dash power rate, size 0.3, kickable margin 0.7, kick_rand 0, extra stamina 0,
    // effort max, effort min 0.6. Without a PlayerParam argument, id 1 is checked against the
    // process-wide count.
    return PlayerType(sp, 1, speed_max, stamina_inc_max, decay, 5.0, dash_power_rate, 0.3, 0.7, 0.0,
                      0.0, effort_max, 0.6);
}

TEST(PlayerTypeTest, DefaultTypeTakesTheServerParameters) {
    const ServerParam & sp = ServerParam::i();
    const PlayerType t(sp);
    EXPECT_EQ(0, t.id());
    EXPECT_EQ(1.2, t.playerSpeedMax());
    EXPECT_EQ(45.0, t.staminaIncMax());
    EXPECT_EQ(0.4, t.playerDecay());
    EXPECT_EQ(5.0, t.inertiaMoment());
    EXPECT_EQ(0.006, t.dashPowerRate());
    EXPECT_EQ(0.3, t.playerSize());
    EXPECT_EQ(0.7, t.kickableMargin());
    EXPECT_EQ(0.0, t.kickRand());
    EXPECT_EQ(0.0, t.extraStamina());
    EXPECT_EQ(1.0, t.effortMax());
    EXPECT_EQ(0.6, t.effortMin());

    EXPECT_DOUBLE_EQ(0.085 + 0.3 + 0.7, t.kickableArea());
    // The top speed is 0.6 / (1 - 0.4) = 1.0, below the limit 1.2, whose square is 1.44.
    EXPECT_DOUBLE_EQ(1.0, t.realSpeedMax());
    EXPECT_DOUBLE_EQ(1.44, t.playerSpeedMax2());
}

TEST(PlayerTypeTest, DashTableFollowsTheGeometricSeries) {
    const PlayerType t(ServerParam::i());
    // Entry k-1 is the distance after k full-power dashes from rest; with the defaults the speeds
    // run 0.6, 0.84, 0.936 and so on.
    const std::vector<double> & table = t.dashDistanceTable();
    ASSERT_EQ(50u, table.size());
    EXPECT_DOUBLE_EQ(0.6, table[0]);
    EXPECT_DOUBLE_EQ(0.6 + 0.84, table[1]);
    EXPECT_DOUBLE_EQ(0.6 + 0.84 + 0.936, table[2]);
    for (int k = 1; k <= 50; ++k) {
        EXPECT_NEAR(distanceAfter(ACCEL, DECAY, k), table[k - 1], 1e-9) << "k=" << k;
    }

    // 1 - 0.4^k first reaches 0.99 at k = 6.
    int expected = 1;
    while (speedAfter(ACCEL, DECAY, expected) < 1.0 - 0.01) ++expected;
    EXPECT_EQ(6, expected);
    EXPECT_EQ(expected, t.cyclesToReachMaxSpeed());
}

TEST(PlayerTypeTest, DashTableCutsTheAccelerationAtTheSpeedLimit) {
    // Speed limit 0.8 below the top speed 1.0: the first dash reaches 0.6,
    // every later one exactly 0.8.
    const PlayerType t = makeType(0.8, DECAY, 0.006);
    EXPECT_DOUBLE_EQ(0.8, t.realSpeedMax());
    EXPECT_DOUBLE_EQ(0.64, t.playerSpeedMax2());
    // Uncut, the second dash would reach 0.84, so the limit is met after two dashes.
    EXPECT_EQ(2, t.cyclesToReachMaxSpeed());
    const std::vector<double> & table = t.dashDistanceTable();
    ASSERT_EQ(50u, table.size());
    for (int k = 1; k <= 50; ++k) {
        EXPECT_NEAR(0.6 + 0.8 * (k - 1), table[k - 1], 1e-9) << "k=" << k;
    }
}

TEST(PlayerTypeTest, DashTableStopsWhenTheStaminaIsGone) {
    ServerParam sp;
    ASSERT_TRUE(sp.parse("(server_param (stamina_max 300))", 9.4));
    // No recovery at all: 300 -> 200 -> 100 -> 0 after the third dash.
    const PlayerType t = makeType(1.2, DECAY, 0.006, 0.0, 1.0, sp);
    const std::vector<double> & table = t.dashDistanceTable();
    // The table ends with the dash that empties the stamina, so it has three entries.
    ASSERT_EQ(3u, table.size());
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(distanceAfter(ACCEL, DECAY, k), table[k - 1], 1e-9);
    // After three dashes the speed is only 0.936, short of 0.99, so the top speed is never reached
    // within the table and the count is -1.
    EXPECT_EQ(-1, t.cyclesToReachMaxSpeed());
}

TEST(PlayerTypeTest, CyclesToReachMaxSpeedForAGivenPower) {
    struct Case {
        double speed_max;
        double dash_power;
    };
    const Case cases[] = {
        {1.2, 100.0}, {1.2, -100.0}, {1.2, 50.0}, {1.2, 20.0}, {0.8, 100.0}, {0.8, 70.0},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.dash_power);
        const PlayerType t = makeType(c.speed_max, DECAY, 0.006);
        const double a = 0.006 * std::fabs(c.dash_power);
        // Power counts by its size, so -100 behaves as 100. For power 50, a is 0.3 and top is 0.5,
        // and 0.5(1 - 0.4^k) first reaches 0.49 at k = 5. With limit 0.8 at power 100, top is 0.8,
        // and the uncut 1 - 0.4^k reaches 0.79 at k = 2.
        const double top = std::min(a / (1.0 - DECAY), c.speed_max);
        // Count the dashes of the unlimited series until it is within 0.01.
        int expected = 1;
        while (speedAfter(a, DECAY, expected) < top - 0.01) ++expected;
        EXPECT_EQ(expected, t.cyclesToReachMaxSpeed(c.dash_power));
    }
}

TEST(PlayerTypeTest, CyclesToReachMaxSpeedIsNeverNegative) {
    const PlayerType t(ServerParam::i());
    // Zero power gives no speed at all, and effort_max 0 gives no acceleration at any power, so
    // rest already counts as reached and the count is 0.
    EXPECT_EQ(0, t.cyclesToReachMaxSpeed(0.0));
    // Power 0.1 tops out at 0.001: already within 0.01 of it at rest.
    EXPECT_EQ(0, t.cyclesToReachMaxSpeed(0.1));
    EXPECT_EQ(0, t.cyclesToReachMaxSpeed(-0.1));
    const PlayerType no_effort = makeType(1.2, DECAY, 0.006, 45.0, 0.0);
    EXPECT_EQ(0, no_effort.cyclesToReachMaxSpeed(100.0));
}

TEST(PlayerTypeTest, CyclesToReachDistanceSearchesTheTable) {
    const PlayerType t(ServerParam::i());
    // d3 is 0.6 + 0.84 + 0.936 = 2.376.
    const double d3 = distanceAfter(ACCEL, DECAY, 3);
    const double d50 = distanceAfter(ACCEL, DECAY, 50);
    struct Case {
        double dist;
        int cycles;
    };
    const Case cases[] = {
        {0.0, 1},          // the first entry covers anything up to it
        {-5.0, 1},         // so does a negative distance
        {d3, 3},           // an entry itself
        {d3 + 0.0009, 3},  // within the 0.001 allowance
        {d3 + 0.0011, 4},  // just beyond it
        {d3 - 0.01, 3},    // between entries 2 and 3
        {d50, 50},         // the last entry
        {d50 + 0.3, 51},   // beyond the table: whole cycles at the top speed 1.0
        {d50 + 2.5, 53},   // three more
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.dist);
        EXPECT_EQ(c.cycles, t.cyclesToReachDistance(c.dist));
    }
}

TEST(PlayerTypeTest, CyclesToReachDistanceSaturatesWhenThePlayerCannotMove) {
    const PlayerType t = makeType(1.2, DECAY, 0.0);
    // A zero dash power rate leaves the top speed at 0. No finite count covers a positive
    // distance, so the search returns the int maximum, while distance 0 still falls within the
    // first entry.
    EXPECT_EQ(0.0, t.realSpeedMax());
    EXPECT_EQ(1, t.cyclesToReachDistance(0.0));
    EXPECT_EQ(std::numeric_limits<int>::max(), t.cyclesToReachDistance(10.0));
}

// Stamina, effort and recovery sit in one record so that each case lists its state before and
// after side by side.
struct StaminaState {
    double stamina;
    double effort;
    double recovery;
};

TEST(PlayerTypeTest, StaminaAfterOneDash) {
    // Thresholds with the defaults: recovery and effort decrease at 2400 or
    // less, effort increases at 4800 or more; 45 regained per cycle.
    struct Case {
        const char * what;
        double power;
        StaminaState before;
        StaminaState after;
    };
    // Crossing traced: 2450 - 100 = 2350 is at most 2400, so recovery falls by 0.002 to 0.998 and
    // effort by 0.005 to 0.995. The regain then uses the lowered recovery, 45 * 0.998. In the
    // rising case, 4900 - 100 = 4800 meets the upper threshold and effort gains 0.01. Power 10
    // from 8000 would give 8035, which is held at the 8000 ceiling.
    const Case cases[] = {
        {"full power", 100, {8000, 1, 1}, {7945, 1, 1}},
        {"backward dash costs twice", -50, {8000, 1, 1}, {7945, 1, 1}},
        {"crossing the lower thresholds", 100, {2450, 1, 1}, {2350 + 45 * 0.998, 0.995, 0.998}},
        {"effort rises at the threshold", 100, {4900, 0.9, 1}, {4845, 0.91, 1}},
        {"stamina floors at zero", 100, {50, 0.7, 0.6}, {45 * 0.598, 0.695, 0.598}},
        {"effort and recovery floors", 100, {1000, 0.602, 0.501}, {922.5, 0.6, 0.5}},
        {"already at the floors", 100, {1000, 0.6, 0.5}, {922.5, 0.6, 0.5}},
        {"effort and stamina ceilings", 10, {8000, 0.995, 1}, {8000, 1, 1}},
        {"no change between thresholds", 100, {3000, 0.8, 0.9}, {2900 + 45 * 0.9, 0.8, 0.9}},
    };
    const ServerParam & sp = ServerParam::i();
    const PlayerType t(sp);
    for (const Case & c : cases) {
        SCOPED_TRACE(c.what);
        StaminaState s = c.before;
        t.predictStaminaAfterOneDash(sp, c.power, &s.stamina, &s.effort, &s.recovery);
        EXPECT_DOUBLE_EQ(c.after.stamina, s.stamina);
        EXPECT_DOUBLE_EQ(c.after.effort, s.effort);
        EXPECT_DOUBLE_EQ(c.after.recovery, s.recovery);
    }
}

TEST(PlayerTypeTest, StaminaAfterWaiting) {
    struct Case {
        const char * what;
        int n_wait;
        StaminaState before;
        StaminaState after;
    };
    // Waiting regains 45 * recovery per cycle: two waits at recovery 0.8 add 72, while effort,
    // below the lower threshold, falls 0.005 each time.
    const Case cases[] = {
        {"effort stays at the threshold", 1, {4800, 0.9, 1}, {4845, 0.9, 1}},
        {"effort rises above it", 1, {4801, 0.9, 1}, {4846, 0.91, 1}},
        {"ceilings", 3, {7900, 0.98, 1}, {8000, 1, 1}},
        {"effort falls while low", 2, {2000, 0.7, 0.8}, {2072, 0.69, 0.8}},
        {"no wait", 0, {2000, 0.7, 0.8}, {2000, 0.7, 0.8}},
        {"negative wait", -3, {2000, 0.7, 0.8}, {2000, 0.7, 0.8}},
    };
    const ServerParam & sp = ServerParam::i();
    const PlayerType t(sp);
    for (const Case & c : cases) {
        SCOPED_TRACE(c.what);
        StaminaState s = c.before;
        // Recovery goes in by value, so waiting cannot change it, and only stamina and effort are
        // checked.
        t.predictStaminaAfterWait(sp, c.n_wait, &s.stamina, &s.effort, s.recovery);
        EXPECT_DOUBLE_EQ(c.after.stamina, s.stamina);
        EXPECT_DOUBLE_EQ(c.after.effort, s.effort);
    }
}

TEST(PlayerTypeTest, MaxDashCyclesSavingStamina) {
    const int unlimited = std::numeric_limits<int>::max();
    struct Case {
        double power;
        double stamina;
        double recovery;
        int cycles;
    };
    // Counts round down. A dash that regains at least its cost never runs the stamina down, which
    // gives the int maximum. -50 costs the same 100 as full power forward.
    const Case cases[] = {
        {100, 8000, 1, 99},        // (8000 - 2400 - 1 - 100) / (100 - 45) = 99.98
        {-50, 8000, 1, 99},        // the same cost backwards
        {100, 8000, 0.5, 70},      // 5499 / 77.5 = 70.95
        {100, 2500, 1, 0},         // one short of the margin
        {100, 2501, 1, 0},         // exactly at it
        {100, 2556, 1, 1},         // 55 / 55
        {45, 8000, 1, unlimited},  // regains what it spends
        {10, 8000, 1, unlimited},  // regains more than it spends
        {45, 2000, 1, 0},          // below the threshold already
    };
    const ServerParam & sp = ServerParam::i();
    const PlayerType t(sp);
    for (const Case & c : cases) {
        SCOPED_TRACE(c.power);
        SCOPED_TRACE(c.stamina);
        EXPECT_EQ(c.cycles, t.getMaxDashCyclesSavingStamina(sp, c.power, c.stamina, c.recovery));
    }
}

TEST(PlayerTypeTest, StaminaAfterDashes) {
    struct Case {
        const char * what;
        double power;
        int n_dash;
        StaminaState before;
        StaminaState after;
    };
    // At full power each saving dash nets -55: 99 dashes leave 2555 and one more leaves 2500. The
    // 101st dash falls to 2400, which lowers recovery and effort before the regain, just as a
    // single dash does.
    const Case cases[] = {
        {"all dashes saving", 100, 99, {8000, 1, 1}, {2555, 1, 1}},
        {"one more", 100, 100, {8000, 1, 1}, {2500, 1, 1}},
        {"crossing the threshold", 100, 101, {8000, 1, 1}, {2400 + 45 * 0.998, 0.995, 0.998}},
        {"cost equals recovery", 45, 10, {5000, 1, 1}, {5000, 1, 1}},
        {"recovery exceeds cost", 10, 5, {7900, 1, 1}, {8000, 1, 1}},
        {"no dash", 100, 0, {3000, 0.9, 0.8}, {3000, 0.9, 0.8}},
    };
    const ServerParam & sp = ServerParam::i();
    const PlayerType t(sp);
    for (const Case & c : cases) {
        SCOPED_TRACE(c.what);
        StaminaState s = c.before;
        t.predictStaminaAfterDashes(sp, c.power, c.n_dash, &s.stamina, &s.effort, &s.recovery);
        EXPECT_DOUBLE_EQ(c.after.stamina, s.stamina);
        EXPECT_DOUBLE_EQ(c.after.effort, s.effort);
        EXPECT_DOUBLE_EQ(c.after.recovery, s.recovery);
    }
}

TEST(PlayerTypeTest, StaminaAfterDashesAgreesWithSingleDashes) {
    // While the stamina stays above the thresholds, the shortcut for the
    // saving dashes must give what dashing one by one gives.
    const ServerParam & sp = ServerParam::i();
    const PlayerType t(sp);
    // Counts of 120 and 200 go past 2400, so the agreement must also hold through the threshold
    // changes.
    for (int n : {1, 50, 99, 120, 200}) {
        SCOPED_TRACE(n);
        StaminaState bulk = {8000, 1, 1};
        StaminaState single = bulk;
        t.predictStaminaAfterDashes(sp, 100, n, &bulk.stamina, &bulk.effort, &bulk.recovery);
        for (int i = 0; i < n; ++i) {
            t.predictStaminaAfterOneDash(sp, 100, &single.stamina, &single.effort,
                                         &single.recovery);
        }
        EXPECT_NEAR(single.stamina, bulk.stamina, 1e-6);
        EXPECT_DOUBLE_EQ(single.effort, bulk.effort);
        EXPECT_DOUBLE_EQ(single.recovery, bulk.recovery);
    }
}

TEST(PlayerTypeTest, KickRateAndDashPowerToKeepMaxSpeed) {
    const ServerParam & sp = ServerParam::i();
    const PlayerType t(sp);
    // Ball touching the body straight ahead, at the edge of the kickable
    // area behind, and half way at the side.
    EXPECT_DOUBLE_EQ(0.027, t.kickRate(sp, 0.385, 0.0));
    EXPECT_DOUBLE_EQ(0.027 * 0.5, t.kickRate(sp, 1.085, 180.0));
    EXPECT_DOUBLE_EQ(0.027 * 0.75, t.kickRate(sp, 0.735, -90.0));

    // 1.2 * 0.6 / 0.006 = 120 is more than the server allows.
    EXPECT_DOUBLE_EQ(100.0, t.getDashPowerToKeepMaxSpeed(sp, 1.0));
    // With limit 0.5, holding it needs 0.5 * 0.6 / 0.006 = 50 at full effort; at effort 0.8 the
    // power rises to 50 / 0.8 = 62.5.
    const PlayerType slow = makeType(0.5, DECAY, 0.006);
    EXPECT_DOUBLE_EQ(50.0, slow.getDashPowerToKeepMaxSpeed(sp, 1.0));
    EXPECT_DOUBLE_EQ(62.5, slow.getDashPowerToKeepMaxSpeed(sp, 0.8));
}

TEST(PlayerTypeTest, NormalizeAccelKeepsTheSpeedLimit) {
    // Speed limit 1.2 with the defaults.
    const PlayerType t(ServerParam::i());
    struct Case {
        const char * what;
        Vector2D velocity;
        Vector2D accel;
        bool changed;
        double magnitude;  // signed, along the acceleration's direction
    };
    // The acceleration is scaled along its own direction until the sum's length is 1.2. Straight
    // ahead, 1.0 + m = 1.2 gives m = 0.2. Across the motion, |(m, 1)| = 1.2 gives m = sqrt(0.44).
    // At speed 2.0 ahead, m must be -0.8, which reverses it. Sideways at 2.0 no m reaches 1.2, and
    // 0 comes back rather than NaN.
    const Case cases[] = {
        {"within the limit", Vector2D(0.5, 0.0), Vector2D(0.5, 0.0), false, 0.5},
        {"straight ahead", Vector2D(1.0, 0.0), Vector2D(0.5, 0.0), true, 0.2},
        {"across the motion", Vector2D(0.0, 1.0), Vector2D(1.0, 0.0), true, std::sqrt(0.44)},
        {"across, along y", Vector2D(1.0, 0.0), Vector2D(0.0, 1.0), true, std::sqrt(0.44)},
        {"already too fast ahead: reversed", Vector2D(2.0, 0.0), Vector2D(0.5, 0.0), true, -0.8},
        {"too fast sideways: no NaN", Vector2D(0.0, 2.0), Vector2D(1.0, 0.0), true, 0.0},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.what);
        // The expected vector is the acceleration's unit direction times the signed magnitude.
        const Vector2D expected = c.accel * (c.magnitude / c.accel.r());

        Vector2D accel = c.accel;
        EXPECT_EQ(c.changed, t.normalizeAccel(c.velocity, &accel));
        EXPECT_NEAR(expected.x, accel.x, 1e-9);
        EXPECT_NEAR(expected.y, accel.y, 1e-9);

        double mag = c.accel.r();
        // The overload taking a direction and a magnitude must give the same signed magnitude.
        EXPECT_EQ(c.changed, t.normalizeAccel(c.velocity, c.accel.th(), &mag));
        EXPECT_NEAR(c.magnitude, mag, 1e-9);
    }
    // Where the limit can be met, it is met exactly.
    Vector2D accel(1.0, 0.0);
    ASSERT_TRUE(t.normalizeAccel(Vector2D(0.0, 1.0), &accel));
    EXPECT_NEAR(1.2, (Vector2D(0.0, 1.0) + accel).r(), 1e-9);
}

TEST(PlayerTypeTest, ToStrAndPrint) {
    const PlayerType t(ServerParam::i());
    // Numbers print with six significant digits and no trailing zeros, and both texts are pinned
    // character for character, including the spacing of the stamina_inc_max line.
    EXPECT_EQ(
        "(player_type (id 0)(player_speed_max 1.2)(stamina_inc_max 45)(player_decay 0.4)"
        "(inertia_moment 5)(dash_power_rate 0.006)(player_size 0.3)(kickable_margin 0.7)"
        "(kick_rand 0)(extra_stamina 0)(effort_max 1)(effort_min 0.6))",
        t.toStr());

    std::ostringstream os;
    t.print(os);
    EXPECT_EQ(
        "player_type id : 0\n"
        "  player_speed_max : 1.2\n"
        "  stamina_inc_max :  45\n"
        "  player_decay : 0.4\n"
        "  inertia_moment : 5\n"
        "  dash_power_rate : 0.006\n"
        "  player_size : 0.3\n"
        "  kickable_margin : 0.7\n"
        "  kick_rand : 0\n"
        "  extra_stamina : 0\n"
        "  effort_max : 1\n"
        "  effort_min : 0.6\n",
        os.str());
}

TEST(PlayerTypeTest, ExplicitValuesReportAnIdOutOfRange) {
    // player_types is 7 by default: ids -1 .. 6 are accepted silently.
    struct Case {
        int id;
        std::string error;
    };
    const Case cases[] = {
        {-1, ""},
        {0, ""},
        {6, ""},
        {7, "PlayerType. Invalid player type id 7\n"},
        {-2, "PlayerType. Invalid player type id -2\n"},
    };
    for (const Case & c : cases) {
        vesk::test_support::captureErrors();
        // Out-of-range ids are reported but kept: the type still takes the id and every given
        // value.
        const PlayerType t(ServerParam::i(), c.id, 1.1, 44, 0.45, 6, 0.0055, 0.3, 0.65, 0.05, 60,
                           0.9, 0.5);
        EXPECT_EQ(c.error, vesk::test_support::capturedErrors());
        EXPECT_EQ(c.id, t.id());
        EXPECT_EQ(1.1, t.playerSpeedMax());
        EXPECT_EQ(0.5, t.effortMin());
        EXPECT_DOUBLE_EQ(0.085 + 0.3 + 0.65, t.kickableArea());
    }
}

// The count a type's id is checked against is the given set's, not the
// process's.
TEST(PlayerTypeTest, ExplicitValuesCheckTheIdAgainstTheGivenPlayerParam) {
    PlayerParam pp;
    ASSERT_TRUE(pp.parse("(player_param (player_types 18))", 9.4));
    // The process-wide count stays 7, so ids 7 to 17 pass only because pp is used.
    ASSERT_EQ(7, PlayerParam::i().playerTypes());
    struct Case {
        int id;
        std::string error;
    };
    const Case cases[] = {
        {7, ""},
        {17, ""},
        {18, "PlayerType. Invalid player type id 18\n"},
    };
    for (const Case & c : cases) {
        vesk::test_support::captureErrors();
        const PlayerType t(ServerParam::i(), pp, c.id, 1.1, 44, 0.45, 6, 0.0055, 0.3, 0.65, 0.05,
                           60, 0.9, 0.5);
        EXPECT_EQ(c.error, vesk::test_support::capturedErrors()) << c.id;
        EXPECT_EQ(c.id, t.id());
    }
}

// The eleven parameters in message order, for whole comparisons.
std::vector<double> paramsOf(const PlayerType & t) {
    return {t.playerSpeedMax(), t.staminaIncMax(), t.playerDecay(),    t.inertiaMoment(),
            t.dashPowerRate(),  t.playerSize(),    t.kickableMargin(), t.kickRand(),
            t.extraStamina(),   t.effortMax(),     t.effortMin()};
}

// Server defaults, as the default type holds them.
const std::vector<double> DEFAULTS = {1.2, 45, 0.4, 5, 0.006, 0.3, 0.7, 0.0, 0.0, 1.0, 0.6};

TEST(PlayerTypeTest, NamedMessages) {
    struct Case {
        const char * msg;
        int id;
        std::vector<double> params;
        std::string error;
    };
    // Absent fields keep the server default, and order and white space do not matter. Reading
    // stops at the first bad pair, keeping the pairs before it. An unknown name reports the text
    // after its pair. A bad, non-finite, overflowing or missing value reports the text from that
    // pair on. A pair without its closing parenthesis is not taken. A bad id, whether -1, too
    // large for an int, or under a misspelt tag, leaves id 0 and every default.
    const Case cases[] = {
        {"(player_type (id 3)(player_speed_max 1.1)(stamina_inc_max 44)(player_decay 0.45)"
         "(inertia_moment 6)(dash_power_rate 0.0055)(player_size 0.25)(kickable_margin 0.65)"
         "(kick_rand 0.05)(extra_stamina 60)(effort_max 0.9)(effort_min 0.5))",
         3,
         {1.1, 44, 0.45, 6, 0.0055, 0.25, 0.65, 0.05, 60, 0.9, 0.5},
         ""},
        {"(player_type (id 4)(effort_min 0.5)(player_decay 0.45))",
         4,
         {1.2, 45, 0.45, 5, 0.006, 0.3, 0.7, 0.0, 0.0, 1.0, 0.5},
         ""},
        {" ( player_type ( id 5 ) ( player_decay\t0.45 ) ) ",
         5,
         {1.2, 45, 0.45, 5, 0.006, 0.3, 0.7, 0.0, 0.0, 1.0, 0.6},
         ""},
        {"(player_type (id 3))", 3, DEFAULTS, ""},
        {"(player_type (id 2)(player_speed_max 1.1)(foo 3))",
         2,
         {1.1, 45, 0.4, 5, 0.006, 0.3, 0.7, 0.0, 0.0, 1.0, 0.6},
         "player_type: param name error )\n"},
        {"(player_type (id 2)(player_speed_max abc)(player_decay 0.5))", 2, DEFAULTS,
         "PlayerType parameter read error: (player_speed_max abc)(player_decay 0.5))\n"},
        {"(player_type (id 2)(player_decay 0.5)(player_size)(player_speed_max 1))",
         2,
         {1.2, 45, 0.5, 5, 0.006, 0.3, 0.7, 0.0, 0.0, 1.0, 0.6},
         // The name runs to the next white space, as a scanf %s would.
         "player_type: param name error )\n"},
        {"(player_type (id 2)(player_decay 0.5)(player_size )(player_speed_max 1))",
         2,
         {1.2, 45, 0.5, 5, 0.006, 0.3, 0.7, 0.0, 0.0, 1.0, 0.6},
         "PlayerType parameter read error: (player_size )(player_speed_max 1))\n"},
        {"(player_type (id 2)(player_decay 0.5", 2, DEFAULTS,
         "PlayerType parameter read error: (player_decay 0.5\n"},
        {"(player_type (id 2)(player_decay 1e999)(player_size 0.2))", 2, DEFAULTS,
         "PlayerType parameter read error: (player_decay 1e999)(player_size 0.2))\n"},
        {"(player_type (id 2)(player_decay nan))", 2, DEFAULTS,
         "PlayerType parameter read error: (player_decay nan))\n"},
        // Forms other than plain decimals are read as strtod reads them.
        {"(player_type (id 2)(player_decay 0x1p-1)(player_size 3.5e-1))",
         2,
         {1.2, 45, 0.5, 5, 0.006, 0.35, 0.7, 0.0, 0.0, 1.0, 0.6},
         ""},
        {"(player_type (id 2)(player_decay_and_a_name_longer_than_the_buffer 0.5)"
         "(player_size 0.2))",
         2, DEFAULTS, "player_type: param name error (player_size 0.2))\n"},
        {"(player_type (id -1)(player_speed_max 1.1))", 0, DEFAULTS,
         "PlayerType id read error. (player_type (id -1)(player_speed_max 1.1))\n"},
        {"(player_type (id 99999999999)(player_speed_max 1.1))", 0, DEFAULTS,
         "PlayerType id read error. (player_type (id 99999999999)(player_speed_max 1.1))\n"},
        {"(player_tipe (id 3)(player_speed_max 1.1))", 0, DEFAULTS,
         "PlayerType id read error. (player_tipe (id 3)(player_speed_max 1.1))\n"},
        {"", 0, DEFAULTS, "PlayerType id read error. \n"},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.msg);
        vesk::test_support::captureErrors();
        const PlayerType t(ServerParam::i(), c.msg, 9.4);
        EXPECT_EQ(c.error, vesk::test_support::capturedErrors());
        EXPECT_EQ(c.id, t.id());
        EXPECT_EQ(c.params, paramsOf(t));
    }
}

TEST(PlayerTypeTest, DerivedValuesFollowTheParsedParameters) {
    const PlayerType t(ServerParam::i(),
                       "(player_type (id 2)(player_speed_max 0.8)(kickable_margin 0.6))", 9.4);
    // 0.085 + 0.3 + 0.6 = 0.985. The limit 0.8 sits below the top speed 1.0, so after the first
    // 0.6 the table grows by 0.8 per dash, and its tenth entry is 0.6 + 0.8 * 9.
    EXPECT_DOUBLE_EQ(0.085 + 0.3 + 0.6, t.kickableArea());
    EXPECT_DOUBLE_EQ(0.8, t.realSpeedMax());
    EXPECT_DOUBLE_EQ(0.64, t.playerSpeedMax2());
    EXPECT_EQ(2, t.cyclesToReachMaxSpeed());
    EXPECT_NEAR(0.6 + 0.8 * 9, t.dashDistanceTable()[9], 1e-9);
}

TEST(PlayerTypeTest, PositionalMessages) {
    struct Case {
        const char * msg;
        double version;
        int id;
        std::vector<double> params;
    };
    // Positional values follow the id in the same field order, and missing trailing values keep
    // their defaults. Reading stops at the first value that is not a number, keeping those before
    // it; a non-numeric id leaves id 0 and all defaults. None of these cases reports an error.
    // Versions below 8.0 read this form, so the named text at 7.99 yields nothing.
    const Case cases[] = {
        {"(player_type 1 1.05 44.5312 0.318907 2.97268 0.00607813 0.3 0.642312 0.0423121 61.746 "
         "0.953016 0.553016)",
         7.0,
         1,
         {1.05, 44.5312, 0.318907, 2.97268, 0.00607813, 0.3, 0.642312, 0.0423121, 61.746, 0.953016,
          0.553016}},
        {"(player_type 3 1.1 44 0.45",
         7.0,
         3,
         {1.1, 44, 0.45, 5, 0.006, 0.3, 0.7, 0.0, 0.0, 1.0, 0.6}},
        {"(player_type 3 1.1 abc 0.45 6)",
         7.0,
         3,
         {1.1, 45, 0.4, 5, 0.006, 0.3, 0.7, 0.0, 0.0, 1.0, 0.6}},
        {"(player_type x 1.1 44)", 7.0, 0, DEFAULTS},
        {"", 7.0, 0, DEFAULTS},
        // The named form read positionally yields nothing; 8.0 reads it.
        {"(player_type (id 2)(player_speed_max 1.1))", 7.99, 0, DEFAULTS},
        {"(player_type (id 2)(player_speed_max 1.1))",
         8.0,
         2,
         {1.1, 45, 0.4, 5, 0.006, 0.3, 0.7, 0.0, 0.0, 1.0, 0.6}},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.msg);
        vesk::test_support::captureErrors();
        const PlayerType t(ServerParam::i(), c.msg, c.version);
        EXPECT_EQ("", vesk::test_support::capturedErrors());
        EXPECT_EQ(c.id, t.id());
        EXPECT_EQ(c.params, paramsOf(t));
    }
}

TEST(PlayerTypeTest, CopiesCarryTheDashTable) {
    const PlayerType original = makeType(0.8, DECAY, 0.006);
    // A default type is overwritten by assignment, and the table and the derived count must come
    // across with it.
    PlayerType copy(ServerParam::i());
    copy = original;
    EXPECT_EQ(original.dashDistanceTable(), copy.dashDistanceTable());
    EXPECT_EQ(original.toStr(), copy.toStr());
    EXPECT_EQ(original.cyclesToReachMaxSpeed(), copy.cyclesToReachMaxSpeed());
}

}  // namespace
}  // namespace vesk
