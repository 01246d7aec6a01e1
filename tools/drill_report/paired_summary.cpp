/*
 * Writes the comparison of two players as text lines. These are the pairs line, a list of trials
 * left unpaired because their shot or start differs, and, when comparable(), the paired counts,
 * rates, Tango interval, McNemar p-value and the median cycle difference. A verdict line closes
 * the output. Every number is read from the PairedTrials and the PairedCounts it yields, and M_a
 * and M_b label each line with the players' names.
 */
#include "tools/drill_report/paired_summary.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <sstream>

#include "tools/drill_report/bootstrap_median.h"
#include "tools/drill_report/number_text.h"

namespace drill_report {

namespace {

// A count with its word: 1 gives "1 pair", 3 gives "3 pairs".
std::string plural(long n, const std::string & one, const std::string & many) {
    return std::to_string(n) + ' ' + (n == 1 ? one : many);
}

// The sign is dropped because the verdict says "more" or "less" in words: -0.042 gives "4.2".
std::string points(double share) {
    return fixedText(std::fabs(share) * 100.0, 1);
}

}  // namespace

PairedSummary::PairedSummary(const PairedTrials & trials, const std::string & name_a,
                             const std::string & name_b)
    : M_trials(trials), M_a(name_a), M_b(name_b) {}

std::string PairedSummary::pairsLine() const {
    std::ostringstream os;
    os << "pairs: " << M_trials.pairs().size()
       << " by seed and trial; left out: " << M_trials.differing().size() << " whose "
       << (M_trials.shots() ? "shot" : "start") << " differs, " << M_trials.onlyA() << " only in "
       << M_a << ", " << M_trials.onlyB() << " only in " << M_b << ", " << M_trials.unfinished()
       << " unfinished";
    // The unknown-seed count is written only when there is one.
    if (M_trials.unknownSeed() > 0) os << ", " << M_trials.unknownSeed() << " of unknown seed";
    return os.str();
}

void PairedSummary::print(std::ostream & os) const {
    os << pairsLine() << '\n';
    printDiffering(os);
    // The statistics are skipped when nothing is comparable, but the verdict is always written.
    if (comparable()) printStatistics(os);
    os << "verdict: " << verdict() << std::endl;
}

void PairedSummary::printDiffering(std::ostream & os) const {
    // At most MAX_LISTED differing trials are written one by one; the rest are given as a single
    // count.
    const std::size_t listed = std::min<std::size_t>(M_trials.differing().size(), MAX_LISTED);
    for (std::size_t k = 0; k < listed; ++k) {
        const PairedTrials::Pair & p = M_trials.differing()[k];
        const vesk::TrialRecord & a = M_trials.a().records()[p.a];
        const vesk::TrialRecord & b = M_trials.b().records()[p.b];
        os << "not paired: seed " << a.seed << " trial " << a.trial << ": the "
           << (a.shot && b.shot   ? "shot"
               : a.shot || b.shot ? "drill"
                                  : "start")
           << " differs (" << M_a << ": " << PairedTrials::faced(a) << "; " << M_b << ": "
           << PairedTrials::faced(b) << ")\n";
    }
    if (M_trials.differing().size() > listed) {
        os << "not paired: " << M_trials.differing().size() - listed << " more\n";
    }
}

void PairedSummary::printStatistics(std::ostream & os) const {
    const PairedCounts c = M_trials.counts();
    const PairedCounts::Interval iv = c.differenceInterval();
    // The discordant pairs, where exactly one player reached, are all the McNemar test uses.
    const long discordant = c.onlyA() + c.onlyB();
    os << "paired counts: both reached " << c.both() << ", only " << M_a << ' ' << c.onlyA()
       << ", only " << M_b << ' ' << c.onlyB() << ", neither " << c.neither() << '\n'
       << "reach rate: " << M_a << ' ' << fixedText(c.rateA() * 100.0, 1) << " % ("
       << c.both() + c.onlyA() << " of " << c.pairs() << "), " << M_b << ' '
       << fixedText(c.rateB() * 100.0, 1) << " % (" << c.both() + c.onlyB() << " of " << c.pairs()
       << ")\n"
       << "difference " << M_b << " - " << M_a << ": " << signedText(c.difference() * 100.0, 1)
       << " points, 95 % interval " << signedText(iv.low * 100.0, 1) << " to "
       << signedText(iv.high * 100.0, 1) << " (Tango score)\n"
       << "McNemar exact p " << pValueText(c.mcnemarP()) << " ("
       << plural(discordant, "discordant pair", "discordant pairs") << ")\n"
       << cyclesLine() << '\n';
}

std::string PairedSummary::cyclesLine() const {
    // Differences are taken only over pairs both players reached; with none, the median is invalid
    // and the line says so.
    const BootstrapMedian median(M_trials.cycleDifferences());
    const std::string head = "cycles to reach " + M_b + " - " + M_a;
    if (!median.valid()) return head + ": no pair both reached";
    return head + " over " + plural(median.count(), "pair", "pairs") + " both reached: median " +
           signedText(median.median(), 1) + ", 95 % interval " + signedText(median.low(), 1) +
           " to " + signedText(median.high(), 1) + " (bootstrap, " +
           std::to_string(median.resamples()) + " resamples, seed " +
           std::to_string(median.seed()) + ")";
}

std::string PairedSummary::verdict() const {
    if (!comparable()) {
        return "nothing to compare: no trial of " + M_a + " faced the same " +
               (M_trials.shots() ? "shot" : "start") + " as one of " + M_b;
    }
    const PairedCounts c = M_trials.counts();
    const PairedCounts::Interval iv = c.differenceInterval();
    const std::string tail =
        ", p " + pValueText(c.mcnemarP()) + ", " + plural(c.pairs(), "pair", "pairs");
    // A clear difference needs an interval that excludes zero. With a difference of 0.05 and an
    // interval of 0.01 to 0.09, the line reads "reaches 5.0 points more often (1.0 to 9.0)". When
    // the difference is less, high and low swap, so the smaller magnitude comes first.
    if (iv.low > 0.0 || iv.high < 0.0) {
        const bool more = iv.low > 0.0;
        return M_b + " reaches " + points(c.difference()) + " points " + (more ? "more" : "less") +
               " often than " + M_a + " (95 % interval " + points(more ? iv.low : iv.high) +
               " to " + points(more ? iv.high : iv.low) + ")" + tail;
    }
    // An interval that reaches zero keeps its signs, for example "+2.0 points (95 % interval -3.1
    // to +7.0)".
    return "no clear difference: " + M_b + " - " + M_a + " is " +
           signedText(c.difference() * 100.0, 1) + " points (95 % interval " +
           signedText(iv.low * 100.0, 1) + " to " + signedText(iv.high * 100.0, 1) + ")" + tail;
}

}  // namespace drill_report
