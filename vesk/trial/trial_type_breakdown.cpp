/*
 * Groups records by player type with one TrialSummary per type, and judges whether the types were
 * assigned on purpose. Only then do lines() and print() give a report per type.
 */
#include "vesk/trial/trial_type_breakdown.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

namespace vesk {

namespace {

std::string percent(double rate) {
    std::ostringstream os;
    os << std::fixed << std::setprecision(1) << rate * 100.0 << " %";
    return os.str();
}

}  // namespace

TrialTypeBreakdown::TrialTypeBreakdown(const std::vector<TrialRecord> & records) {
    bool all_set = true;
    bool one_area = true;
    for (const TrialRecord & r : records) {
        // A record with no type, or with a source other than "set", rules out a design.
        all_set = all_set && r.player_type >= 0 && r.player_type_source == "set";
        auto row = std::find_if(M_rows.begin(), M_rows.end(),
                                [&](const Row & known) { return known.type == r.player_type; });
        if (row == M_rows.end()) {
            // The first record of a type fixes that row's kickable area.
            M_rows.push_back(Row{r.player_type, r.kickable_area, TrialSummary()});
            row = M_rows.end() - 1;
        }
        // A later record of the same type with another area rules out a design.
        one_area = one_area && row->kickable_area == r.kickable_area;
        row->summary.add(r);
    }
    // Rows are added in the order first seen, so they are sorted by type afterwards.
    std::sort(M_rows.begin(), M_rows.end(),
              [](const Row & a, const Row & b) { return a.type < b.type; });
    // Types 3 and 7, all "set" and one area each, give true; a single type gives false.
    M_by_design = all_set && one_area && M_rows.size() > 1;
}

std::vector<std::string> TrialTypeBreakdown::lines() const {
    std::vector<std::string> out;
    if (!M_by_design) return out;
    for (const Row & row : M_rows) {
        const WilsonInterval ci = row.summary.reachInterval();
        std::ostringstream os;
        os << "player type " << row.type << ": " << row.summary.ended()
           << (row.summary.ended() == 1 ? " trial" : " trials") << ", reach rate "
           << percent(row.summary.reachRate()) << " (95 % Wilson interval " << percent(ci.lower)
           << " to " << percent(ci.upper) << "), kickable area ";
        if (row.kickable_area >= 0.0) {
            // Three decimals, matching the area line of the summary itself.
            os << std::fixed << std::setprecision(3) << row.kickable_area << " m";
        } else {
            os << "not recorded";
        }
        out.push_back(os.str());
    }
    return out;
}

void TrialTypeBreakdown::print(std::ostream & os) const {
    const std::vector<std::string> rows = lines();
    if (rows.empty()) return;
    os << "  by player type (chosen at random for each run):\n";
    for (const std::string & line : rows) os << "    " << line << "\n";
}

}  // namespace vesk
