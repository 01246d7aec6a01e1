#ifndef VESK_PROGRAM_CAMPAIGN_RUN_EXECUTION_H
#define VESK_PROGRAM_CAMPAIGN_RUN_EXECUTION_H

#include <atomic>
#include <ostream>
#include <string>

#include "program/campaign/first_run_check.h"
#include "program/campaign/run_plan.h"

namespace campaign {

// The environment variable that holds the run's folder in every program of
// the run.
extern const char * const RUN_DIR_VARIABLE;

// How one attempt at a run ended.
struct RunResult {
    bool ok = false;
    bool interrupted = false;  // the campaign was stopped: neither ok nor failed
    // Another program took one of the simulator's ports first: the run is
    // no failure, only to be tried again with other ports.
    bool port_clash = false;
    std::string reason;    // why it failed
    std::string log_tail;  // the failing program's last log lines
    long trials = 0;       // records in the run's statistics file
};

// One attempt at a run: the simulator, once it listens the player, then the
// trainer; the run lasts as long as the trainer. A simulator or player that
// ends first, a trainer that exits non-zero and a run longer than its limit
// fail it. Every program is stopped before execute() returns.
class RunExecution {
  public:
    static constexpr int DEFAULT_LISTEN_WAIT_MSEC = 10000;
    static constexpr int DEFAULT_STOP_GRACE_MSEC = 2000;

    // `stop` is watched throughout: once it is true the run is cut short.
    RunExecution(const RunSetup & setup, int timeout_seconds, const std::atomic<bool> & stop);

    // The check looks at this attempt while its trainer runs.
    void watch(FirstRunCheck * check) { M_check = check; }

    RunResult execute();

  private:
    std::string logPath(const std::string & program) const;

    const RunSetup & M_setup;
    const int M_timeout_seconds;
    const std::atomic<bool> & M_stop;
    FirstRunCheck * M_check = nullptr;
};

// The good records of a statistics file that a trainer may be writing: a
// line it has half written is no fault and is not reported.
long countRecords(const std::string & path);
// The reached trials of a statistics file, and those that take part in
// the reach rate; each line that does not read is reported on err.
void countReached(const std::string & path, long * reached, long * ended, std::ostream & err);

}  // namespace campaign

#endif
