// The play modes the simulator names, by its own numbering.
#include "vesk/common/play_mode.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

// The table is indexed by the simulator's number for each mode, so an entry's position is itself
// checked. Index 0 and the trailing 50 to 54 are numbers without a name, and they must give the
// empty string, not a neighbour's name.
TEST(PlayModeTest, WireNamesFollowTheSimulatorNumbering) {
    // Because the array is sized by PLAY_MODE_COUNT, more entries than the count fail to compile.
    // If the count were larger, the extra slots would be null and EXPECT_STREQ would report them.
    const char * const expected[PLAY_MODE_COUNT] = {"",
                                                    "before_kick_off",
                                                    "time_over",
                                                    "play_on",
                                                    "kick_off_l",
                                                    "kick_off_r",
                                                    "kick_in_l",
                                                    "kick_in_r",
                                                    "free_kick_l",
                                                    "free_kick_r",
                                                    "corner_kick_l",
                                                    "corner_kick_r",
                                                    "goal_kick_l",
                                                    "goal_kick_r",
                                                    "goal_l",
                                                    "goal_r",
                                                    "drop_ball",
                                                    "offside_l",
                                                    "offside_r",
                                                    "penalty_kick_l",
                                                    "penalty_kick_r",
                                                    "first_half_over",
                                                    "pause",
                                                    "human_judge",
                                                    "foul_charge_l",
                                                    "foul_charge_r",
                                                    "foul_push_l",
                                                    "foul_push_r",
                                                    "foul_multiple_attack_l",
                                                    "foul_multiple_attack_r",
                                                    "foul_ballout_l",
                                                    "foul_ballout_r",
                                                    "back_pass_l",
                                                    "back_pass_r",
                                                    "free_kick_fault_l",
                                                    "free_kick_fault_r",
                                                    "catch_fault_l",
                                                    "catch_fault_r",
                                                    "indirect_free_kick_l",
                                                    "indirect_free_kick_r",
                                                    "penalty_setup_l",
                                                    "penalty_setup_r",
                                                    "penalty_ready_l",
                                                    "penalty_ready_r",
                                                    "penalty_taken_l",
                                                    "penalty_taken_r",
                                                    "penalty_miss_l",
                                                    "penalty_miss_r",
                                                    "penalty_score_l",
                                                    "penalty_score_r",
                                                    "",
                                                    "",
                                                    "",
                                                    "",
                                                    ""};
    // Every number from 0 to PLAY_MODE_COUNT - 1 is compared. Streaming mode into the failure
    // names the slot that disagrees, which the strings alone would not show.
    for (int mode = 0; mode < PLAY_MODE_COUNT; ++mode) {
        EXPECT_STREQ(expected[mode], playModeWireName(mode)) << mode;
    }
    // Pinned apart from the table: 55 covers the numbers 0 to 54, so adding or dropping an
    // enumerator shows here even when the table is edited along with it.
    EXPECT_EQ(55, PLAY_MODE_COUNT);
    // Numbers just outside the range on either side, -1 and PLAY_MODE_COUNT, must also give the
    // empty string, not a read past the name table.
    EXPECT_STREQ("", playModeWireName(-1));
    EXPECT_STREQ("", playModeWireName(PLAY_MODE_COUNT));
}

// These tie enumerators to fixed numbers. A renumbered enumerator whose table entry moved with it
// would still pass the first test but fails here; for example, PM_Human must land on slot 23,
// human_judge.
TEST(PlayModeTest, EnumeratorsCarryTheSimulatorValues) {
    EXPECT_EQ(1, PM_BeforeKickOff);
    EXPECT_EQ(3, PM_PlayOn);
    EXPECT_STREQ("kick_off_r", playModeWireName(PM_KickOff_Right));
    EXPECT_STREQ("drop_ball", playModeWireName(PM_Drop_Ball));
    EXPECT_STREQ("human_judge", playModeWireName(PM_Human));
    EXPECT_STREQ("indirect_free_kick_l", playModeWireName(PM_IndFreeKick_Left));
    EXPECT_STREQ("penalty_setup_r", playModeWireName(PM_PenaltySetup_Right));
    // PM_NoServerMode is 50, the first of the unnamed tail, and PM_Reserved_54 is its last, so
    // both ends of that block are fixed.
    EXPECT_EQ(50, PM_NoServerMode);
    EXPECT_EQ(54, PM_Reserved_54);
}

}  // namespace
}  // namespace vesk
