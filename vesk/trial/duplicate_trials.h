#ifndef VESK_TRIAL_DUPLICATE_TRIALS_H
#define VESK_TRIAL_DUPLICATE_TRIALS_H

#include <cstddef>
#include <vector>

#include "vesk/trial/trial_record.h"

namespace vesk {

// Keeps one record of each trial when files are merged: a file read twice,
// or two runs that drew the same seed, must not count the same trial twice
// and narrow an interval with it. A trial is its (seed, trial) pair, for the
// same team and player; the first record read wins and the order of the
// rest is kept. Records whose seed is not known (-1) or was left out, or
// whose trial number or player was left out, cannot be told apart and are all kept.
// Returns how many records were dropped.
std::size_t dropDuplicateTrials(std::vector<TrialRecord> * records);

}  // namespace vesk

#endif
