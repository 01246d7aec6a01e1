/*
 * Compacts the vector in place in one pass: `kept` trails the scan, each surviving record is moved
 * down to it, and the tail is erased at the end, so survivors keep their order.
 */
#include "vesk/trial/duplicate_trials.h"

#include <set>
#include <string>
#include <tuple>

namespace vesk {

namespace {

bool identified(const TrialRecord & record) {
    return record.seed >= 0 && !record.omits("seed") && !record.omits("trial") &&
           !record.omits("unum");
}

}  // namespace

std::size_t dropDuplicateTrials(std::vector<TrialRecord> * records) {
    typedef std::tuple<long long, long, std::string, int> Key;
    std::set<Key> seen;
    std::vector<TrialRecord>::iterator kept = records->begin();
    for (std::vector<TrialRecord>::iterator it = records->begin(); it != records->end(); ++it) {
        // insert() fails for a key already seen, so a later duplicate is skipped; an unidentified
        // record short-circuits and never enters the set.
        if (identified(*it) && !seen.insert(Key(it->seed, it->trial, it->team, it->unum)).second) {
            continue;
        }
        if (kept != it) *kept = std::move(*it);
        ++kept;
    }
    const std::size_t dropped = static_cast<std::size_t>(records->end() - kept);
    records->erase(kept, records->end());
    return dropped;
}

}  // namespace vesk
