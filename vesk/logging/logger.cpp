/*
 * Gathers debug-log records in one string shared by every Logger and writes them to the file
 * opened with open(). Each add call first checks isActive, then appends one line that starts with
 * the cycle, the level and a letter for the record kind. Only addText writes the string out once
 * it passes FLUSH_SIZE; flush, and open or the destructor when a file is open, write whatever is
 * held. Because the string is shared, a flush by any Logger writes the records of all of them to
 * its own file.
 */
#include "vesk/logging/logger.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace vesk {

namespace {

const std::string::size_type BUFFER_RESERVE = 32768;
// addText writes the buffer out once it holds more than this.
const std::string::size_type FLUSH_SIZE = 0x6000;

// Shared by every logger. Defined before dlog so that it outlives it.
std::string g_str;
// Holds the body of one addText line, at most 2047 characters.
char g_buffer[2048] = "";

// Appends the numeric start of a drawing record, cut at 127 characters.
void appendPrefix(const char * format, ...) __attribute__((format(printf, 1, 2)));

void appendPrefix(const char * format, ...) {
    char prefix[128];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(prefix, sizeof(prefix), format, args);
    va_end(args);
    // An encoding error leaves an empty prefix instead of whatever vsnprintf left behind.
    if (n < 0) {
        prefix[0] = '\0';
    }
    g_str += prefix;
}

void appendColor(const char * color) {
    if (color) {
        g_str += color;
    }
}

// A colour given as components, written as "#rrggbb".
class HexColor {
  public:
    HexColor(char r, char g, char b) {
        // The casts map a negative char into 0..255, so -1 prints as ff. The seven characters and
        // the NUL fill M_text exactly.
        std::snprintf(M_text, sizeof(M_text), "#%02x%02x%02x", static_cast<unsigned char>(r),
                      static_cast<unsigned char>(g), static_cast<unsigned char>(b));
    }
    const char * text() const { return M_text; }

  private:
    char M_text[8];
};

}  // namespace

// A global logger, constructed after g_str in this file.
Logger dlog;

Logger::Logger() : M_time(nullptr), M_fout(nullptr), M_flags(0) {
    g_str.reserve(BUFFER_RESERVE);
}

Logger::~Logger() {
    if (M_fout) {
        flush();
        std::fclose(M_fout);
        M_fout = nullptr;
    }
}

// level is a bit mask: on sets its bits and off clears them. Every call also replaces the time
// source used for the cycle prefix.
void Logger::setLogFlag(const GameTime * time, int level, bool on) {
    M_time = time;
    if (on) {
        M_flags |= level;
    } else {
        M_flags &= ~level;
    }
}

// Any open file is written out and closed first, and "w" truncates the new one. If opening fails,
// the logger stays inactive.
bool Logger::open(const std::string & path) {
    if (M_fout) {
        flush();
        std::fclose(M_fout);
        M_fout = nullptr;
    }
    M_fout = std::fopen(path.c_str(), "w");
    return M_fout != nullptr;
}

void Logger::clear() {
    g_str.clear();
}

void Logger::flush() {
    if (M_fout && !g_str.empty()) {
        std::fwrite(g_str.data(), 1, g_str.size(), M_fout);
        std::fflush(M_fout);
    }
    // The string is cleared even when no file is open, which drops what it held.
    g_str.clear();
}

// This text goes straight to the file, ahead of any records still held in the string.
void Logger::print(const char * text) {
    if (M_fout && text) {
        std::fputs(text, M_fout);
        std::fflush(M_fout);
    }
}

bool Logger::isActive(int level) const {
    // Example: flags 0x5 make level 4 active and level 2 inactive.
    return M_fout && M_time && (level & M_flags) != 0;
}

void Logger::addText(int level, const char * format, ...) {
    if (!isActive(level)) {
        return;
    }

    char prefix[32];
    if (std::snprintf(prefix, sizeof(prefix), "%ld %d T ", M_time->cycle(), level) < 0) {
        prefix[0] = '\0';
    }

    g_buffer[0] = '\0';
    if (format) {
        va_list args;
        va_start(args, format);
        // Longer text is cut to fit g_buffer.
        if (std::vsnprintf(g_buffer, sizeof(g_buffer), format, args) < 0) {
            g_buffer[0] = '\0';
        }
        va_end(args);
    }

    g_str += prefix;
    g_str += g_buffer;
    g_str += '\n';
    // Shape and message records are only appended; they go out with the next flush.
    if (g_str.size() > FLUSH_SIZE) {
        flush();
    }
}

void Logger::addPoint(int level, double x, double y, const char * color) {
    if (!isActive(level)) {
        return;
    }
    // The record ends with the colour text when one is given, e.g. "... p 1.0000 2.0000 #ff0000".
    appendPrefix("%ld %d p %.4f %.4f ", M_time->cycle(), level, x, y);
    appendColor(color);
    g_str += '\n';
}

void Logger::addPoint(int level, double x, double y, char r, char g, char b) {
    addPoint(level, x, y, HexColor(r, g, b).text());
}

void Logger::addLine(int level, double x1, double y1, double x2, double y2, const char * color) {
    if (!isActive(level)) {
        return;
    }
    appendPrefix("%ld %d l %.4f %.4f %.4f %.4f ", M_time->cycle(), level, x1, y1, x2, y2);
    appendColor(color);
    g_str += '\n';
}

void Logger::addLine(int level, double x1, double y1, double x2, double y2, char r, char g,
                     char b) {
    addLine(level, x1, y1, x2, y2, HexColor(r, g, b).text());
}

void Logger::addCircle(int level, double x, double y, double radius, const char * color) {
    if (!isActive(level)) {
        return;
    }
    appendPrefix("%ld %d c %.4f %.4f %.4f ", M_time->cycle(), level, x, y, radius);
    appendColor(color);
    g_str += '\n';
}

void Logger::addCircle(int level, double x, double y, double radius, char r, char g, char b) {
    addCircle(level, x, y, radius, HexColor(r, g, b).text());
}

void Logger::addRect(int level, double left, double top, double length, double width,
                     const char * color) {
    if (!isActive(level)) {
        return;
    }
    appendPrefix("%ld %d r %.4f %.4f %.4f %.4f ", M_time->cycle(), level, left, top, length, width);
    appendColor(color);
    g_str += '\n';
}

void Logger::addRect(int level, double left, double top, double length, double width, char r,
                     char g, char b) {
    addRect(level, left, top, length, width, HexColor(r, g, b).text());
}

void Logger::addTriangle(int level, double x1, double y1, double x2, double y2, double x3,
                         double y3, const char * color) {
    if (!isActive(level)) {
        return;
    }
    appendPrefix("%ld %d t %.4f %.4f %.4f %.4f %.4f %.4f ", M_time->cycle(), level, x1, y1, x2, y2,
                 x3, y3);
    appendColor(color);
    g_str += '\n';
}

void Logger::addTriangle(int level, double x1, double y1, double x2, double y2, double x3,
                         double y3, char r, char g, char b) {
    addTriangle(level, x1, y1, x2, y2, x3, y3, HexColor(r, g, b).text());
}

void Logger::addMessage(int level, double x, double y, const char * msg, const char * color) {
    if (!isActive(level)) {
        return;
    }
    appendPrefix("%ld %d m %.4f %.4f ", M_time->cycle(), level, x, y);
    // Here the colour is wrapped as "(c colour) " ahead of the message text.
    if (color) {
        g_str += "(c ";
        g_str += color;
        g_str += ") ";
    }
    if (msg) {
        g_str += msg;
    }
    g_str += '\n';
}

void Logger::addMessage(int level, double x, double y, const char * msg, char r, char g, char b) {
    addMessage(level, x, y, msg, HexColor(r, g, b).text());
}

}  // namespace vesk
