/*
 * Reports campaign progress to one stream under a single mutex, keeping one Tally per player that
 * alreadyDone and runEnded add to. On a terminal each call first erases the current line with a
 * carriage return and the clear-line escape, writes what it must, then redraws the status line
 * built by line() without a newline so the next call can overwrite it. Elsewhere only runEnded and
 * note write anything, one whole line at a time. line() sums the tallies and the trials of runs
 * under way, and estimates the time left from the speed of this campaign's own trials.
 */
#include "program/campaign/progress_line.h"

#include <cstdio>
#include <sstream>
#include <vector>

namespace campaign {

namespace {

// Gives "-" when whole is zero or negative, so nothing is divided by zero; 9 of 10 gives "90.0 %",
// the doubled percent sign printing a literal one.
std::string percent(long part, long whole) {
    if (whole <= 0) return "-";
    char text[16];
    std::snprintf(text, sizeof(text), "%.1f %%", 100.0 * part / whole);
    return text;
}

// Enough of a failing program's own words to see why without opening its log.
const std::size_t TAIL_SHOWN = 3;
// Longer log lines are cut to this many characters and followed by "...".
const std::size_t TAIL_WIDTH = 160;
const char * const TAIL_INDENT = "    ";

}  // namespace

CampaignProgress::CampaignProgress(std::ostream & os, bool terminal,
                                   const std::vector<std::string> & players, int runs,
                                   long trials_per_run)
    : M_os(os),
      M_terminal(terminal),
      M_runs(runs),
      M_trials_per_run(trials_per_run),
      M_start(std::chrono::steady_clock::now()) {
    // A player's index in `players` is the `player` argument of alreadyDone and runEnded, which
    // look it up with at(), so an index out of range throws std::out_of_range.
    for (const std::string & name : players) {
        M_players.emplace_back();
        M_players.back().name = name;
    }
}

void CampaignProgress::runStarted() {
    std::lock_guard<std::mutex> lock(M_mutex);
    ++M_running;
}

void CampaignProgress::alreadyDone(int player, long trials, long reached, long ended) {
    std::lock_guard<std::mutex> lock(M_mutex);
    // A resumed run counts as done and also as resumed, so line() can leave its trials out of the
    // speed estimate.
    Tally & t = M_players.at(player);
    ++t.done;
    ++t.resumed;
    t.trials += trials;
    t.reached += reached;
    t.ended += ended;
}

void CampaignProgress::runEnded(int player, int run, long seed, bool ok, const std::string & reason,
                                long trials, long reached, long ended,
                                const std::string & log_tail) {
    std::lock_guard<std::mutex> lock(M_mutex);
    Tally & t = M_players.at(player);
    --M_running;
    // M_running drops on either outcome, so each runEnded must follow its own runStarted.
    ++(ok ? t.done : t.failed);
    t.trials += trials;
    t.reached += reached;
    t.ended += ended;
    if (M_terminal) {
        if (!ok) {
            M_os << "\r\033[K" << prefix(t) << "run " << run << " failed: " << reason << "\n"
                 << tailLines(reason, log_tail);
        }
        M_os << "\r\033[K" << line(0) << std::flush;
        return;
    }
    // Off a terminal, each line counts only this player's runs, while the reach rate is of this
    // run's trials alone.
    M_os << prefix(t) << "run " << run << " (seed " << seed
         << "): " << (ok ? "completed" : "failed: " + reason) << ", " << trials << " trials, reach "
         << percent(reached, ended) << "; runs " << t.done << " done, " << t.failed << " failed of "
         << M_runs << "\n"
         << (ok ? "" : tailLines(reason, log_tail)) << std::flush;
}

std::string CampaignProgress::tailLines(const std::string & reason, const std::string & log_tail) {
    std::vector<std::string> lines;
    std::istringstream in(log_tail);
    std::string line;
    while (std::getline(in, line)) {
        // Blank lines are dropped, and so is any line already contained in the reason, so the tail
        // does not repeat it.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        if (reason.find(line) != std::string::npos) continue;
        if (line.size() > TAIL_WIDTH) line = line.substr(0, TAIL_WIDTH) + "...";
        lines.push_back(line);
    }
    std::string text;
    const std::size_t first = lines.size() > TAIL_SHOWN ? lines.size() - TAIL_SHOWN : 0;
    for (std::size_t i = first; i < lines.size(); ++i) text += TAIL_INDENT + lines[i] + "\n";
    return text;
}

void CampaignProgress::note(const std::string & text) {
    std::lock_guard<std::mutex> lock(M_mutex);
    if (M_terminal) {
        M_os << "\r\033[K" << text << "\n" << line(0) << std::flush;
        return;
    }
    M_os << text << "\n" << std::flush;
}

void CampaignProgress::refresh(long trials_running) {
    std::lock_guard<std::mutex> lock(M_mutex);
    if (M_terminal) M_os << "\r\033[K" << line(trials_running) << std::flush;
}

void CampaignProgress::finish() {
    std::lock_guard<std::mutex> lock(M_mutex);
    if (M_terminal) M_os << "\r\033[K" << line(0) << std::endl;
}

std::string CampaignProgress::prefix(const Tally & tally) const {
    // An unnamed player gets no prefix, so a single unnamed player's lines start with "run".
    return tally.name.empty() ? "" : tally.name + ": ";
}

// One rate without names; "A 90.0 %, B 50.0 %" with them.
std::string CampaignProgress::reachText() const {
    std::string text;
    for (const Tally & t : M_players) {
        if (!text.empty()) text += ", ";
        text += (t.name.empty() ? "" : t.name + " ") + percent(t.reached, t.ended);
    }
    return text;
}

std::string CampaignProgress::line(long trials_running) const {
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - M_start).count();
    // Every player has M_runs runs: 10 runs and 2 players give 20.
    const int runs = M_runs * static_cast<int>(M_players.size());
    int done = 0;
    int failed = 0;
    int resumed = 0;
    long trials = trials_running;
    for (const Tally & t : M_players) {
        done += t.done;
        failed += t.failed;
        resumed += t.resumed;
        trials += t.trials;
    }
    const long total = M_trials_per_run * runs;
    // Only this campaign's own trials tell its speed.
    const long fresh = trials - (M_trials_per_run * resumed);
    std::string left = "?";
    // Time left is elapsed times remaining trials over fresh trials: 30 s elapsed, 600 trials with
    // 2 resumed runs of 100 give 400 fresh and 1400 of 2000 left, so 30 × 1400 / 400 = 105 s. It
    // stays "?" until fresh trials exist, and is "0 s" once the total is reached.
    if (fresh > 0 && trials < total) {
        left = std::to_string(static_cast<long>(elapsed * (total - trials) / fresh)) + " s";
    } else if (trials >= total) {
        left = "0 s";
    }
    return "runs " + std::to_string(done) + " done, " + std::to_string(failed) + " failed, " +
           std::to_string(M_running) + " running of " + std::to_string(runs) + "; trials " +
           std::to_string(trials) + "/" + std::to_string(total) + "; reach " + reachText() + "; " +
           std::to_string(static_cast<long>(elapsed)) + " s, about " + left + " left";
}

}  // namespace campaign
