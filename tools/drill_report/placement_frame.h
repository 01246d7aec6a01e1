#ifndef VESK_TOOLS_DRILL_REPORT_PLACEMENT_FRAME_H
#define VESK_TOOLS_DRILL_REPORT_PLACEMENT_FRAME_H

#include <string>
#include <utility>
#include <vector>

#include "tools/drill_report/plot_area.h"

namespace drill_report {

class SvgCanvas;

// Where trials were placed, as (x, y) pairs of data values.
typedef std::vector<std::pair<double, double>> Places;

// The side of a placement chart, in pixels: it is square.
const double PLACEMENT_SIDE = 320.0;

// The shooting drill's placement chart at (left, top), its frame drawn: the
// 20 m circle around the shot point, wide enough for every one of `places`
// up to a little beyond the pitch's half length (a place further out is
// drawn on its edge). The simulator's y axis points down the screen; so
// does this one.
PlotArea drawShotCircle(SvgCanvas & canvas, double left, double top, const Places & places,
                        const std::string & title);

// A chart of any pair of numbers at (left, top), its frame drawn: both axes
// on one scale, wide enough for every one of `points` and centred on them,
// so that no dot sits outside.
PlotArea drawPairFrame(SvgCanvas & canvas, double left, double top, const Places & points,
                       const std::string & title, const std::string & x_label,
                       const std::string & y_label);

}  // namespace drill_report

#endif
