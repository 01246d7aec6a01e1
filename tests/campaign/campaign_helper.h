#ifndef VESK_TESTS_CAMPAIGN_CAMPAIGN_HELPER_H
#define VESK_TESTS_CAMPAIGN_CAMPAIGN_HELPER_H

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "vesk/trial/trial_record.h"

namespace campaign_test {

// The drill_campaign program of this build.
std::string campaignPath();

// How a campaign run to its end ended: status -1 when it could not be run or
// did not end within the limit.
struct Finished {
    int status = -1;
    std::string out;
    std::string err;
};

const int DEFAULT_RUN_LIMIT_MSEC = 60000;
// The trials of each run of standinArgs().
const int STANDIN_TRIALS = 3;

// The options of a small, fast campaign on the stand-in into `out`, then
// `more`.
std::vector<std::string> standinArgs(const std::string & out, int runs,
                                     const std::vector<std::string> & more = {});

// Runs the program at args[0] to its end, at most `limit_msec`.
Finished runToEnd(const std::vector<std::string> & args, int limit_msec = DEFAULT_RUN_LIMIT_MSEC);

// The records of a statistics file; each line must read.
std::vector<vesk::TrialRecord> readRecords(const std::string & path);
nlohmann::json readManifest(const std::string & out);
// The status of each run of a campaign of one unnamed player as it stands
// while the campaign runs: its manifest's, changed by every line of its
// journal that reads.
std::map<int, std::string> liveStatuses(const std::string & out);

// The processes whose environment names a run folder below `out`: every
// program a campaign starts, and what they start, carries it.
std::vector<int> processesOf(const std::string & out);

// The whole line a campaign printed when run `run` (seed `seed`) ended, or
// "" when it printed none.
std::string runLine(const std::string & out, int run, long seed);
// True when `line` is `head` followed by what every ended run's line says
// after its outcome: its trials, its reach rate and the campaign's counts.
bool endsAsARunLine(const std::string & line, const std::string & head);

}  // namespace campaign_test

#endif
