#include "tools/drill_report/svg_canvas.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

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

// Lines are broken at spaces, a word longer than a line is cut, and each
// line stays within the width by the canvas's own estimate; joined they give
// the text back unless it needed more lines than allowed, when the last kept
// one ends in "...".
TEST(SvgCanvasTest, WrappedLinesStayInsideTheWidth) {
    struct Case {
        std::string text;
        double width;
        std::size_t most_lines;
        std::vector<std::string> lines;
    };
    // At size 10 a glyph is estimated 6 wide: 60 holds 10 characters.
    const std::vector<Case> cases = {
        {"short", 60, 3, {"short"}},
        {"aaaa bbbb cccc dd", 60, 3, {"aaaa bbbb", "cccc dd"}},
        {"aaaaaaaaaaaaaaa b", 60, 3, {"aaaaaaaaaa", "aaaaa b"}},
        {"aaaa bbbb cccc dddd eeee ffff gggg", 60, 2, {"aaaa bbbb", "cccc dd..."}},
    };
    for (const Case & c : cases) {
        const std::vector<std::string> lines =
            SvgCanvas::wrapped(c.text, c.width, 10, c.most_lines);
        for (const std::string & line : lines) {
            EXPECT_LE(SvgCanvas::estimatedWidth(line, 10), c.width) << line;
        }
        EXPECT_EQ(c.lines, lines) << c.text;
    }
}

// Drawn wrapped, each line is a text element of the size asked, one below
// the other; what is drawn after moving the rest down is drawn that much
// lower, in a picture grown by as much.
TEST(SvgCanvasTest, WrappedTextAndTheRestMovedDown) {
    SvgCanvas canvas(100, 200);
    EXPECT_EQ(2u, canvas.wrappedText(50, 20, "aaaa bbbb cccc", 60, 10, "middle", true, "red", 3));
    canvas.moveRestDown(25);
    canvas.rect(0, 40, 10, 10, "blue");
    const std::string svg = canvas.str();
    EXPECT_NE(std::string::npos,
              svg.find("<text x=\"50\" y=\"20\" font-size=\"10\" text-anchor=\"middle\" "
                       "fill=\"red\" font-weight=\"bold\">aaaa bbbb</text>\n"
                       "<text x=\"50\" y=\"33\" font-size=\"10\" text-anchor=\"middle\" "
                       "fill=\"red\" font-weight=\"bold\">cccc</text>\n"
                       "<rect x=\"0\" y=\"65\""))
        << svg;
    EXPECT_NE(std::string::npos, svg.find("width=\"100\" height=\"225\"")) << svg;
    // Nothing to move: nothing moves, nothing grows.
    SvgCanvas still(100, 200);
    still.moveRestDown(-5);
    still.circle(5, 40, 1, "blue");
    EXPECT_NE(std::string::npos, still.str().find("cy=\"40\"")) << still.str();
    EXPECT_NE(std::string::npos, still.str().find("height=\"200\""));
}

}  // namespace drill_report
