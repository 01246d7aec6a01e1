/*
 * Draws the player-type breakdown as an SVG block: a bold centred heading, then one row per
 * breakdown line, each with a grey track and a green bar scaled by that type's reach rate. Each
 * row's text comes from lines() and its rate from M_breakdown.rows() at the same index, so both
 * must list the types in the same order.
 */
#include "tools/drill_report/type_table.h"

#include <algorithm>

#include "tools/drill_report/rate_chart.h"
#include "tools/drill_report/svg_canvas.h"

namespace drill_report {

namespace {

const int ROW_SIZE = SvgCanvas::BODY_SIZE;
const double ROW_STEP = 16;
const double BAR_WIDTH = 100;
const char * const BAR_COLOUR = "#2ca02c";

}  // namespace

TypeTable::TypeTable(const RecordSet & set) : M_breakdown(set.records()) {}

double TypeTable::draw(SvgCanvas & canvas, double x, double y) const {
    const std::vector<std::string> rows = lines();
    // With no rows nothing is drawn, not even the heading, and the baseline comes back unchanged.
    if (rows.empty()) return y;
    canvas.text(x, y, "each run's player type was chosen at random; reach rate by type:", ROW_SIZE,
                "middle", 0.0, true);
    // The bars stand left of the lines, so that the rates compare at a glance.
    const double text_left =
        std::max(BAR_WIDTH + 20, x - SvgCanvas::estimatedWidth(rows.front(), ROW_SIZE) / 2);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        y += ROW_STEP;
        const double rate = M_breakdown.rows()[i].summary.reachRate();
        // The track is BAR_WIDTH wide and the green bar over it BAR_WIDTH * rate, so a rate of 0.4
        // fills 40 of 100; text_left is at least 120, so the bar starts at x 10 or further right.
        canvas.rect(text_left - BAR_WIDTH - 10, y - ROW_SIZE + 2, BAR_WIDTH, ROW_SIZE - 2,
                    "#eeeeee");
        canvas.rect(text_left - BAR_WIDTH - 10, y - ROW_SIZE + 2, BAR_WIDTH * rate, ROW_SIZE - 2,
                    BAR_COLOUR, "none", rows[i]);
        canvas.text(text_left, y, rows[i], ROW_SIZE);
    }
    // One more step leaves room below the last row.
    return y + ROW_STEP;
}

}  // namespace drill_report
