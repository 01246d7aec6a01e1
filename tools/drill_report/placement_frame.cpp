#include "tools/drill_report/placement_frame.h"

#include <algorithm>
#include <cmath>

#include "tools/drill_report/rate_chart.h"
#include "tools/drill_report/svg_canvas.h"

namespace drill_report {

namespace {

const double PLACEMENT_RADIUS = 20.0;
// The placement chart grows with the data, up to a little beyond the
// pitch's half length: a placement further out is drawn on its edge.
const double PLACEMENT_EXTENT_MIN = 25.0;
const double PLACEMENT_EXTENT_MAX = 60.0;

// Half the side of the placement chart: room for every placement, within
// bounds.
double placementExtent(const Places & places) {
    double farthest = 0.0;
    for (const std::pair<double, double> & p : places) {
        for (double v : {p.first, p.second}) {
            if (std::isfinite(v)) farthest = std::max(farthest, std::fabs(v));
        }
    }
    // A metre of room beyond the farthest, on a multiple of 5.
    const double extent = std::ceil((farthest + 1.0) / 5.0) * 5.0;
    return std::min(PLACEMENT_EXTENT_MAX, std::max(PLACEMENT_EXTENT_MIN, extent));
}

}  // namespace

PlotArea drawShotCircle(SvgCanvas & canvas, double left, double top, const Places & places,
                        const std::string & title) {
    const double extent = placementExtent(places);
    const double step = extent > PLACEMENT_EXTENT_MIN + 5.0 ? 10.0 : 5.0;
    PlotArea plot(canvas, left, top, PLACEMENT_SIDE, PLACEMENT_SIDE, -extent, extent, -extent,
                  extent, true);
    plot.drawFrame(title, "x (m)", "y (m)", step, step);
    const double r = PLACEMENT_RADIUS * plot.pixelsPerX();
    canvas.circle(plot.px(0), plot.py(0), r, "none", "#999999");
    canvas.circle(plot.px(0), plot.py(0), 3, "#000000");
    canvas.text(plot.px(0) + 6, plot.py(0) - 6, "shot point", 10);
    return plot;
}

PlotArea drawPairFrame(SvgCanvas & canvas, double left, double top, const Places & points,
                       const std::string & title, const std::string & x_label,
                       const std::string & y_label) {
    double x_low = 0.0, x_high = 0.0, y_low = 0.0, y_high = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double vx = points[i].first;
        const double vy = points[i].second;
        x_low = i == 0 ? vx : std::min(x_low, vx);
        x_high = i == 0 ? vx : std::max(x_high, vx);
        y_low = i == 0 ? vy : std::min(y_low, vy);
        y_high = i == 0 ? vy : std::max(y_high, vy);
    }
    // A tenth of the widest span as room around the dots, 1 at least.
    const double span = std::max(x_high - x_low, y_high - y_low);
    const double step = niceStep(std::max(span, 1.0) / 6.0);
    const double half = std::ceil((span / 2.0 + std::max(1.0, span / 10.0)) / step) * step;
    const double x_mid = std::round((x_low + x_high) / 2.0 / step) * step;
    const double y_mid = std::round((y_low + y_high) / 2.0 / step) * step;
    // Rounding the centre may cost up to half a step of room on one side.
    const double room = half + step;
    PlotArea plot(canvas, left, top, PLACEMENT_SIDE, PLACEMENT_SIDE, x_mid - room, x_mid + room,
                  y_mid - room, y_mid + room, true);
    plot.drawFrame(title, x_label, y_label, step, step);
    return plot;
}

}  // namespace drill_report
