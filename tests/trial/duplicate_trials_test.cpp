/*
 * Tests that dropDuplicateTrials removes later records that repeat the seed, trial number, team
 * and player number of an earlier record, keeps the first such record in its original place, and
 * returns how many it dropped. A seed of -1, or a record with its trial marked omitted, is never
 * matched, and a second pass drops nothing.
 */
#include "vesk/trial/duplicate_trials.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesk {
namespace {

// Sets only the fields the duplicate key and the checks use; the others keep TrialRecord's
// defaults.
TrialRecord trial(long long seed, long number, TrialOutcome outcome, const std::string & team = "T",
                  int unum = 1) {
    TrialRecord r;
    r.seed = seed;
    r.trial = number;
    r.outcome = outcome;
    r.team = team;
    r.unum = unum;
    return r;
}

TEST(DuplicateTrialsTest, TheFirstRecordOfEachTrialIsKeptInOrder) {
    std::vector<TrialRecord> records = {
        trial(7, 1, TRIAL_REACHED),          // kept
        trial(7, 2, TRIAL_OUT),              // kept
        trial(8, 1, TRIAL_TIMEOUT),          // another seed: kept
        trial(7, 1, TRIAL_INTERCEPTED),      // the same trial again: dropped
        trial(7, 1, TRIAL_REACHED, "U"),     // another team: kept
        trial(7, 1, TRIAL_REACHED, "T", 2),  // another player: kept
        trial(7, 2, TRIAL_OUT),              // dropped
        trial(-1, 1, TRIAL_OUT),             // seed not known: kept
        trial(-1, 1, TRIAL_OUT),             // kept too
    };
    TrialRecord left_out = trial(7, 1, TRIAL_OUT);
    // Marking the trial number as omitted leaves this record with the same key as the first, yet
    // it must survive.
    left_out.omitted = {"trial"};
    records.push_back(left_out);  // cannot be told apart: kept

    // Only the fourth and seventh records go. The fourth differs from the first only in outcome,
    // so outcome is not part of the key.
    EXPECT_EQ(2u, dropDuplicateTrials(&records));
    // Holds just the fields compared per kept record, in the order the survivors must keep.
    struct Kept {
        long long seed;
        long trial;
        TrialOutcome outcome;
        std::string team;
        int unum;
    };
    const std::vector<Kept> expected = {
        {7, 1, TRIAL_REACHED, "T", 1}, {7, 2, TRIAL_OUT, "T", 1},     {8, 1, TRIAL_TIMEOUT, "T", 1},
        {7, 1, TRIAL_REACHED, "U", 1}, {7, 1, TRIAL_REACHED, "T", 2}, {-1, 1, TRIAL_OUT, "T", 1},
        {-1, 1, TRIAL_OUT, "T", 1},    {7, 1, TRIAL_OUT, "T", 1},
    };
    ASSERT_EQ(expected.size(), records.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].seed, records[i].seed);
        EXPECT_EQ(expected[i].trial, records[i].trial);
        EXPECT_EQ(expected[i].outcome, records[i].outcome);
        EXPECT_EQ(expected[i].team, records[i].team);
        EXPECT_EQ(expected[i].unum, records[i].unum);
    }
    // Nothing more to drop the second time.
    EXPECT_EQ(0u, dropDuplicateTrials(&records));
    EXPECT_EQ(expected.size(), records.size());
}

}  // namespace
}  // namespace vesk
