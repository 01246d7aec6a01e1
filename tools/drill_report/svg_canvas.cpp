#include "tools/drill_report/svg_canvas.h"

#include <algorithm>

namespace drill_report {

SvgCanvas::SvgCanvas(int width, int height) : M_width(width), M_height(height) {
    M_body.precision(5);
}

void SvgCanvas::rect(double x, double y, double w, double h, const std::string & fill,
                     const std::string & stroke, const std::string & title) {
    M_body << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << w << "\" height=\"" << h
           << "\" fill=\"" << fill << "\" stroke=\"" << stroke << '"';
    close("rect", title);
}

void SvgCanvas::circle(double cx, double cy, double r, const std::string & fill,
                       const std::string & stroke) {
    M_body << "<circle cx=\"" << cx << "\" cy=\"" << cy << "\" r=\"" << r << "\" fill=\"" << fill
           << "\" stroke=\"" << stroke << "\"/>\n";
}

void SvgCanvas::dot(double cx, double cy, double r, const std::string & fill,
                    const std::string & stroke, double opacity, const std::string & title) {
    M_body << "<circle cx=\"" << cx << "\" cy=\"" << cy << "\" r=\"" << r << "\" fill=\"" << fill
           << "\" fill-opacity=\"" << opacity << "\" stroke=\"" << stroke << '"';
    close("circle", title);
}

void SvgCanvas::close(const std::string & element, const std::string & title) {
    if (title.empty()) {
        M_body << "/>\n";
    } else {
        M_body << "><title>" << escape(title) << "</title></" << element << ">\n";
    }
}

void SvgCanvas::line(double x1, double y1, double x2, double y2, const std::string & stroke,
                     double width, bool dashed) {
    M_body << "<line x1=\"" << x1 << "\" y1=\"" << y1 << "\" x2=\"" << x2 << "\" y2=\"" << y2
           << "\" stroke=\"" << stroke << "\" stroke-width=\"" << width << "\""
           << (dashed ? " stroke-dasharray=\"4 3\"" : "") << "/>\n";
}

namespace {

void writePoints(std::ostream & os, const std::vector<std::pair<double, double>> & points) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        os << (i == 0 ? "" : " ") << points[i].first << ',' << points[i].second;
    }
}

}  // namespace

void SvgCanvas::polyline(const std::vector<std::pair<double, double>> & points,
                         const std::string & stroke, double width, bool dashed) {
    M_body << "<polyline points=\"";
    writePoints(M_body, points);
    M_body << "\" fill=\"none\" stroke=\"" << stroke << "\" stroke-width=\"" << width << "\""
           << (dashed ? " stroke-dasharray=\"4 3\"" : "") << "/>\n";
}

void SvgCanvas::polygon(const std::vector<std::pair<double, double>> & points,
                        const std::string & fill, double opacity) {
    M_body << "<polygon points=\"";
    writePoints(M_body, points);
    M_body << "\" fill=\"" << fill << "\" fill-opacity=\"" << opacity << "\" stroke=\"none\"/>\n";
}

void SvgCanvas::text(double x, double y, const std::string & content, int size,
                     const std::string & anchor, double rotate, bool bold, const std::string & fill,
                     double fit_width) {
    // A sans-serif glyph is at most about this share of the font size wide
    // on average; below the smallest size a line is no longer read.
    const double GLYPH_SHARE = 0.6;
    const double SMALLEST_SIZE = 6.0;
    double shown_size = size;
    if (fit_width > 0.0 && !content.empty()) {
        const double fitting = fit_width / (content.size() * GLYPH_SHARE);
        shown_size = std::max(std::min(shown_size, fitting), std::min(shown_size, SMALLEST_SIZE));
    }
    M_body << "<text x=\"" << x << "\" y=\"" << y << "\" font-size=\"" << shown_size
           << "\" text-anchor=\"" << anchor << "\"";
    if (!fill.empty()) {
        M_body << " fill=\"" << fill << '"';
    }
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
                out += (u < 0x20 || u >= 0x7f) ? '?' : c;
                break;
        }
    }
    return out;
}

}  // namespace drill_report
