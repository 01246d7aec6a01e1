#ifndef VESK_TEST_PLAYER_TEXT_CURSOR_H
#define VESK_TEST_PLAYER_TEXT_CURSOR_H

#include <cstddef>
#include <string>

namespace test_player {

// Reads the simulator's parenthesised messages token by token. Nothing it
// does reads past the end of the text, and every number it yields is finite:
// a message that breaks the form makes a call fail, never the program.
class TextCursor {
  public:
    // Longer words and numbers are refused rather than cut.
    static constexpr std::size_t MAX_TOKEN = 64;
    // How deeply skipGroup follows nested parentheses.
    static constexpr int MAX_DEPTH = 32;

    // The text is read in place: it must outlive the cursor.
    explicit TextCursor(const std::string & text);

    bool atEnd();
    // The next character after spaces, '\0' at the end.
    char peek();
    // Takes c, after spaces, when it is next.
    bool consume(char c);
    // Takes a word or number: the characters up to a space or a parenthesis.
    bool readToken(std::string * token);
    // Takes a token when it equals word.
    bool consumeWord(const char * word);
    bool readNumber(double * value);
    bool readInt(int * value);
    // Takes a whole "( ... )" group, nested groups included.
    bool skipGroup();

  private:
    void skipSpaces();

    const std::string & M_text;
    std::size_t M_pos;
};

// Whether text starts with head.
bool startsWith(const std::string & text, const char * head);

}  // namespace test_player

#endif
