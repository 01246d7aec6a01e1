#ifndef VESK_COMMON_TEXT_CURSOR_H
#define VESK_COMMON_TEXT_CURSOR_H

#include <cctype>
#include <climits>
#include <cstddef>

#include "vesk/common/decimal_reader.h"

namespace vesk {

// isspace() as sscanf applies it: the six ASCII blanks are blanks in every
// locale, so only other bytes need the library's call.
inline bool isBlank(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x80) return u == ' ' || (u >= '\t' && u <= '\r');
    return std::isspace(u) != 0;
}

// A position in a NUL-terminated message, for the hand-written readers of
// the messages. Each step reads what the corresponding sscanf directive
// would, or claims no match and leaves the cursor where it was (but for the
// blanks it skipped), so that a reader can fall back to a slower road. The
// steps are inline: the sight reader calls them for every number.
class TextCursor {
  public:
    // end: the text's terminating '\0', beyond which no number reaches.
    TextCursor(const char * text, const char * end) : M_start(text), M_p(text), M_end(end) {}

    const char * pos() const { return M_p; }
    int consumed() const { return static_cast<int>(M_p - M_start); }
    // Moves on to p, a place the caller read up to by other means.
    void advanceTo(const char * p) { M_p = p; }

    // " ": any blanks.
    void skipSpace() {
        // Messages separate their parts with one ' ', and what follows it is
        // printable ASCII; other blanks and other bytes are rare.
        while (*M_p == ' ') ++M_p;
        const unsigned char next = static_cast<unsigned char>(*M_p);
        if (next < ' ' || next >= 0x80) {
            while (isBlank(*M_p)) ++M_p;
        }
    }

    // The characters of text exactly, with no blanks skipped.
    bool literal(const char * text) {
        const char * p = M_p;
        for (; *text != '\0'; ++text, ++p) {
            if (*p != *text) return false;
        }
        M_p = p;
        return true;
    }

    // " %lf" for a plain decimal number, which readTerminatedDecimal rounds
    // as strtod does. Nothing that could continue a number may follow it.
    bool number(double * value) {
        skipSpace();
        const char * p = readTerminatedDecimal(M_p, M_end, value);
        if (p == nullptr || !(*p == ' ' || *p == ')' || *p == '\0' || isBlank(*p))) return false;
        M_p = p;
        return true;
    }

    // " %d" for a number within the range of int.
    bool integer(int * value) {
        skipSpace();
        const char * p = M_p;
        const bool negative = *p == '-';
        if (*p == '-' || *p == '+') ++p;
        const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
        long long result = 0;
        const char * digits = p;
        for (; *p >= '0' && *p <= '9'; ++p) {
            result = result * 10 + (*p - '0');
            if (result > limit) return false;
        }
        if (p == digits) return false;
        *value = static_cast<int>(negative ? -result : result);
        M_p = p;
        return true;
    }

    // " %W[^ ]" with W = width: at most width characters up to a space,
    // left where they stand in the text.
    bool token(const char ** text, std::size_t * len, std::size_t width) {
        skipSpace();
        std::size_t n = 0;
        while (n < width && M_p[n] != '\0' && M_p[n] != ' ') ++n;
        return take(n, text, len);
    }

    // " %s": the characters up to a blank, left where they stand.
    bool word(const char ** text, std::size_t * len) {
        skipSpace();
        std::size_t n = 0;
        while (M_p[n] != '\0' && !isBlank(M_p[n])) ++n;
        return take(n, text, len);
    }

  private:
    bool take(std::size_t n, const char ** text, std::size_t * len) {
        if (n == 0) return false;
        *text = M_p;
        *len = n;
        M_p += n;
        return true;
    }

    const char * M_start;
    const char * M_p;
    const char * M_end;
};

}  // namespace vesk

#endif
