#ifndef VESK_TOOLS_DRILL_REPORT_ADAPTIVE_PANELS_H
#define VESK_TOOLS_DRILL_REPORT_ADAPTIVE_PANELS_H

#include <vector>

#include "vesk/trial/trial_record.h"

namespace drill_report {

class SvgCanvas;

// The two charts of runs whose shot speed adapted to the player: the speeds
// chosen trial by trial, coloured by outcome, with the threshold estimate
// and its 95 % interval as they narrowed; and the fitted reach curve with
// its band over the reach rates observed per speed bin. The fit is that of
// the latest adaptive record: with files of several runs, the last run's.
class AdaptivePanels {
  public:
    // The records without a threshold estimate are left out.
    explicit AdaptivePanels(const std::vector<vesk::TrialRecord> & records);

    bool empty() const { return M_records.empty(); }

    // Both charts side by side, their frames' tops at `top`.
    void draw(SvgCanvas & canvas, double top) const;

  private:
    void drawSpeeds(SvgCanvas & canvas, double left, double top) const;
    void drawCurve(SvgCanvas & canvas, double left, double top) const;
    // The speed range shown: [2, the largest chosen speed rounded up].
    double speedMax() const;

    std::vector<const vesk::TrialRecord *> M_records;
};

}  // namespace drill_report

#endif
