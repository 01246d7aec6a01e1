#ifndef VESK_PLAYERTYPE_PLAYER_TYPE_ANALYZER_H
#define VESK_PLAYERTYPE_PLAYER_TYPE_ANALYZER_H

#include <vector>

#include "vesk/common/game_time.h"
#include "vesk/geometry/vector_2d.h"
#include "vesk/world/global_ball_object.h"
#include "vesk/world/param_sources.h"
#include "vesk/world/player_type_witness.h"

namespace vesk {

class GlobalWorldModel;

// Infers the player types of opponents by elimination: each cycle compares
// what the world model shows with the cycle before and rules out every type
// for which the observed motion is impossible (a velocity that does not fit
// the type's decay while the player turned, a kick from beyond the type's
// reach). One type left decides the player; none left restarts the analysis.
// A ball that moved farther than any kick can send it in one cycle was
// placed, not kicked, and rules out nothing.
//
// Opponents are the right team when the world model's side is left, the
// left team otherwise.
//
// An analysis is either a search for a type nobody told (reset(): its
// decisions and restarts are noted on Diagnostics::commands(), a goalie counts as
// type 0) or a check of a type the world model already knows (watch(): no
// notes, and a goalie is decided only by evidence, which never comes).
class PlayerTypeAnalyzer : public PlayerTypeWitness {
  public:
    // One player's observations and the types ruled out for him.
    struct Data {
        Data();
        // Puts the player under analysis with none of type_count types
        // ruled out.
        void setUnknownType(int type_count);

        bool M_turned;
        bool M_maybe_referee;  // opponents only
        bool M_maybe_collide;  // opponents only
        bool M_maybe_kick;
        Vector2D M_pos;
        Vector2D M_vel;
        double M_body;                     // degrees; NO_BODY until first seen
        std::vector<int> M_invalid_flags;  // per type id: 1 = ruled out
        int M_type;                        // -1 while under analysis
        bool M_quiet;                      // a check started by watch()
    };

    static constexpr double NO_BODY = -360.0;

    // Reads the world model, which must outlive it; the owner of both hands
    // it to the model with GlobalWorldModel::setTypeWitness(). The
    // parameters and types are those of the world model, or params.
    explicit PlayerTypeAnalyzer(const GlobalWorldModel & world);
    PlayerTypeAnalyzer(const GlobalWorldModel & world, const ParamSources & params);

    PlayerTypeAnalyzer(const PlayerTypeAnalyzer &) = delete;
    PlayerTypeAnalyzer & operator=(const PlayerTypeAnalyzer &) = delete;

    // Analyses the world model's current state, once per time stamp.
    void update() override;

    // The type of opponent unum, -1 while under analysis or for a bad unum.
    int heteroID(int unum) const override;
    // Starts the search for the type of opponent unum over.
    void reset(int unum) override;
    // Starts a check of the known type of opponent unum over; the world model
    // compares what it decides with what it knows.
    void watch(int unum) override;
    // Whether the analysis of opponent unum is such a check.
    bool watching(int unum) const override;

    // The records of uniform number unum; null outside 1..11.
    const Data * teammateData(int unum) const;
    const Data * opponentData(int unum) const;

  private:
    void updateLastData();
    void analyze();
    void checkTurn();
    void checkReferee();
    void checkCollisions();
    void checkKick();
    void checkPlayerDecay();
    void decide();
    // The type ids considered: those the server announced, within a bound.
    int analyzedTypeCount() const;
    // The square of the largest reach among those types, as the type set
    // now holds them.
    double maxKickableArea2() const;

    const GlobalWorldModel & M_world;
    ParamSources M_params;
    GameTime M_time;
    int M_playmode;
    GlobalBallObject M_prev_ball;
    Data M_teammate_data[11];
    Data M_opponent_data[11];
};

}  // namespace vesk

#endif
