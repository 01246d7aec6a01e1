#ifndef VESK_COMMON_PLAY_MODE_H
#define VESK_COMMON_PLAY_MODE_H

namespace vesk {

// The simulator's own play-mode numbering. The values are those of the
// simulator and must not be reordered.
enum PlayMode {
    PM_Null = 0,
    PM_BeforeKickOff = 1,
    PM_TimeOver = 2,
    PM_PlayOn = 3,
    PM_KickOff_Left = 4,
    PM_KickOff_Right = 5,
    PM_KickIn_Left = 6,
    PM_KickIn_Right = 7,
    PM_FreeKick_Left = 8,
    PM_FreeKick_Right = 9,
    PM_CornerKick_Left = 10,
    PM_CornerKick_Right = 11,
    PM_GoalKick_Left = 12,
    PM_GoalKick_Right = 13,
    PM_AfterGoal_Left = 14,
    PM_AfterGoal_Right = 15,
    PM_Drop_Ball = 16,
    PM_OffSide_Left = 17,
    PM_OffSide_Right = 18,
    PM_PK_Left = 19,
    PM_PK_Right = 20,
    PM_FirstHalfOver = 21,
    PM_Pause = 22,
    PM_Human = 23,
    PM_Foul_Charge_Left = 24,
    PM_Foul_Charge_Right = 25,
    PM_Foul_Push_Left = 26,
    PM_Foul_Push_Right = 27,
    PM_Foul_MultipleAttacker_Left = 28,
    PM_Foul_MultipleAttacker_Right = 29,
    PM_Foul_BallOut_Left = 30,
    PM_Foul_BallOut_Right = 31,
    PM_Back_Pass_Left = 32,
    PM_Back_Pass_Right = 33,
    PM_Free_Kick_Fault_Left = 34,
    PM_Free_Kick_Fault_Right = 35,
    PM_CatchFault_Left = 36,
    PM_CatchFault_Right = 37,
    PM_IndFreeKick_Left = 38,
    PM_IndFreeKick_Right = 39,
    PM_PenaltySetup_Left = 40,
    PM_PenaltySetup_Right = 41,
    PM_PenaltyReady_Left = 42,
    PM_PenaltyReady_Right = 43,
    PM_PenaltyTaken_Left = 44,
    PM_PenaltyTaken_Right = 45,
    PM_PenaltyMiss_Left = 46,
    PM_PenaltyMiss_Right = 47,
    PM_PenaltyScore_Left = 48,
    PM_PenaltyScore_Right = 49,
    // 50 to 54 have no wire name. 50 stands for a game mode that the
    // simulator has no number for.
    PM_NoServerMode = 50,
    PM_Reserved_51 = 51,
    PM_Reserved_52 = 52,
    PM_Reserved_53 = 53,
    PM_Reserved_54 = 54,
};

// The number of PlayMode values.
const int PLAY_MODE_COUNT = 55;

// The name the simulator uses for `mode` in a change_mode command; the empty
// string for the values without one and for values outside the numbering.
const char * playModeWireName(int mode);

}  // namespace vesk

#endif
