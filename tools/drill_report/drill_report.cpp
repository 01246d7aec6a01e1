#include "tools/drill_report/drill_report.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>
#include <vector>

#include "tools/drill_report/adaptive_panels.h"
#include "tools/drill_report/plot_area.h"
#include "tools/drill_report/run_settings.h"
#include "tools/drill_report/svg_canvas.h"
#include "vesk/trial/trial_summary.h"
#include "vesk/trial/wilson_interval.h"

namespace drill_report {

namespace {

const int WIDTH = 1000;
const int HEIGHT = 870;
const double FIRST_ROW_TOP = 170;
const double SECOND_ROW_TOP = 560;
// Adaptive runs get a third row of charts.
const int ADAPTIVE_HEIGHT = 1320;
const double ADAPTIVE_TOP = 950;
const double PLACEMENT_RADIUS = 20.0;
// The placement chart grows with the data, up to a little beyond the
// pitch's half length: a placement further out is drawn on its edge.
const double PLACEMENT_EXTENT_MIN = 25.0;
const double PLACEMENT_EXTENT_MAX = 60.0;
// The dots let those under them show through.
const double DOT_OPACITY = 0.75;
// A bar of 0 % still shows: a bar this tall (pixels) on the baseline.
const double MIN_BAR_HEIGHT = 2.0;
const char * const WARNING_COLOUR = "#b00000";
// The most of a tooltip the drill's own values take, in bytes.
const std::size_t MAX_TOOLTIP_VARS = 200;

std::string percent(double rate) {
    std::ostringstream os;
    os << std::fixed << std::setprecision(1) << rate * 100.0 << " %";
    return os.str();
}

bool inRates(const vesk::TrialRecord & r) {
    return r.outcome != vesk::TRIAL_UNFINISHED;
}

// A step of 1, 2 or 5 times a power of ten, about `raw` wide; 1 for a
// width that is not one.
double niceStep(double raw) {
    if (!(raw > 0.0) || !std::isfinite(raw)) return 1.0;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double m = raw / power;
    return (m <= 1.0 ? 1.0 : m <= 2.0 ? 2.0 : m <= 5.0 ? 5.0 : 10.0) * power;
}

// The range of `value` over the records; false when none has it.
bool valueRange(const std::vector<vesk::TrialRecord> & records, const RecordValue & value,
                double * low, double * high) {
    bool any = false;
    for (const vesk::TrialRecord & r : records) {
        double v = 0.0;
        if (!value.of(r, &v)) continue;
        *low = any ? std::min(*low, v) : v;
        *high = any ? std::max(*high, v) : v;
        any = true;
    }
    return any;
}

// A var's number as a person reads it: no more digits than it needs.
std::string varText(const vesk::TrialVars::Entry & entry) {
    if (entry.is_text) return entry.text;
    std::ostringstream os;
    os << std::setprecision(6) << entry.number;
    return os.str();
}

// Where each outcome comes in the drawing: the most frequent first, the
// rarest last, so that a rare outcome is never buried under a common one.
int drawRank(const vesk::TrialSummary & summary, vesk::TrialOutcome outcome) {
    int rank = 0;
    for (vesk::TrialOutcome o : vesk::TRIAL_OUTCOMES) {
        const long n = summary.count(o);
        const long mine = summary.count(outcome);
        if (o != outcome && (n > mine || (n == mine && o < outcome))) ++rank;
    }
    return rank;
}

}  // namespace

const char * outcomeColour(vesk::TrialOutcome outcome) {
    switch (outcome) {
        case vesk::TRIAL_REACHED:
            return "#2ca02c";
        case vesk::TRIAL_INTERCEPTED:
            return "#d62728";
        case vesk::TRIAL_TIMEOUT:
            return "#ff7f0e";
        case vesk::TRIAL_OUT:
            return "#9467bd";
        default:
            return "#7f7f7f";
    }
}

std::string trialTitle(const RecordSet & set, std::size_t i) {
    const vesk::TrialRecord & r = set.records()[i];
    const bool seen = r.seen_shot_speed >= 0.0;
    std::ostringstream os;
    if (set.fileCount() > 1) os << set.fileOf(i) << ": ";
    os << "trial " << r.trial;
    if (r.seed >= 0) os << ", seed " << r.seed;
    if (r.shot) {
        os << std::fixed << std::setprecision(2) << ": speed " << r.shot_speed << " m/cycle";
        if (seen) os << " (seen " << r.seen_shot_speed << ')';
        os << std::setprecision(1) << ", direction " << r.shot_dir << " degrees";
        if (seen) os << " (seen " << r.seen_shot_dir << ')';
    }
    // The values, cut short when many or long: a tooltip stays a line.
    std::string vars;
    for (const vesk::TrialVars::Entry & entry : r.vars.entries()) {
        vars += (vars.empty() ? "" : ", ") + entry.name + ' ' + varText(entry);
    }
    if (vars.size() > MAX_TOOLTIP_VARS) vars = vars.substr(0, MAX_TOOLTIP_VARS) + "...";
    if (!vars.empty()) os << (r.shot ? ", " : ": ") << vars;
    os << (r.shot || !r.vars.empty() ? ", " : ": ") << vesk::trialOutcomeName(r.outcome) << ", "
       << r.cycles << " cycles";
    return os.str();
}

DrillReport::DrillReport(const RecordSet & set, const Axes & axes)
    : M_set(set), M_axes(chosen(set, axes)) {}

DrillReport::Axes DrillReport::chosen(const RecordSet & set, const Axes & asked) {
    Axes axes = asked;
    bool shot = false;
    for (const vesk::TrialRecord & r : set.records()) shot = shot || r.shot;
    if (axes.x.empty()) {
        axes.x = shot ? "shot_speed" : firstNumericVar(set.records());
        if (axes.x.empty()) axes.x = "trial";
    }
    if (axes.place_x.empty() || axes.place_y.empty()) {
        const bool placed = shot || (RecordValue("place_x").anyOf(set.records()) &&
                                     RecordValue("place_y").anyOf(set.records()));
        axes.place_x = placed ? "place_x" : "ball_start_x";
        axes.place_y = placed ? "place_y" : "ball_start_y";
    }
    return axes;
}

bool DrillReport::anyShot() const {
    for (const vesk::TrialRecord & r : M_set.records()) {
        if (r.shot) return true;
    }
    return false;
}

DrillReport::RateChart DrillReport::rateChart(const std::string & name) const {
    const double inf = std::numeric_limits<double>::infinity();
    if (name == "shot_speed") {
        return RateChart{
            "Reach rate by shot speed", "shot speed (m/cycle)", "m/cycle", 0.1, 0.0, 10.0,
            RecordValue(name)};
    }
    if (name == "angle_to_bearing") {
        return RateChart{"Reach rate by angle between shot and bearing",
                         "shot direction minus player's bearing (degrees)",
                         "degrees",
                         10.0,
                         -180.0,
                         180.0,
                         RecordValue(name)};
    }
    // About ten bins over the values met.
    const RecordValue value(name);
    double low = 0.0;
    double high = 0.0;
    valueRange(M_set.records(), value, &low, &high);
    const double span = high - low;
    const double step =
        name == "trial" ? std::max(1.0, niceStep(span / 10.0))
                        : niceStep(span > 0.0 ? span / 10.0 : std::max(1.0, std::fabs(low)) / 10.0);
    return RateChart{"Reach rate by " + name, name, "", step, -inf, inf, value};
}

std::string DrillReport::svg() const {
    const AdaptivePanels adaptive(M_set);
    SvgCanvas canvas(WIDTH, adaptive.empty() ? HEIGHT : ADAPTIVE_HEIGHT);
    drawHeader(canvas);
    drawPlacements(canvas);
    drawRate(canvas, 590, FIRST_ROW_TOP, rateChart(M_axes.x));
    drawRate(canvas, 90, SECOND_ROW_TOP, rateChart(anyShot() ? "angle_to_bearing" : "trial"));
    drawCycles(canvas);
    adaptive.draw(canvas, ADAPTIVE_TOP);
    return canvas.str();
}

void DrillReport::drawHeader(SvgCanvas & canvas) const {
    vesk::TrialSummary summary;
    for (const vesk::TrialRecord & r : M_set.records()) summary.add(r);
    const vesk::WilsonInterval ci = summary.reachInterval();

    std::ostringstream title;
    title << "Drill report: " << summary.ended() << " trials ended, from " << M_set.fileCount()
          << (M_set.fileCount() == 1 ? " file" : " files");
    canvas.text(WIDTH / 2, 30, title.str(), 20, "middle", 0.0, true);
    std::ostringstream sub;
    sub << "reach rate of player " << (summary.unum() == 0 ? 1 : summary.unum()) << ": "
        << percent(summary.reachRate()) << " (95 % Wilson interval " << percent(ci.lower) << " to "
        << percent(ci.upper) << ")";
    if (summary.count(vesk::TRIAL_REACHED) > 0) {
        sub << std::fixed << std::setprecision(1) << ", cycles to reach: median "
            << summary.medianCyclesToReach() << ", mean " << summary.meanCyclesToReach();
    }
    canvas.text(WIDTH / 2, 54, sub.str(), 13, "middle");

    // The legend: one dot per outcome with its count.
    double x = 150;
    for (vesk::TrialOutcome o : vesk::TRIAL_OUTCOMES) {
        canvas.circle(x, 80, 6, outcomeColour(o));
        std::ostringstream label;
        label << vesk::trialOutcomeName(o) << " (" << summary.count(o) << ")";
        canvas.text(x + 10, 84, label.str(), 12);
        x += 150;
    }

    const RunSettings settings(M_set);
    canvas.text(WIDTH / 2, 106, settings.line(), 11, "middle");
    double y = 122;
    for (const std::string & warning : {settings.warning(), M_set.duplicateWarning()}) {
        if (warning.empty()) continue;
        canvas.text(WIDTH / 2, y, warning, 11, "middle", 0.0, true, WARNING_COLOUR);
        y += 16;
    }
}

double DrillReport::placementExtent() const {
    double farthest = 0.0;
    for (const vesk::TrialRecord & r : M_set.records()) {
        for (double v : {r.place_x, r.place_y}) {
            if (std::isfinite(v)) farthest = std::max(farthest, std::fabs(v));
        }
    }
    // A metre of room beyond the farthest, on a multiple of 5.
    const double extent = std::ceil((farthest + 1.0) / 5.0) * 5.0;
    return std::min(PLACEMENT_EXTENT_MAX, std::max(PLACEMENT_EXTENT_MIN, extent));
}

void DrillReport::drawPlacements(SvgCanvas & canvas) const {
    if (!anyShot() || M_axes.place_x != "place_x" || M_axes.place_y != "place_y") {
        drawPairPlacements(canvas);
        return;
    }
    const double extent = placementExtent();
    const double step = extent > PLACEMENT_EXTENT_MIN + 5.0 ? 10.0 : 5.0;
    // The simulator's y axis points down the screen; so does this one.
    PlotArea plot(canvas, 90, FIRST_ROW_TOP, 320, 320, -extent, extent, -extent, extent, true);
    plot.drawFrame("Placements on the 20 m circle, by outcome", "x (m)", "y (m)", step, step);
    const double r = PLACEMENT_RADIUS * plot.pixelsPerX();
    canvas.circle(plot.px(0), plot.py(0), r, "none", "#999999");
    canvas.circle(plot.px(0), plot.py(0), 3, "#000000");
    canvas.text(plot.px(0) + 6, plot.py(0) - 6, "shot point", 10);

    std::vector<std::size_t> shown;
    std::vector<std::pair<double, double>> at;
    for (std::size_t i = 0; i < M_set.size(); ++i) {
        const vesk::TrialRecord & rec = M_set.records()[i];
        shown.push_back(i);
        at.emplace_back(plot.px(rec.place_x), plot.py(rec.place_y));
    }
    drawDots(canvas, shown, at);
}

// Any pair of numbers as positions: both axes on one scale, wide enough for
// every pair met and centred on them, so that no dot sits outside.
void DrillReport::drawPairPlacements(SvgCanvas & canvas) const {
    const RecordValue x(M_axes.place_x);
    const RecordValue y(M_axes.place_y);
    std::vector<std::size_t> shown;
    double x_low = 0.0, x_high = 0.0, y_low = 0.0, y_high = 0.0;
    for (std::size_t i = 0; i < M_set.size(); ++i) {
        double vx = 0.0, vy = 0.0;
        if (!x.of(M_set.records()[i], &vx) || !y.of(M_set.records()[i], &vy)) continue;
        x_low = shown.empty() ? vx : std::min(x_low, vx);
        x_high = shown.empty() ? vx : std::max(x_high, vx);
        y_low = shown.empty() ? vy : std::min(y_low, vy);
        y_high = shown.empty() ? vy : std::max(y_high, vy);
        shown.push_back(i);
    }
    // A tenth of the widest span as room around the dots, 1 at least.
    const double span = std::max(x_high - x_low, y_high - y_low);
    const double step = niceStep(std::max(span, 1.0) / 6.0);
    const double half = std::ceil((span / 2.0 + std::max(1.0, span / 10.0)) / step) * step;
    const double x_mid = std::round((x_low + x_high) / 2.0 / step) * step;
    const double y_mid = std::round((y_low + y_high) / 2.0 / step) * step;
    // Rounding the centre may cost up to half a step of room on one side.
    const double room = half + step;
    PlotArea plot(canvas, 90, FIRST_ROW_TOP, 320, 320, x_mid - room, x_mid + room, y_mid - room,
                  y_mid + room, true);
    plot.drawFrame("Placements (" + M_axes.place_x + ", " + M_axes.place_y + "), by outcome",
                   M_axes.place_x, M_axes.place_y, step, step);
    std::vector<std::pair<double, double>> at;
    for (std::size_t i : shown) {
        double vx = 0.0, vy = 0.0;
        x.of(M_set.records()[i], &vx);
        y.of(M_set.records()[i], &vy);
        at.emplace_back(plot.px(vx), plot.py(vy));
    }
    drawDots(canvas, shown, at);
    if (shown.size() < M_set.size()) {
        const std::size_t missing = M_set.size() - shown.size();
        canvas.text(90 + 320, FIRST_ROW_TOP + 320 + 52,
                    std::to_string(missing) + (missing == 1 ? " trial" : " trials") +
                        " without both, not drawn",
                    10, "end", 0.0, false, WARNING_COLOUR);
    }
}

// The dots of the records `shown` at the pixel positions `at`, the most
// frequent outcome first and the rarest last, so that a rare outcome is
// never buried under a common one.
void DrillReport::drawDots(SvgCanvas & canvas, const std::vector<std::size_t> & shown,
                           const std::vector<std::pair<double, double>> & at) const {
    vesk::TrialSummary summary;
    for (const vesk::TrialRecord & rec : M_set.records()) summary.add(rec);
    std::vector<std::size_t> order;
    for (std::size_t k = 0; k < shown.size(); ++k) order.push_back(k);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return drawRank(summary, M_set.records()[shown[a]].outcome) <
               drawRank(summary, M_set.records()[shown[b]].outcome);
    });
    for (std::size_t k : order) {
        const std::size_t i = shown[k];
        canvas.dot(at[k].first, at[k].second, 4, outcomeColour(M_set.records()[i].outcome),
                   "#ffffff", DOT_OPACITY, trialTitle(M_set, i));
    }
}

void DrillReport::drawRate(SvgCanvas & canvas, double left, double top,
                           const RateChart & chart) const {
    double lo = 0.0;
    double hi = 0.0;
    bool any = false;
    for (const vesk::TrialRecord & r : M_set.records()) {
        double v = 0.0;
        if (!inRates(r) || !chart.value.of(r, &v)) continue;
        lo = any ? std::min(lo, v) : v;
        hi = any ? std::max(hi, v) : v;
        any = true;
    }
    // Whole steps around the data, within the chart's bounds, one step wide
    // at least.
    lo = std::max(chart.lowest,
                  std::min(chart.highest - chart.step, std::floor(lo / chart.step) * chart.step));
    hi = std::max(lo + chart.step,
                  std::min(chart.highest, std::ceil(hi / chart.step + 1e-9) * chart.step));
    // Wide data gets wider bins: at most 12 of them.
    const int raw_bins = static_cast<int>(std::lround((hi - lo) / chart.step));
    const int merge = std::max(1, (raw_bins + 11) / 12);
    const double width = chart.step * merge;
    const int bins = (raw_bins + merge - 1) / merge;
    hi = lo + bins * width;

    // A trial beyond the capped axis goes into no bar: counted in the edge's
    // bar it would lend that bar a speed or angle it was not shot at.
    std::vector<Bin> counts(static_cast<std::size_t>(bins));
    long outside = 0;
    long without = 0;
    for (const vesk::TrialRecord & r : M_set.records()) {
        if (!inRates(r)) continue;
        double v = 0.0;
        if (!chart.value.of(r, &v)) {
            ++without;
            continue;
        }
        if (!(v >= lo - 1e-9 && v <= hi + 1e-9)) {
            ++outside;
            continue;
        }
        const double at = std::max(0.0, std::min(bins - 1.0, (v - lo) / width));
        Bin & b = counts[static_cast<std::size_t>(at)];
        ++b.counted;
        b.reached += r.outcome == vesk::TRIAL_REACHED ? 1 : 0;
    }

    PlotArea plot(canvas, left, top, PANEL_W, PANEL_H, lo, hi, 0, 100);
    plot.drawFrame(chart.title, chart.x_label, "reach rate (%)", width * std::max(1, bins / 6), 20);
    for (int i = 0; i < bins; ++i) {
        const Bin & b = counts[static_cast<std::size_t>(i)];
        if (b.counted == 0) continue;
        const double x0 = lo + i * width;
        const double rate = static_cast<double>(b.reached) / static_cast<double>(b.counted);
        const double bar_top = std::min(plot.py(rate * 100), plot.py(0) - MIN_BAR_HEIGHT);
        std::ostringstream title;
        if (chart.unit.empty()) title << chart.value.name() << ' ';
        title << tickText(x0) << " to " << tickText(x0 + width);
        if (!chart.unit.empty()) title << ' ' << chart.unit;
        title << ": " << b.reached << " of " << b.counted << " reached (" << percent(rate) << ')';
        canvas.rect(plot.px(x0) + 2, bar_top, plot.px(x0 + width) - plot.px(x0) - 4,
                    plot.py(0) - bar_top, "#2ca02c", "none", title.str());
        // The bin's own 95 % interval: few trials, wide bar.
        const vesk::WilsonInterval ci = vesk::wilsonInterval(b.reached, b.counted);
        const double mid = plot.px(x0 + width / 2);
        canvas.line(mid, plot.py(ci.lower * 100), mid, plot.py(ci.upper * 100), "#000000", 1.5);
        canvas.text(mid, plot.py(0) - 4 - MIN_BAR_HEIGHT, "n=" + std::to_string(b.counted), 9,
                    "middle");
    }
    std::string notes = "bars: share reached; lines: 95 % interval";
    if (outside > 0) {
        notes += "; " + std::to_string(outside) + (outside == 1 ? " trial" : " trials") +
                 " off the axis, in no bar";
    }
    if (without > 0) {
        notes += "; " + std::to_string(without) + (without == 1 ? " trial" : " trials") +
                 " without " + chart.value.name() + ", in no bar";
    }
    canvas.text(left + PANEL_W, top + PANEL_H + 52, notes, 10, "end", 0.0, false,
                outside + without > 0 ? WARNING_COLOUR : "");
}

void DrillReport::drawCycles(SvgCanvas & canvas) const {
    long most = 1;
    for (const vesk::TrialRecord & r : M_set.records()) {
        if (r.outcome == vesk::TRIAL_REACHED) most = std::max(most, r.cycles);
    }
    const long width = std::max(1L, (most + 1 + 19) / 20);
    const long bins = most / width + 1;
    std::vector<long> counts(static_cast<std::size_t>(bins), 0);
    long top_count = 1;
    for (const vesk::TrialRecord & r : M_set.records()) {
        if (r.outcome != vesk::TRIAL_REACHED || r.cycles < 0) continue;
        long & c = counts[static_cast<std::size_t>(r.cycles / width)];
        top_count = std::max(top_count, ++c);
    }
    const double y_step = std::max(1.0, std::ceil(top_count / 5.0));
    const double y_top = std::ceil(top_count / y_step) * y_step;
    const double x_top = static_cast<double>(bins * width);
    PlotArea plot(canvas, 590, SECOND_ROW_TOP, PANEL_W, PANEL_H, 0, x_top, 0, y_top);
    plot.drawFrame(anyShot() ? "Cycles from shot to reach" : "Cycles from start to reach", "cycles",
                   "trials reached", static_cast<double>(width) * std::max(1L, bins / 8), y_step);
    for (long i = 0; i < bins; ++i) {
        const long c = counts[static_cast<std::size_t>(i)];
        if (c == 0) continue;
        const double x0 = static_cast<double>(i * width);
        canvas.rect(plot.px(x0) + 1, plot.py(static_cast<double>(c)),
                    plot.px(x0 + static_cast<double>(width)) - plot.px(x0) - 2,
                    plot.py(0) - plot.py(static_cast<double>(c)), "#1f77b4");
    }
}

}  // namespace drill_report
