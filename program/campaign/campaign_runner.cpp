/*
 * Runs the manifest's unfinished runs on worker threads that share one queue, plus a refresher
 * thread that redraws the progress line. Each worker takes the next unit in turn and makes
 * attempts until one succeeds, is interrupted, or retries run out. Every change to a manifest
 * entry, and every journal write, happens under M_mutex. Port clashes are retried without using up
 * a retry. M_saved turns false once any journal write fails.
 */
#include "program/campaign/campaign_runner.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "program/campaign/command_words.h"
#include "program/campaign/record_check.h"
#include "program/campaign/run_execution.h"
#include "program/campaign/run_folder.h"
#include "vesk/trial/trial_summary.h"

namespace campaign {

namespace {

const int REFRESH_MSEC = 500;
// Port clashes are tried again at once and cost no retry; this many in a row
// means something holds ports for good.
const int MAX_PORT_CLASHES = 20;

}  // namespace

CampaignRunner::CampaignRunner(const CampaignOptions & options, const RunPlan & plan,
                               Manifest & manifest, CampaignProgress & progress,
                               const std::atomic<bool> & stop)
    : M_options(options),
      M_plan(plan),
      M_manifest(manifest),
      M_progress(progress),
      M_stop(stop),
      M_first_check(plan.teamName(),
                    [&progress](const std::string & line) { progress.note(line); }) {
    // Completed entries are left out; the queue keeps the order in which entries() lists them.
    for (const auto & entry : manifest.entries()) {
        if (!entry.second.completed()) M_queue.push_back(entry.first);
    }
}

bool CampaignRunner::run() {
    std::vector<std::thread> workers;
    // No more workers than pending runs: for example, jobs 4 with 2 pending runs starts 2 workers,
    // and 0 pending runs starts none.
    const std::size_t jobs = std::min<std::size_t>(M_options.jobs, M_queue.size());
    for (std::size_t i = 0; i < jobs; ++i) workers.emplace_back(&CampaignRunner::work, this);
    // The workers stay until the end: their children die with the thread
    // that started them.
    std::atomic<bool> all_done(false);
    // Redraws only when progress goes to a terminal. all_done is set only after every worker has
    // joined, so the last redraw can still see running entries.
    std::thread refresher([this, &all_done] {
        while (!all_done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(REFRESH_MSEC));
            if (M_progress.terminal()) M_progress.refresh(trialsRunning());
        }
    });
    for (std::thread & worker : workers) worker.join();
    all_done = true;
    refresher.join();
    return M_saved;
}

void CampaignRunner::work() {
    RunUnit unit;
    while (!M_stop && nextRun(&unit)) runOne(unit);
}

// M_next moves forward under the lock, so each queued unit goes to exactly one worker.
bool CampaignRunner::nextRun(RunUnit * unit) {
    std::lock_guard<std::mutex> lock(M_mutex);
    if (M_next >= M_queue.size()) return false;
    *unit = M_queue[M_next++];
    return true;
}

void CampaignRunner::runOne(const RunUnit & unit) {
    M_progress.runStarted();
    // Only the first runOne to reach this line gets the check; every later run gets nullptr.
    FirstRunCheck * const check = claimFirstCheck();
    RunResult result;
    std::vector<vesk::TrialRecord> records;
    int clashes = 0;
    bool discard = false;  // what the last attempt left does not count
    for (int attempt = 0; attempt <= M_options.retries && !M_stop; ++attempt) {
        PortTriple ports;
        // Having no ports uses up an attempt. The entry is left untouched and no failure is
        // recorded for it.
        if (!M_ports.find(&ports)) {
            result.reason = "no free ports on 127.0.0.1";
            continue;
        }
        const RunSetup setup = M_plan.setup(unit, ports);
        int previous = 0;
        {
            std::lock_guard<std::mutex> lock(M_mutex);
            RunEntry & e = M_manifest.entry(unit);
            previous = e.attempts;
            e.ports = ports;
            e.simulator_command = quotedCommandLine(setup.simulator);
            e.player_command = quotedCommandLine(setup.player);
            e.trainer_command = quotedCommandLine(setup.trainer);
            e.status = RunEntry::RUNNING;
            e.reason.clear();
            e.log_tail.clear();
            e.attempts += 1;
            e.started = utcNow();
            e.ended.clear();
            recordLocked(unit);
        }
        if (emptyFolder(setup.dir, previous, discard, &result)) {
            RunExecution execution(setup, M_options.run_timeout, M_stop);
            if (check && !check->said()) execution.watch(check);
            result = execution.execute();
            // An interrupted run's records are not read.
            if (!result.interrupted) checkRecords(setup.stats_file, &result, &records);
        }
        discard = false;
        if (result.ok || result.interrupted) break;
        // A clash is undone in the manifest and in the loop: with retries 0, attempt drops to -1,
        // then the loop's increment brings it back to 0. The next attempt throws away what this
        // one left. clashes is never reset, so the run's 21st clash counts as an ordinary failure.
        if (result.port_clash && ++clashes <= MAX_PORT_CLASHES) {
            uncountAttempt(unit);
            --attempt;
            discard = true;
        } else {
            recordFailure(unit, result.reason);
        }
    }
    // The reason is empty only when no attempt set one, which means the stop came before the
    // loop's first pass.
    if (M_stop && !result.ok && result.reason.empty()) {
        // Stopped before its first attempt.
        result.interrupted = true;
        result.reason = RunEntry::INTERRUPTED;
    }
    // Ports are irrelevant here; this setup is used only for the run's seed.
    const RunSetup setup = M_plan.setup(unit, PortTriple());
    vesk::TrialSummary summary;
    for (const vesk::TrialRecord & record : records) summary.add(record);
    const long reached = summary.count(vesk::TRIAL_REACHED);
    const long ended = summary.ended();
    {
        std::lock_guard<std::mutex> lock(M_mutex);
        RunEntry & e = M_manifest.entry(unit);
        // An interrupted run goes back to PENDING, so a later campaign on the same folder runs it
        // again.
        e.status = result.ok            ? RunEntry::COMPLETED
                   : result.interrupted ? RunEntry::PENDING
                                        : RunEntry::FAILED;
        e.reason = result.ok ? "" : result.reason;
        e.log_tail = result.log_tail;
        e.trials = result.trials;
        e.ended = utcNow();
        recordLocked(unit);
    }
    // An interrupted run is not reported as ended.
    if (!result.interrupted) {
        M_progress.runEnded(unit.player, unit.run, setup.seed, result.ok, result.reason,
                            result.trials, reached, ended, result.log_tail);
    }
}

// A trainer that ended well has not yet made a whole run: another program
// may have cut its file, or torn a line of it.
void CampaignRunner::checkRecords(const std::string & stats_file, RunResult * result,
                                  std::vector<vesk::TrialRecord> * records) const {
    const std::string fault =
        RecordCheck::ofOptions(M_options).read(stats_file, std::cerr, records);
    // The trials count is every record read, even when the file has a fault.
    result->trials = static_cast<long>(records->size());
    // Only a run that is otherwise fine is turned into a failure; an earlier failure keeps its own
    // reason.
    if (result->ok && !fault.empty()) {
        result->ok = false;
        result->reason = "the run's stats.jsonl " + fault;
    }
}

bool CampaignRunner::emptyFolder(const std::string & dir, int previous, bool discard,
                                 RunResult * result) {
    const RunFolder folder(dir);
    std::string error;
    if (discard ? folder.removeLeftovers(&error) : folder.keepLeftovers(previous, &error)) {
        return true;
    }
    *result = RunResult();
    result->reason = error;
    return false;
}

void CampaignRunner::recordFailure(const RunUnit & unit, const std::string & reason) {
    std::lock_guard<std::mutex> lock(M_mutex);
    RunEntry & e = M_manifest.entry(unit);
    // The failure is tagged with the number of the attempt that just failed.
    e.failures.push_back({e.attempts, reason});
}

// Another program's port is no fault of the run's: the attempt is not counted.
void CampaignRunner::uncountAttempt(const RunUnit & unit) {
    std::lock_guard<std::mutex> lock(M_mutex);
    M_manifest.entry(unit).attempts -= 1;
}

void CampaignRunner::recordLocked(const RunUnit & unit) {
    std::string error;
    // A journal write failure is reported but does not stop the run or the campaign.
    if (!M_manifest.record(unit, &error)) {
        std::cerr << "drill_campaign: " << error << std::endl;
        M_saved = false;
    }
}

FirstRunCheck * CampaignRunner::claimFirstCheck() {
    std::lock_guard<std::mutex> lock(M_mutex);
    if (M_first_claimed) return nullptr;
    M_first_claimed = true;
    return &M_first_check;
}

long CampaignRunner::trialsRunning() {
    std::vector<RunUnit> running;
    {
        // Running units are gathered under the lock, and their files are counted after it is
        // released, so file reads do not hold up the workers.
        std::lock_guard<std::mutex> lock(M_mutex);
        for (const auto & entry : M_manifest.entries()) {
            if (entry.second.status == RunEntry::RUNNING) running.push_back(entry.first);
        }
    }
    long trials = 0;
    for (const RunUnit & unit : running)
        trials += countRecords(M_plan.dirOf(unit) + "/stats.jsonl");
    return trials;
}

}  // namespace campaign
