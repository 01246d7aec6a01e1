#ifndef VESK_WORLD_GLOBAL_WORLD_MODEL_H
#define VESK_WORLD_GLOBAL_WORLD_MODEL_H

#include <iosfwd>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "vesk/common/game_time.h"
#include "vesk/common/side_id.h"
#include "vesk/geometry/vector_2d.h"
#include "vesk/world/game_mode.h"
#include "vesk/world/global_ball_object.h"
#include "vesk/world/global_player_object.h"
#include "vesk/world/param_sources.h"
#include "vesk/world/player_type_witness.h"
#include "vesk/world/referee_decisions.h"

namespace vesk {

class AudioMemory;
class GlobalVisualSensor;

// The trainer's picture of the game: time, team names, play mode, the ball
// and every player as last seen, each player's type and the coach's freeform
// message allowance. Filled from see_global snapshots, referee play modes and
// the server's replies.
class GlobalWorldModel {
  public:
    // How a player's type is known.
    enum TypeSource {
        TYPE_UNKNOWN = 0,
        TYPE_START = 1,      // every player begins as type 0
        TYPE_SET = 2,        // the trainer's own change, confirmed by the server
        TYPE_ESTIMATED = 3,  // the type witness's evidence contradicted the known type
    };

    enum BallStatus {
        BALL_IN_FIELD = 1,
        BALL_GOAL_L = 2,
        BALL_GOAL_R = 3,
        BALL_OUT_OF_FIELD = 4,
    };

    // A linked list, so that a tracked player's node moves between merges
    // without a copy.
    typedef std::list<GlobalPlayerObject> PlayerCont;
    // Point into the PlayerCont; valid until the next merge.
    typedef std::vector<const GlobalPlayerObject *> PlayerPtrCont;

    // Reads the parameters and types of params; by default the process's.
    explicit GlobalWorldModel(const ParamSources & params = ParamSources());

    GlobalWorldModel(const GlobalWorldModel &) = delete;
    GlobalWorldModel & operator=(const GlobalWorldModel &) = delete;

    // Also starts the type witness's look at the side it now watches.
    void init(SideID our_side);
    // The judge of the types of the side opposite ours; null (the default)
    // leaves every type as told. Not owned: it must outlive this model or be
    // replaced first. Starts its look at every player of that side.
    void setTypeWitness(PlayerTypeWitness * witness);
    void setAudioMemory(const std::shared_ptr<AudioMemory> & memory) { M_audio_memory = memory; }
    // An empty name is reported but stored.
    void setTeamName(SideID side, const std::string & name);
    // A type the server stated (TYPE_SET); type -1 marks a type nobody
    // told, which the type witness then searches for when it watches that
    // side. Starts the witness's look at that player afresh.
    void setPlayerType(SideID side, int unum, int type);

    // Merges a parsed see_global snapshot and asks the type witness. The
    // witness's decision never overwrites a type set or known from the
    // start; one that contradicts it is reported once per player on
    // Diagnostics::error() and taken from then on as TYPE_ESTIMATED.
    void updateAfterSeeGlobal(const GlobalVisualSensor & sensor, const GameTime & current);
    void updatePlayMode(const GameMode & mode, const GameTime & current);
    // The referee's text `text` that set `mode`, kept when it stopped play.
    void addRefereeDecision(const std::string & text, const GameMode & mode) {
        M_referee_decisions.add(text, mode);
    }
    void initFreeformCount();

    const GameTime & time() const { return M_time; }
    SideID ourSide() const { return M_our_side; }
    const std::string & ourTeamName() const {
        return M_our_side == LEFT ? M_team_name_left : M_team_name_right;
    }
    const std::string & teamNameLeft() const { return M_team_name_left; }
    const std::string & teamNameRight() const { return M_team_name_right; }
    const GameMode & gameMode() const { return M_game_mode; }
    // The referee's recent decisions that stopped play, play_on following
    // in the same step or not; filled by addRefereeDecision().
    const RefereeDecisions & refereeDecisions() const { return M_referee_decisions; }
    const GlobalBallObject & ball() const { return M_ball; }
    const PlayerCont & players() const { return M_players; }
    const PlayerPtrCont & playersLeft() const { return M_players_left; }
    const PlayerPtrCont & playersRight() const { return M_players_right; }
    const std::shared_ptr<AudioMemory> & audioMemory() const { return M_audio_memory; }
    const ParamSources & params() const { return M_params; }
    int freeformAllowedCount() const { return M_freeform_allowed_count; }
    int freeformSendCount() const { return M_freeform_send_count; }

    // The player type id of a player, -1 when unknown or on bad arguments.
    // Every player starts as type 0 (TYPE_START).
    int heteroID(SideID side, int unum) const;
    // The word a record uses for a type's source ("start", "set",
    // "estimated"); empty for TYPE_UNKNOWN.
    static const char * typeSourceName(TypeSource source);
    // How that type is known; TYPE_UNKNOWN on bad arguments.
    TypeSource playerTypeSource(SideID side, int unum) const;
    // The reach of that player's type: player_size + kickable_margin +
    // ball_size; the server's default when the type is not known.
    double kickableArea(SideID side, int unum) const;
    // The kick judgements below use each player's own kickableArea().
    // Whether some player has the ball strictly within his kickable area.
    bool existKickablePlayer() const;
    // The player who can kick the ball: the nearest of those strictly within
    // their kickable area; null when none can.
    const GlobalPlayerObject * kickablePlayer() const;
    // Whether that player is seen and has the ball strictly within his
    // kickable area, whoever else also has it.
    bool canKick(SideID side, int unum) const;
    // The goals the referee announced for that side since the start; 0 for
    // the neutral side.
    int goalCount(SideID side) const;
    // The nearest player, null when none is within sqrt(20000) m.
    const GlobalPlayerObject * getPlayerNearestTo(const Vector2D & point) const;
    BallStatus getBallStatus() const;
    bool canSendFreeform() const;

    std::ostream & print(std::ostream & os) const;

  private:
    void mergePlayers(const GlobalVisualSensor & sensor);
    // A player's type as the model knows it.
    struct KnownType {
        int id;  // -1 = unknown
        TypeSource source;
        bool contradicted;  // the witness's contradiction was reported
    };

    void updatePlayerTypes();
    void takeAnalysedType(int unum, int id);
    void restartAnalysis(int unum);
    // The side whose types the witness looks at: its "opponents".
    SideID analysedSide() const { return M_our_side == LEFT ? RIGHT : LEFT; }
    KnownType & knownType(SideID side, int unum);
    const KnownType * findKnownType(SideID side, int unum) const;
    double kickableArea(const GlobalPlayerObject & player) const;

    // Where the ball counts as in a goal or on the pitch: built at the first
    // getBallStatus() and kept, whatever the parameters do later.
    struct BallRegions;
    const BallRegions & ballRegions() const;
    static BallRegions makeBallRegions(const ServerParam & sp);

    ParamSources M_params;
    mutable std::shared_ptr<const BallRegions> M_ball_regions;
    std::shared_ptr<AudioMemory> M_audio_memory;
    GameTime M_time;
    GameTime M_see_time;
    SideID M_our_side;
    std::string M_team_name_left;
    std::string M_team_name_right;
    GameMode M_game_mode;
    RefereeDecisions M_referee_decisions;
    GlobalBallObject M_ball;
    PlayerCont M_players;
    PlayerPtrCont M_players_left;
    PlayerPtrCont M_players_right;
    PlayerTypeWitness * M_type_witness;
    KnownType M_types_left[11];  // index unum - 1
    KnownType M_types_right[11];
    int M_last_playon_start;
    int M_freeform_allowed_count;  // negative: unlimited
    int M_freeform_send_count;
    int M_goal_count_left;
    int M_goal_count_right;
};

}  // namespace vesk

#endif
