/*
 * Collects trial records one at a time and prints a report on them. add() counts each record under
 * its outcome's slot and keeps the cycles of reached trials for the median and mean. It also keeps
 * every adaptive record for a threshold fit that print time runs afresh, and hands the record to
 * addSettings(), which follows the latest player type and the widest shot speed range and whether
 * either changed. Rates are taken over ended trials, which leave unfinished ones out.
 */
#include "vesk/trial/trial_summary.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

#include "vesk/trial/threshold_fit.h"

namespace vesk {

namespace {

// Finds the outcome's slot in M_counts by its position in TRIAL_OUTCOMES; -1 for an outcome not
// listed there, which add() drops and count() reports as 0.
int indexOf(TrialOutcome outcome) {
    for (int i = 0; i < TRIAL_OUTCOME_COUNT; ++i) {
        if (TRIAL_OUTCOMES[i] == outcome) return i;
    }
    return -1;
}

std::string percent(double rate) {
    std::ostringstream os;
    // One decimal: a rate of 0.4567 prints as "45.7 %".
    os << std::fixed << std::setprecision(1) << rate * 100.0 << " %";
    return os.str();
}

}  // namespace

// A speed bound of -1 means no range seen yet; speedRangeKnown() and printSettings() test the
// sign.
TrialSummary::TrialSummary()
    : M_counts(),
      M_cycles_to_reach_sum(0),
      M_unum(0),
      M_adaptive(false),
      M_type_known(false),
      M_types_differ(false),
      M_speed_min(-1.0),
      M_speed_max(-1.0),
      M_speed_ranges_differ(false) {}

void TrialSummary::add(const TrialRecord & record) {
    const int i = indexOf(record.outcome);
    // An unlisted outcome leaves every count, list and setting untouched.
    if (i < 0) {
        return;
    }
    // Zero means not yet set, so the first record with a nonzero number fixes it and later numbers
    // are ignored.
    if (M_unum == 0) {
        M_unum = record.unum;
    }
    ++M_counts[i];
    if (record.adaptive) {
        M_adaptive = true;
        M_latest_adaptive = record;
        // Every adaptive record is kept so that printAdaptive() fits one curve over all merged
        // runs.
        M_adaptive_records.push_back(record);
    }
    if (record.outcome == TRIAL_REACHED) {
        M_cycles_to_reach.push_back(record.cycles);
        // The running sum lets meanCyclesToReach() skip a pass over the vector.
        M_cycles_to_reach_sum += record.cycles;
    }
    addSettings(record);
}

void TrialSummary::addSettings(const TrialRecord & record) {
    // Older records name a type but not how it is known: too little to say.
    if (record.player_type >= 0 && !record.player_type_source.empty()) {
        // A type counts as differing only once an earlier type was known, when type, source or
        // kickable area differs from the latest typed record; once true it stays true.
        const TrialRecord & last = M_latest_typed;
        M_types_differ = M_types_differ ||
                         (M_type_known && (last.player_type != record.player_type ||
                                           last.player_type_source != record.player_type_source ||
                                           last.kickable_area != record.kickable_area));
        M_type_known = true;
        M_latest_typed = record;
    }
    if (record.shot_speed_min >= 0.0 && record.shot_speed_max >= 0.0) {
        // The first range seeds both bounds, so the test below finds no difference for it.
        if (M_speed_min < 0.0) {
            M_speed_min = record.shot_speed_min;
            M_speed_max = record.shot_speed_max;
        }
        // Each range is compared with the widened range so far: 1.0 to 2.0, then 1.5 to 3.0, gives
        // 1.0 to 3.0 and marks the ranges as differing.
        M_speed_ranges_differ = M_speed_ranges_differ || record.shot_speed_min != M_speed_min ||
                                record.shot_speed_max != M_speed_max;
        M_speed_min = std::min(M_speed_min, record.shot_speed_min);
        M_speed_max = std::max(M_speed_max, record.shot_speed_max);
    }
}

long TrialSummary::count(TrialOutcome outcome) const {
    const int i = indexOf(outcome);
    return i < 0 ? 0 : M_counts[i];
}

long TrialSummary::ended() const {
    long n = 0;
    for (TrialOutcome o : TRIAL_OUTCOMES) {
        // Unfinished trials stay out of the denominator of every rate.
        n += o == TRIAL_UNFINISHED ? 0 : count(o);
    }
    return n;
}

double TrialSummary::share(TrialOutcome outcome) const {
    const long n = ended();
    // For example, 3 reached of 4 ended gives 0.75.
    return n == 0 ? 0.0 : static_cast<double>(count(outcome)) / static_cast<double>(n);
}

WilsonInterval TrialSummary::reachInterval() const {
    return wilsonInterval(count(TRIAL_REACHED), ended());
}

double TrialSummary::medianCyclesToReach() const {
    if (M_cycles_to_reach.empty()) {
        return 0.0;
    }
    // The copy leaves the stored order alone in this const method. {7, 3, 5, 9} sorts to 3, 5, 7,
    // 9, mid is 2, and the median is (5 + 7) / 2 = 6.
    std::vector<long> sorted(M_cycles_to_reach);
    std::sort(sorted.begin(), sorted.end());
    const std::size_t mid = sorted.size() / 2;
    if (sorted.size() % 2 == 1) {
        return static_cast<double>(sorted[mid]);
    }
    return (static_cast<double>(sorted[mid - 1]) + static_cast<double>(sorted[mid])) / 2.0;
}

double TrialSummary::meanCyclesToReach() const {
    if (M_cycles_to_reach.empty()) {
        return 0.0;
    }
    return static_cast<double>(M_cycles_to_reach_sum) /
           static_cast<double>(M_cycles_to_reach.size());
}

void TrialSummary::print(std::ostream & os) const {
    // When no record gave a number, the report names player 1.
    const int unum = M_unum == 0 ? 1 : M_unum;
    os << "drill summary:\n";
    os << "  trials ended: " << ended() << '\n';
    for (TrialOutcome o : TRIAL_OUTCOMES) {
        os << "  " << trialOutcomeName(o) << ": " << count(o);
        if (o == TRIAL_UNFINISHED) {
            os << " (in no rate)\n";
        } else {
            os << " (" << percent(share(o)) << ")\n";
        }
    }
    const WilsonInterval ci = reachInterval();
    os << "  reach rate of player " << unum << ": " << percent(reachRate())
       << " (95 % Wilson interval " << percent(ci.lower) << " to " << percent(ci.upper) << ")\n";
    if (M_cycles_to_reach.empty()) {
        os << "  cycles to reach: none reached\n";
    } else {
        os << std::fixed << std::setprecision(1) << "  cycles to reach: median "
           << medianCyclesToReach() << ", mean " << meanCyclesToReach() << '\n';
        // Puts back the stream's default float format so that later output is not fixed to one
        // decimal.
        os << std::defaultfloat << std::setprecision(6);
    }
    printSettings(os, unum);
    if (M_adaptive) {
        printAdaptive(os, unum);
    }
    os << std::flush;
}

// The threshold, slope and ceiling of the joint fit, its limits in words,
// and observed against predicted reach per band of speeds.
void TrialSummary::printAdaptive(std::ostream & os, int unum) const {
    ThresholdFit fit;
    // The fit runs anew on each call over all adaptive records, not from the latest record's own
    // estimate.
    fit.fit(M_adaptive_records);
    if (!fit.valid()) {
        os << "  reach threshold of player " << unum
           << ": not estimated (no adaptive trial ended)\n";
        return;
    }
    os << std::fixed << std::setprecision(2) << "  reach threshold of player " << unum << ": "
       << fit.threshold() << " m/cycle (95 % interval " << fit.thresholdLow() << " to "
       << fit.thresholdHigh() << ", width " << fit.thresholdHigh() - fit.thresholdLow() << ")\n"
       << std::setprecision(1) << "  slope: " << fit.slope() << " per m/cycle\n"
       << "  reach of the slowest balls (ceiling): " << percent(fit.ceiling()) << '\n';
    if (!fit.note().empty()) {
        os << "  warning: " << fit.note() << '\n';
    }
    os << std::setprecision(2) << "  observed against predicted reach over " << fit.trials()
       << " trials (deviance " << fit.deviance() << " on " << fit.bins().size()
       << (fit.bins().size() == 1 ? " speed band" : " speed bands") << ", p = " << fit.fitChance()
       << "):\n";
    for (const ThresholdFit::Bin & bin : fit.bins()) {
        os << std::setprecision(2) << "    " << bin.speed_low << " to " << bin.speed_high << ": "
           << bin.reached << " of " << bin.trials << " reached ("
           << percent(double(bin.reached) / bin.trials) << "), predicted " << percent(bin.predicted)
           << '\n';
    }
    if (!fit.fitsData()) {
        os << "  warning: the fitted curve does not match the observed reach: read the threshold "
              "with care\n";
    }
    // Puts back the default float format after the fixed precisions above.
    os << std::defaultfloat << std::setprecision(6);
}

// Older records carry neither the type nor the range: no line then.
void TrialSummary::printSettings(std::ostream & os, int unum) const {
    if (M_type_known) {
        const TrialRecord & r = M_latest_typed;
        os << "  player type of player " << unum << ": " << r.player_type << " ("
           << r.player_type_source << ")";
        // A negative kickable area means none was recorded, so that clause is left out.
        if (r.kickable_area >= 0.0) {
            os << std::fixed << std::setprecision(3) << ", kickable area " << r.kickable_area
               << " m" << std::defaultfloat << std::setprecision(6);
        }
        // The printed type is the latest one; the note says some earlier typed record had another
        // type, source or area.
        os << (M_types_differ ? "; other types in earlier trials\n" : "\n");
    }
    // Prints only when some record carried a range, as the widest range covered.
    if (M_speed_min >= 0.0) {
        os << std::fixed << std::setprecision(2) << "  shot speed range: " << M_speed_min << " to "
           << M_speed_max << " m/cycle"
           << (M_speed_ranges_differ ? " (differs between trials)\n" : "\n") << std::defaultfloat
           << std::setprecision(6);
    }
}

}  // namespace vesk
