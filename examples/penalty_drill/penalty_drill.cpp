// A penalty drill: the ball on the penalty spot of the right-hand goal, our
// player 1 just behind it, the opponent goalie on his goal line. A trial ends
// with the referee's goal for us (a goal) or after TRIAL_CYCLES cycles (no
// goal); each ends with one line on standard output.
//
// Usage: penalty_drill [trainer options], e.g. --port 6001
#include <iostream>
#include <string>

#include "vesk/agent/trainer_agent.h"
#include "vesk/network/basic_client.h"
#include "vesk/param/server_param.h"

namespace {

const int SHOOTER = 1;
const int GOALIE = 1;
const double SHOOTER_BEHIND = 1.0;  // metres behind the ball
const int SETTLE_DECISIONS = 3;
const long TRIAL_CYCLES = 50;

class PenaltyDrill : public vesk::TrainerAgent {
  protected:
    void actionImpl() override {
        // Goals come from the referee, heard only with the ear on.
        if (!M_ear_on) {
            M_ear_on = doEar(true);
            return;
        }
        if (world().teamNameLeft().empty() || world().teamNameRight().empty()) {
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
        const long cycles = world().time().cycle() - M_start_cycle;
        if (world().goalCount(ourSide()) > M_goals_before) {
            ++M_scored;
            endTrial("goal", cycles);
        } else if (cycles >= TRIAL_CYCLES) {
            endTrial("no goal", cycles);
        }
    }

  private:
    vesk::SideID ourSide() const {
        return world().teamNameLeft() == config().teamName() ? vesk::LEFT : vesk::RIGHT;
    }

    const std::string & opponentName() const {
        return ourSide() == vesk::LEFT ? world().teamNameRight() : world().teamNameLeft();
    }

    void startTrial() {
        ++M_trial;
        const double goal_x = vesk::ServerParam::i().pitchHalfLength();
        const vesk::Vector2D spot(goal_x - vesk::ServerParam::DEFAULT_PENALTY_SPOT_DIST, 0.0);
        doMoveBall(spot, vesk::Vector2D(0.0, 0.0));
        doMovePlayer(config().teamName(), SHOOTER, spot - vesk::Vector2D(SHOOTER_BEHIND, 0.0),
                     vesk::AngleDeg(0.0));
        doMovePlayer(opponentName(), GOALIE, vesk::Vector2D(goal_x, 0.0), vesk::AngleDeg(180.0));
        doChangeMode(vesk::PM_PlayOn);
        M_goals_before = world().goalCount(ourSide());
        M_start_cycle = world().time().cycle();
        M_settle = SETTLE_DECISIONS;
    }

    void endTrial(const char * result, long cycles) {
        std::cout << "penalty_drill: trial " << M_trial << ": " << result << " after " << cycles
                  << " cycles (" << M_scored << " goals in " << M_trial << " kicks)" << std::endl;
        startTrial();
    }

    bool M_ear_on = false;
    int M_trial = 0;
    int M_scored = 0;
    int M_goals_before = 0;
    int M_settle = 0;
    long M_start_cycle = 0;
};

}  // namespace

int main(int argc, char ** argv) {
    PenaltyDrill drill;
    vesk::BasicClient client;
    if (!drill.init(&client, argc, argv)) {
        return 1;
    }
    client.run(&drill);
    return 0;
}
