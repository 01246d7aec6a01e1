/*
 * Builds the progress text afresh at each update and writes it over the previous one after a
 * carriage return, remembering only the last length so that a shorter line can blank what a longer
 * one left.
 */
#include "program/progress_line.h"

#include <iomanip>
#include <sstream>
#include <string>

ProgressLine::ProgressLine(std::ostream & os) : M_os(os), M_enabled(false), M_last_length(0) {}

void ProgressLine::update(const vesk::TrialSummary & summary, long limit) {
    if (!M_enabled) {
        return;
    }
    std::ostringstream line;
    line << "trials " << summary.ended();
    if (limit > 0) {
        line << " of " << limit;
    }
    line << std::fixed << std::setprecision(1) << ", reach rate " << summary.reachRate() * 100.0
         << " %";
    if (summary.adaptive()) {
        const vesk::TrialRecord & r = summary.latestAdaptive();
        line << std::setprecision(2) << ", threshold " << r.threshold << " m/cycle, interval width "
             << r.threshold_high - r.threshold_low;
    }
    std::string text = line.str();
    // Blanks over the rest of a longer line before.
    const std::size_t length = text.size();
    // For example, a 48-character line after a 52-character one gets 4 trailing blanks.
    if (length < M_last_length) {
        text.append(M_last_length - length, ' ');
    }
    M_last_length = length;
    M_os << '\r' << text << std::flush;
}

void ProgressLine::finish() {
    // When nothing has been written yet, there is no line to end.
    if (M_enabled && M_last_length > 0) {
        M_os << '\n' << std::flush;
        M_last_length = 0;
    }
}
