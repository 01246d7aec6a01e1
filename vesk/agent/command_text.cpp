/*
 * Checks text that goes unquoted into simulator commands: teamNameFault reports a name's first
 * fault in words, and isSayMessage accepts or refuses a message. Both rely on ASCII character
 * tests of their own, so the answer never depends on the locale.
 */
#include "vesk/agent/command_text.h"

#include <cstdio>
#include <cstring>

namespace vesk {

namespace {

// Plain ASCII tests: the C library's would follow the locale.
bool isAsciiLetterOrDigit(char c) {
    return ('a' <= c && c <= 'z') || ('A' <= c && c <= 'Z') || ('0' <= c && c <= '9');
}

bool isTeamNameChar(char c) {
    return isAsciiLetterOrDigit(c) || c == '-' || c == '_';
}

bool isSayChar(char c) {
    // The NUL test is needed because strchr also finds the string's terminator, which would let a
    // NUL through.
    return isAsciiLetterOrDigit(c) || (c != '\0' && std::strchr(" ().+-*/?<>_", c) != nullptr);
}

// The character as a reader sees it: quoted when printable, \xNN otherwise.
std::string shown(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (0x20 <= u && u < 0x7f) {
        return std::string("'") + c + "'";
    }
    char hex[8];
    std::snprintf(hex, sizeof(hex), "\\x%02x", u);
    return hex;
}

}  // namespace

std::string CommandText::teamNameFault(const std::string & name) {
    if (name.empty()) {
        return "is empty";
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (!isTeamNameChar(name[i])) {
            // Positions count from 1: in "a(b" the fault is at character 2.
            return "holds " + shown(name[i]) + " at character " + std::to_string(i + 1);
        }
    }
    if (name.size() > MAX_TEAM_NAME_LENGTH) {
        return "is " + std::to_string(name.size()) + " characters long";
    }
    return std::string();
}

bool CommandText::isSayMessage(const std::string & message, std::size_t max_size) {
    if (message.size() > max_size || message.find_first_not_of(' ') == std::string::npos) {
        return false;
    }
    long depth = 0;
    for (char c : message) {
        if (!isSayChar(c)) {
            return false;
        }
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        // Nesting may never fall below zero: ")(" ends balanced but is refused at its first
        // character.
        if (depth < 0) {
            return false;
        }
    }
    return depth == 0;
}

}  // namespace vesk
