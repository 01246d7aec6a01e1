/*
 * Draws two SVG charts for the trials whose shot speed adapted. The constructor keeps the adaptive
 * records' indices in file order and fits one ThresholdFit over the record set's records. draw
 * then places the trial-by-trial speeds chart and the reach-curve chart side by side. Both charts
 * share the speed axis from speedRange. That axis joins the fit's speed range with every adaptive
 * record's speed and threshold interval. The curve chart plots observed reach per speed band, and
 * drawFitNotes writes the fit's figures and warnings under it.
 */
#include "tools/drill_report/adaptive_panels.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <set>
#include <sstream>
#include <string>

#include "tools/drill_report/drill_report.h"
#include "tools/drill_report/plot_area.h"
#include "tools/drill_report/svg_canvas.h"
#include "vesk/trial/wilson_interval.h"

namespace drill_report {

namespace {

// Axis ends snap to multiples of this, and observed() uses it as the band width when the fit has
// no bands of its own.
const double BIN_WIDTH = 0.1;
// Where the speed axis may reach at most, whatever a file says.
const double SPEED_AXIS_MIN = 0.0;
const double SPEED_AXIS_MAX = 10.0;
// The curve is drawn through 81 points, k = 0 to 80 inclusive, spread evenly over the tested
// speeds.
const int CURVE_POINTS = 80;
const char * const ESTIMATE_COLOUR = "#1f77b4";
const char * const WARNING_COLOUR = "#b00000";

typedef std::vector<std::pair<double, double>> Points;

// A record counts toward runCount and the fallback bands only when its trial ended and its chosen
// speed is finite.
bool teaches(const vesk::TrialRecord & r) {
    return r.outcome != vesk::TRIAL_UNFINISHED && std::isfinite(r.adapt_speed);
}

// Fixed-point text with `digits` decimals, for example fixed(0.7, 2) gives "0.70".
std::string fixed(double value, int digits) {
    std::ostringstream os;
    os << std::fixed << std::setprecision(digits) << value;
    return os.str();
}

// A tick every fifth of a m/cycle over the usual range, fewer over a wide one.
double speedTick(const std::pair<double, double> & range) {
    // For example, a range of 1.3 to 4.1 is 2.8 wide, so ticks fall every 0.5.
    const double width = range.second - range.first;
    return width <= 2.0 ? 0.2 : width <= 5.0 ? 0.5 : 1.0;
}

}  // namespace

void drawFittedCurve(PlotArea & plot, const vesk::ThresholdFit & fit, const std::string & colour) {
    if (!fit.valid()) return;
    SvgCanvas & canvas = plot.canvas();
    // The threshold's interval as a band, the threshold dashed, and the
    // curve only where speeds were tested: beyond them it is the model's
    // guess, not a measurement.
    const double band_left = plot.px(fit.thresholdLow());
    // The band runs the full height of the chart, from 0 to 100 %, between the interval's ends, at
    // opacity 0.15.
    const double band_right = plot.px(fit.thresholdHigh());
    canvas.polygon({{band_left, plot.py(100)},
                    {band_right, plot.py(100)},
                    {band_right, plot.py(0)},
                    {band_left, plot.py(0)}},
                   colour, 0.15);
    // The dashed line is drawn only when the threshold lies inside the chart's speed range.
    if (plot.inX(fit.threshold())) {
        canvas.line(plot.px(fit.threshold()), plot.py(0), plot.px(fit.threshold()), plot.py(100),
                    colour, 1.0, true);
    }
    Points curve;
    for (int k = 0; k <= CURVE_POINTS; ++k) {
        // v runs from testedMin at k = 0 to testedMax at k = 80, and the probability is scaled by
        // 100 to meet the percent axis.
        const double v = fit.testedMin() + (fit.testedMax() - fit.testedMin()) * k / CURVE_POINTS;
        curve.emplace_back(plot.px(v), plot.py(100.0 * fit.reachProbability(v)));
    }
    canvas.polyline(curve, colour, 2.0);
}

// M_set is held by reference, so the RecordSet must outlive this object.
AdaptivePanels::AdaptivePanels(const RecordSet & set) : M_set(set) {
    for (std::size_t i = 0; i < set.size(); ++i) {
        if (set.records()[i].adaptive) M_adaptive.push_back(i);
    }
    M_fit.fit(set.records());
}

void AdaptivePanels::draw(SvgCanvas & canvas, double top) const {
    // With no adaptive record nothing is drawn; the left edges 90 and 590 set the two charts side
    // by side.
    if (empty()) return;
    drawSpeeds(canvas, 90, top);
    drawCurve(canvas, 590, top);
}

std::pair<double, double> AdaptivePanels::speedRange() const {
    // Starting at the infinities lets the first finite value set both ends; take skips NaN and
    // infinite values.
    double lo = INFINITY;
    double hi = -INFINITY;
    const auto take = [&](double v) {
        if (!std::isfinite(v)) return;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    };
    take(M_fit.speedMin());
    take(M_fit.speedMax());
    for (std::size_t i : M_adaptive) {
        const vesk::TrialRecord & r = M_set.records()[i];
        take(r.adapt_speed);
        take(r.threshold_low);
        take(r.threshold_high);
    }
    // Both ends are widened to whole tenths, and the 1e-9 keeps a value already on a tenth in
    // place. For example, 0.83 to 2.41 becomes 0.8 to 2.5, then the ends are clamped to 0 and 10.
    lo = std::max(SPEED_AXIS_MIN, std::floor(lo / BIN_WIDTH + 1e-9) * BIN_WIDTH);
    hi = std::min(SPEED_AXIS_MAX, std::ceil(hi / BIN_WIDTH - 1e-9) * BIN_WIDTH);
    // If nothing finite was taken, lo is still +infinity and hi is -infinity, so the range becomes
    // 9.9 to 10.0. The second bound always keeps the axis at least one tenth wide.
    if (!(lo < SPEED_AXIS_MAX)) lo = SPEED_AXIS_MAX - BIN_WIDTH;
    return std::make_pair(lo, std::max(hi, lo + BIN_WIDTH));
}

std::size_t AdaptivePanels::runCount() const {
    // Using a set makes a run with many trials count once; a run with no ended, finite-speed trial
    // is not counted.
    std::set<std::size_t> runs;
    for (std::size_t i : M_adaptive) {
        if (teaches(M_set.records()[i])) runs.insert(M_set.runOf(i));
    }
    return runs.size();
}

void AdaptivePanels::drawSpeeds(SvgCanvas & canvas, double left, double top) const {
    // The x axis spans 0.5 to n + 0.5, so trial k + 1 sits in the middle of its slot. The tick
    // step is ceil(n / 8), at least 1, so 20 trials give a tick every 3.
    const double n = static_cast<double>(M_adaptive.size());
    const std::pair<double, double> speeds = speedRange();
    PlotArea plot(canvas, left, top, PANEL_W, PANEL_H, 0.5, n + 0.5, speeds.first, speeds.second);
    plot.drawFrame("Chosen shot speeds, trial by trial", "trial (in file order)",
                   "shot speed (m/cycle)", std::max(1.0, std::ceil(n / 8.0)), speedTick(speeds));
    // Each run's estimate learnt only from that run: its interval as it
    // narrowed, then the estimate, a run at a time; the trials on top.
    std::size_t first = 0;
    // A run is a stretch of consecutive adaptive records with the same runOf, so a run split apart
    // in file order is drawn as separate stretches.
    while (first < M_adaptive.size()) {
        std::size_t end = first;
        while (end < M_adaptive.size() &&
               M_set.runOf(M_adaptive[end]) == M_set.runOf(M_adaptive[first])) {
            ++end;
        }
        Points band;
        Points estimate;
        for (std::size_t k = first; k < end; ++k) {
            const vesk::TrialRecord & r = M_set.records()[M_adaptive[k]];
            const double x = plot.px(static_cast<double>(k + 1));
            // The band polygon traces threshold_high from left to right, then threshold_low back
            // from right to left, so its outline closes without crossing itself.
            band.emplace_back(x, plot.py(r.threshold_high));
            estimate.emplace_back(x, plot.py(r.threshold));
        }
        // `k-- > first` counts down from end - 1 to first without wrapping when first is 0.
        for (std::size_t k = end; k-- > first;) {
            band.emplace_back(plot.px(static_cast<double>(k + 1)),
                              plot.py(M_set.records()[M_adaptive[k]].threshold_low));
        }
        canvas.polygon(band, ESTIMATE_COLOUR, 0.2);
        canvas.polyline(estimate, ESTIMATE_COLOUR, 1.5);
        // The run divider sits half a trial before the run's first trial and spans the full panel
        // height.
        if (first > 0) {
            const double x = plot.px(static_cast<double>(first) + 0.5);
            canvas.line(x, top, x, top + PANEL_H, "#999999", 1.0, true);
        }
        first = end;
    }
    // The dots are drawn after every band and line, so they lie on top.
    for (std::size_t k = 0; k < M_adaptive.size(); ++k) {
        const vesk::TrialRecord & r = M_set.records()[M_adaptive[k]];
        canvas.dot(plot.px(static_cast<double>(k + 1)), plot.py(r.adapt_speed), 3,
                   outcomeColour(r.outcome), "none", 0.9, trialTitle(M_set, M_adaptive[k]));
    }
    canvas.text(left + PANEL_W, top + PANEL_H + 52,
                "dots: speed chosen, by outcome; line and band: the run's threshold, 95 % interval",
                10, "end");
    // This legend line appears only when more than one run contributes a counted trial.
    if (runCount() > 1) {
        canvas.text(left + PANEL_W, top + PANEL_H + 66, "dashed lines: where a new run begins", 10,
                    "end");
    }
}

std::vector<vesk::ThresholdFit::Bin> AdaptivePanels::observed(double low, double high) const {
    // The fit's own bands come first, with their predictions.
    if (!M_fit.bins().empty()) return M_fit.bins();
    // For example, 0.8 to 2.5 gives round(17) = 17 bands, and there is always at least one.
    const int count = std::max(1, static_cast<int>(std::lround((high - low) / BIN_WIDTH)));
    std::vector<vesk::ThresholdFit::Bin> bins(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        bins[static_cast<std::size_t>(i)].speed_low = low + i * BIN_WIDTH;
        bins[static_cast<std::size_t>(i)].speed_high = low + (i + 1) * BIN_WIDTH;
        bins[static_cast<std::size_t>(i)].predicted = NAN;
    }
    for (std::size_t i : M_adaptive) {
        const vesk::TrialRecord & r = M_set.records()[i];
        if (!teaches(r)) continue;
        // Speeds below low clamp into the first band, and speeds at or above high clamp into the
        // last. A speed of exactly 2.5 on 0.8 to 2.5 gives at = 17, which lands in band 16.
        const double at = std::floor((r.adapt_speed - low) / BIN_WIDTH);
        vesk::ThresholdFit::Bin & b =
            bins[static_cast<std::size_t>(std::max(0.0, std::min(count - 1.0, at)))];
        ++b.trials;
        b.reached += r.outcome == vesk::TRIAL_REACHED ? 1 : 0;
    }
    return bins;
}

void AdaptivePanels::drawCurve(SvgCanvas & canvas, double left, double top) const {
    const std::pair<double, double> speeds = speedRange();
    PlotArea plot(canvas, left, top, PANEL_W, PANEL_H, speeds.first, speeds.second, 0, 100);
    plot.drawFrame("Fitted reach curve over the observed reach rates", "shot speed (m/cycle)",
                   "reach rate (%)", speedTick(speeds), 20);
    drawFittedCurve(plot, M_fit, ESTIMATE_COLOUR);

    for (const vesk::ThresholdFit::Bin & b : observed(speeds.first, speeds.second)) {
        // Empty bands get no dot, whisker or n label.
        if (b.trials <= 0) continue;
        const double mid = plot.px((b.speed_low + b.speed_high) / 2);
        const double rate = static_cast<double>(b.reached) / static_cast<double>(b.trials);
        const vesk::WilsonInterval ci = vesk::wilsonInterval(b.reached, b.trials);
        // The whisker is the Wilson interval of reached out of trials, scaled to percent.
        canvas.line(mid, plot.py(ci.lower * 100), mid, plot.py(ci.upper * 100), "#000000", 1.0);
        if (std::isfinite(b.predicted)) {
            const double y = plot.py(100.0 * b.predicted);
            // The fit's prediction for the band is drawn as a 12-pixel dash.
            canvas.line(mid - 6, y, mid + 6, y, "#000000", 2.0);
        }
        std::string title = fixed(b.speed_low, 2) + " to " + fixed(b.speed_high, 2) +
                            " m/cycle: " + std::to_string(b.reached) + " of " +
                            std::to_string(b.trials) + " reached";
        if (std::isfinite(b.predicted)) title += ", fit " + fixed(100.0 * b.predicted, 1) + " %";
        canvas.dot(mid, plot.py(100.0 * rate), 4.5, "#2ca02c", "#000000", 1.0, title);
        // The count label sits 4 pixels above the chart's zero line.
        canvas.text(mid, plot.py(0) - 4, "n=" + std::to_string(b.trials), 9, "middle");
    }
    drawFitNotes(canvas, left + PANEL_W, top + PANEL_H);
}

void AdaptivePanels::drawFitNotes(SvgCanvas & canvas, double right, double bottom) const {
    // Without a valid fit, the notes are this single warning and no figures.
    if (!M_fit.valid()) {
        canvas.text(right, bottom + 52, "no joint fit: no adaptive trial ended", 10, "end", 0.0,
                    false, WARNING_COLOUR);
        return;
    }
    // The run count comes from the adaptive records, while the trial count comes from the fit
    // itself.
    const std::size_t runs = runCount();
    canvas.text(right, bottom + 52,
                "joint fit over " + std::to_string(M_fit.trials()) + " trials of " +
                    std::to_string(runs) + (runs == 1 ? " run" : " runs") + ": threshold " +
                    fixed(M_fit.threshold(), 2) + " (95 % interval " +
                    fixed(M_fit.thresholdLow(), 2) + " to " + fixed(M_fit.thresholdHigh(), 2) + ")",
                10, "end");
    canvas.text(right, bottom + 66,
                "slope " + fixed(M_fit.slope(), 1) + " per m/cycle, reach of the slowest balls " +
                    fixed(100.0 * M_fit.ceiling(), 0) + " %; curve over the tested " +
                    fixed(M_fit.testedMin(), 2) + " to " + fixed(M_fit.testedMax(), 2),
                10, "end");
    // Dashes are mentioned only when the fit has bands, because fallback bands carry NaN
    // predictions and draw no dashes.
    canvas.text(right, bottom + 80,
                std::string("dots: observed reach, 95 % interval") +
                    (M_fit.bins().empty() ? "" : "; dashes: the curve's prediction"),
                10, "end");
    // Warning lines stack 14 pixels apart; the fitsData warning moves up into the note's place
    // when there is no note.
    double y = bottom + 94;
    if (!M_fit.note().empty()) {
        canvas.text(right, y, M_fit.note(), 10, "end", 0.0, true, WARNING_COLOUR);
        y += 14;
    }
    if (!M_fit.fitsData()) {
        canvas.text(right, y,
                    "the curve does not fit the observed reach rates: compare dots and dashes", 10,
                    "end", 0.0, true, WARNING_COLOUR);
    }
}

}  // namespace drill_report
