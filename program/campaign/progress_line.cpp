#include "program/campaign/progress_line.h"

#include <cstdio>

namespace campaign {

namespace {

std::string percent(long part, long whole) {
    if (whole <= 0) return "-";
    char text[16];
    std::snprintf(text, sizeof(text), "%.1f %%", 100.0 * part / whole);
    return text;
}

}  // namespace

CampaignProgress::CampaignProgress(std::ostream & os, bool terminal, int runs, long trials_per_run)
    : M_os(os),
      M_terminal(terminal),
      M_runs(runs),
      M_trials_per_run(trials_per_run),
      M_start(std::chrono::steady_clock::now()) {}

void CampaignProgress::runStarted() {
    std::lock_guard<std::mutex> lock(M_mutex);
    ++M_running;
}

void CampaignProgress::alreadyDone(long trials, long reached, long ended) {
    std::lock_guard<std::mutex> lock(M_mutex);
    ++M_done;
    ++M_resumed;
    M_trials += trials;
    M_reached += reached;
    M_ended += ended;
}

void CampaignProgress::runEnded(int run, long seed, bool ok, const std::string & reason,
                                long trials, long reached, long ended) {
    std::lock_guard<std::mutex> lock(M_mutex);
    --M_running;
    ++(ok ? M_done : M_failed);
    M_trials += trials;
    M_reached += reached;
    M_ended += ended;
    if (M_terminal) {
        if (!ok)
            M_os << "\r\033[K"
                 << "run " << run << " failed: " << reason << "\n";
        M_os << "\r\033[K" << line(0) << std::flush;
        return;
    }
    M_os << "run " << run << " (seed " << seed << "): " << (ok ? "completed" : "failed: " + reason)
         << ", " << trials << " trials, reach " << percent(reached, ended) << "; runs " << M_done
         << " done, " << M_failed << " failed of " << M_runs << std::endl;
}

void CampaignProgress::refresh(long trials_running) {
    std::lock_guard<std::mutex> lock(M_mutex);
    if (M_terminal) M_os << "\r\033[K" << line(trials_running) << std::flush;
}

void CampaignProgress::finish() {
    std::lock_guard<std::mutex> lock(M_mutex);
    if (M_terminal) M_os << "\r\033[K" << line(0) << std::endl;
}

std::string CampaignProgress::line(long trials_running) const {
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - M_start).count();
    const long total = M_trials_per_run * M_runs;
    const long trials = M_trials + trials_running;
    // Only this campaign's own trials tell its speed.
    const long fresh = trials - (M_trials_per_run * M_resumed);
    std::string left = "?";
    if (fresh > 0 && trials < total) {
        left = std::to_string(static_cast<long>(elapsed * (total - trials) / fresh)) + " s";
    } else if (trials >= total) {
        left = "0 s";
    }
    return "runs " + std::to_string(M_done) + " done, " + std::to_string(M_failed) + " failed, " +
           std::to_string(M_running) + " running of " + std::to_string(M_runs) + "; trials " +
           std::to_string(trials) + "/" + std::to_string(total) + "; reach " +
           percent(M_reached, M_ended) + "; " + std::to_string(static_cast<long>(elapsed)) +
           " s, about " + left + " left";
}

}  // namespace campaign
