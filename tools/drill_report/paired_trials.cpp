/*
 * Pairs two record sets by their (seed, trial) key and sorts every record into exactly one bucket:
 * a counted pair, a differing pair, an unfinished pair, only in A, only in B, or an unknown key.
 * The constructor does all the pairing once. Later calls to counts() and cycleDifferences() only
 * walk the kept pairs and index back into both sets' records. sameTrial compares what was faced
 * within a fixed tolerance, and faced writes the same fields as text. Both sets are held by
 * reference, so they must outlive the object.
 */
#include "tools/drill_report/paired_trials.h"

#include <cmath>
#include <iomanip>
#include <map>
#include <sstream>
#include <utility>

namespace drill_report {

namespace {

// Shots drawn from the same seed agree to the last digit written; more
// than this is another shot.
const double SAME_SHOT_TOLERANCE = 1e-6;

typedef std::pair<long long, long> TrialKey;

// A negative seed, or a record that omits seed or trial, cannot be keyed; each such record, on
// either side, counts in unknownSeed.
bool knownKey(const vesk::TrialRecord & r) {
    return r.seed >= 0 && !r.omits("seed") && !r.omits("trial");
}

bool near(double a, double b) {
    return std::fabs(a - b) <= SAME_SHOT_TOLERANCE;
}

// Directions a whole turn apart are the same direction.
bool nearAngle(double a, double b) {
    // std::remainder folds the difference into [-180, 180], so 359.9999995 and 0 differ by
    // -0.0000005 and match.
    const double d = std::remainder(a - b, 360.0);
    return std::fabs(d) <= SAME_SHOT_TOLERANCE;
}

}  // namespace

bool endedTrial(const vesk::TrialRecord & record) {
    for (vesk::TrialOutcome o : vesk::TRIAL_OUTCOMES) {
        // An outcome that is not in TRIAL_OUTCOMES falls through to false and counts as not ended.
        if (o == record.outcome) return o != vesk::TRIAL_UNFINISHED;
    }
    return false;
}

// With an empty A, M_shots is true; otherwise A's first record decides it for the whole
// comparison.
PairedTrials::PairedTrials(const RecordSet & a, const RecordSet & b)
    : M_a(a),
      M_b(b),
      M_only_a(0),
      M_only_b(0),
      M_unfinished(0),
      M_unknown_seed(0),
      M_shots(a.empty() || a.records().front().shot) {
    // Runs after the initialiser list has zeroed every counter it adds to.
    pairUp();
}

void PairedTrials::pairUp() {
    // The first record of each trial of B; a second one of the same trial
    // (another team or player in the same files) has no partner.
    std::map<TrialKey, std::size_t> of_b;
    for (std::size_t i = 0; i < M_b.size(); ++i) {
        const vesk::TrialRecord & r = M_b.records()[i];
        if (!knownKey(r)) {
            ++M_unknown_seed;
        } else if (!of_b.emplace(TrialKey(r.seed, r.trial), i).second) {
            ++M_only_b;
        }
    }
    for (std::size_t i = 0; i < M_a.size(); ++i) {
        const vesk::TrialRecord & r = M_a.records()[i];
        if (!knownKey(r)) {
            ++M_unknown_seed;
            continue;
        }
        const auto found = of_b.find(TrialKey(r.seed, r.trial));
        if (found == of_b.end()) {
            ++M_only_a;
            continue;
        }
        const Pair pair{i, found->second};
        // Erased so that a second A record with the same key finds nothing and counts as only in
        // A; the B entries still left after the loop are added to onlyB below.
        of_b.erase(found);
        const vesk::TrialRecord & partner = M_b.records()[pair.b];
        // Sameness is checked before endedness, so a pair that differs is listed even if a trial
        // is also unfinished.
        if (!sameTrial(r, partner)) {
            M_differing.push_back(pair);
        } else if (!endedTrial(r) || !endedTrial(partner)) {
            ++M_unfinished;
        } else {
            M_pairs.push_back(pair);
        }
    }
    M_only_b += static_cast<long>(of_b.size());
}

PairedCounts PairedTrials::counts() const {
    long both = 0, only_a = 0, only_b = 0, neither = 0;
    for (const Pair & p : M_pairs) {
        const bool a = M_a.records()[p.a].outcome == vesk::TRIAL_REACHED;
        const bool b = M_b.records()[p.b].outcome == vesk::TRIAL_REACHED;
        both += a && b ? 1 : 0;
        only_a += a && !b ? 1 : 0;
        only_b += !a && b ? 1 : 0;
        neither += !a && !b ? 1 : 0;
    }
    return PairedCounts(both, only_a, only_b, neither);
}

std::vector<double> PairedTrials::cycleDifferences() const {
    std::vector<double> differences;
    for (const Pair & p : M_pairs) {
        const vesk::TrialRecord & a = M_a.records()[p.a];
        const vesk::TrialRecord & b = M_b.records()[p.b];
        if (a.outcome == vesk::TRIAL_REACHED && b.outcome == vesk::TRIAL_REACHED) {
            // Negative means B was faster: A reaching in 30 cycles and B in 24 gives -6.
            differences.push_back(static_cast<double>(b.cycles) - static_cast<double>(a.cycles));
        }
    }
    return differences;
}

bool PairedTrials::sameTrial(const vesk::TrialRecord & a, const vesk::TrialRecord & b) {
    // A shot and another drill's start never match.
    if (a.shot != b.shot) return false;
    if (a.shot) {
        return near(a.place_x, b.place_x) && near(a.place_y, b.place_y) &&
               near(a.shot_speed, b.shot_speed) && nearAngle(a.shot_dir, b.shot_dir);
    }
    return near(a.ball_start_x, b.ball_start_x) && near(a.ball_start_y, b.ball_start_y) &&
           near(a.ball_start_vx, b.ball_start_vx) && near(a.ball_start_vy, b.ball_start_vy);
}

std::string PairedTrials::faced(const vesk::TrialRecord & r) {
    std::ostringstream os;
    os << std::fixed << std::setprecision(2);
    if (r.shot) {
        os << "place " << r.place_x << ',' << r.place_y << " speed " << r.shot_speed
           << std::setprecision(1) << " dir " << r.shot_dir;
    } else {
        os << "ball " << r.ball_start_x << ',' << r.ball_start_y << " velocity " << r.ball_start_vx
           << ',' << r.ball_start_vy;
    }
    return os.str();
}

}  // namespace drill_report
