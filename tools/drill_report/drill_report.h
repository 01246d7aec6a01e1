#ifndef VESK_TOOLS_DRILL_REPORT_DRILL_REPORT_H
#define VESK_TOOLS_DRILL_REPORT_DRILL_REPORT_H

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "tools/drill_report/record_set.h"
#include "tools/drill_report/record_value.h"
#include "vesk/trial/trial_record.h"

namespace drill_report {

class SvgCanvas;

// The picture of a set of trials, perhaps from many runs: the runs'
// settings, where each trial was placed and how it ended, the reach rate
// against a number of the records (the shot speed by default) and against
// the angle between shot and bearing (for a drill that shoots no ball:
// against the trial's number), and how many cycles reaching took. Every
// trial's dot names the trial in its tooltip, so that a reader finds it in
// the files.
//
// Every axis holds its data. The shooting drill's charts keep their fixed
// ranges (speeds up to 10 m/cycle, angles within half a turn, placements
// around the shot point up to a little beyond the pitch), drawing a value
// beyond them on the edge or in no bar, and saying so; any other number's
// axis spans the values met.
class DrillReport {
  public:
    // What the charts are drawn against. An empty name takes the default:
    // `x` the shot speed when a record is a shot's, else the first numeric
    // var met, else the trial's number; the placements place_x and place_y
    // (the shooting drill's placements) when a record is a shot's or has
    // vars of those names, else where each trial started the ball
    // (ball_start_x, ball_start_y).
    struct Axes {
        std::string x;
        std::string place_x;
        std::string place_y;
    };

    explicit DrillReport(const RecordSet & set, const Axes & axes = Axes());

    // `asked` with its empty names replaced by the defaults for `set`.
    static Axes chosen(const RecordSet & set, const Axes & asked);

    // The whole SVG document.
    std::string svg() const;

  private:
    // Returns the baseline below the header's last line.
    double drawHeader(SvgCanvas & canvas) const;
    void drawPlacements(SvgCanvas & canvas) const;
    void drawPairPlacements(SvgCanvas & canvas) const;
    void drawDots(SvgCanvas & canvas, const std::vector<std::size_t> & shown,
                  const std::vector<std::pair<double, double>> & at) const;
    void drawCycles(SvgCanvas & canvas) const;
    bool anyShot() const;

    const RecordSet & M_set;
    Axes M_axes;
};

// The colour an outcome is drawn in.
const char * outcomeColour(vesk::TrialOutcome outcome);

// The tooltip of record `i`'s dot: its file when there are several, trial,
// seed, a shot's speed and direction (with the ball's as first seen when
// recorded), the drill's own values, outcome and cycles.
std::string trialTitle(const RecordSet & set, std::size_t i);

}  // namespace drill_report

#endif
