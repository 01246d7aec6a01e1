/*
 * Builds an SVG document in memory: each drawing call appends one element to M_body, and str()
 * wraps the body in the svg root with a white background sized to the current width and height.
 * Every y coordinate is offset by M_dy when written. After moveRestDown, later elements therefore
 * land lower while earlier ones stay put, and the height grows to match. Text width is only
 * estimated as character count times GLYPH_SHARE times size, and wrapped, wrappedText and the
 * fit_width shrinking in text all rely on that estimate.
 */
#include "tools/drill_report/svg_canvas.h"

#include <algorithm>
#include <cmath>

namespace drill_report {

namespace {

// A sans-serif glyph is at most about this share of the font size wide on
// average.
const double GLYPH_SHARE = 0.6;
// Appended by cutTo to the last line kept; its length is reserved inside that line's room.
const char * const CUT_MARK = "...";

// The most characters of a line `width` wide at font `size`, at least one.
std::size_t charactersIn(double width, int size) {
    // Width 300 at size 10 gives 300 / 6 = 50 characters; a width under one character still allows
    // one, so wrapping always makes progress.
    const double fitting = width / (GLYPH_SHARE * size);
    return fitting < 1.0 ? 1 : static_cast<std::size_t>(fitting);
}

// The words of `content` between single spaces (empty between two spaces).
std::vector<std::string> wordsOf(const std::string & content) {
    // Starts with one empty word, so empty content yields one empty word and a leading, trailing
    // or doubled space yields an empty word rather than being merged away.
    std::vector<std::string> words(1);
    for (char c : content) {
        if (c == ' ') {
            words.emplace_back();
        } else {
            words.back() += c;
        }
    }
    return words;
}

// `lines` cut to `most` lines, the last ending in the cut mark within `room`
// characters.
void cutTo(std::vector<std::string> * lines, std::size_t most, std::size_t room) {
    // Room 20 with the 3-character mark leaves the last line at most 17 characters, trailing
    // spaces dropped, then "..." appended; with room 3 or less only the mark remains.
    if (lines->size() <= most) return;
    lines->resize(most);
    std::string & last = lines->back();
    const std::size_t mark = std::string(CUT_MARK).size();
    last = last.substr(0, room > mark ? std::min(last.size(), room - mark) : 0);
    while (!last.empty() && last.back() == ' ') last.pop_back();
    last += CUT_MARK;
}

}  // namespace

SvgCanvas::SvgCanvas(int width, int height) : M_width(width), M_height(height) {
    // Five significant digits for every number written; a coordinate with six or more integer
    // digits comes out in exponent notation.
    M_body.precision(5);
}

void SvgCanvas::rect(double x, double y, double w, double h, const std::string & fill,
                     const std::string & stroke, const std::string & title) {
    // Only y values get M_dy; x is written as given.
    M_body << "<rect x=\"" << x << "\" y=\"" << y + M_dy << "\" width=\"" << w << "\" height=\""
           << h << "\" fill=\"" << fill << "\" stroke=\"" << stroke << '"';
    close("rect", title);
}

void SvgCanvas::circle(double cx, double cy, double r, const std::string & fill,
                       const std::string & stroke) {
    M_body << "<circle cx=\"" << cx << "\" cy=\"" << cy + M_dy << "\" r=\"" << r << "\" fill=\""
           << fill << "\" stroke=\"" << stroke << "\"/>\n";
}

void SvgCanvas::dot(double cx, double cy, double r, const std::string & fill,
                    const std::string & stroke, double opacity, const std::string & title) {
    M_body << "<circle cx=\"" << cx << "\" cy=\"" << cy + M_dy << "\" r=\"" << r << "\" fill=\""
           << fill << "\" fill-opacity=\"" << opacity << "\" stroke=\"" << stroke << '"';
    close("circle", title);
}

// With a title the element cannot self-close: the escaped title becomes a child element, followed
// by the element's closing tag.
void SvgCanvas::close(const std::string & element, const std::string & title) {
    if (title.empty()) {
        M_body << "/>\n";
    } else {
        M_body << "><title>" << escape(title) << "</title></" << element << ">\n";
    }
}

void SvgCanvas::line(double x1, double y1, double x2, double y2, const std::string & stroke,
                     double width, bool dashed) {
    M_body << "<line x1=\"" << x1 << "\" y1=\"" << y1 + M_dy << "\" x2=\"" << x2 << "\" y2=\""
           << y2 + M_dy << "\" stroke=\"" << stroke << "\" stroke-width=\"" << width << "\""
           << (dashed ? " stroke-dasharray=\"4 3\"" : "") << "/>\n";
}

namespace {

// Each y is shifted by dy like a single coordinate; points are separated by spaces, and x and y by
// a comma.
void writePoints(std::ostream & os, const std::vector<std::pair<double, double>> & points,
                 double dy) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        os << (i == 0 ? "" : " ") << points[i].first << ',' << points[i].second + dy;
    }
}

}  // namespace

void SvgCanvas::polyline(const std::vector<std::pair<double, double>> & points,
                         const std::string & stroke, double width, bool dashed) {
    M_body << "<polyline points=\"";
    writePoints(M_body, points, M_dy);
    M_body << "\" fill=\"none\" stroke=\"" << stroke << "\" stroke-width=\"" << width << "\""
           << (dashed ? " stroke-dasharray=\"4 3\"" : "") << "/>\n";
}

void SvgCanvas::polygon(const std::vector<std::pair<double, double>> & points,
                        const std::string & fill, double opacity) {
    M_body << "<polygon points=\"";
    writePoints(M_body, points, M_dy);
    M_body << "\" fill=\"" << fill << "\" fill-opacity=\"" << opacity << "\" stroke=\"none\"/>\n";
}

// Counts bytes, so a multibyte UTF-8 character counts as several glyphs.
double SvgCanvas::estimatedWidth(const std::string & content, double size) {
    return static_cast<double>(content.size()) * GLYPH_SHARE * size;
}

std::vector<std::string> SvgCanvas::wrapped(const std::string & content, double width, int size,
                                            std::size_t most_lines) {
    const std::size_t room = charactersIn(width, size);
    std::vector<std::string> lines;
    std::string current;
    bool started = false;
    for (const std::string & word : wordsOf(content)) {
        // A word joins the current line only if it fits together with its separating space; the
        // very first word always starts a line.
        if (started && current.size() + 1 + word.size() <= room) {
            current += ' ' + word;
            continue;
        }
        if (started) lines.push_back(current);
        current = word;
        started = true;
        // A word longer than room is split into room-sized pieces, and the remainder stays current
        // so later words may follow it: a 25-character word with room 10 gives two lines of 10 and
        // leaves 5.
        while (current.size() > room) {
            lines.push_back(current.substr(0, room));
            current = current.substr(room);
        }
    }
    // The last line is always pushed, so even empty content yields one line.
    lines.push_back(current);
    // A most_lines of 0 still keeps one line.
    cutTo(&lines, std::max<std::size_t>(1, most_lines), room);
    return lines;
}

std::size_t SvgCanvas::wrappedText(double x, double y, const std::string & content, double width,
                                   int size, const std::string & anchor, bool bold,
                                   const std::string & fill, std::size_t most_lines) {
    const std::vector<std::string> lines = wrapped(content, width, size, most_lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // At size 12 each line sits 15.6 below the previous one.
        text(x, y + static_cast<double>(i) * LINE_SHARE * size, lines[i], size, anchor, 0.0, bold,
             fill);
    }
    return lines.size();
}

void SvgCanvas::moveRestDown(double dy) {
    // Zero, negative and NaN dy are ignored; the height rounds up so a fractional shift is never
    // cut off the bottom.
    if (!(dy > 0.0)) return;
    M_height += static_cast<int>(std::ceil(dy));
    M_dy += dy;
}

void SvgCanvas::text(double x, double drawn_y, const std::string & content, int size,
                     const std::string & anchor, double rotate, bool bold, const std::string & fill,
                     double fit_width) {
    const double y = drawn_y + M_dy;
    // Below the smallest size a line is no longer read.
    const double SMALLEST_SIZE = 6.0;
    double shown_size = size;
    // The fitting size is fit_width / (characters * GLYPH_SHARE): 40 characters in 120 give 5. The
    // outer max then keeps 6, or the requested size if that is already below 6, so a very long
    // text may still overflow.
    if (fit_width > 0.0 && !content.empty()) {
        const double fitting = fit_width / (content.size() * GLYPH_SHARE);
        shown_size = std::max(std::min(shown_size, fitting), std::min(shown_size, SMALLEST_SIZE));
    }
    M_body << "<text x=\"" << x << "\" y=\"" << y << "\" font-size=\"" << shown_size
           << "\" text-anchor=\"" << anchor << "\"";
    if (!fill.empty()) {
        M_body << " fill=\"" << fill << '"';
    }
    // Rotation is about the shifted point, so rotated labels move along with moveRestDown.
    if (rotate != 0.0) {
        M_body << " transform=\"rotate(" << rotate << ' ' << x << ' ' << y << ")\"";
    }
    if (bold) {
        M_body << " font-weight=\"bold\"";
    }
    M_body << '>' << escape(content) << "</text>\n";
}

std::string SvgCanvas::str() const {
    std::ostringstream os;
    // Width and height are read when str() is called, so growth from moveRestDown is included; the
    // background rect precedes the body, so every element is drawn over it.
    os << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
       << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << M_width << "\" height=\""
       << M_height << "\" viewBox=\"0 0 " << M_width << ' ' << M_height
       << "\" font-family=\"sans-serif\">\n"
       << "<rect x=\"0\" y=\"0\" width=\"" << M_width << "\" height=\"" << M_height
       << "\" fill=\"white\"/>\n"
       << M_body.str() << "</svg>\n";
    return os.str();
}

std::string SvgCanvas::escape(const std::string & text) {
    std::string out;
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                // Tabs, newlines, other bytes below 0x20 and bytes from 0x7f up each become '?',
                // so a multibyte UTF-8 character turns into several '?'.
                out += (u < 0x20 || u >= 0x7f) ? '?' : c;
                break;
        }
    }
    return out;
}

}  // namespace drill_report
