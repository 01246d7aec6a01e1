#ifndef VESK_TRIAL_TRIAL_SUMMARY_H
#define VESK_TRIAL_TRIAL_SUMMARY_H

#include <iosfwd>
#include <vector>

#include "vesk/trial/trial_record.h"
#include "vesk/trial/wilson_interval.h"

namespace vesk {

// The counts of a set of trials and what they say about the trained player:
// how often each outcome came, the reach rate with its 95 % Wilson interval
// and how many cycles reaching took. Unfinished trials are counted but take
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

    // The lines the trainer prints at the end of a run and the report tool
    // prints for its files.
    void print(std::ostream & os) const;

  private:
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
};

}  // namespace vesk

#endif
