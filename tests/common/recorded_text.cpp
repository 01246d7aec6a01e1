/*
 * Converts recorded bytes to and from lowercase hexadecimal pairs, and decodes the few JSON string
 * escapes the recordings use.
 */
#include "tests/common/recorded_text.h"

#include <cstdlib>

namespace vesk {
namespace test_support {

std::string fromHex(const std::string & hex) {
    std::string bytes;
    // Reads two digits at a time, so an odd trailing digit is dropped: "abc" gives the single byte
    // 0xab.
    for (std::string::size_type i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16)));
    }
    return bytes;
}

std::string toHex(const std::string & bytes) {
    static const char S_digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex.push_back(S_digits[c >> 4]);
        hex.push_back(S_digits[c & 15]);
    }
    return hex;
}

std::string decodeJsonString(const std::string & text, std::string::size_type quote) {
    std::string out;
    // Starts after the opening quote and stops at the first unescaped quote, or at the end when
    // there is none.
    for (std::string::size_type i = quote + 1; i < text.size() && text[i] != '"'; ++i) {
        // A backslash that is the last character is kept as it is.
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out.push_back(text[i]);
            continue;
        }
        const char c = text[++i];
        if (c == 'n') {
            out.push_back('\n');
        } else if (c == 'u' && i + 4 < text.size()) {
            // The four digits become one char, so only values below 0x80 come out unchanged.
            out.push_back(
                static_cast<char>(std::strtol(text.substr(i + 1, 4).c_str(), nullptr, 16)));
            i += 4;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace test_support
}  // namespace vesk
