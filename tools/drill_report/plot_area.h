#ifndef VESK_TOOLS_DRILL_REPORT_PLOT_AREA_H
#define VESK_TOOLS_DRILL_REPORT_PLOT_AREA_H

#include <string>
#include <vector>

#include "tools/drill_report/svg_canvas.h"

namespace drill_report {

// Every chart of the report has the same size, so that they line up in rows.
const double PANEL_W = 360.0;
const double PANEL_H = 250.0;

// One chart of the report: a frame on the canvas, the data ranges it shows,
// and its title and axes with ticks and labels.
class PlotArea {
  public:
    // The frame's corner and size in pixels; the data ranges [x0, x1] and
    // [y0, y1]. y grows upwards unless `y_down`.
    PlotArea(SvgCanvas & canvas, double left, double top, double width, double height, double x0,
             double x1, double y0, double y1, bool y_down = false);

    // Pixel positions of data values. A value outside the chart's range is
    // put on the frame's edge (a value that is not a number on the low
    // edge): nothing is drawn outside its chart.
    double px(double x) const;
    double py(double y) const;
    // Whether a value lies within the chart's range.
    bool inX(double x) const { return x >= M_x0 && x <= M_x1; }
    bool inY(double y) const { return y >= M_y0 && y <= M_y1; }
    double pixelsPerX() const;

    // Title above, labels under the x axis and beside the y axis, a tick
    // with its value every x_step and y_step (wider when that would make
    // too many), and light grid lines.
    void drawFrame(const std::string & title, const std::string & x_label,
                   const std::string & y_label, double x_step, double y_step);

    SvgCanvas & canvas() { return M_canvas; }

  private:
    SvgCanvas & M_canvas;
    double M_left, M_top, M_width, M_height;
    double M_x0, M_x1, M_y0, M_y1;
    bool M_y_down;
};

// The ticks of [low, high] on whole multiples of `step`, a few dozen at
// most: a wider step (a whole multiple of `step`) when it would give more.
// A step that is not a positive number spans the range; a range that is
// not finite gets no tick.
std::vector<double> tickValues(double low, double high, double step);

// A number for an axis tick: no trailing zeros.
std::string tickText(double value);

}  // namespace drill_report

#endif
