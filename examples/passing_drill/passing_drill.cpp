// A passing drill: the ball at the feet of one teammate, a second teammate
// 15 m away. A trial ends when the second can kick the ball (success), when
// an opponent can (failure) or after TRIAL_CYCLES cycles (timeout); each ends
// with one line on standard output.
//
// Usage: passing_drill [trainer options], e.g. --port 6001 --use_ear on
#include <iostream>

#include "vesk/agent/trainer_agent.h"
#include "vesk/network/basic_client.h"

namespace {

const int PASSER = 2;
const int RECEIVER = 3;
const vesk::Vector2D PASSER_POS(-10.0, 0.0);
const vesk::Vector2D BALL_POS(-9.3, 0.0);  // in front of him, within his reach
const vesk::Vector2D RECEIVER_POS(5.0, 0.0);
// Decisions after the new scene before the drill looks at the world again:
// the sights already on the way still show the old one.
const int SETTLE_DECISIONS = 3;
const long TRIAL_CYCLES = 100;

class PassingDrill : public vesk::TrainerAgent {
  protected:
    void actionImpl() override {
        // The team names tell which side our players are on.
        if (world().teamNameLeft().empty()) {
            doTeamNames();
            return;
        }
        if (M_settle > 0) {
            --M_settle;
            return;
        }
        if (M_trial == 0) {
            startTrial();
            return;
        }
        const vesk::SideID our_side =
            world().teamNameLeft() == config().teamName() ? vesk::LEFT : vesk::RIGHT;
        const vesk::GlobalPlayerObject * kicker = world().kickablePlayer();
        const long cycles = world().time().cycle() - M_start_cycle;
        // The receiver may kick it even with the passer still beside it; an
        // opponent wins it only as the nearest of those who can kick it.
        if (world().canKick(our_side, RECEIVER)) {
            ++M_successes;
            endTrial("success", cycles);
        } else if (kicker != nullptr && kicker->side() != our_side) {
            endTrial("failure", cycles);
        } else if (cycles >= TRIAL_CYCLES) {
            endTrial("timeout", cycles);
        }
    }

  private:
    void startTrial() {
        ++M_trial;
        doMoveBall(BALL_POS, vesk::Vector2D(0.0, 0.0));
        doMovePlayer(config().teamName(), PASSER, PASSER_POS, vesk::AngleDeg(0.0));
        doMovePlayer(config().teamName(), RECEIVER, RECEIVER_POS, vesk::AngleDeg(180.0));
        doChangeMode(vesk::PM_PlayOn);
        M_start_cycle = world().time().cycle();
        M_settle = SETTLE_DECISIONS;
    }

    void endTrial(const char * result, long cycles) {
        std::cout << "passing_drill: trial " << M_trial << ": " << result << " after " << cycles
                  << " cycles (" << M_successes << " of " << M_trial << " passes arrived)"
                  << std::endl;
        startTrial();
    }

    int M_trial = 0;
    int M_successes = 0;
    int M_settle = 0;
    long M_start_cycle = 0;
};

}  // namespace

int main(int argc, char ** argv) {
    PassingDrill drill;
    vesk::BasicClient client;
    if (!drill.init(&client, argc, argv)) {
        return 1;
    }
    client.run(&drill);
    return 0;
}
