/*
 * Bins trial records by a number chosen by name and draws each bin's reach rate as a bar with its
 * Wilson 95 % interval. The constructor sets fixed bounds and a step for shot_speed and
 * angle_to_bearing; for any other number it derives the step from the values over all records and
 * leaves the bounds unbounded. axis() fits whole steps around the values of rated records. draw()
 * calls binsOf for each series, sharing the bins between them, and sums the trials that fell off
 * the axis or had no value into the note it draws last.
 */
#include "tools/drill_report/rate_chart.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>

#include "tools/drill_report/plot_area.h"
#include "tools/drill_report/svg_canvas.h"
#include "vesk/trial/wilson_interval.h"

namespace drill_report {

namespace {

// A bar of 0 % still shows: a bar this tall (pixels) on the baseline.
const double MIN_BAR_HEIGHT = 2.0;
const char * const WARNING_COLOUR = "#b00000";

bool inRates(const vesk::TrialRecord & r) {
    return r.outcome != vesk::TRIAL_UNFINISHED;
}

// The range of `value` over the series' records; false when none has it.
bool valueRange(const std::vector<RateSeries> & series, const RecordValue & value, bool rated_only,
                double * low, double * high) {
    // When nothing has the value, low and high are left as they were, so callers start them at 0.
    bool any = false;
    for (const RateSeries & s : series) {
        for (const vesk::TrialRecord & r : *s.records) {
            double v = 0.0;
            if ((rated_only && !inRates(r)) || !value.of(r, &v)) continue;
            *low = any ? std::min(*low, v) : v;
            *high = any ? std::max(*high, v) : v;
            any = true;
        }
    }
    return any;
}

}  // namespace

double niceStep(double raw) {
    if (!(raw > 0.0) || !std::isfinite(raw)) return 1.0;
    // For raw 3.7, power = 1 and m = 3.7, giving 5. For raw 0.23, power = 0.1 and m = 2.3, giving
    // 0.5.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double m = raw / power;
    return (m <= 1.0 ? 1.0 : m <= 2.0 ? 2.0 : m <= 5.0 ? 5.0 : 10.0) * power;
}

std::string percentText(double rate) {
    std::ostringstream os;
    os << std::fixed << std::setprecision(1) << rate * 100.0 << " %";
    return os.str();
}

RateChart::RateChart(const std::string & name, const std::vector<RateSeries> & series)
    : M_step(0.1), M_lowest(0.0), M_highest(10.0), M_value(name), M_series(series) {
    if (name == "shot_speed") {
        M_title = "Reach rate by shot speed";
        M_x_label = "shot speed (m/cycle)";
        M_unit = "m/cycle";
        return;
    }
    if (name == "angle_to_bearing") {
        M_title = "Reach rate by angle between shot and bearing";
        M_x_label = "shot direction minus player's bearing (degrees)";
        M_unit = "degrees";
        M_step = 10.0;
        M_lowest = -180.0;
        M_highest = 180.0;
        return;
    }
    // About ten bins over the values met.
    double low = 0.0;
    double high = 0.0;
    // The result is ignored: with no values, low = high = 0, so span 0 yields niceStep(0.1) = 0.1.
    valueRange(series, M_value, false, &low, &high);
    const double span = high - low;
    M_title = "Reach rate by " + name;
    M_x_label = name;
    M_step = name == "trial"
                 ? std::max(1.0, niceStep(span / 10.0))
                 : niceStep(span > 0.0 ? span / 10.0 : std::max(1.0, std::fabs(low)) / 10.0);
    // Infinite bounds keep the clamps in axis() from binding.
    M_lowest = -std::numeric_limits<double>::infinity();
    M_highest = std::numeric_limits<double>::infinity();
}

RateChart::Axis RateChart::axis() const {
    double lo = 0.0;
    double hi = 0.0;
    valueRange(M_series, M_value, true, &lo, &hi);
    // Take speeds 1.23 to 2.87 with step 0.1: lo = 1.2 and hi = 2.9, giving 17 raw bins. Merge is
    // (17 + 11) / 12 = 2, so the width is 0.2 over 9 bins and high becomes 3.0. The 1e-9 pushes a
    // top value lying exactly on a step into the next bin.
    lo = std::max(M_lowest, std::min(M_highest - M_step, std::floor(lo / M_step) * M_step));
    hi = std::max(lo + M_step, std::min(M_highest, std::ceil(hi / M_step + 1e-9) * M_step));
    const int raw_bins = static_cast<int>(std::lround((hi - lo) / M_step));
    // This is raw_bins / 12 rounded up, so there are never more than 12 bins.
    const int merge = std::max(1, (raw_bins + 11) / 12);
    const double width = M_step * merge;
    // Rounded up, so the axis may end up to merge - 1 steps past hi.
    const int bins = (raw_bins + merge - 1) / merge;
    return Axis{lo, lo + bins * width, width, bins};
}

// A trial beyond the capped axis goes into no bar: counted in the edge's bar
// it would lend that bar a speed or angle it was not shot at.
std::vector<RateChart::Bin> RateChart::binsOf(const RateSeries & series, const Axis & axis,
                                              long * outside, long * without) const {
    std::vector<Bin> counts(static_cast<std::size_t>(axis.bins));
    for (const vesk::TrialRecord & r : *series.records) {
        if (!inRates(r)) continue;
        double v = 0.0;
        if (!M_value.of(r, &v)) {
            ++*without;
            continue;
        }
        // The slack admits values exactly on an edge; NaN fails both tests and counts as outside.
        if (!(v >= axis.low - 1e-9 && v <= axis.high + 1e-9)) {
            ++*outside;
            continue;
        }
        // A value at the high edge would index one past the end; the clamp puts it in the last
        // bin, and a value just under low goes in bin 0.
        const double at = std::max(0.0, std::min(axis.bins - 1.0, (v - axis.low) / axis.width));
        Bin & b = counts[static_cast<std::size_t>(at)];
        ++b.counted;
        b.reached += r.outcome == vesk::TRIAL_REACHED ? 1 : 0;
    }
    return counts;
}

void RateChart::draw(SvgCanvas & canvas, double left, double top) const {
    const Axis a = axis();
    PlotArea plot(canvas, left, top, PANEL_W, PANEL_H, a.low, a.high, 0, 100);
    // Ticks fall every max(1, bins / 6) bins: every bin for 9 bins, every second bin for 12; the
    // rate axis has a tick every 20 %.
    plot.drawFrame(M_title, M_x_label, "reach rate (%)", a.width * std::max(1, a.bins / 6), 20);
    const bool alone = M_series.size() == 1;
    // Side by side bars get a narrower gap.
    const double inset = alone ? 2.0 : 1.0;
    long outside = 0;
    long without = 0;
    for (std::size_t k = 0; k < M_series.size(); ++k) {
        const RateSeries & series = M_series[k];
        const std::vector<Bin> counts = binsOf(series, a, &outside, &without);
        for (int i = 0; i < a.bins; ++i) {
            const Bin & b = counts[static_cast<std::size_t>(i)];
            if (b.counted == 0) continue;
            const double x0 = a.low + i * a.width;
            // Each bin's pixel width is split into one slot per series, and series k takes the
            // k-th slot.
            const double slot = (plot.px(x0 + a.width) - plot.px(x0)) / M_series.size();
            const double bar_left = plot.px(x0) + slot * k + inset;
            const double rate = static_cast<double>(b.reached) / static_cast<double>(b.counted);
            // Pixel y grows downwards here, so the smaller value is the taller bar; this keeps
            // every bar at least MIN_BAR_HEIGHT tall.
            const double bar_top = std::min(plot.py(rate * 100), plot.py(0) - MIN_BAR_HEIGHT);
            std::ostringstream title;
            if (!series.name.empty()) title << series.name << ", ";
            if (M_unit.empty()) title << M_value.name() << ' ';
            title << tickText(x0) << " to " << tickText(x0 + a.width);
            if (!M_unit.empty()) title << ' ' << M_unit;
            title << ": " << b.reached << " of " << b.counted << " reached (" << percentText(rate)
                  << ')';
            canvas.rect(bar_left, bar_top, slot - 2 * inset, plot.py(0) - bar_top, series.colour,
                        "none", title.str());
            // The bin's own 95 % interval: few trials, wide bar.
            const vesk::WilsonInterval ci = vesk::wilsonInterval(b.reached, b.counted);
            // bar_left + slot / 2 - inset is the centre of this series' slot.
            const double mid = alone ? plot.px(x0 + a.width / 2) : bar_left + slot / 2 - inset;
            canvas.line(mid, plot.py(ci.lower * 100), mid, plot.py(ci.upper * 100), "#000000", 1.5);
            // Two counts would not fit side by side: the tooltips hold them.
            if (alone) {
                canvas.text(mid, plot.py(0) - 4 - MIN_BAR_HEIGHT, "n=" + std::to_string(b.counted),
                            9, "middle");
            }
        }
    }
    // Outside and without are summed over every series.
    drawNotes(canvas, left, top, outside, without);
}

void RateChart::drawNotes(SvgCanvas & canvas, double left, double top, long outside,
                          long without) const {
    std::string notes = "bars: share reached; lines: 95 % interval";
    if (outside > 0) {
        notes += "; " + std::to_string(outside) + (outside == 1 ? " trial" : " trials") +
                 " off the axis, in no bar";
    }
    if (without > 0) {
        notes += "; " + std::to_string(without) + (without == 1 ? " trial" : " trials") +
                 " without " + M_value.name() + ", in no bar";
    }
    // Right-aligned under the chart, and drawn in WARNING_COLOUR when any trial was left out of
    // the bars.
    canvas.text(left + PANEL_W, top + PANEL_H + 52, notes, 10, "end", 0.0, false,
                outside + without > 0 ? WARNING_COLOUR : "");
}

}  // namespace drill_report
