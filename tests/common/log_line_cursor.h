#ifndef VESK_TESTS_COMMON_LOG_LINE_CURSOR_H
#define VESK_TESTS_COMMON_LOG_LINE_CURSOR_H

#include <cstddef>
#include <string>

namespace vesk {
namespace test_support {

// Reads the parenthesised words and numbers of one game log line from left
// to right. Every read skips the blanks before it and, when what follows is
// not what was asked for, returns false and leaves the position where it
// was, so a caller can try another reading. The line is only read, never
// past its end.
class LogLineCursor {
  public:
    explicit LogLineCursor(const std::string & text) : M_text(text), M_pos(0) {}

    // The next character, after blanks, is `c`; consumed when it is.
    bool take(char c);
    bool next(char c);
    // A word: the characters up to a blank, a parenthesis or a quote.
    bool word(std::string * out);
    // A finite number, "-0" and "1e-05" included, that ends at a blank, a
    // parenthesis or the end of the line.
    bool number(double * out);
    // A whole number in the same sense.
    bool integer(long * out);
    // A state word: "0x" and hexadecimal digits, or a decimal "0".
    bool hex(unsigned long * out);
    // A quoted text (a backslash escapes the next character).
    bool quoted(std::string * out);
    // A whole parenthesised list, quotes and nested lists included.
    bool skipList();
    // Only blanks are left.
    bool atEnd();

    std::size_t position() const { return M_pos; }

  private:
    void skipBlanks();
    bool endsToken(std::size_t pos) const;

    const std::string & M_text;
    std::size_t M_pos;
};

}  // namespace test_support
}  // namespace vesk

#endif
