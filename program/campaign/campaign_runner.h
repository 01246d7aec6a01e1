#ifndef VESK_PROGRAM_CAMPAIGN_CAMPAIGN_RUNNER_H
#define VESK_PROGRAM_CAMPAIGN_CAMPAIGN_RUNNER_H

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "program/campaign/campaign_options.h"
#include "program/campaign/manifest.h"
#include "program/campaign/port_finder.h"
#include "program/campaign/progress_line.h"
#include "program/campaign/run_execution.h"
#include "program/campaign/run_plan.h"
#include "vesk/trial/trial_record.h"

namespace campaign {

// Runs every run of the manifest not yet completed, --jobs at a time, the
// players taking turns run by run (so that a campaign cut short leaves
// comparable halves), each attempted up to 1 + --retries times with its own
// seed, and records every change of a run's state in the manifest's
// journal. A run completes only when its trainer ended well and its records
// are whole (RecordCheck). Once
// `stop` is true no run starts and the runs under way are cut short; they
// stay pending for the next campaign on the same folder.
class CampaignRunner {
  public:
    CampaignRunner(const CampaignOptions & options, const RunPlan & plan, Manifest & manifest,
                   CampaignProgress & progress, const std::atomic<bool> & stop);

    // False when the journal could not be written at some point.
    bool run();

  private:
    void work();
    bool nextRun(RunUnit * unit);
    void runOne(const RunUnit & unit);
    // Reads the run's records into `records`; a run whose records are not
    // whole fails, with the reason.
    void checkRecords(const std::string & stats_file, RunResult * result,
                      std::vector<vesk::TrialRecord> * records) const;
    // Empties the run's folder for a new attempt, keeping what attempt
    // `previous` left in its attempt-N folder, or throwing it away when
    // `discard`. False, with the failure in `result`, when it cannot.
    bool emptyFolder(const std::string & dir, int previous, bool discard, RunResult * result);
    // Adds the reason of the attempt just failed to the run's entry; saved
    // with the run's end or its next attempt.
    void recordFailure(const RunUnit & unit, const std::string & reason);
    void uncountAttempt(const RunUnit & unit);
    // Records the state of `unit`; the caller holds M_mutex.
    void recordLocked(const RunUnit & unit);
    long trialsRunning();
    // The first run started carries the first-run check.
    FirstRunCheck * claimFirstCheck();

    const CampaignOptions & M_options;
    const RunPlan & M_plan;
    Manifest & M_manifest;
    CampaignProgress & M_progress;
    const std::atomic<bool> & M_stop;
    PortFinder M_ports;
    std::mutex M_mutex;
    std::vector<RunUnit> M_queue;
    std::size_t M_next = 0;
    bool M_saved = true;
    FirstRunCheck M_first_check;
    bool M_first_claimed = false;
};

}  // namespace campaign

#endif
