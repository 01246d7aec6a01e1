/*
 * Maps data values to pixel positions inside a fixed frame on an SvgCanvas, and draws that frame's
 * grid, ticks, labels and title. The constructor repairs ranges that are not finite or not
 * increasing, so px and py never divide by zero. px and py clamp through fraction. drawFrame uses
 * tickValues to place the ticks and tickText to write them.
 */
#include "tools/drill_report/plot_area.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace drill_report {

namespace {

const char * const AXIS_COLOUR = "#333333";
const char * const GRID_COLOUR = "#dddddd";
// More ticks than this would no longer be read, only make the file grow.
const double MAX_TICKS = 40;

// `value` as a share of [low, high], kept within [0, 1].
double fraction(double value, double low, double high) {
    // Written as !(value > low) so that NaN also lands on the low edge.
    if (!(value > low)) return 0.0;
    if (value >= high) return 1.0;
    // The constructor keeps high above low, so this never divides by zero.
    return (value - low) / (high - low);
}

}  // namespace

// M_x1 is initialised after M_x0 in declaration order, so it can read the repaired M_x0; a range
// of [5, 5] becomes [5, 6], and the same holds for y.
PlotArea::PlotArea(SvgCanvas & canvas, double left, double top, double width, double height,
                   double x0, double x1, double y0, double y1, bool y_down)
    : M_canvas(canvas),
      M_left(left),
      M_top(top),
      M_width(width),
      M_height(height),
      M_x0(std::isfinite(x0) ? x0 : 0.0),
      M_x1(x1 > M_x0 && std::isfinite(x1) ? x1 : M_x0 + 1.0),
      M_y0(std::isfinite(y0) ? y0 : 0.0),
      M_y1(y1 > M_y0 && std::isfinite(y1) ? y1 : M_y0 + 1.0),
      M_y_down(y_down) {}

double PlotArea::px(double x) const {
    return M_left + fraction(x, M_x0, M_x1) * M_width;
}

double PlotArea::py(double y) const {
    const double f = fraction(y, M_y0, M_y1);
    // With y_down, f = 0 is the frame's top; otherwise f = 0 is its bottom.
    return M_y_down ? M_top + f * M_height : M_top + M_height - f * M_height;
}

double PlotArea::pixelsPerX() const {
    return M_width / (M_x1 - M_x0);
}

void PlotArea::drawFrame(const std::string & title, const std::string & x_label,
                         const std::string & y_label, double x_step, double y_step) {
    const double bottom = M_top + M_height;
    const double right = M_left + M_width;
    for (double x : tickValues(M_x0, M_x1, x_step)) {
        M_canvas.line(px(x), M_top, px(x), bottom, GRID_COLOUR);
        M_canvas.line(px(x), bottom, px(x), bottom + 5, AXIS_COLOUR);
        M_canvas.text(px(x), bottom + 18, tickText(x), 11, "middle");
    }
    for (double y : tickValues(M_y0, M_y1, y_step)) {
        M_canvas.line(M_left, py(y), right, py(y), GRID_COLOUR);
        M_canvas.line(M_left - 5, py(y), M_left, py(y), AXIS_COLOUR);
        M_canvas.text(M_left - 8, py(y) + 4, tickText(y), 11, "end");
    }
    M_canvas.rect(M_left, M_top, M_width, M_height, "none", AXIS_COLOUR);
    M_canvas.text(M_left + M_width / 2, M_top - 10, title, 14, "middle", 0.0, true);
    M_canvas.text(M_left + M_width / 2, bottom + 38, x_label, 12, "middle");
    M_canvas.text(M_left - 42, M_top + M_height / 2, y_label, 12, "middle", -90.0);
}

std::vector<double> tickValues(double low, double high, double step) {
    std::vector<double> ticks;
    const double span = high - low;
    if (!(std::isfinite(low) && std::isfinite(high) && std::isfinite(span) && span >= 0.0)) {
        return ticks;
    }
    if (!(step > 0.0 && std::isfinite(step))) step = span > 0.0 ? span : 1.0;
    // Merging keeps whole multiples: a span of 100 with step 1 gives 100 / 40 = 2.5, rounded up to
    // 3, so the step becomes 3. A merge that overflows falls back to span / 40.
    if (span / step > MAX_TICKS) {
        const double merge = std::ceil(span / step / MAX_TICKS);
        step = std::isfinite(merge) ? step * merge : span / MAX_TICKS;
    }
    // Whole multiples of the step; the small slack keeps the last.
    const double first = std::ceil(low / step - 1e-9);
    // For low -25, high 25 and step 5: first = -5, floor(5) = 5, count = 11, giving -25 to 25.
    const double count = std::floor(high / step + 1e-9) - first + 1.0;
    // The cap of 41 ticks bounds the loop even where rounding left count large.
    for (long k = 0; k < std::min(count, MAX_TICKS + 1.0); ++k) {
        ticks.push_back((first + static_cast<double>(k)) * step);
    }
    return ticks;
}

std::string tickText(double value) {
    // Sums such as 3 * 0.1 - 0.3 leave a tiny residue that would print in exponent form; this also
    // turns -0 into 0.
    if (std::fabs(value) < 1e-9) {
        value = 0.0;
    }
    std::ostringstream os;
    os.precision(4);
    os << value;
    return os.str();
}

}  // namespace drill_report
