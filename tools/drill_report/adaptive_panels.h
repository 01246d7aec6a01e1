#ifndef VESK_TOOLS_DRILL_REPORT_ADAPTIVE_PANELS_H
#define VESK_TOOLS_DRILL_REPORT_ADAPTIVE_PANELS_H

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "tools/drill_report/record_set.h"
#include "vesk/trial/threshold_fit.h"

namespace drill_report {

class PlotArea;
class SvgCanvas;

// A fitted reach curve on a chart of reach rate (%) against shot speed, in
// `colour`: the threshold's 95 % interval as a band, the threshold dashed,
// and the curve over the speeds that were tested only (beyond them it is
// the model's guess, not a measurement). Nothing for a fit that is not
// valid.
void drawFittedCurve(PlotArea & plot, const vesk::ThresholdFit & fit, const std::string & colour);

// The two charts of runs whose shot speed adapted to the player: the speeds
// chosen trial by trial, coloured by outcome, with each run's threshold
// estimate and its 95 % interval as they narrowed; and the reach curve
// fitted jointly over every adaptive trial of every run, drawn over the
// speeds that were tested only, with the observed reach per band of speeds.
// What makes the fit doubtful is written under it.
class AdaptivePanels {
  public:
    // The records without a threshold estimate are left out.
    explicit AdaptivePanels(const RecordSet & set);

    bool empty() const { return M_adaptive.empty(); }

    // Both charts side by side, their frames' tops at `top`.
    void draw(SvgCanvas & canvas, double top) const;

  private:
    void drawSpeeds(SvgCanvas & canvas, double left, double top) const;
    void drawCurve(SvgCanvas & canvas, double left, double top) const;
    void drawFitNotes(SvgCanvas & canvas, double right, double top) const;
    // The speed axis: the fit's range and every speed and estimate shown,
    // on whole tenths, within bounds.
    std::pair<double, double> speedRange() const;
    // The observed reach per band of speeds: the fit's bands, or tenths of a
    // m/cycle when the fit has none (its prediction then NaN).
    std::vector<vesk::ThresholdFit::Bin> observed(double low, double high) const;
    // How many runs the adaptive records come from.
    std::size_t runCount() const;

    const RecordSet & M_set;
    std::vector<std::size_t> M_adaptive;  // the adaptive records' indices
    vesk::ThresholdFit M_fit;
};

}  // namespace drill_report

#endif
