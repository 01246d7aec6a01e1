/*
 * Checks PlayerTypeSet, which keeps player types in a map keyed by id, and checks PlayerType's
 * reading of recorded server messages. A new set holds type 0, built from the ServerParam it was
 * given. insert adds further types. get hands out the stored object, or null with an error line
 * for an unknown id. Id -1 yields the dummy: type 0 until the set holds player_types entries, then
 * the type judged fastest. clear and resetDefaultType rebuild type 0 from the set's own
 * ServerParam. Calls are wrapped in captureErrors and capturedErrors so that only that call's
 * error text is compared.
 */
#include "vesk/world/player_type_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/data_files.h"
#include "tests/common/diagnostics_capture.h"
#include "vesk/param/player_param.h"
#include "vesk/param/server_param.h"

namespace vesk {
namespace {

// The values of one "(player_type ...)" message, read with the C library
// alone, whatever the form.
struct MessageValues {
    // id is read by atoi from just after "(id ", so it stops at the closing parenthesis; named
    // maps each later "(name value)" pair to its value, and a repeated name keeps its last value.
    int id;
    std::map<std::string, double> named;
    std::vector<double> positional;
};

// Each pair is found by its ")(" boundary: the name runs from two characters past it to the next
// blank, and strtod reads the value from that blank, skipping the white space itself. For
// "(player_type (id 3)(player_decay 0.4))" this gives id 3 and named {player_decay: 0.4}; the id
// never lands in named, because "(id" follows " (" rather than ")(". The tests compare these
// values with the type's by exact equality.
MessageValues readNamed(const std::string & msg) {
    MessageValues v;
    v.id = std::atoi(msg.c_str() + msg.find("(id ") + 4);
    std::string::size_type pos = msg.find(")(");
    while (pos != std::string::npos) {
        const std::string::size_type name_begin = pos + 2;
        const std::string::size_type blank = msg.find(' ', name_begin);
        v.named[msg.substr(name_begin, blank - name_begin)] =
            std::strtod(msg.c_str() + blank, nullptr);
        // Searching on from the blank finds the next boundary; after the last pair ")" is followed
        // by ")", so the loop ends there.
        pos = msg.find(")(", blank);
    }
    return v;
}

// Every set follows the test's own parameter sets.
class PlayerTypeSetTest : public testing::Test {
  protected:
    // Sets the count in the fixture's own PlayerParam, which sets and types built here check ids
    // against; the assertion confirms that the parse took the count.
    void setPlayerTypes(int n) {
        const std::string msg = "(player_param (player_types " + std::to_string(n) + "))";
        ASSERT_TRUE(M_player.parse(msg.c_str(), 9.4));
        ASSERT_EQ(n, M_player.playerTypes());
    }

    // Every field other than the three given keeps the server default used in these tests:
    // stamina_inc_max 45, inertia moment 5, size 0.3, kickable margin 0.7, no kick noise or extra
    // stamina, effort 1.0 down to 0.6. With rate r and decay d the top speed is r*100/(1-d),
    // capped at speed_max; for r 0.006 and d 0.4 that is 1.0.
    PlayerType makeType(int id, double speed_max, double decay, double dash_power_rate) const {
        return PlayerType(M_server, M_player, id, speed_max, 45.0, decay, 5.0, dash_power_rate, 0.3,
                          0.7, 0.0, 0.0, 1.0, 0.6);
    }

    // These are fresh for each test, so parses here never reach the process-wide ServerParam::i()
    // or PlayerParam::i().
    ServerParam M_server;
    PlayerParam M_player;
};

// The fresh M_player holds the default count, so one stored type leaves the set incomplete and id
// -1 gives a type matching type 0.
TEST_F(PlayerTypeSetTest, StartsWithTheDefaultType) {
    PlayerTypeSet set(M_server, M_player);
    ASSERT_EQ(1u, set.playerTypeMap().size());
    const PlayerType * t0 = set.get(0);
    ASSERT_NE(nullptr, t0);
    EXPECT_EQ(PlayerType(M_server).toStr(), t0->toStr());
    const PlayerType * dummy = set.get(-1);
    ASSERT_NE(nullptr, dummy);
    EXPECT_EQ(t0->toStr(), dummy->toStr());
}

// Only -1 is special among negative ids: -2 is unknown like any other id.
TEST_F(PlayerTypeSetTest, GetOfAnUnknownIdReportsAndReturnsNull) {
    PlayerTypeSet set(M_server, M_player);
    struct Case {
        int id;
        std::string error;
    };
    const Case cases[] = {
        {99, "PlayerTypeSet: get : player type id error 99\n"},
        {1, "PlayerTypeSet: get : player type id error 1\n"},
        {-2, "PlayerTypeSet: get : player type id error -2\n"},
    };
    for (const Case & c : cases) {
        // A new capture for each case keeps each expected line to that call's output alone.
        vesk::test_support::captureErrors();
        EXPECT_EQ(nullptr, set.get(c.id));
        EXPECT_EQ(c.error, vesk::test_support::capturedErrors());
    }
}

// Ids go in out of order, with gaps and a repeat of 2, into an 80-type set. The walk from -3 to 89
// then looks up negative ids, gaps, stored ids and ids past the count.
TEST_F(PlayerTypeSetTest, GetHandsOutTheStoredTypeOfEveryId) {
    setPlayerTypes(80);
    PlayerTypeSet set(M_server, M_player);
    for (int id : {5, 2, 63, 64, 79, 2}) set.insert(makeType(id, 1.0 + id / 100.0, 0.4, 0.006));
    M_server.parse("(server_param (player_speed_max 1.2))", 9.4);
    set.resetDefaultType(M_server);

    const std::map<int, PlayerType> & stored = set.playerTypeMap();
    for (int id = -3; id < 90; ++id) {
        SCOPED_TRACE(id);
        vesk::test_support::captureErrors();
        const PlayerType * got = set.get(id);
        const std::string error = vesk::test_support::capturedErrors();
        // Only six of the 80 types are stored, so -1 still gives type 0; here only a non-null
        // result is required.
        if (id == -1) {
            EXPECT_NE(nullptr, got);
        } else if (stored.count(id)) {
            // get returns the address of the map's own element, not a separate object.
            EXPECT_EQ(&stored.at(id), got);
            EXPECT_EQ("", error);
        } else {
            EXPECT_EQ(nullptr, got);
            EXPECT_EQ("PlayerTypeSet: get : player type id error " + std::to_string(id) + "\n",
                      error);
        }
    }
    EXPECT_EQ(1.2, set.get(0)->playerSpeedMax());
}

// The second type with id 3 leaves the map at two entries, type 0 and the first type 3, whose
// values stay.
TEST_F(PlayerTypeSetTest, InsertKeepsTheFirstTypeOfAnId) {
    PlayerTypeSet set(M_server, M_player);
    set.insert(makeType(3, 1.1, 0.45, 0.0055));
    set.insert(makeType(3, 0.9, 0.35, 0.0065));
    ASSERT_EQ(2u, set.playerTypeMap().size());
    EXPECT_EQ(1.1, set.get(3)->playerSpeedMax());
    EXPECT_EQ(0.45, set.get(3)->playerDecay());
}

TEST_F(PlayerTypeSetTest, ClearLeavesTheSetAsNew) {
    PlayerTypeSet set(M_server, M_player);
    set.insert(makeType(3, 1.1, 0.45, 0.0055));
    set.clear();
    ASSERT_EQ(1u, set.playerTypeMap().size());
    vesk::test_support::captureErrors();
    EXPECT_EQ(nullptr, set.get(3));
    // Collects and drops the error line reported by the lookup of 3.
    vesk::test_support::capturedErrors();
    EXPECT_EQ(PlayerType(M_server).toStr(), set.get(0)->toStr());
    EXPECT_EQ(set.get(0)->toStr(), set.get(-1)->toStr());
    // A type stored again after the clear is found again.
    set.insert(makeType(3, 0.9, 0.35, 0.0065));
    EXPECT_EQ(0.9, set.get(3)->playerSpeedMax());
}

// With player_types 2 only ids 0 and 1 fit, and type 0 already takes one place.
TEST_F(PlayerTypeSetTest, RefusesTypesBeyondPlayerTypes) {
    setPlayerTypes(2);
    PlayerTypeSet set(M_server, M_player);
    vesk::test_support::captureErrors();
    set.insert(makeType(1, 1.1, 0.45, 0.0055));
    EXPECT_EQ("", vesk::test_support::capturedErrors());

    vesk::test_support::captureErrors();
    set.insert(makeType(5, 1.1, 0.45, 0.0055));
    // Building the type already reports the id out of range.
    set.insert(PlayerType(M_server, "(player_type (id 1)(player_speed_max 0.9))", 9.4));
    // Three lines appear: the constructor's range report for id 5, then one overflow per refused
    // insert. The second overflow comes for id 1, which is in range, so a set already holding
    // player_types entries refuses any further type.
    EXPECT_EQ(
        "PlayerType. Invalid player type id 5\n"
        "player types over flow\n"
        "player types over flow\n",
        vesk::test_support::capturedErrors());
    EXPECT_EQ(2u, set.playerTypeMap().size());
    // get is called only if 5 was stored, so a refused id logs nothing here and the check reads
    // null.
    EXPECT_EQ(nullptr, set.playerTypeMap().count(5) ? set.get(5) : nullptr);
}

TEST_F(PlayerTypeSetTest, CompletingTheSetChoosesTheFastestType) {
    setPlayerTypes(4);
    PlayerTypeSet set(M_server, M_player);
    // Type 1 has the highest limit; type 2 is within 0.01 of it and reaches
    // its top speed 1.0 after 3 dashes (1 - 0.2^k) instead of 6 (1 - 0.4^k).
    set.insert(makeType(3, 1.1, 0.4, 0.006));
    set.insert(makeType(1, 1.3, 0.4, 0.006));
    // Ids 0, 1 and 3 are stored, one short of the four.
    EXPECT_EQ(0, set.get(-1)->id()) << "an incomplete set hands out the default type";
    set.insert(makeType(2, 1.295, 0.2, 0.008));
    EXPECT_EQ(6, set.get(1)->cyclesToReachMaxSpeed());
    EXPECT_EQ(3, set.get(2)->cyclesToReachMaxSpeed());

    const PlayerType * dummy = set.get(-1);
    ASSERT_NE(nullptr, dummy);
    EXPECT_EQ(2, dummy->id());
    EXPECT_EQ(1.295, dummy->playerSpeedMax());
    // The dummy matches type 2 in every printed field, id included.
    EXPECT_EQ(set.get(2)->toStr(), dummy->toStr());
}

TEST_F(PlayerTypeSetTest, ATypeThatNeverReachesItsTopSpeedIsNotTheQuickest) {
    setPlayerTypes(3);
    PlayerTypeSet set(M_server, M_player);
    // Decay 0.95 and accel 0.01: 0.2 * (1 - 0.95^k) reaches 0.19 only after
    // 59 dashes, beyond the table.
    set.insert(makeType(1, 1.3, 0.95, 0.0001));
    set.insert(makeType(2, 1.295, 0.2, 0.008));
    // -1 marks a type that never comes within 0.01 of its top speed inside the dash table, and
    // such a type loses to type 2 despite its higher limit.
    ASSERT_EQ(-1, set.get(1)->cyclesToReachMaxSpeed());
    EXPECT_EQ(2, set.get(-1)->id());
}

TEST_F(PlayerTypeSetTest, DefaultTypeFollowsTheServerParameters) {
    PlayerTypeSet set(M_server, M_player);
    ASSERT_EQ(1.2, set.get(0)->playerSpeedMax());
    ASSERT_TRUE(M_server.parse("(server_param (player_speed_max 1.05))", 9.4));
    // Type 0 is replaced rather than added to, and the dummy, still type 0 in this incomplete set,
    // follows it.
    set.resetDefaultType(M_server);
    EXPECT_EQ(1u, set.playerTypeMap().size());
    EXPECT_EQ(1.05, set.get(0)->playerSpeedMax());
    EXPECT_EQ(1.05, set.get(-1)->playerSpeedMax());
}

// A set built on given parameter sets takes its default type from them, not
// from the process's.
TEST_F(PlayerTypeSetTest, ClearTakesTheDefaultTypeOfItsOwnServerParam) {
    PlayerTypeSet set(M_server, M_player);
    ASSERT_TRUE(M_server.parse("(server_param (player_speed_max 1.05))", 9.4));
    // The process-wide value stays 1.2, so the 1.05 below can only come from the set's own
    // M_server.
    ASSERT_EQ(1.2, ServerParam::i().defaultPlayerSpeedMax());
    set.clear();
    EXPECT_EQ(1.05, set.get(0)->playerSpeedMax());
    EXPECT_EQ(1.05, set.get(-1)->playerSpeedMax());
}

// print writes a header, then each type's own print in ascending id whatever the insert order, so
// type 0 comes first.
TEST_F(PlayerTypeSetTest, PrintListsEveryTypeInIdOrder) {
    PlayerTypeSet set(M_server, M_player);
    set.insert(makeType(4, 1.1, 0.45, 0.0055));
    set.insert(makeType(2, 1.0, 0.5, 0.005));
    std::ostringstream expected;
    expected << "All Player Types:\n";
    set.get(0)->print(expected);
    set.get(2)->print(expected);
    set.get(4)->print(expected);
    std::ostringstream os;
    set.print(os);
    EXPECT_EQ(expected.str(), os.str());
    EXPECT_EQ(0u, os.str().find("All Player Types:\nplayer_type id : 0\n"));
}

// instance and i are one object, and it holds type 0 from the start.
TEST_F(PlayerTypeSetTest, SingletonIsOneObject) {
    EXPECT_EQ(&PlayerTypeSet::instance(), &PlayerTypeSet::i());
    EXPECT_NE(nullptr, PlayerTypeSet::i().get(0));
}

// The smallest k at which a full-power series reaches within 0.01 of its top
// speed, for a type whose top speed lies below its speed limit.
int cyclesByClosedForm(double accel, double decay, double speed_max) {
    // top is the geometric limit accel/(1-decay) or the speed limit, whichever is lower. k counts
    // dashes until the uncut speed after k dashes is within 0.01 of top. With accel 0.6, decay 0.4
    // and limit 1.05, top is 1.0 and 1 - 0.4^k first reaches 0.99 at k = 6. The count starts at 1
    // and has no upper bound, so it never gives 0 or -1.
    const double top = std::min(accel / (1.0 - decay), speed_max);
    int k = 1;
    while (accel * (1.0 - std::pow(decay, k)) / (1.0 - decay) < top - 0.01) ++k;
    return k;
}

// The real simulator's handshake: server_param, player_param, then the 18
// player types, as protocol 9.4 and protocol 7 send them.
class RealMessagesTest : public testing::TestWithParam<const char *> {
  protected:
    ServerParam M_server;
    PlayerParam M_player;
};

TEST_P(RealMessagesTest, TheSetHoldsEveryTypeAndTheFastestStandsIn) {
    // The v7 recording holds the positional form and is read as protocol 7.0; the other recording
    // is read as 9.4.
    const bool positional = std::string(GetParam()) == "playertype_real_v7.txt";
    const double version = positional ? 7.0 : 9.4;
    const std::vector<std::string> lines = test_support::readDataLines(GetParam());
    // lines[0] is server_param, lines[1] player_param, and lines[2] to lines[19] the 18 types.
    ASSERT_EQ(20u, lines.size());

    vesk::test_support::captureErrors();
    M_server.parse(lines[0].c_str(), version);
    M_player.parse(lines[1].c_str(), version);
    PlayerTypeSet set(M_server, M_player);  // as if first used now
    set.resetDefaultType(M_server);
    for (int i = 2; i < 20; ++i) {
        set.insert(PlayerType(M_server, lines[i].c_str(), version));
    }
    // Nothing is reported anywhere in the handshake, including every type's id check against the
    // parsed count of 18.
    EXPECT_EQ("", vesk::test_support::capturedErrors());
    ASSERT_EQ(18, M_player.playerTypes());
    ASSERT_EQ(18u, set.playerTypeMap().size());

    int expected_dummy = 0;
    // Type 0 starts as the candidate, and the strict comparison below keeps the lowest id among
    // equal counts.
    int best_cycles = set.get(0)->cyclesToReachMaxSpeed();
    for (int id = 0; id < 18; ++id) {
        SCOPED_TRACE(id);
        const PlayerType * t = set.get(id);
        ASSERT_NE(nullptr, t);
        EXPECT_EQ(id, t->id());
        // Full power 100 at the type's highest effort gives the acceleration of one dash.
        const double accel = t->effortMax() * 100.0 * t->dashPowerRate();
        const int cycles = cyclesByClosedForm(accel, t->playerDecay(), t->playerSpeedMax());
        EXPECT_EQ(cycles, t->cyclesToReachMaxSpeed());
        // The kickable area is 0.085 plus the body size plus the kickable margin.
        EXPECT_DOUBLE_EQ(0.085 + t->playerSize() + t->kickableMargin(), t->kickableArea());
        // Every limit is 1.05, so the quickest to its top speed stands in,
        // the lowest id among equals.
        EXPECT_EQ(1.05, t->playerSpeedMax());
        if (cycles < best_cycles) {
            best_cycles = cycles;
            expected_dummy = id;
        }
    }
    EXPECT_EQ(1, expected_dummy) << "type 1 is among the quickest in both recordings";
    EXPECT_EQ(expected_dummy, set.get(-1)->id());
    EXPECT_EQ(set.get(expected_dummy)->toStr(), set.get(-1)->toStr());
}

INSTANTIATE_TEST_SUITE_P(BothProtocols, RealMessagesTest,
                         testing::Values("playertype_real_v9.txt", "playertype_real_v7.txt"));

TEST(RealPlayerTypeMessagesTest, NamedFormIsReadToTheDigit) {
    const std::vector<std::string> lines = test_support::readDataLines("playertype_real_v9.txt");
    ASSERT_EQ(20u, lines.size());
    for (int i = 2; i < 20; ++i) {
        SCOPED_TRACE(lines[i]);
        vesk::test_support::captureErrors();
        // This is parsed against the process-wide ServerParam, since only the values read are
        // checked.
        const PlayerType t(ServerParam::i(), lines[i].c_str(), 9.4);
        EXPECT_EQ("", vesk::test_support::capturedErrors());

        const MessageValues v = readNamed(lines[i]);
        // There are eleven named fields besides the id; a missing or extra field fails here before
        // the field checks.
        ASSERT_EQ(11u, v.named.size());
        EXPECT_EQ(v.id, t.id());
        EXPECT_EQ(v.named.at("player_speed_max"), t.playerSpeedMax());
        EXPECT_EQ(v.named.at("stamina_inc_max"), t.staminaIncMax());
        EXPECT_EQ(v.named.at("player_decay"), t.playerDecay());
        EXPECT_EQ(v.named.at("inertia_moment"), t.inertiaMoment());
        EXPECT_EQ(v.named.at("dash_power_rate"), t.dashPowerRate());
        EXPECT_EQ(v.named.at("player_size"), t.playerSize());
        EXPECT_EQ(v.named.at("kickable_margin"), t.kickableMargin());
        EXPECT_EQ(v.named.at("kick_rand"), t.kickRand());
        EXPECT_EQ(v.named.at("extra_stamina"), t.extraStamina());
        EXPECT_EQ(v.named.at("effort_max"), t.effortMax());
        EXPECT_EQ(v.named.at("effort_min"), t.effortMin());
        // Six significant digits on both sides: the text comes back whole.
        EXPECT_EQ(lines[i], t.toStr());
    }
}

// Protocol 19 (and 14 on) adds fields after the eleven of the older
// protocols; the type keeps every one of them.
TEST(RealPlayerTypeMessagesTest, Protocol19FormIsReadToTheDigit) {
    ServerParam sp;
    PlayerParam pp;
    const std::vector<std::string> lines = test_support::readDataLines("playertype_real_v19.txt");
    ASSERT_EQ(20u, lines.size());
    vesk::test_support::captureErrors();
    sp.parse(lines[0].c_str(), 19.0);
    pp.parse(lines[1].c_str(), 19.0);
    EXPECT_EQ("", vesk::test_support::capturedErrors());
    // A table from message name to reader lets one loop check every field of the longer form.
    typedef double (PlayerType::*Reader)() const;
    const std::map<std::string, Reader> readers = {
        {"player_speed_max", &PlayerType::playerSpeedMax},
        {"stamina_inc_max", &PlayerType::staminaIncMax},
        {"player_decay", &PlayerType::playerDecay},
        {"inertia_moment", &PlayerType::inertiaMoment},
        {"dash_power_rate", &PlayerType::dashPowerRate},
        {"player_size", &PlayerType::playerSize},
        {"kickable_margin", &PlayerType::kickableMargin},
        {"kick_rand", &PlayerType::kickRand},
        {"extra_stamina", &PlayerType::extraStamina},
        {"effort_max", &PlayerType::effortMax},
        {"effort_min", &PlayerType::effortMin},
        {"kick_power_rate", &PlayerType::kickPowerRate},
        {"foul_detect_probability", &PlayerType::foulDetectProbability},
        {"catchable_area_l_stretch", &PlayerType::catchableAreaLStretch},
        {"unum_far_length", &PlayerType::unumFarLength},
        {"unum_too_far_length", &PlayerType::unumTooFarLength},
        {"team_far_length", &PlayerType::teamFarLength},
        {"team_too_far_length", &PlayerType::teamTooFarLength},
        {"player_max_observation_length", &PlayerType::playerMaxObservationLength},
        {"ball_vel_far_length", &PlayerType::ballVelFarLength},
        {"ball_vel_too_far_length", &PlayerType::ballVelTooFarLength},
        {"ball_max_observation_length", &PlayerType::ballMaxObservationLength},
        {"flag_chg_far_length", &PlayerType::flagChgFarLength},
        {"flag_chg_too_far_length", &PlayerType::flagChgTooFarLength},
        {"flag_max_observation_length", &PlayerType::flagMaxObservationLength},
        {"dist_noise_rate", &PlayerType::distNoiseRate},
        {"focus_dist_noise_rate", &PlayerType::focusDistNoiseRate},
        {"land_dist_noise_rate", &PlayerType::landDistNoiseRate},
        {"land_focus_dist_noise_rate", &PlayerType::landFocusDistNoiseRate},
    };
    for (int i = 2; i < 20; ++i) {
        SCOPED_TRACE(lines[i]);
        vesk::test_support::captureErrors();
        const PlayerType t(sp, lines[i].c_str(), 19.0);
        EXPECT_EQ("", vesk::test_support::capturedErrors());

        const MessageValues v = readNamed(lines[i]);
        // Equal sizes, together with a reader for each name, mean that the message and the table
        // name the same fields.
        ASSERT_EQ(readers.size(), v.named.size());
        EXPECT_EQ(v.id, t.id());
        for (const auto & field : v.named) {
            ASSERT_EQ(1u, readers.count(field.first)) << field.first;
            EXPECT_EQ(field.second, (t.*readers.at(field.first))()) << field.first;
        }
        EXPECT_EQ(lines[i], t.toStr());
    }

    // print shows the later fields after the older ones.
    const PlayerType t6(sp, lines[2 + 6].c_str(), 19.0);
    std::ostringstream printed;
    t6.print(printed);
    const std::string text = printed.str();
    EXPECT_NE(std::string::npos, text.find("\n  effort_min : 0.451862\n  kick_power_rate : 0.027\n"
                                           "  foul_detect_probability : 0.5\n"
                                           "  catchable_area_l_stretch : 1.1898\n"));
    EXPECT_NE(std::string::npos, text.find("\n  land_focus_dist_noise_rate : 0.00125\n")) << text;
    EXPECT_EQ('\n', text.back());
}

TEST(RealPlayerTypeMessagesTest, OlderMessagesKeepTheirTextAndTheDefaultsOfLaterFields) {
    const std::vector<std::string> lines = test_support::readDataLines("playertype_real_v9.txt");
    ASSERT_EQ(20u, lines.size());
    const PlayerType t(ServerParam::i(), lines[2 + 3].c_str(), 9.4);
    EXPECT_EQ(lines[2 + 3], t.toStr());
    std::ostringstream printed;
    t.print(printed);
    // Fields absent from the message are not printed, yet they still hold the values asserted
    // below.
    EXPECT_EQ(std::string::npos, printed.str().find("kick_power_rate"));
    EXPECT_EQ(0.027, t.kickPowerRate());
    EXPECT_EQ(0.5, t.foulDetectProbability());
    EXPECT_EQ(1.0, t.catchableAreaLStretch());
    EXPECT_EQ(125.096, t.teamFarLength());
    EXPECT_EQ(0.00125, t.landFocusDistNoiseRate());
}

TEST(RealPlayerTypeMessagesTest, AnUnknownNameAfterTheLaterFieldsIsStillAnError) {
    const std::string msg =
        "(player_type (id 3)(player_speed_max 1.05)(kick_power_rate 0.03)(new_field 1)"
        "(dist_noise_rate 0.5))";
    vesk::test_support::captureErrors();
    const PlayerType t(ServerParam::i(), msg.c_str(), 19.0);
    // The error quotes the text after the unknown pair, and kick_power_rate, read before it, is
    // kept.
    EXPECT_EQ("player_type: param name error (dist_noise_rate 0.5))\n",
              vesk::test_support::capturedErrors());
    EXPECT_EQ(0.03, t.kickPowerRate());
    // Reading stopped at the unknown name.
    EXPECT_EQ(0.0125, t.distNoiseRate());
}

TEST(RealPlayerTypeMessagesTest, SpotValuesOfBothForms) {
    const std::vector<std::string> v9 = test_support::readDataLines("playertype_real_v9.txt");
    const std::vector<std::string> v7 = test_support::readDataLines("playertype_real_v7.txt");
    ASSERT_EQ(20u, v9.size());
    ASSERT_EQ(20u, v7.size());

    const PlayerType named(ServerParam::i(), v9[2 + 17].c_str(), 9.4);
    EXPECT_EQ(17, named.id());
    EXPECT_EQ(47.6092, named.staminaIncMax());
    EXPECT_EQ(0.458848, named.playerDecay());
    EXPECT_EQ(0.00556513, named.dashPowerRate());
    EXPECT_EQ(97.378, named.extraStamina());
    EXPECT_EQ(0.410488, named.effortMin());

    // v7 entry 2 + 3 is type 3 in the positional form, which needs version 7.0.
    const PlayerType positional(ServerParam::i(), v7[2 + 3].c_str(), 7.0);
    EXPECT_EQ(3, positional.id());
    EXPECT_EQ(1.05, positional.playerSpeedMax());
    EXPECT_EQ(51.3231, positional.staminaIncMax());
    EXPECT_EQ(0.49683, positional.playerDecay());
    EXPECT_EQ(7.42074, positional.inertiaMoment());
    EXPECT_EQ(0.00494615, positional.dashPowerRate());
    EXPECT_EQ(0.3, positional.playerSize());
    EXPECT_EQ(0.672564, positional.kickableMargin());
    EXPECT_EQ(0.0725635, positional.kickRand());
    EXPECT_EQ(90.854, positional.extraStamina());
    EXPECT_EQ(0.836584, positional.effortMax());
    EXPECT_EQ(0.436584, positional.effortMin());
}

}  // namespace
}  // namespace vesk
