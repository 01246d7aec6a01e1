#ifndef VESK_LOGGING_LOGGER_H
#define VESK_LOGGING_LOGGER_H

#include <cstdio>
#include <string>

#include "vesk/common/game_time.h"

namespace vesk {

// Per-cycle debug log: text lines and drawing records for a log viewer.
// Records are kept in memory and written to the file in blocks. A record is
// taken only while a file is open, a time source is set and its level shares a
// bit with the switched-on levels.
//
// All loggers share one record buffer; the process uses only `dlog`.
class Logger {
  public:
    Logger();
    ~Logger();

    Logger(const Logger &) = delete;
    Logger & operator=(const Logger &) = delete;

    // Sets the time source (in every call) and switches the bits of level on
    // or off.
    void setLogFlag(const GameTime * time, int level, bool on = true);

    // Truncates or creates path. An open log is flushed and closed first.
    bool open(const std::string & path);
    bool isOpen() const { return M_fout != nullptr; }

    void clear();
    void flush();
    // Writes text to the file at once, ahead of any buffered records.
    void print(const char * text);

    void addText(int level, const char * format, ...) __attribute__((format(printf, 3, 4)));

    void addPoint(int level, double x, double y, const char * color = nullptr);
    void addPoint(int level, double x, double y, char r, char g, char b);

    void addLine(int level, double x1, double y1, double x2, double y2,
                 const char * color = nullptr);
    void addLine(int level, double x1, double y1, double x2, double y2, char r, char g, char b);

    void addCircle(int level, double x, double y, double radius, const char * color = nullptr);
    void addCircle(int level, double x, double y, double radius, char r, char g, char b);

    void addRect(int level, double left, double top, double length, double width,
                 const char * color = nullptr);
    void addRect(int level, double left, double top, double length, double width, char r, char g,
                 char b);

    void addTriangle(int level, double x1, double y1, double x2, double y2, double x3, double y3,
                     const char * color = nullptr);
    void addTriangle(int level, double x1, double y1, double x2, double y2, double x3, double y3,
                     char r, char g, char b);

    void addMessage(int level, double x, double y, const char * msg, const char * color = nullptr);
    void addMessage(int level, double x, double y, const char * msg, char r, char g, char b);

  private:
    bool isActive(int level) const;

    const GameTime * M_time;  // not owned
    std::FILE * M_fout;
    int M_flags;
};

// The process-wide debug log.
extern Logger dlog;

}  // namespace vesk

#endif
