#include "tools/drill_report/drill_report.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "tools/drill_report/adaptive_panels.h"
#include "tools/drill_report/plot_area.h"
#include "tools/drill_report/svg_canvas.h"
#include "vesk/trial/trial_summary.h"
#include "vesk/trial/wilson_interval.h"

namespace drill_report {

namespace {

const int WIDTH = 1000;
const int HEIGHT = 840;
// Adaptive runs get a third row of charts.
const int ADAPTIVE_HEIGHT = 1230;
const double ADAPTIVE_TOP = 920;
const double PLACEMENT_RADIUS = 20.0;

std::string percent(double rate) {
    std::ostringstream os;
    os << std::fixed << std::setprecision(1) << rate * 100.0 << " %";
    return os.str();
}

bool inRates(const vesk::TrialRecord & r) {
    return r.outcome != vesk::TRIAL_UNFINISHED;
}

double shotSpeed(const vesk::TrialRecord & r) {
    return r.shot_speed;
}

double angleToBearing(const vesk::TrialRecord & r) {
    return r.angle_to_bearing;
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

DrillReport::DrillReport(const std::vector<vesk::TrialRecord> & records, int file_count)
    : M_records(records), M_file_count(file_count) {}

std::string DrillReport::svg() const {
    const AdaptivePanels adaptive(M_records);
    SvgCanvas canvas(WIDTH, adaptive.empty() ? HEIGHT : ADAPTIVE_HEIGHT);
    drawHeader(canvas);
    drawPlacements(canvas);
    drawRate(canvas, 590, 140, "Reach rate by shot speed", "shot speed (m/cycle)", 0.1, &shotSpeed);
    drawRate(canvas, 90, 530, "Reach rate by angle between shot and bearing",
             "shot direction minus player's bearing (degrees)", 10.0, &angleToBearing);
    drawCycles(canvas);
    adaptive.draw(canvas, ADAPTIVE_TOP);
    return canvas.str();
}

void DrillReport::drawHeader(SvgCanvas & canvas) const {
    vesk::TrialSummary summary;
    for (const vesk::TrialRecord & r : M_records) summary.add(r);
    const vesk::WilsonInterval ci = summary.reachInterval();

    std::ostringstream title;
    title << "Drill report: " << summary.ended() << " trials ended, from " << M_file_count
          << (M_file_count == 1 ? " file" : " files");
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
}

void DrillReport::drawPlacements(SvgCanvas & canvas) const {
    // The simulator's y axis points down the screen; so does this one.
    PlotArea plot(canvas, 90, 140, 320, 320, -25, 25, -25, 25, true);
    plot.drawFrame("Placements on the 20 m circle, by outcome", "x (m)", "y (m)", 5, 5);
    const double r = PLACEMENT_RADIUS * plot.pixelsPerX();
    canvas.circle(plot.px(0), plot.py(0), r, "none", "#999999");
    canvas.circle(plot.px(0), plot.py(0), 3, "#000000");
    canvas.text(plot.px(0) + 6, plot.py(0) - 6, "shot point", 10);
    for (const vesk::TrialRecord & rec : M_records) {
        canvas.circle(plot.px(rec.place_x), plot.py(rec.place_y), 4, outcomeColour(rec.outcome),
                      "#ffffff");
    }
}

void DrillReport::drawRate(SvgCanvas & canvas, double left, double top, const std::string & title,
                           const std::string & x_label, double step,
                           double (*value)(const vesk::TrialRecord &)) const {
    double lo = 0.0;
    double hi = 0.0;
    bool any = false;
    for (const vesk::TrialRecord & r : M_records) {
        if (!inRates(r)) continue;
        lo = any ? std::min(lo, value(r)) : value(r);
        hi = any ? std::max(hi, value(r)) : value(r);
        any = true;
    }
    lo = std::floor(lo / step) * step;
    hi = std::max(lo + step, std::ceil(hi / step + 1e-9) * step);
    // Wide data gets wider bins: at most 12 of them.
    const int raw_bins = static_cast<int>(std::lround((hi - lo) / step));
    const int merge = std::max(1, (raw_bins + 11) / 12);
    const double width = step * merge;
    const int bins = (raw_bins + merge - 1) / merge;
    hi = lo + bins * width;

    std::vector<Bin> counts(static_cast<std::size_t>(bins));
    for (const vesk::TrialRecord & r : M_records) {
        if (!inRates(r)) continue;
        const int i = std::min(bins - 1, static_cast<int>((value(r) - lo) / width));
        Bin & b = counts[static_cast<std::size_t>(std::max(0, i))];
        ++b.counted;
        b.reached += r.outcome == vesk::TRIAL_REACHED ? 1 : 0;
    }

    PlotArea plot(canvas, left, top, PANEL_W, PANEL_H, lo, hi, 0, 100);
    plot.drawFrame(title, x_label, "reach rate (%)", width * std::max(1, bins / 6), 20);
    for (int i = 0; i < bins; ++i) {
        const Bin & b = counts[static_cast<std::size_t>(i)];
        if (b.counted == 0) continue;
        const double x0 = lo + i * width;
        const double rate = static_cast<double>(b.reached) / static_cast<double>(b.counted);
        canvas.rect(plot.px(x0) + 2, plot.py(rate * 100), plot.px(x0 + width) - plot.px(x0) - 4,
                    plot.py(0) - plot.py(rate * 100), "#2ca02c");
        // The bin's own 95 % interval: few trials, wide bar.
        const vesk::WilsonInterval ci = vesk::wilsonInterval(b.reached, b.counted);
        const double mid = plot.px(x0 + width / 2);
        canvas.line(mid, plot.py(ci.lower * 100), mid, plot.py(ci.upper * 100), "#000000", 1.5);
        canvas.text(mid, plot.py(0) - 4, "n=" + std::to_string(b.counted), 9, "middle");
    }
    canvas.text(left + PANEL_W, top + PANEL_H + 52, "bars: share reached; lines: 95 % interval", 10,
                "end");
}

void DrillReport::drawCycles(SvgCanvas & canvas) const {
    long most = 1;
    for (const vesk::TrialRecord & r : M_records) {
        if (r.outcome == vesk::TRIAL_REACHED) most = std::max(most, r.cycles);
    }
    const long width = std::max(1L, (most + 1 + 19) / 20);
    const long bins = most / width + 1;
    std::vector<long> counts(static_cast<std::size_t>(bins), 0);
    long top_count = 1;
    for (const vesk::TrialRecord & r : M_records) {
        if (r.outcome != vesk::TRIAL_REACHED || r.cycles < 0) continue;
        long & c = counts[static_cast<std::size_t>(r.cycles / width)];
        top_count = std::max(top_count, ++c);
    }
    const double y_step = std::max(1.0, std::ceil(top_count / 5.0));
    const double y_top = std::ceil(top_count / y_step) * y_step;
    const double x_top = static_cast<double>(bins * width);
    PlotArea plot(canvas, 590, 530, PANEL_W, PANEL_H, 0, x_top, 0, y_top);
    plot.drawFrame("Cycles from shot to reach", "cycles", "trials reached",
                   static_cast<double>(width) * std::max(1L, bins / 8), y_step);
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
