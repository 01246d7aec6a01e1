#ifndef VESK_TOOLS_DRILL_REPORT_SVG_CANVAS_H
#define VESK_TOOLS_DRILL_REPORT_SVG_CANVAS_H

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace drill_report {

// A self-contained SVG document built element by element: no scripts, no
// external fonts or style sheets, so any browser shows it as it is.
class SvgCanvas {
  public:
    SvgCanvas(int width, int height);

    // The size of the picture's body text: a warning is drawn no smaller.
    static constexpr int BODY_SIZE = 12;

    // A non-empty `title` becomes the shape's tooltip in a browser.
    void rect(double x, double y, double w, double h, const std::string & fill,
              const std::string & stroke = "none", const std::string & title = "");
    void circle(double cx, double cy, double r, const std::string & fill,
                const std::string & stroke = "none");
    // A circle that lets what lies under it show through (opacity in
    // [0, 1]), with a tooltip.
    void dot(double cx, double cy, double r, const std::string & fill, const std::string & stroke,
             double opacity, const std::string & title);
    void line(double x1, double y1, double x2, double y2, const std::string & stroke,
              double width = 1.0, bool dashed = false);
    // An open line through the points, and a closed shape filled with a
    // see-through colour (opacity in [0, 1]).
    void polyline(const std::vector<std::pair<double, double>> & points, const std::string & stroke,
                  double width = 1.0, bool dashed = false);
    void polygon(const std::vector<std::pair<double, double>> & points, const std::string & fill,
                 double opacity);
    // anchor: "start", "middle" or "end"; rotate in degrees about (x, y);
    // an empty fill is black. A text likely wider than a positive
    // `fit_width` is drawn in a smaller font that fits (down to a size still
    // read), so that a long line (a comparison's verdict) stays whole
    // inside the picture; a warning is wrapped instead (wrappedText).
    void text(double x, double y, const std::string & content, int size = 12,
              const std::string & anchor = "start", double rotate = 0.0, bool bold = false,
              const std::string & fill = "", double fit_width = 0.0);

    // About how wide `content` is drawn at font `size`: a sans-serif glyph
    // is at most about 0.6 of the size wide on average.
    static double estimatedWidth(const std::string & content, double size);
    // `content` broken at spaces into lines each estimated no wider than
    // `width` (a word longer than a line is cut), joined by single spaces
    // they give `content` back. When more than `most_lines` are needed the
    // last one kept ends in "..." instead: a picture has no room for a
    // warning of a hundred files.
    static std::vector<std::string> wrapped(const std::string & content, double width, int size,
                                            std::size_t most_lines);
    // Draws `content` wrapped as above, a line every LINE_SHARE * size below
    // the first at `y`; returns how many lines were drawn.
    std::size_t wrappedText(double x, double y, const std::string & content, double width, int size,
                            const std::string & anchor, bool bold, const std::string & fill,
                            std::size_t most_lines);
    static constexpr double LINE_SHARE = 1.3;
    // Everything drawn after this call is moved down by a positive `dy` and
    // the picture grows by as much, so that a header grown by wrapped lines pushes the
    // charts down instead of writing over them.
    void moveRestDown(double dy);

    // The whole document.
    std::string str() const;

    // Text as XML character data: markup characters escaped, control
    // characters and bytes that are not plain ASCII replaced by '?', so that
    // odd file names cannot break the document.
    static std::string escape(const std::string & text);

  private:
    // Closes a shape's element, with its tooltip when there is one.
    void close(const std::string & element, const std::string & title);

    int M_width;
    int M_height;
    double M_dy = 0.0;  // how far what is drawn now is moved down
    std::ostringstream M_body;
};

}  // namespace drill_report

#endif
