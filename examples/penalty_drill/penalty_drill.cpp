// A penalty drill: the ball DISTANCE_MIN to DISTANCE_MAX metres straight out
// from the right-hand goal, our player 1 just behind it, the opponent goalie
// on his goal line. A trial ends with the referee's goal for us (reached),
// another decision of the referee (out) or after TRIAL_CYCLES cycles
// (timeout); each ends with one line on standard output and, with
// --stats_file, one record whose vars hold the distance. The run ends after
// --trials trials, or with the game, and prints the summary of its trials.
//
// Usage: penalty_drill [--trials N] [--random_seed S] [--stats_file FILE]
//                      [trainer options], e.g. --port 6001
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "vesk/agent/trainer_agent.h"
#include "vesk/network/basic_client.h"
#include "vesk/param/server_param.h"
#include "vesk/trial/trial_record_writer.h"
#include "vesk/trial/trial_summary.h"
#include "vesk/trial/trial_tracker.h"

namespace {

const int SHOOTER = 1;
const int GOALIE = 1;
const double SHOOTER_BEHIND = 1.0;  // metres behind the ball
const double DISTANCE_MIN = 9.0;    // from the goal line
const double DISTANCE_MAX = 13.0;
const int SETTLE_DECISIONS = 3;
const int TRIAL_CYCLES = 50;

// The drill's own options; the rest are the trainer's.
struct DrillOptions {
    long trials = 0;      // 0: until the game ends
    long long seed = -1;  // -1: a fresh one, written in every record
    std::string stats_file;
};

// Takes the drill's options out of argv (as "--name value" or
// "--name=value") and leaves the others in `rest`; false, with one line
// saying why, for a value that does not read.
bool takeOptions(int argc, char ** argv, DrillOptions * options, std::vector<char *> * rest) {
    rest->push_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        const std::string::size_type eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        if (name != "--trials" && name != "--random_seed" && name != "--stats_file") {
            if (arg == "--help" || arg == "-h") {
                std::cout << "Drill options:\n  --trials N         end after N trials (default: "
                             "with the game)\n  --random_seed S    seed of the draws (default: a "
                             "fresh one)\n  --stats_file FILE  append one record per trial\n";
            }
            rest->push_back(argv[i]);
            continue;
        }
        if (eq != std::string::npos) {
            value = arg.substr(eq + 1);
        } else if (i + 1 < argc) {
            value = argv[++i];
        }
        char * end = nullptr;
        if (name == "--stats_file") {
            options->stats_file = value;
        } else if (name == "--trials") {
            options->trials = std::strtol(value.c_str(), &end, 10);
        } else {
            options->seed = std::strtoll(value.c_str(), &end, 10);
        }
        if (end && (value.empty() || *end != '\0' || options->trials < 0 || options->seed < -1)) {
            std::cerr << "penalty_drill: " << name << " cannot be \"" << value << '"' << std::endl;
            return false;
        }
    }
    rest->push_back(nullptr);
    return true;
}

class PenaltyDrill : public vesk::TrainerAgent {
  public:
    explicit PenaltyDrill(const DrillOptions & options) : M_options(options) {
        if (M_options.seed < 0) M_options.seed = std::random_device()() & 0x7fffffff;
        M_random.seed(static_cast<std::mt19937::result_type>(M_options.seed));
        M_tracker.setSeed(M_options.seed);
        M_tracker.setTrialCycles(TRIAL_CYCLES);
        // The shooter starts with the ball in reach, and a ball in the goal
        // is a goal, not a ball off the pitch: only the referee and the
        // clock end a trial, besides the goal.
        M_tracker.setBuiltInEnds(vesk::TrialTracker::END_REFEREE | vesk::TrialTracker::END_TIMEOUT);
        M_tracker.setEndCondition([this](const vesk::GlobalWorldModel & w) {
            return w.goalCount(ourSide()) > M_goals_before ? vesk::TRIAL_REACHED : vesk::TRIAL_NONE;
        });
    }

    // False when the statistics file cannot be opened.
    bool openRecords() {
        return M_options.stats_file.empty() || M_writer.open(M_options.stats_file);
    }

  protected:
    void actionImpl() override {
        if (done()) return;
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
        if (!M_tracker.underWay()) {
            startTrial();
            return;
        }
        const vesk::TrialOutcome outcome = M_tracker.check(world());
        if (outcome != vesk::TRIAL_NONE) {
            endTrial(outcome);
        }
    }

    void handleExit() override {
        // A trial the game's end cut short counts, in no rate.
        if (M_tracker.underWay()) keep(M_tracker.finish(vesk::TRIAL_UNFINISHED, world()));
        M_summary.print(std::cout);
        vesk::TrainerAgent::handleExit();
    }

  private:
    vesk::SideID ourSide() const {
        return world().teamNameLeft() == config().teamName() ? vesk::LEFT : vesk::RIGHT;
    }

    const std::string & opponentName() const {
        return ourSide() == vesk::LEFT ? world().teamNameRight() : world().teamNameLeft();
    }

    void startTrial() {
        // Half-metre steps: a report's bins then hold whole distances.
        const double distance = std::round(std::uniform_real_distribution<double>(
                                               DISTANCE_MIN, DISTANCE_MAX)(M_random) *
                                           2.0) /
                                2.0;
        const double goal_x = vesk::ServerParam::i().pitchHalfLength();
        const vesk::Vector2D ball(goal_x - distance, 0.0);

        vesk::TrialTracker::Start start;
        start.ball_pos = ball;
        start.ball_vel = vesk::Vector2D(0.0, 0.0);
        start.vars.set("distance", distance);
        M_tracker.setVersion(config().version());
        M_tracker.setTrainedPlayer(config().teamName(), SHOOTER);
        M_tracker.start(world(), start);

        doMoveBall(ball, vesk::Vector2D(0.0, 0.0));
        doMovePlayer(config().teamName(), SHOOTER, ball - vesk::Vector2D(SHOOTER_BEHIND, 0.0),
                     vesk::AngleDeg(0.0));
        doMovePlayer(opponentName(), GOALIE, vesk::Vector2D(goal_x, 0.0), vesk::AngleDeg(180.0));
        doChangeMode(vesk::PM_PlayOn);
        M_goals_before = world().goalCount(ourSide());
        M_settle = SETTLE_DECISIONS;
    }

    void endTrial(vesk::TrialOutcome outcome) {
        const vesk::TrialRecord & record = M_tracker.finish(outcome, world());
        keep(record);
        std::cout << "penalty_drill: trial " << record.trial << ": "
                  << (outcome == vesk::TRIAL_REACHED ? "goal" : "no goal") << " after "
                  << record.cycles << " cycles (" << M_summary.count(vesk::TRIAL_REACHED)
                  << " goals in " << record.trial << " kicks)" << std::endl;
        if (done()) {
            M_client->requestStop();  // the run ends after this wake-up
            return;
        }
        startTrial();
    }

    bool done() const { return M_options.trials > 0 && M_tracker.endedCount() >= M_options.trials; }

    void keep(const vesk::TrialRecord & record) {
        M_summary.add(record);
        if (M_writer.isOpen() && !M_writer.write(record)) {
            M_client->requestStop();  // a run that cannot keep its records ends
        }
    }

    DrillOptions M_options;
    std::mt19937 M_random;
    vesk::TrialTracker M_tracker;
    vesk::TrialSummary M_summary;
    vesk::TrialRecordWriter M_writer;
    bool M_ear_on = false;
    int M_goals_before = 0;
    int M_settle = 0;
};

}  // namespace

int main(int argc, char ** argv) {
    DrillOptions options;
    std::vector<char *> rest;
    if (!takeOptions(argc, argv, &options, &rest)) {
        return 1;
    }
    PenaltyDrill drill(options);
    vesk::BasicClient client;
    if (!drill.init(&client, static_cast<int>(rest.size()) - 1, rest.data()) ||
        !drill.openRecords()) {
        return 1;
    }
    client.run(&drill);
    return 0;
}
