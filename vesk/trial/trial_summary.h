#ifndef VESK_TRIAL_TRIAL_SUMMARY_H
#define VESK_TRIAL_TRIAL_SUMMARY_H

#include <iosfwd>
#include <vector>

#include "vesk/trial/trial_record.h"
#include "vesk/trial/wilson_interval.h"

namespace vesk {

// The counts of a set of trials and what they say about the trained player:
// how often each outcome came, the reach rate with its 95 % Wilson interval,
// how many cycles reaching took, and, when the records carry them, the
// player's type in force and the range of shot speeds. Unfinished trials are counted but take
// part in no rate: the run, not the player, ended them. Records of a run
// whose shot speed adapted also carry the reach threshold estimate; the
// summary's threshold is fitted anew over every adaptive trial added, so
// that several runs merged get one fit over all their trials.
class TrialSummary {
  public:
    TrialSummary();

    void add(const TrialRecord & record);

    long count(TrialOutcome outcome) const;
    // Every trial but the unfinished ones.
    long ended() const;
    // count / ended, 0 when nothing ended.
    double share(TrialOutcome outcome) const;
    double reachRate() const { return share(TRIAL_REACHED); }
    WilsonInterval reachInterval() const;
    // 0 when no trial was reached.
    double medianCyclesToReach() const;
    double meanCyclesToReach() const;
    // Whether any record carried a threshold estimate, and the latest one
    // (the estimate of its own run so far).
    bool adaptive() const { return M_adaptive; }
    const TrialRecord & latestAdaptive() const { return M_latest_adaptive; }
    // The trained player's number, as the first record gave it.
    int unum() const { return M_unum; }
    // Whether any record named the trained player's type and how it is
    // known, and the latest that did; whether the records named different
    // types.
    bool typeKnown() const { return M_type_known; }
    const TrialRecord & latestTyped() const { return M_latest_typed; }
    bool typesDiffer() const { return M_types_differ; }
    // Whether any record carried its shot speed range, the widest range they
    // cover, and whether the records carried different ranges.
    bool speedRangeKnown() const { return M_speed_min >= 0.0; }
    double speedMin() const { return M_speed_min; }
    double speedMax() const { return M_speed_max; }
    bool speedRangesDiffer() const { return M_speed_ranges_differ; }

    // The lines the trainer prints at the end of a run and the report tool
    // prints for its files.
    void print(std::ostream & os) const;

  private:
    void addSettings(const TrialRecord & record);
    void printSettings(std::ostream & os, int unum) const;

    long M_counts[TRIAL_OUTCOME_COUNT];
    std::vector<long> M_cycles_to_reach;
    // 64 bits whatever `long` is: a record's cycles reach 1e9, so a 32-bit
    // sum would overflow at the third.
    long long M_cycles_to_reach_sum;
    int M_unum;
    bool M_adaptive;
    TrialRecord M_latest_adaptive;
    std::vector<TrialRecord> M_adaptive_records;

    void printAdaptive(std::ostream & os, int unum) const;
    bool M_type_known;
    TrialRecord M_latest_typed;
    bool M_types_differ;
    double M_speed_min;  // negative: no range known
    double M_speed_max;
    bool M_speed_ranges_differ;
};

}  // namespace vesk

#endif
