#include "tools/drill_report/svg_canvas.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace drill_report {

namespace {

// The font size the canvas gave its only text.
double fontSize(const SvgCanvas & canvas) {
    std::smatch m;
    const std::string svg = canvas.str();
    EXPECT_TRUE(std::regex_search(svg, m, std::regex("<text [^>]*font-size=\"([0-9.]+)\"")));
    return m.empty() ? -1.0 : std::stod(m[1]);
}

}  // namespace

// A line that fits keeps its size; a longer one shrinks until its glyphs
// (at most 0.6 of the size wide each) fit the width, but not below a size
// still read; without a width nothing changes.
TEST(SvgCanvasTest, LongTextShrinksToTheWidthGiven) {
    struct Case {
        std::size_t chars;
        double fit_width;
        double size;
    };
    for (const Case & c : {Case{100, 980.0, 12.0}, Case{200, 980.0, 980.0 / (200 * 0.6)},
                           Case{400, 980.0, 6.0}, Case{400, 0.0, 12.0}}) {
        SvgCanvas canvas(1000, 100);
        canvas.text(500, 50, std::string(c.chars, 'w'), 12, "middle", 0.0, false, "", c.fit_width);
        EXPECT_NEAR(c.size, fontSize(canvas), 1e-3) << c.chars << " " << c.fit_width;
    }
}

}  // namespace drill_report
