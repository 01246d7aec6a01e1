#ifndef VESK_PROGRAM_CAMPAIGN_PROGRESS_LINE_H
#define VESK_PROGRAM_CAMPAIGN_PROGRESS_LINE_H

#include <chrono>
#include <mutex>
#include <ostream>
#include <string>

namespace campaign {

// What the campaign tells while it runs. On a terminal one line rewritten in
// place: runs done, failed and running, trials done of the total, the reach
// rate of the finished runs, the time spent and an estimate of the time
// left. Elsewhere (a pipe, a file) one line per finished run and nothing in
// between. Safe to call from any worker thread.
class CampaignProgress {
  public:
    CampaignProgress(std::ostream & os, bool terminal, int runs, long trials_per_run);

    bool terminal() const { return M_terminal; }
    // A run is under way / has ended (reached and ended trials for the
    // rate: ended counts the trials that take part in rates).
    void runStarted();
    void runEnded(int run, long seed, bool ok, const std::string & reason, long trials,
                  long reached, long ended);
    // Runs already done before this campaign started (resumed).
    void alreadyDone(long trials, long reached, long ended);
    // Redraws the terminal line with `trials_running` trials of runs under way.
    void refresh(long trials_running);
    // Ends the terminal line.
    void finish();

  private:
    std::string line(long trials_running) const;

    std::mutex M_mutex;
    std::ostream & M_os;
    const bool M_terminal;
    const int M_runs;
    const long M_trials_per_run;
    const std::chrono::steady_clock::time_point M_start;
    int M_done = 0;
    int M_failed = 0;
    int M_running = 0;
    int M_resumed = 0;
    long M_trials = 0;
    long M_reached = 0;
    long M_ended = 0;
};

}  // namespace campaign

#endif
