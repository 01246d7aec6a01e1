#ifndef VESK_WORLD_GAME_MODE_H
#define VESK_WORLD_GAME_MODE_H

#include <iosfwd>
#include <string>
#include <utility>

#include "vesk/common/game_time.h"
#include "vesk/common/play_mode.h"
#include "vesk/common/side_id.h"

namespace vesk {

// The play mode as this system models it: a kind and the side it concerns,
// stamped with the time it was set, plus the score that goal texts carry.
class GameMode {
  public:
    enum Type {
        BeforeKickOff,
        TimeOver,
        PlayOn,
        KickOff,
        KickIn,
        FreeKick,
        CornerKick,
        GoalKick,
        Goal,
        Offside,
        PenaltyKick,
        HalfTime,
        Pause,
        HumanJudge,
        FoulCharge,
        FoulPush,
        FoulMultipleAttack,
        FoulBallOut,
        BackPass,
        FreeKickFault,
        CatchFault,
        IndirectFreeKick,
        PenaltySetup,
        PenaltyReady,
        PenaltyTaken,
        PenaltyMiss,
        PenaltyScore,
        PenaltyOnfield,
        PenaltyFoul,
        GoalieCatch,
        TimeExtended,
        MaxMode,  // no valid mode: the result for a text nobody knows
    };

    typedef std::pair<Type, SideID> Pair;

    GameMode();
    // A mode as the world model or a test needs it, without a referee text.
    GameMode(Type type, SideID side, const GameTime & time);

    // The kind and side of a referee text; (MaxMode, NEUTRAL) when unknown.
    // Goal texts also store the score they carry, hence not const.
    Pair parse(const std::string & text);

    // Applies a referee text. False, with nothing changed, when the text is
    // not understood.
    bool update(const std::string & text, const GameTime & current);

    const GameTime & time() const { return M_time; }
    Type type() const { return M_type; }
    SideID side() const { return M_side; }
    int scoreLeft() const { return M_score_left; }
    int scoreRight() const { return M_score_right; }

    // The simulator's own number for this mode; PM_NoServerMode (50) for the
    // modes it has none for.
    PlayMode getServerPlayMode() const;

    bool isServerCycleStoppedMode() const;
    bool isGameEndMode() const { return M_type == TimeOver; }
    bool isPenaltyKickMode() const;
    bool isOurSetPlay(SideID our_side) const;

    std::ostream & print(std::ostream & os) const;

  private:
    GameTime M_time;
    Type M_type;
    SideID M_side;
    int M_score_left;
    int M_score_right;
};

}  // namespace vesk

#endif
