/*
 * Reads a referenced string token by token with one position. Each read first skips spaces, and an
 * embedded '\0' counts as the end. consumeWord, readNumber and readInt put the position back on
 * failure, so a caller can try one form and then another. skipGroup counts parenthesis depth, up
 * to a limit, to step over a whole group.
 */
#include "tools/test_player/text_cursor.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace test_player {

namespace {

bool isDelimiter(char c) {
    return c == ' ' || c == '(' || c == ')' || c == '\0' || c == '\n' || c == '\t';
}

}  // namespace

TextCursor::TextCursor(const std::string & text) : M_text(text), M_pos(0) {}

void TextCursor::skipSpaces() {
    while (M_pos < M_text.size() &&
           (M_text[M_pos] == ' ' || M_text[M_pos] == '\n' || M_text[M_pos] == '\t')) {
        ++M_pos;
    }
}

bool TextCursor::atEnd() {
    skipSpaces();
    return M_pos >= M_text.size() || M_text[M_pos] == '\0';
}

char TextCursor::peek() {
    return atEnd() ? '\0' : M_text[M_pos];
}

bool TextCursor::consume(char c) {
    // Refusing '\0' keeps consume('\0') from stepping past the end.
    if (peek() != c || c == '\0') return false;
    ++M_pos;
    return true;
}

bool TextCursor::readToken(std::string * token) {
    skipSpaces();
    const std::size_t start = M_pos;
    while (M_pos < M_text.size() && !isDelimiter(M_text[M_pos])) ++M_pos;
    const std::size_t length = M_pos - start;
    if (length == 0 || length > MAX_TOKEN) return false;
    token->assign(M_text, start, length);
    return true;
}

bool TextCursor::consumeWord(const char * word) {
    const std::size_t saved = M_pos;
    std::string token;
    if (readToken(&token) && token == word) return true;
    M_pos = saved;
    return false;
}

bool TextCursor::readNumber(double * value) {
    const std::size_t saved = M_pos;
    std::string token;
    if (!readToken(&token)) return false;
    char * end = nullptr;
    const double parsed = std::strtod(token.c_str(), &end);
    // "nan" and "inf" parse, and "1e999" overflows: none is a position.
    if (end != token.c_str() + token.size() || !std::isfinite(parsed)) {
        M_pos = saved;
        return false;
    }
    *value = parsed;
    return true;
}

bool TextCursor::readInt(int * value) {
    const std::size_t saved = M_pos;
    double parsed = 0.0;
    // Only whole numbers within ±1e9 are taken, which keeps the cast in range: "3.5" is refused.
    if (!readNumber(&parsed) || parsed != std::floor(parsed) || std::fabs(parsed) > 1e9) {
        M_pos = saved;
        return false;
    }
    *value = static_cast<int>(parsed);
    return true;
}

bool TextCursor::skipGroup() {
    if (!consume('(')) return false;
    int depth = 1;
    while (M_pos < M_text.size() && M_text[M_pos] != '\0') {
        const char c = M_text[M_pos++];
        // Nesting deeper than MAX_DEPTH fails the skip.
        if (c == '(' && ++depth > MAX_DEPTH) return false;
        if (c == ')' && --depth == 0) return true;
    }
    // A group still open at the end of the text fails.
    return false;
}

bool startsWith(const std::string & text, const char * head) {
    return text.compare(0, std::strlen(head), head) == 0;
}

}  // namespace test_player
