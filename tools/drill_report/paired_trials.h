#ifndef VESK_TOOLS_DRILL_REPORT_PAIRED_TRIALS_H
#define VESK_TOOLS_DRILL_REPORT_PAIRED_TRIALS_H

#include <cstddef>
#include <string>
#include <vector>

#include "tools/drill_report/paired_counts.h"
#include "tools/drill_report/record_set.h"
#include "vesk/trial/trial_record.h"

namespace drill_report {

// Two players' records of the same seeded runs, paired trial by trial: a
// seeded run draws the same shots whoever plays, so the records of A and B
// with the same (seed, trial) faced the same shot. Whether they did is
// checked, never assumed: a shot's placement, speed and direction (within
// 1e-6), or another drill's ball start and velocity, must agree, and a pair
// that differs is set aside and listed.
//
// What takes part in no pair is counted: records whose partner differs,
// records with no partner on the other side, pairs where either trial did
// not end (unfinished: the run, not the player, ended it), and records whose
// seed or trial is not known. "Reached" is what the single summary counts
// as reached; every other ended outcome is not reached.
class PairedTrials {
  public:
    // Indices into the two sets' records.
    struct Pair {
        std::size_t a;
        std::size_t b;
    };

    PairedTrials(const RecordSet & a, const RecordSet & b);

    // The pairs that count, in A's order.
    const std::vector<Pair> & pairs() const { return M_pairs; }
    // The pairs whose trials differ, in A's order.
    const std::vector<Pair> & differing() const { return M_differing; }
    long onlyA() const { return M_only_a; }
    long onlyB() const { return M_only_b; }
    // Pairs of the same trial where either did not end.
    long unfinished() const { return M_unfinished; }
    // Records of either side that cannot be paired: their seed or trial
    // number is not known.
    long unknownSeed() const { return M_unknown_seed; }
    // Whether the records are shots (the shooting drill's) rather than
    // other drills' starts: as the first record of A says.
    bool shots() const { return M_shots; }

    PairedCounts counts() const;
    // B's cycles to reach minus A's, over the pairs both reached.
    std::vector<double> cycleDifferences() const;

    const RecordSet & a() const { return M_a; }
    const RecordSet & b() const { return M_b; }

    // Whether two records faced the same trial.
    static bool sameTrial(const vesk::TrialRecord & a, const vesk::TrialRecord & b);
    // What a record faced, in words: "place 10.00,5.00 speed 2.10 dir 30.0"
    // for a shot, "ball 1.00,2.00 velocity 0.50,0.00" for a start.
    static std::string faced(const vesk::TrialRecord & record);

  private:
    void pairUp();

    const RecordSet & M_a;
    const RecordSet & M_b;
    std::vector<Pair> M_pairs;
    std::vector<Pair> M_differing;
    long M_only_a;
    long M_only_b;
    long M_unfinished;
    long M_unknown_seed;
    bool M_shots;
};

// Whether a trial ended with an outcome that counts in the reach rate.
bool endedTrial(const vesk::TrialRecord & record);

}  // namespace drill_report

#endif
