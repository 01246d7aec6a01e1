#ifndef VESK_PROGRAM_SHOT_DRILL_H
#define VESK_PROGRAM_SHOT_DRILL_H

#include <boost/random/mersenne_twister.hpp>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "program/adaptive_shot_speed.h"
#include "program/drill_commands.h"
#include "program/drill_options.h"
#include "vesk/geometry/vector_2d.h"
#include "vesk/trial/trial_tracker.h"
#include "vesk/world/global_world_model.h"
#include "vesk/world/param_sources.h"

// The training drill for player 1 of the configured team, repeated: ball at
// rest on the centre spot, the player on a random point 20 m away facing it,
// "move player" said, four decisions of waiting, then the ball shot from the
// centre roughly towards the player. As soon as any player can kick the ball
// (or the referee stops play, or, with a cycle limit, the trial has run out
// or the ball has left the pitch) the scene is set again. Once, at the tenth
// stopped decision before kick-off, left player 1 gets a player type. Every
// shot is a trial whose outcome is handed on, and the drill options can end
// the run after a number of trials or once the adaptive shot speeds have
// measured the player's reach threshold precisely enough.
//
// A run with drill options is a measurement: the ear is on unless switched
// off explicitly (the referee's decisions end trials as out), nothing is
// sent to the field until the trained player is on it (a run whose player
// does not come within the wait ends, failed, with a reason line), the type
// change is sent as soon as he is, the first trial waits for its answer and
// then starts at once, play put on by the drill's own scene whatever the
// simulator's mode, and the shot does not wait for a left player.
//
// The drill only reads the world it is given and acts through DrillCommands;
// its draws come from engines of its own, seeded at start(), so the same seed
// and the same worlds give the same commands. The placement's angle, then at
// each shot the direction's noise and (unless it adapts) the speed are drawn
// from one engine; the random type from another, so that a seed repeats the
// trials' draws whenever, and whether, the change happened.
class ShotDrill {
  public:
    // Where the scene stands.
    enum Scene {
        SCENE_IDLE,     // a shot under way, or nothing begun yet
        SCENE_RESET,    // to be set again at this decision
        SCENE_WAITING,  // set; the shot follows after the waiting decisions
    };
    // Where the type change stands.
    enum TypeChange {
        TYPE_NOT_SENT,
        TYPE_SENT,     // sent, the answer awaited
        TYPE_SETTLED,  // answered, refused, unanswered in time, or not awaited
    };

    // What the run knows before its first decision.
    struct Setup {
        std::string team_name;  // the trained player's team
        double version = 0.0;   // the protocol version, kept in every record
        std::uint32_t seed = 0;
        bool use_ear = false;        // the ear option's value
        bool use_ear_given = false;  // whether the ear option was given at all
        bool replay = false;         // a replay holds no answers to this run's commands
        // Milliseconds on a clock that never goes back, for the player's
        // wait; empty: the process's steady clock.
        std::function<long long()> clock_msec;
    };

    static constexpr int TRAINED_UNUM = 1;
    // The shot follows at this waiting decision.
    static constexpr int WAIT_DECISIONS = 4;
    // Before kick-off the stopped count numbers the decisions; the type change
    // waits for this one.
    static constexpr long TYPE_CHANGE_MIN_STOPPED = 10;
    // The simulator answers a type change at once: this only bounds a lost
    // datagram or a peer that never answers.
    static constexpr int TYPE_ANSWER_DECISIONS = 20;

    // Lines of the drill's progress go to `out`, its warnings to `err`. The
    // simulator's parameters are read from `params`, by default the
    // process's.
    ShotDrill(DrillCommands & commands, std::ostream & out, std::ostream & err,
              const vesk::ParamSources & params = vesk::ParamSources());

    // Takes the options and the run's facts and seeds the draws; before the
    // first decision.
    void start(const DrillOptions & options, const Setup & setup);

    // One decision on the world as it stands.
    void decide(const vesk::GlobalWorldModel & world);
    // An answer of the simulator ("(ok ...", "(error ...", "(warning ...").
    void takeReply(const char * msg, const vesk::GlobalWorldModel & world);
    // The run ends: a trial under way is handed on as unfinished.
    void finish(const vesk::GlobalWorldModel & world);

    Scene scene() const { return M_scene; }
    int waitCounter() const { return M_wait_counter; }
    const vesk::Vector2D & placement() const { return M_placement; }
    TypeChange typeChange() const { return M_type_change; }
    // The type asked for; -1 before it was chosen.
    int typeSent() const { return M_type_sent; }
    const vesk::TrialTracker & tracker() const { return M_tracker; }
    // Whether a measured run ended because the trained player never came.
    bool playerMissing() const { return M_player_missing; }

  private:
    // The ear of a measured run, and the warning that out cannot be seen.
    void begin();
    bool earOn() const;
    // A measured run waits for the trained player before anything is sent to
    // the field; true once he has been seen. The run ends when the wait is
    // over.
    bool playerPresent(const vesk::GlobalWorldModel & world);
    bool trainedPlayerSeen(const vesk::GlobalWorldModel & world) const;
    // Names another team on the left while the player is awaited.
    void reportStranger(const vesk::GlobalWorldModel & world);
    void endWithoutPlayer();
    long long nowMSec() const;
    // A measured run sends the type change once its moment has come and waits
    // for the answer; true once the drill may go on.
    bool typeSettled(const vesk::GlobalWorldModel & world);
    // Whether the world model holds the type sent as set by the server's
    // confirmation; the change was made for the left team's player.
    bool typeConfirmed(const vesk::GlobalWorldModel & world) const;
    // False when the command could not be sent (an id the simulator does
    // not have is not sent).
    bool sendTypeChange(const vesk::GlobalWorldModel & world);
    int chosenPlayerType();
    void settleType(const std::string & why, const vesk::GlobalWorldModel & world);

    void sampleAction(const vesk::GlobalWorldModel & world);
    void setScene();
    void waitAndShoot(const vesk::GlobalWorldModel & world);
    // Hands on the trial under way; true when the run ends with it.
    bool endTrial(vesk::TrialOutcome outcome, const vesk::GlobalWorldModel & world);
    // Whether the run has what it was asked to measure.
    bool measured(vesk::TrialOutcome outcome) const;
    double shotSpeed();
    double shotSpeedMax() const;

    DrillCommands & M_commands;
    std::ostream & M_out;
    std::ostream & M_err;
    vesk::ParamSources M_params;
    DrillOptions M_options;
    Setup M_setup;

    vesk::TrialTracker M_tracker;
    AdaptiveShotSpeed M_adaptive;
    // The adaptive choice for the shot under way; negative: drawn uniformly.
    double M_adapted_speed;

    // The trials' draws.
    boost::random::mt19937 M_engine;
    // The type's own stream: the trials' draws do not depend on it.
    boost::random::mt19937 M_type_engine;

    bool M_begun;
    bool M_player_seen;
    bool M_player_missing;
    long long M_wait_start_msec;
    std::string M_stranger_reported;  // the other team last named, if any
    TypeChange M_type_change;
    std::string M_type_team;
    int M_type_sent;
    int M_type_wait;  // decisions since the type change was sent

    Scene M_scene;
    int M_wait_counter;
    vesk::Vector2D M_placement;
};

#endif
