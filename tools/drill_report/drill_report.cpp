/*
 * Draws a one-player drill report as SVG. The header holds the trial count, reach rate with its
 * Wilson interval, an outcome legend, the run settings, warnings and a type table. Below it come
 * outcome-coloured placements, two reach-rate charts, a histogram of cycles to reach and, when
 * AdaptivePanels is not empty, a third row on a canvas grown from 870 to 1320 px. chosen() fills
 * empty axes from the records and is also used by ComparisonReport. outcomeColour and trialTitle
 * are shared helpers for dot colours and tooltips.
 */
#include "tools/drill_report/drill_report.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>
#include <vector>

#include "tools/drill_report/adaptive_panels.h"
#include "tools/drill_report/placement_frame.h"
#include "tools/drill_report/plot_area.h"
#include "tools/drill_report/rate_chart.h"
#include "tools/drill_report/run_settings.h"
#include "tools/drill_report/svg_canvas.h"
#include "tools/drill_report/type_table.h"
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
// The dots let those under them show through.
const double DOT_OPACITY = 0.75;
const char * const WARNING_COLOUR = "#b00000";
// The header's room below the settings line: the charts move down when its
// lines reach lower than this baseline.
const double WARNING_TOP = 122;
// Two one-line warnings fit before the charts move: 122 + 2 × 16 = 154.
const double HEADER_BOTTOM = 154;
const double WARNING_STEP = 16;
// A warning naming many files is cut after this many lines.
const std::size_t WARNING_LINES = 3;
const char * const REACHED_BAR_COLOUR = "#2ca02c";
// The most of a tooltip the drill's own values take, in bytes.
const std::size_t MAX_TOOLTIP_VARS = 200;

// A var's number as a person reads it: no more digits than it needs.
std::string varText(const vesk::TrialVars::Entry & entry) {
    // Six significant digits in the default format, so 0.1234567 prints as 0.123457 and 3.0 as 3.
    if (entry.is_text) return entry.text;
    std::ostringstream os;
    os << std::setprecision(6) << entry.number;
    return os.str();
}

// Where each outcome comes in the drawing: the most frequent first, the
// rarest last, so that a rare outcome is never buried under a common one.
int drawRank(const vesk::TrialSummary & summary, vesk::TrialOutcome outcome) {
    // The rank is how many other outcomes are more frequent, with equal counts ordered by enum
    // value. With 10 reached, 3 timeouts and 3 outs, reached gets rank 0 and the lower of timeout
    // and out by enum gets rank 1.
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
    // Any outcome other than the four named ones gets grey.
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
    // A negative seen speed means the record has no seen values, so both "(seen ...)" parts are
    // left out.
    const bool seen = r.seen_shot_speed >= 0.0;
    std::ostringstream os;
    // The file is named only when the set came from more than one file.
    if (set.fileCount() > 1) os << set.fileOf(i) << ": ";
    os << "trial " << r.trial;
    if (r.seed >= 0) os << ", seed " << r.seed;
    if (r.shot) {
        // std::fixed stays set on the stream, and the precision drops to 1 for the direction.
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
    // Cut at 200 bytes, and "..." marks the cut.
    if (vars.size() > MAX_TOOLTIP_VARS) vars = vars.substr(0, MAX_TOOLTIP_VARS) + "...";
    if (!vars.empty()) os << (r.shot ? ", " : ": ") << vars;
    // Each part starts with a colon if nothing came before it and a comma otherwise, e.g. a
    // shotless record with no vars reads "trial 3: reached, 41 cycles".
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
        // The x axis falls back from shot_speed (when any record has a shot) to the first numeric
        // var, then to "trial".
        axes.x = shot ? "shot_speed" : firstNumericVar(set.records());
        if (axes.x.empty()) axes.x = "trial";
    }
    // If either placement axis is empty both are replaced, so a given place_x with no place_y is
    // overwritten. place_x and place_y are used when there are shots or every record set carries
    // both; otherwise the ball's start is used.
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

std::string DrillReport::svg() const {
    const AdaptivePanels adaptive(M_set);
    SvgCanvas canvas(WIDTH, adaptive.empty() ? HEIGHT : ADAPTIVE_HEIGHT);
    // Everything after the header moves by how far the header's last baseline lies past 154.
    canvas.moveRestDown(drawHeader(canvas) - HEADER_BOTTOM);
    drawPlacements(canvas);
    const std::vector<RateSeries> series = {{&M_set.records(), REACHED_BAR_COLOUR, ""}};
    RateChart(M_axes.x, series).draw(canvas, 590, FIRST_ROW_TOP);
    RateChart(anyShot() ? "angle_to_bearing" : "trial", series).draw(canvas, 90, SECOND_ROW_TOP);
    drawCycles(canvas);
    adaptive.draw(canvas, ADAPTIVE_TOP);
    return canvas.str();
}

double DrillReport::drawHeader(SvgCanvas & canvas) const {
    vesk::TrialSummary summary;
    for (const vesk::TrialRecord & r : M_set.records()) summary.add(r);
    const vesk::WilsonInterval ci = summary.reachInterval();

    std::ostringstream title;
    title << "Drill report: " << summary.ended() << " trials ended, from " << M_set.fileCount()
          << (M_set.fileCount() == 1 ? " file" : " files");
    canvas.text(WIDTH / 2, 30, title.str(), 20, "middle", 0.0, true);
    std::ostringstream sub;
    // A summary unum of 0 is shown as player 1.
    sub << "reach rate of player " << (summary.unum() == 0 ? 1 : summary.unum()) << ": "
        << percentText(summary.reachRate()) << " (95 % Wilson interval " << percentText(ci.lower)
        << " to " << percentText(ci.upper) << ")";
    // Cycle statistics appear only when at least one trial reached.
    if (summary.count(vesk::TRIAL_REACHED) > 0) {
        sub << std::fixed << std::setprecision(1) << ", cycles to reach: median "
            << summary.medianCyclesToReach() << ", mean " << summary.meanCyclesToReach();
    }
    canvas.text(WIDTH / 2, 54, sub.str(), 13, "middle");

    // The legend: one dot per outcome with its count.
    double x = 150;
    // One legend entry per outcome, 150 px apart starting at x = 150.
    for (vesk::TrialOutcome o : vesk::TRIAL_OUTCOMES) {
        canvas.circle(x, 80, 6, outcomeColour(o));
        std::ostringstream label;
        label << vesk::trialOutcomeName(o) << " (" << summary.count(o) << ")";
        canvas.text(x + 10, 84, label.str(), 12);
        x += 150;
    }

    const RunSettings settings(M_set);
    canvas.text(WIDTH / 2, 106, settings.line(), 11, "middle");
    double y = WARNING_TOP;
    for (const std::string & warning : {settings.warning(), M_set.duplicateWarning()}) {
        if (warning.empty()) continue;
        const std::size_t lines =
            canvas.wrappedText(WIDTH / 2, y, warning, WIDTH - 20, SvgCanvas::BODY_SIZE, "middle",
                               true, WARNING_COLOUR, WARNING_LINES);
        y += WARNING_STEP * static_cast<double>(lines);
    }
    // The type table starts under the last warning, and the baseline it returns becomes the
    // header's bottom.
    return TypeTable(M_set).draw(canvas, WIDTH / 2, y);
}

void DrillReport::drawPlacements(SvgCanvas & canvas) const {
    // The circle is used only for shots on the default axes; all other cases go through the
    // generic frame.
    if (!anyShot() || M_axes.place_x != "place_x" || M_axes.place_y != "place_y") {
        drawPairPlacements(canvas);
        return;
    }
    Places places;
    // One place per record, in record order, so index i of places matches record i.
    for (const vesk::TrialRecord & rec : M_set.records()) {
        places.emplace_back(rec.place_x, rec.place_y);
    }
    const PlotArea plot = drawShotCircle(canvas, 90, FIRST_ROW_TOP, places,
                                         "Placements on the 20 m circle, by outcome");
    std::vector<std::size_t> shown;
    std::vector<std::pair<double, double>> at;
    for (std::size_t i = 0; i < M_set.size(); ++i) {
        shown.push_back(i);
        at.emplace_back(plot.px(places[i].first), plot.py(places[i].second));
    }
    drawDots(canvas, shown, at);
}

void DrillReport::drawPairPlacements(SvgCanvas & canvas) const {
    const RecordValue x(M_axes.place_x);
    const RecordValue y(M_axes.place_y);
    std::vector<std::size_t> shown;
    Places points;
    for (std::size_t i = 0; i < M_set.size(); ++i) {
        double vx = 0.0, vy = 0.0;
        // Records missing either placement value are skipped and their count is shown under the
        // panel.
        if (!x.of(M_set.records()[i], &vx) || !y.of(M_set.records()[i], &vy)) continue;
        shown.push_back(i);
        points.emplace_back(vx, vy);
    }
    const PlotArea plot =
        drawPairFrame(canvas, 90, FIRST_ROW_TOP, points,
                      "Placements (" + M_axes.place_x + ", " + M_axes.place_y + "), by outcome",
                      M_axes.place_x, M_axes.place_y);
    std::vector<std::pair<double, double>> at;
    for (const std::pair<double, double> & p : points) {
        at.emplace_back(plot.px(p.first), plot.py(p.second));
    }
    drawDots(canvas, shown, at);
    if (shown.size() < M_set.size()) {
        const std::size_t missing = M_set.size() - shown.size();
        canvas.text(90 + PLACEMENT_SIDE, FIRST_ROW_TOP + PLACEMENT_SIDE + 52,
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
    // Ranks come from all records, not only those drawn, so the order is the same in every
    // placement view.
    vesk::TrialSummary summary;
    for (const vesk::TrialRecord & rec : M_set.records()) summary.add(rec);
    std::vector<std::size_t> order;
    for (std::size_t k = 0; k < shown.size(); ++k) order.push_back(k);
    // stable_sort keeps record order within each outcome, and the rarest outcome, drawn last, ends
    // on top.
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

void DrillReport::drawCycles(SvgCanvas & canvas) const {
    long most = 1;
    for (const vesk::TrialRecord & r : M_set.records()) {
        if (r.outcome == vesk::TRIAL_REACHED) most = std::max(most, r.cycles);
    }
    // Bin width aims at about 20 bins: most = 57 gives width (57 + 20) / 20 = 3 and 57 / 3 + 1 =
    // 20 bins covering 0 to 60. With no reach, most stays 1, giving width 1 and 2 bins.
    const long width = std::max(1L, (most + 1 + 19) / 20);
    const long bins = most / width + 1;
    std::vector<long> counts(static_cast<std::size_t>(bins), 0);
    long top_count = 1;
    for (const vesk::TrialRecord & r : M_set.records()) {
        // Negative cycles are skipped, as they would give a negative bin index.
        if (r.outcome != vesk::TRIAL_REACHED || r.cycles < 0) continue;
        long & c = counts[static_cast<std::size_t>(r.cycles / width)];
        top_count = std::max(top_count, ++c);
    }
    // About five y ticks: a top count of 13 gives step 3 and an axis top of 15.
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
        // Each bar is inset 1 px on both sides so that neighbouring bins stay apart.
        canvas.rect(plot.px(x0) + 1, plot.py(static_cast<double>(c)),
                    plot.px(x0 + static_cast<double>(width)) - plot.px(x0) - 2,
                    plot.py(0) - plot.py(static_cast<double>(c)), "#1f77b4");
    }
}

}  // namespace drill_report
