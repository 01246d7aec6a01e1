#ifndef VESK_PROGRAM_CAMPAIGN_PROGRESS_LINE_H
#define VESK_PROGRAM_CAMPAIGN_PROGRESS_LINE_H

#include <chrono>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace campaign {

// What the campaign tells while it runs. On a terminal one line rewritten in
// place: runs done, failed and running, trials done of the total, the reach
// rate of the finished runs (each named player's own), the time spent and an
// estimate of the time left. Elsewhere (a pipe, a file) one line per
// finished run and nothing in between; a named player's lines start with
// "NAME: " and count his own runs. Safe to call from any worker thread.
class CampaignProgress {
  public:
    // `players`: the players' names, one empty name when they are unnamed;
    // `runs`: the runs of each player.
    CampaignProgress(std::ostream & os, bool terminal, const std::vector<std::string> & players,
                     int runs, long trials_per_run);

    bool terminal() const { return M_terminal; }
    // A run is under way / has ended (reached and ended trials for the
    // rate: ended counts the trials that take part in rates). A failed
    // run's line is followed by the last lines of `log_tail` (the failing
    // program's log) that the reason does not already hold, indented.
    void runStarted();
    void runEnded(int player, int run, long seed, bool ok, const std::string & reason, long trials,
                  long reached, long ended, const std::string & log_tail = "");
    // Runs already done before this campaign started (resumed).
    void alreadyDone(int player, long trials, long reached, long ended);
    // One line of its own, printed above the terminal line.
    void note(const std::string & text);
    // Redraws the terminal line with `trials_running` trials of runs under way.
    void refresh(long trials_running);
    // Ends the terminal line.
    void finish();

  private:
    // One player's finished runs.
    struct Tally {
        std::string name;
        int done = 0;
        int failed = 0;
        int resumed = 0;
        long trials = 0;
        long reached = 0;
        long ended = 0;
    };

    std::string line(long trials_running) const;
    static std::string tailLines(const std::string & reason, const std::string & log_tail);
    std::string reachText() const;
    std::string prefix(const Tally & tally) const;

    std::mutex M_mutex;
    std::ostream & M_os;
    const bool M_terminal;
    const int M_runs;
    const long M_trials_per_run;
    const std::chrono::steady_clock::time_point M_start;
    std::vector<Tally> M_players;
    int M_running = 0;
};

}  // namespace campaign

#endif
