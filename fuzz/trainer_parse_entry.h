#ifndef VESK_FUZZ_TRAINER_PARSE_ENTRY_H
#define VESK_FUZZ_TRAINER_PARSE_ENTRY_H

#include <sstream>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/param_message_entry.h"
#include "fuzz/replay_file.h"
#include "program/dastel_trainer.h"
#include "vesk/agent/trainer_agent.h"
#include "vesk/common/random_engine.h"
#include "vesk/network/basic_client.h"
#include "vesk/world/global_player_object.h"
#include "vesk/world/global_world_model.h"

namespace vesk {
namespace fuzz {

// A trainer whose decision asks the world model every question it answers and
// sends one command of each kind built from what the messages said.
class FuzzTrainer : public TrainerAgent {
  public:
    int decisions = 0;

  protected:
    // The replay needs no connection.
    bool handleStart() override { return true; }

    void actionImpl() override {
        ++decisions;
        const GlobalWorldModel & wm = world();
        VESK_FUZZ_CHECK(wm.playersLeft().size() + wm.playersRight().size() == wm.players().size());
        wm.existKickablePlayer();
        wm.getBallStatus();
        wm.canSendFreeform();
        for (int unum = 0; unum <= 12; ++unum) {
            wm.heteroID(LEFT, unum);
            wm.heteroID(RIGHT, unum);
        }
        std::ostringstream out;
        wm.print(out);

        doMoveBall(wm.ball().pos(), wm.ball().vel());
        const GlobalPlayerObject * nearest = wm.getPlayerNearestTo(wm.ball().pos());
        if (nearest != nullptr) {
            const std::string & team =
                nearest->side() == LEFT ? wm.teamNameLeft() : wm.teamNameRight();
            doMovePlayer(team, nearest->unum(), nearest->pos(), nearest->body());
            doChangePlayerType(team, nearest->unum(),
                               wm.heteroID(nearest->side(), nearest->unum()));
        }
        doChangeMode(wm.gameMode().getServerPlayMode());
        doSay(wm.teamNameLeft());
        doTeamNames();
    }
};

// A short valid opening, so that the input also meets a trainer in play.
const char OPENING[] =
    "(init ok)\n"
    "(ok team_names (team l ORVANE2007) (team r Opp))\n"
    "(see_global 0 ((g r) 52.5 0) ((g l) -52.5 0) ((b) 0 0 0 0) ((p \"ORVANE2007\" 1) -3 -37 0 "
    "0 0 0) ((p \"Opp\" 1 goalie) 3 -37 0 0 0 0))\n"
    "(hear 0 referee play_on)\n"
    "ENDOFCHARZUV\n";

// The drill's draws start from this seed for every input: otherwise they
// would follow the clock, and one input would reach other code from run to
// run.
const std::uint32_t DRILL_SEED = 1;

// The program's own drill, replaying instead of connecting.
class FuzzDrill : public DastelTrainer {
  protected:
    bool handleStart() override { return true; }
};

// Replays file through a trainer of type Agent that speaks the given
// protocol version.
template <typename Agent>
inline void runTrainer(const std::string & file, const char * version) {
    restoreParamDefaults();
    const ReplayFile replay_file(file);
    BasicClient client;
    Agent agent;
    startOffline(&client, &agent, replay_file, "--version", version);
    client.run(&agent);
    restoreParamDefaults();
}

// The input is a replay file: one message per line, "ENDOFCHARZUV" between
// the batches of one wake-up. It is read as it is and after the opening, and
// the drill decides on what it says.
inline void trainerParse(const uint8_t * data, size_t size) {
    const std::string input = bytes(data, size);
    runTrainer<FuzzTrainer>(input, "9.4");
    runTrainer<FuzzTrainer>(OPENING + input, "7");
    RandomEngine::seed(DRILL_SEED);
    runTrainer<FuzzDrill>(OPENING + input, "9.4");
}

}  // namespace fuzz
}  // namespace vesk

#endif
