/*
 * Implements the cursor's reads over a line it only references, so the string must outlive the
 * cursor. Each read skips blanks, then checks the next characters. The number reads go through
 * strtod and strtoul on the line's own buffer. integer, hex, quoted and skipList save the position
 * and restore it when they fail, so a caller can try another reading from the same place.
 */
#include "tests/common/log_line_cursor.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace vesk {
namespace test_support {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Numbers and words end at any of these, so "10)" reads as 10 and leaves the parenthesis to
// take(')').
bool isDelimiter(char c) {
    return isBlank(c) || c == '(' || c == ')' || c == '"';
}

}  // namespace

void LogLineCursor::skipBlanks() {
    while (M_pos < M_text.size() && isBlank(M_text[M_pos])) ++M_pos;
}

bool LogLineCursor::endsToken(std::size_t pos) const {
    return pos >= M_text.size() || isDelimiter(M_text[pos]);
}

bool LogLineCursor::next(char c) {
    skipBlanks();
    return M_pos < M_text.size() && M_text[M_pos] == c;
}

bool LogLineCursor::take(char c) {
    if (!next(c)) return false;
    ++M_pos;
    return true;
}

bool LogLineCursor::word(std::string * out) {
    skipBlanks();
    std::size_t end = M_pos;
    while (!endsToken(end)) ++end;
    if (end == M_pos) return false;
    out->assign(M_text, M_pos, end - M_pos);
    M_pos = end;
    return true;
}

// strtod reads the line's own buffer, which ends in a NUL: it cannot run
// past the line, and the end it reports must close the token.
bool LogLineCursor::number(double * out) {
    skipBlanks();
    if (M_pos >= M_text.size()) return false;
    const char * begin = M_text.c_str() + M_pos;
    char * end = nullptr;
    errno = 0;
    const double value = std::strtod(begin, &end);
    const std::size_t length = static_cast<std::size_t>(end - begin);
    // Refused when no characters were read, when the value overflows (1e999 sets ERANGE), when it
    // is nan or infinite, or when the token goes on past the number, as "3.0x74" does after "3.0".
    if (length == 0 || errno == ERANGE || !std::isfinite(value) || !endsToken(M_pos + length)) {
        return false;
    }
    *out = value;
    M_pos += length;
    return true;
}

bool LogLineCursor::integer(long * out) {
    const std::size_t saved = M_pos;
    double value = 0.0;
    // Rejects fractions such as 4.5 and magnitudes above 1e15. That keeps the cast to long in
    // range and the double exact.
    if (!number(&value) || value != std::floor(value) || std::fabs(value) > 1e15) {
        M_pos = saved;
        return false;
    }
    *out = static_cast<long>(value);
    return true;
}

bool LogLineCursor::hex(unsigned long * out) {
    const std::size_t saved = M_pos;
    std::string text;
    if (!word(&text)) return false;
    // A bare "0x" is too short to count as prefixed. It is then read in base 10 and fails at the
    // 'x'. "0x441" reads in base 16 as 0x441, and "0" reads in base 10.
    const bool prefixed = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::size_t digits_at = prefixed ? 2 : 0;
    const int base = prefixed ? 16 : 10;
    // Eight hexadecimal digits hold every bit the simulator writes.
    if (text.size() - digits_at > 8) {
        M_pos = saved;
        return false;
    }
    char * end = nullptr;
    const unsigned long value = std::strtoul(text.c_str() + digits_at, &end, base);
    // strtoul accepts a leading sign and wraps a negative value, so a sign is refused here by
    // hand. Any character outside the base stops strtoul before the end of the text, which also
    // refuses the word.
    if (end != text.c_str() + text.size() || text[digits_at] == '-' || text[digits_at] == '+') {
        M_pos = saved;
        return false;
    }
    *out = value;
    return true;
}

bool LogLineCursor::quoted(std::string * out) {
    const std::size_t saved = M_pos;
    if (!take('"')) return false;
    std::string text;
    while (M_pos < M_text.size() && M_text[M_pos] != '"') {
        // A backslash that is the line's last character is kept as text. The loop then runs off
        // the end and the read fails for want of a closing quote.
        if (M_text[M_pos] == '\\' && M_pos + 1 < M_text.size()) ++M_pos;
        text += M_text[M_pos++];
    }
    if (M_pos >= M_text.size()) {
        M_pos = saved;
        return false;
    }
    ++M_pos;
    *out = text;
    return true;
}

bool LogLineCursor::skipList() {
    const std::size_t saved = M_pos;
    if (!take('(')) return false;
    int depth = 1;
    while (M_pos < M_text.size() && depth > 0) {
        const char c = M_text[M_pos];
        // Quoted text is skipped whole, so parentheses inside a message do not change the depth.
        // An unclosed quote stops the loop with depth above 0, and the position is restored.
        if (c == '"') {
            std::string ignored;
            if (!quoted(&ignored)) break;
            continue;
        }
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        ++M_pos;
    }
    if (depth != 0) {
        M_pos = saved;
        return false;
    }
    return true;
}

bool LogLineCursor::atEnd() {
    skipBlanks();
    return M_pos >= M_text.size();
}

}  // namespace test_support
}  // namespace vesk
