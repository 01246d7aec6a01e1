#include "tools/drill_report/type_table.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

#include "tools/drill_report/rate_chart.h"
#include "tools/drill_report/svg_canvas.h"

namespace drill_report {

namespace {

const int ROW_SIZE = SvgCanvas::BODY_SIZE;
const double ROW_STEP = 16;
const double BAR_WIDTH = 100;
const char * const BAR_COLOUR = "#2ca02c";

}  // namespace

TypeTable::TypeTable(const RecordSet & set) {
    bool all_set = true;
    bool one_area = true;
    for (const vesk::TrialRecord & r : set.records()) {
        all_set = all_set && r.player_type >= 0 && r.player_type_source == "set";
        auto row = std::find_if(M_rows.begin(), M_rows.end(),
                                [&](const Row & known) { return known.type == r.player_type; });
        if (row == M_rows.end()) {
            M_rows.push_back(Row{r.player_type, r.kickable_area, vesk::TrialSummary()});
            row = M_rows.end() - 1;
        }
        one_area = one_area && row->kickable_area == r.kickable_area;
        row->summary.add(r);
    }
    std::sort(M_rows.begin(), M_rows.end(),
              [](const Row & a, const Row & b) { return a.type < b.type; });
    M_by_design = all_set && one_area && M_rows.size() > 1;
}

std::vector<std::string> TypeTable::lines() const {
    std::vector<std::string> out;
    if (!M_by_design) return out;
    for (const Row & row : M_rows) {
        const vesk::WilsonInterval ci = row.summary.reachInterval();
        std::ostringstream os;
        os << "player type " << row.type << ": " << row.summary.ended()
           << (row.summary.ended() == 1 ? " trial" : " trials") << ", reach rate "
           << percentText(row.summary.reachRate()) << " (95 % Wilson interval "
           << percentText(ci.lower) << " to " << percentText(ci.upper) << "), kickable area ";
        if (row.kickable_area >= 0.0) {
            os << std::fixed << std::setprecision(3) << row.kickable_area << " m";
        } else {
            os << "not recorded";
        }
        out.push_back(os.str());
    }
    return out;
}

double TypeTable::draw(SvgCanvas & canvas, double x, double y) const {
    const std::vector<std::string> rows = lines();
    if (rows.empty()) return y;
    canvas.text(x, y, "each run's player type was chosen at random; reach rate by type:", ROW_SIZE,
                "middle", 0.0, true);
    // The bars stand left of the lines, so that the rates compare at a glance.
    const double text_left =
        std::max(BAR_WIDTH + 20, x - SvgCanvas::estimatedWidth(rows.front(), ROW_SIZE) / 2);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        y += ROW_STEP;
        const double rate = M_rows[i].summary.reachRate();
        canvas.rect(text_left - BAR_WIDTH - 10, y - ROW_SIZE + 2, BAR_WIDTH, ROW_SIZE - 2,
                    "#eeeeee");
        canvas.rect(text_left - BAR_WIDTH - 10, y - ROW_SIZE + 2, BAR_WIDTH * rate, ROW_SIZE - 2,
                    BAR_COLOUR, "none", rows[i]);
        canvas.text(text_left, y, rows[i], ROW_SIZE);
    }
    return y + ROW_STEP;
}

}  // namespace drill_report
