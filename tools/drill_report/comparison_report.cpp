/*
 * Builds the SVG of a two-player comparison on a fixed 1000 by 940 canvas. Its mode is set by
 * whichever of M_trials and M_thresholds its constructor fills. The paired constructor copies the
 * records of each pair into M_rated_a and M_rated_b, so the rate charts count only paired trials;
 * the adaptive constructor rates every record. svg() draws the header first and moves everything
 * after it by how far the header's warnings reach past HEADER_BOTTOM. It then draws either the
 * discordant-pair placements and a paired-count table, or both fitted reach curves, and finally
 * the two rate charts that both modes share. The report holds references and pointers into the
 * caller's record sets, trials and thresholds, so these must outlive it.
 */
#include "tools/drill_report/comparison_report.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "tools/drill_report/adaptive_panels.h"
#include "tools/drill_report/number_text.h"
#include "tools/drill_report/placement_frame.h"
#include "tools/drill_report/plot_area.h"
#include "tools/drill_report/rate_chart.h"
#include "tools/drill_report/run_settings.h"
#include "tools/drill_report/svg_canvas.h"

namespace drill_report {

namespace {

const int WIDTH = 1000;
const int HEIGHT = 940;
const double FIRST_ROW_TOP = 200;
const double SECOND_ROW_TOP = 630;
const char * const A_COLOUR = "#1f77b4";
const char * const B_COLOUR = "#ff7f0e";
const char * const WARNING_COLOUR = "#b00000";
// Four one-line warnings fit above the charts; more lines move them down.
const double WARNING_TOP = 142;
// HEADER_BOTTOM is WARNING_TOP plus four warning steps: 142 + 4 × 16 = 206, so a fifth warning
// line pushes the charts down by 16.
const double HEADER_BOTTOM = 206;
const double WARNING_STEP = 16;
// Passed to wrappedText as the most lines one warning may take.
const std::size_t WARNING_LINES = 3;
// Pairs both or neither reached lie under the discordant ones, faint.
const double CONCORDANT_OPACITY = 0.3;
const double DISCORDANT_OPACITY = 0.9;
// Where the speed axis of the fitted curves may reach at most.
const double SPEED_AXIS_MAX = 10.0;
// The fitted-curve axis ends are rounded out to multiples of this step.
const double SPEED_STEP = 0.1;

bool reached(const vesk::TrialRecord & r) {
    return r.outcome == vesk::TRIAL_REACHED;
}

std::string endText(const vesk::TrialRecord & r) {
    return std::string(vesk::trialOutcomeName(r.outcome)) + " after " + std::to_string(r.cycles) +
           " cycles";
}

}  // namespace

ComparisonReport::ComparisonReport(const PairedTrials & trials, const PairedSummary & summary,
                                   const Names & names, const DrillReport::Axes & axes)
    : M_a(trials.a()),
      M_b(trials.b()),
      M_trials(&trials),
      M_thresholds(nullptr),
      M_names(names),
      M_axes(DrillReport::chosen(trials.a(), axes)),
      M_about(summary.pairsLine()),
      M_verdict(summary.verdict()) {
    // p.a and p.b index each side's records, and the two rated vectors stay aligned pair by pair.
    for (const PairedTrials::Pair & p : trials.pairs()) {
        M_rated_a.push_back(M_a.records()[p.a]);
        M_rated_b.push_back(M_b.records()[p.b]);
    }
}

// Adaptive runs have no pairs, so the rated records are whole copies of each side's records.
ComparisonReport::ComparisonReport(const RecordSet & a, const RecordSet & b,
                                   const ThresholdComparison & thresholds, const Names & names,
                                   const DrillReport::Axes & axes)
    : M_a(a),
      M_b(b),
      M_trials(nullptr),
      M_thresholds(&thresholds),
      M_names(names),
      M_axes(DrillReport::chosen(a, axes)),
      M_about(
          "adaptive runs: trials are not paired (each run chose its speeds from its own "
          "outcomes)"),
      M_verdict(thresholds.verdict()),
      M_rated_a(a.records()),
      M_rated_b(b.records()) {}

std::string ComparisonReport::svg() const {
    SvgCanvas canvas(WIDTH, HEIGHT);
    // drawHeader returns the baseline its last warning reached; the shift passed is that baseline
    // minus 206, e.g. 222 − 206 = 16 with five warning lines.
    canvas.moveRestDown(drawHeader(canvas) - HEADER_BOTTOM);
    const std::vector<RateSeries> series = {{&M_rated_a, A_COLOUR, M_names.a},
                                            {&M_rated_b, B_COLOUR, M_names.b}};
    // Only A's records decide whether the second chart is by angle to bearing or by trial number.
    bool shots = false;
    for (const vesk::TrialRecord & r : M_a.records()) shots = shots || r.shot;
    // A non-null M_trials means paired mode; otherwise the threshold comparison is set and the
    // curves take the first panel.
    if (M_trials) {
        drawPairs(canvas, 90, FIRST_ROW_TOP);
        drawCounts(canvas, 590, SECOND_ROW_TOP);
    } else {
        drawCurves(canvas, 90, FIRST_ROW_TOP);
    }
    RateChart(M_axes.x, series).draw(canvas, 590, FIRST_ROW_TOP);
    RateChart(shots ? "angle_to_bearing" : "trial", series).draw(canvas, 90, SECOND_ROW_TOP);
    return canvas.str();
}

double ComparisonReport::drawHeader(SvgCanvas & canvas) const {
    canvas.text(WIDTH / 2, 30, "Comparison: " + M_names.a + " against " + M_names.b, 20, "middle",
                0.0, true);
    canvas.text(WIDTH / 2, 52,
                M_names.a + ": " + M_a.sizeText() + "; " + M_names.b + ": " + M_b.sizeText(), 13,
                "middle");
    canvas.text(WIDTH / 2, 72, M_about, 11, "middle");
    // The verdict is the one line of the header given a width limit of WIDTH − 20.
    canvas.text(WIDTH / 2, 94, "verdict: " + M_verdict, 13, "middle", 0.0, true, "", WIDTH - 20);
    // The legend: each player's colour.
    const double x = WIDTH / 2 - 120;
    canvas.rect(x, 108, 12, 12, A_COLOUR);
    canvas.text(x + 18, 119, M_names.a, 12);
    canvas.rect(x + 140, 108, 12, 12, B_COLOUR);
    canvas.text(x + 158, 119, M_names.b, 12);
    double y = WARNING_TOP;
    // Each side's settings and duplicate warnings are prefixed with that player's name and stacked
    // below the legend.
    for (const RecordSet * set : {&M_a, &M_b}) {
        const std::string & name = set == &M_a ? M_names.a : M_names.b;
        for (const std::string & warning : {RunSettings(*set).warning(), set->duplicateWarning()}) {
            if (warning.empty()) continue;
            const std::size_t lines = canvas.wrappedText(WIDTH / 2, y, name + ": " + warning,
                                                         WIDTH - 20, SvgCanvas::BODY_SIZE, "middle",
                                                         true, WARNING_COLOUR, WARNING_LINES);
            y += WARNING_STEP * static_cast<double>(lines);
        }
    }
    return y;
}

std::string ComparisonReport::pairTitle(const PairedTrials::Pair & pair) const {
    const vesk::TrialRecord & a = M_a.records()[pair.a];
    const vesk::TrialRecord & b = M_b.records()[pair.b];
    // Builds the tooltip's who-reached part, e.g. A reached and B timed out gives "only A
    // reached".
    const std::string who = reached(a) == reached(b)
                                ? (reached(a) ? "both reached" : "neither reached")
                                : "only " + (reached(a) ? M_names.a : M_names.b) + " reached";
    return "seed " + std::to_string(a.seed) + ", trial " + std::to_string(a.trial) + ": " + who +
           "; " + M_names.a + ": " + endText(a) + "; " + M_names.b + ": " + endText(b);
}

void ComparisonReport::drawPairs(SvgCanvas & canvas, double left, double top) const {
    const std::vector<PairedTrials::Pair> & pairs = M_trials->pairs();
    const RecordValue x(M_axes.place_x);
    const RecordValue y(M_axes.place_y);
    // A pair is placed by A's record alone and is skipped when that record lacks either placement
    // value; the skipped pairs are counted below.
    std::vector<PairedTrials::Pair> shown;
    Places places;
    for (const PairedTrials::Pair & p : pairs) {
        double vx = 0.0, vy = 0.0;
        if (!x.of(M_a.records()[p.a], &vx) || !y.of(M_a.records()[p.a], &vy)) continue;
        shown.push_back(p);
        places.emplace_back(vx, vy);
    }
    // The shot circle is used only for shots on the default place_x and place_y axes; any other
    // axes get a plain frame around the points.
    const bool circle =
        M_trials->shots() && M_axes.place_x == "place_x" && M_axes.place_y == "place_y";
    const std::string title = "Shots only one player reached";
    const PlotArea plot =
        circle ? drawShotCircle(canvas, left, top, places, title)
               : drawPairFrame(canvas, left, top, places, "Trials only one player reached",
                               M_axes.place_x, M_axes.place_y);
    // The concordant pairs first, faint, so that none hides a discordant one.
    for (int discordant = 0; discordant < 2; ++discordant) {
        for (std::size_t k = 0; k < shown.size(); ++k) {
            const bool only_a = reached(M_a.records()[shown[k].a]);
            const bool only_b = reached(M_b.records()[shown[k].b]);
            // Skips a pair unless whether it is discordant matches the pass.
            if ((only_a != only_b) != (discordant == 1)) continue;
            // A discordant dot takes the colour of the player who reached; a concordant one takes
            // the reached colour if both reached, else outcomeColour's colour for TRIAL_NONE.
            const char * colour =
                only_a != only_b ? (only_a ? A_COLOUR : B_COLOUR)
                                 : outcomeColour(only_a ? vesk::TRIAL_REACHED : vesk::TRIAL_NONE);
            canvas.dot(plot.px(places[k].first), plot.py(places[k].second), discordant ? 4.5 : 3,
                       colour, "#ffffff", discordant ? DISCORDANT_OPACITY : CONCORDANT_OPACITY,
                       pairTitle(shown[k]));
        }
    }
    canvas.text(left + PLACEMENT_SIDE, top + PLACEMENT_SIDE + 52,
                "dots: the pairs only one player reached, in his colour; faint: both or neither",
                10, "end");
    // Pairs dropped for a missing placement value are counted under the panel in the warning
    // colour.
    if (shown.size() < pairs.size()) {
        const std::size_t missing = pairs.size() - shown.size();
        canvas.text(left + PLACEMENT_SIDE, top + PLACEMENT_SIDE + 66,
                    std::to_string(missing) + (missing == 1 ? " pair" : " pairs") +
                        " without both, not drawn",
                    10, "end", 0.0, false, WARNING_COLOUR);
    }
}

void ComparisonReport::drawCounts(SvgCanvas & canvas, double left, double top) const {
    // Draws a 2 by 2 table of 110 by 50 cells, starting 120 px right of and 50 px below the panel
    // corner, with B's outcomes as columns and A's as rows.
    const PairedCounts c = M_trials->counts();
    const double cell_w = 110;
    const double cell_h = 50;
    const double grid_left = left + 120;
    const double grid_top = top + 50;
    canvas.text(left + PANEL_W / 2, top - 10, "Paired counts", 14, "middle", 0.0, true);
    canvas.text(grid_left + cell_w / 2, grid_top - 10, M_names.b + " reached", 12, "middle");
    canvas.text(grid_left + cell_w * 1.5, grid_top - 10, M_names.b + " not", 12, "middle");
    canvas.text(grid_left - 10, grid_top + cell_h / 2 + 4, M_names.a + " reached", 12, "end");
    canvas.text(grid_left - 10, grid_top + cell_h * 1.5 + 4, M_names.a + " not", 12, "end");
    // Row by row: both, only A; only B, neither. The discordant cells carry
    // their player's colour: they alone decide the difference.
    const long counts[2][2] = {{c.both(), c.onlyA()}, {c.onlyB(), c.neither()}};
    const char * tints[2][2] = {{"", A_COLOUR}, {B_COLOUR, ""}};
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 2; ++col) {
            const double x = grid_left + col * cell_w;
            const double y = grid_top + row * cell_h;
            // An empty tint string means the cell is not tinted, so only the two discordant cells
            // get their player's colour at opacity 0.25.
            if (*tints[row][col]) {
                canvas.polygon({{x, y}, {x + cell_w, y}, {x + cell_w, y + cell_h}, {x, y + cell_h}},
                               tints[row][col], 0.25);
            }
            canvas.rect(x, y, cell_w, cell_h, "none", "#999999");
            canvas.text(x + cell_w / 2, y + cell_h / 2 + 6, std::to_string(counts[row][col]), 16,
                        "middle", 0.0, true);
        }
    }
    // The difference and its interval are fractions, shown ×100 as percentage points, e.g. 0.125
    // becomes 12.5 points.
    const PairedCounts::Interval iv = c.differenceInterval();
    canvas.text(left + PANEL_W / 2, grid_top + 2 * cell_h + 36,
                "reach rate: " + M_names.a + ' ' + percentText(c.rateA()) + ", " + M_names.b + ' ' +
                    percentText(c.rateB()),
                12, "middle");
    canvas.text(left + PANEL_W / 2, grid_top + 2 * cell_h + 56,
                M_names.b + " - " + M_names.a + ": " + signedText(c.difference() * 100.0, 1) +
                    " points (95 % interval " + signedText(iv.low * 100.0, 1) + " to " +
                    signedText(iv.high * 100.0, 1) + ")",
                12, "middle");
    canvas.text(left + PANEL_W / 2, grid_top + 2 * cell_h + 76,
                "McNemar exact p " + pValueText(c.mcnemarP()), 12, "middle");
}

void ComparisonReport::drawCurves(SvgCanvas & canvas, double left, double top) const {
    const vesk::ThresholdFit * fits[2] = {&M_thresholds->fitA(), &M_thresholds->fitB()};
    // lo starts at the axis maximum and hi at zero, so any valid fit replaces both values.
    double lo = SPEED_AXIS_MAX;
    double hi = 0.0;
    for (const vesk::ThresholdFit * fit : fits) {
        if (!fit->valid()) continue;
        lo = std::min(lo, fit->speedMin());
        hi = std::max(hi, fit->speedMax());
    }
    // The 1e-9 slack keeps rounding error from widening the range: 1.3 / 0.1 evaluates just under
    // 13, and without the slack floor would give 1.2. Fits spanning 1.23 to 2.47 give an axis from
    // 1.2 to 2.5.
    lo = std::max(0.0, std::floor(lo / SPEED_STEP + 1e-9) * SPEED_STEP);
    hi = std::min(SPEED_AXIS_MAX, std::ceil(hi / SPEED_STEP - 1e-9) * SPEED_STEP);
    // With no valid fit lo is still 10, so the axis becomes 9.9 to 10 after the next line raises
    // hi.
    if (!(lo < SPEED_AXIS_MAX)) lo = SPEED_AXIS_MAX - SPEED_STEP;
    // Keeps the axis at least one step wide when both fits cover a single speed.
    hi = std::max(hi, lo + SPEED_STEP);
    const double width = hi - lo;
    PlotArea plot(canvas, left, top, PANEL_W, PANEL_H, lo, hi, 0, 100);
    // Tick spacing follows the width: 1.3 m/cycle gets 0.2 ticks, 4 gets 0.5, and anything wider
    // gets 1.
    plot.drawFrame("Fitted reach curves", "shot speed (m/cycle)", "reach rate (%)",
                   width <= 2.0   ? 0.2
                   : width <= 5.0 ? 0.5
                                  : 1.0,
                   20);
    const char * colours[2] = {A_COLOUR, B_COLOUR};
    const std::string * names[2] = {&M_names.a, &M_names.b};
    for (int k = 0; k < 2; ++k) {
        drawFittedCurve(plot, *fits[k], colours[k]);
        const std::string text =
            fits[k]->valid() ? *names[k] + ": threshold " + fixedText(fits[k]->threshold(), 2) +
                                   " (95 % interval " + fixedText(fits[k]->thresholdLow(), 2) +
                                   " to " + fixedText(fits[k]->thresholdHigh(), 2) + ") over " +
                                   std::to_string(fits[k]->trials()) + " trials"
                             : *names[k] + ": no fit, no adaptive trial ended";
        canvas.text(left + PANEL_W, top + PANEL_H + 52 + 14 * k, text, 10, "end", 0.0, false,
                    colours[k]);
    }
    canvas.text(left + PANEL_W, top + PANEL_H + 80,
                "lines: fitted curve over the tested speeds; bands: the threshold's 95 % interval",
                10, "end");
    // What makes a fit doubtful, under it.
    double y = top + PANEL_H + 94;
    // Notes are printed only for valid fits, in bold warning colour, each 14 px below the previous
    // one.
    for (int k = 0; k < 2; ++k) {
        if (!fits[k]->valid() || fits[k]->note().empty()) continue;
        canvas.text(left + PANEL_W, y, *names[k] + ": " + fits[k]->note(), 10, "end", 0.0, true,
                    WARNING_COLOUR, left + PANEL_W - 10);
        y += 14;
    }
}

}  // namespace drill_report
