#ifndef VESK_PROGRAM_DASTEL_TRAINER_H
#define VESK_PROGRAM_DASTEL_TRAINER_H

#include "vesk/agent/trainer_agent.h"

// The training drill for player 1 of the configured team, repeated without
// end: ball at rest on the centre spot, the player on a random point 20 m
// away facing it, "move player" said, four decisions of waiting, then the ball
// shot from the centre roughly towards the player. As soon as any player can
// kick the ball the scene is set again. Once, before kick-off, left player 1
// gets a random player type.
class DastelTrainer : public vesk::TrainerAgent {
  public:
    DastelTrainer();

  protected:
    bool initImpl(vesk::CmdLineParser & cmd_parser) override;
    void actionImpl() override;

  private:
    void sampleAction();
};

#endif
