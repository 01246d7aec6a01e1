#include "tools/drill_report/adaptive_panels.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>
#include <utility>

#include "tools/drill_report/drill_report.h"
#include "tools/drill_report/plot_area.h"
#include "tools/drill_report/svg_canvas.h"
#include "vesk/trial/psi_estimator.h"
#include "vesk/trial/wilson_interval.h"

namespace drill_report {

namespace {

const double MIN_SPEED = 2.0;
const double BIN_WIDTH = 0.1;
const int CURVE_POINTS = 80;
const char * const ESTIMATE_COLOUR = "#1f77b4";

typedef std::vector<std::pair<double, double>> Points;

}  // namespace

AdaptivePanels::AdaptivePanels(const std::vector<vesk::TrialRecord> & records) {
    for (const vesk::TrialRecord & r : records) {
        if (r.adaptive) M_records.push_back(&r);
    }
}

void AdaptivePanels::draw(SvgCanvas & canvas, double top) const {
    if (empty()) return;
    drawSpeeds(canvas, 90, top);
    drawCurve(canvas, 590, top);
}

double AdaptivePanels::speedMax() const {
    double most = MIN_SPEED + BIN_WIDTH;
    for (const vesk::TrialRecord * r : M_records) {
        most = std::max(most, std::max(r->adapt_speed, r->threshold_high));
    }
    return std::ceil(most / BIN_WIDTH - 1e-9) * BIN_WIDTH;
}

void AdaptivePanels::drawSpeeds(SvgCanvas & canvas, double left, double top) const {
    const double n = static_cast<double>(M_records.size());
    PlotArea plot(canvas, left, top, PANEL_W, PANEL_H, 0.5, n + 0.5, MIN_SPEED, speedMax());
    plot.drawFrame("Chosen shot speeds, trial by trial", "trial (in file order)",
                   "shot speed (m/cycle)", std::max(1.0, std::ceil(n / 8.0)), 0.2);
    // The interval as it narrowed, then the estimate, then the trials on top.
    Points band;
    Points estimate;
    for (std::size_t i = 0; i < M_records.size(); ++i) {
        const double x = plot.px(static_cast<double>(i + 1));
        band.emplace_back(x, plot.py(M_records[i]->threshold_high));
        estimate.emplace_back(x, plot.py(M_records[i]->threshold));
    }
    for (std::size_t i = M_records.size(); i-- > 0;) {
        band.emplace_back(plot.px(static_cast<double>(i + 1)),
                          plot.py(M_records[i]->threshold_low));
    }
    canvas.polygon(band, ESTIMATE_COLOUR, 0.2);
    canvas.polyline(estimate, ESTIMATE_COLOUR, 1.5);
    for (std::size_t i = 0; i < M_records.size(); ++i) {
        canvas.circle(plot.px(static_cast<double>(i + 1)), plot.py(M_records[i]->adapt_speed), 3,
                      outcomeColour(M_records[i]->outcome));
    }
    canvas.text(left + PANEL_W, top + PANEL_H + 52,
                "dots: speed chosen, by outcome; line and band: threshold, 95 % interval", 10,
                "end");
}

void AdaptivePanels::drawCurve(SvgCanvas & canvas, double left, double top) const {
    const double hi = speedMax();
    const int bins = static_cast<int>(std::lround((hi - MIN_SPEED) / BIN_WIDTH));
    std::vector<long> reached(static_cast<std::size_t>(bins), 0);
    std::vector<long> counted(static_cast<std::size_t>(bins), 0);
    for (const vesk::TrialRecord * r : M_records) {
        if (r->outcome == vesk::TRIAL_UNFINISHED) continue;
        const int i = std::min(
            bins - 1,
            std::max(0, static_cast<int>(std::floor((r->adapt_speed - MIN_SPEED) / BIN_WIDTH))));
        ++counted[static_cast<std::size_t>(i)];
        reached[static_cast<std::size_t>(i)] += r->outcome == vesk::TRIAL_REACHED ? 1 : 0;
    }

    PlotArea plot(canvas, left, top, PANEL_W, PANEL_H, MIN_SPEED, hi, 0, 100);
    plot.drawFrame("Fitted reach curve over the observed reach rates", "shot speed (m/cycle)",
                   "reach rate (%)", 0.2, 20);
    const vesk::TrialRecord & fit = *M_records.back();
    // The band holds the curves of every threshold in the interval: the
    // curve falls as the threshold does, so its edges are the interval's.
    Points band;
    Points curve;
    for (int k = 0; k <= CURVE_POINTS; ++k) {
        const double v = MIN_SPEED + (hi - MIN_SPEED) * k / CURVE_POINTS;
        const double p = vesk::PsiEstimator::successProbability(v, fit.threshold, fit.slope);
        band.emplace_back(plot.px(v), plot.py(100.0 * vesk::PsiEstimator::successProbability(
                                                          v, fit.threshold_high, fit.slope)));
        curve.emplace_back(plot.px(v), plot.py(100.0 * p));
    }
    for (int k = CURVE_POINTS; k >= 0; --k) {
        const double v = MIN_SPEED + (hi - MIN_SPEED) * k / CURVE_POINTS;
        band.emplace_back(plot.px(v), plot.py(100.0 * vesk::PsiEstimator::successProbability(
                                                          v, fit.threshold_low, fit.slope)));
    }
    canvas.polygon(band, ESTIMATE_COLOUR, 0.2);
    canvas.polyline(curve, ESTIMATE_COLOUR, 2.0);
    canvas.line(plot.px(fit.threshold), plot.py(0), plot.px(fit.threshold), plot.py(100),
                ESTIMATE_COLOUR, 1.0, true);

    for (int i = 0; i < bins; ++i) {
        const long c = counted[static_cast<std::size_t>(i)];
        if (c == 0) continue;
        const long k = reached[static_cast<std::size_t>(i)];
        const double mid = plot.px(MIN_SPEED + (i + 0.5) * BIN_WIDTH);
        const vesk::WilsonInterval ci = vesk::wilsonInterval(k, c);
        canvas.line(mid, plot.py(ci.lower * 100), mid, plot.py(ci.upper * 100), "#000000", 1.0);
        canvas.circle(mid, plot.py(100.0 * k / c), 4.5, "#2ca02c", "#000000");
        canvas.text(mid, plot.py(0) - 4, "n=" + std::to_string(c), 9, "middle");
    }

    std::ostringstream note;
    note << std::fixed << std::setprecision(2) << "fit after " << M_records.size()
         << " trials: threshold " << fit.threshold << " (95 % interval " << fit.threshold_low
         << " to " << fit.threshold_high << "), slope " << std::setprecision(1) << fit.slope;
    canvas.text(left + PANEL_W, top + PANEL_H + 52, note.str(), 10, "end");
}

}  // namespace drill_report
