#include "vesk/agent/cycle_reader.h"

namespace vesk {

namespace {

const int MAX_WORD = 127;
// Fewer digits than any long overflows with.
const int MAX_DIGITS = 18;

bool isAsciiBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Visible ASCII: no blank in any locale, and no byte that a locale might
// count as one.
bool isAsciiGraphic(char c) {
    return c > ' ' && c < 0x7f;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool readHeadCycle(const char * msg, long * cycle) {
    if (*msg != '(') return false;
    const char * const word = msg + 1;
    const char * p = word;
    while (isAsciiGraphic(*p)) ++p;
    if (p == word || p - word > MAX_WORD || !isAsciiBlank(*p)) return false;
    while (isAsciiBlank(*p)) ++p;

    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    const char * const digits = p;
    long value = 0;
    for (; isDigit(*p); ++p) {
        if (p - digits == MAX_DIGITS) return false;
        value = value * 10 + (*p - '0');
    }
    if (p == digits) return false;
    *cycle = negative ? -value : value;
    return true;
}

}  // namespace vesk
