// A passing drill: the ball at the feet of one teammate, a second teammate
// (the trained player) DISTANCE_MIN to DISTANCE_MAX metres away, ahead of
// him or to one side. A trial ends when the second can kick the ball
// (reached: the pass arrived), when an opponent can (intercepted) or after
// TRIAL_CYCLES cycles (timeout); each ends with one line on standard output
// and, with --stats_file, one record whose vars hold the receiver's distance
// and side. The run ends after --trials trials, or with the game, and prints
// the summary of its trials.
//
// Usage: passing_drill [--trials N] [--random_seed S] [--stats_file FILE]
//                      [trainer options], e.g. --port 6001 --use_ear on
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "vesk/agent/trainer_agent.h"
#include "vesk/network/basic_client.h"
#include "vesk/trial/trial_record_writer.h"
#include "vesk/trial/trial_summary.h"
#include "vesk/trial/trial_tracker.h"

namespace {

const int PASSER = 2;
const int RECEIVER = 3;
const vesk::Vector2D PASSER_POS(-10.0, 0.0);
const vesk::Vector2D BALL_POS(-9.3, 0.0);  // in front of him, within his reach
const double DISTANCE_MIN = 13.0;
const double DISTANCE_MAX = 16.0;
// Where the receiver stands, seen from the passer: ahead, or 20 degrees to
// either side (y grows down the screen, so "left" is negative).
const char * const SIDES[] = {"left", "ahead", "right"};
const double SIDE_ANGLES[] = {-20.0, 0.0, 20.0};
// Decisions after the new scene before the drill looks at the world again:
// the sights already on the way still show the old one.
const int SETTLE_DECISIONS = 3;
const int TRIAL_CYCLES = 100;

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
            std::cerr << "passing_drill: " << name << " cannot be \"" << value << '"' << std::endl;
            return false;
        }
    }
    rest->push_back(nullptr);
    return true;
}

class PassingDrill : public vesk::TrainerAgent {
  public:
    explicit PassingDrill(const DrillOptions & options) : M_options(options) {
        if (M_options.seed < 0) M_options.seed = std::random_device()() & 0x7fffffff;
        M_random.seed(static_cast<std::mt19937::result_type>(M_options.seed));
        M_tracker.setSeed(M_options.seed);
        M_tracker.setTrialCycles(TRIAL_CYCLES);
        // The passer stands at the ball: whoever can kick it is no end, only
        // the receiver and the opponents are.
        M_tracker.setBuiltInEnds(vesk::TrialTracker::END_ALL & ~vesk::TrialTracker::END_KICKABLE);
        M_tracker.setEndCondition([this](const vesk::GlobalWorldModel & w) { return passEnd(w); });
    }

    // False when the statistics file cannot be opened.
    bool openRecords() {
        return M_options.stats_file.empty() || M_writer.open(M_options.stats_file);
    }

  protected:
    void actionImpl() override {
        if (done()) return;
        // The team names tell which side our players are on.
        if (world().teamNameLeft().empty()) {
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

    // The receiver may kick it even with the passer still beside it; an
    // opponent wins it only as the nearest of those who can kick it.
    vesk::TrialOutcome passEnd(const vesk::GlobalWorldModel & w) const {
        if (w.canKick(ourSide(), RECEIVER)) return vesk::TRIAL_REACHED;
        const vesk::GlobalPlayerObject * kicker = w.kickablePlayer();
        if (kicker != nullptr && kicker->side() != ourSide()) return vesk::TRIAL_INTERCEPTED;
        return vesk::TRIAL_NONE;
    }

    void startTrial() {
        // Half-metre steps: a report's bins then hold whole distances.
        const double distance = std::round(std::uniform_real_distribution<double>(
                                               DISTANCE_MIN, DISTANCE_MAX)(M_random) *
                                           2.0) /
                                2.0;
        const int side = std::uniform_int_distribution<int>(0, 2)(M_random);
        const vesk::AngleDeg angle(SIDE_ANGLES[side]);
        const vesk::Vector2D receiver =
            PASSER_POS + vesk::Vector2D(distance * angle.cos(), distance * angle.sin());

        vesk::TrialTracker::Start start;
        start.ball_pos = BALL_POS;
        start.ball_vel = vesk::Vector2D(0.0, 0.0);
        start.vars.set("distance", distance);
        start.vars.set("side", SIDES[side]);
        M_tracker.setVersion(config().version());
        M_tracker.setTrainedPlayer(config().teamName(), RECEIVER);
        M_tracker.start(world(), start);

        doMoveBall(BALL_POS, vesk::Vector2D(0.0, 0.0));
        doMovePlayer(config().teamName(), PASSER, PASSER_POS, vesk::AngleDeg(0.0));
        doMovePlayer(config().teamName(), RECEIVER, receiver, angle + 180.0);
        doChangeMode(vesk::PM_PlayOn);
        M_settle = SETTLE_DECISIONS;
    }

    void endTrial(vesk::TrialOutcome outcome) {
        const vesk::TrialRecord & record = M_tracker.finish(outcome, world());
        keep(record);
        const char * result = outcome == vesk::TRIAL_REACHED       ? "success"
                              : outcome == vesk::TRIAL_INTERCEPTED ? "failure"
                                                                   : "timeout";
        std::cout << "passing_drill: trial " << record.trial << ": " << result << " after "
                  << record.cycles << " cycles (" << M_summary.count(vesk::TRIAL_REACHED) << " of "
                  << record.trial << " passes arrived)" << std::endl;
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
    int M_settle = 0;
};

}  // namespace

int main(int argc, char ** argv) {
    DrillOptions options;
    std::vector<char *> rest;
    if (!takeOptions(argc, argv, &options, &rest)) {
        return 1;
    }
    PassingDrill drill(options);
    vesk::BasicClient client;
    if (!drill.init(&client, static_cast<int>(rest.size()) - 1, rest.data()) ||
        !drill.openRecords()) {
        return 1;
    }
    client.run(&drill);
    return 0;
}
