#ifndef VESK_TESTS_COMMON_RECORDED_TEXT_H
#define VESK_TESTS_COMMON_RECORDED_TEXT_H

#include <string>

namespace vesk {
namespace test_support {

// The bytes of recordings, written as hexadecimal digit pairs.
std::string fromHex(const std::string & hex);
std::string toHex(const std::string & bytes);

// The JSON string literal that starts at quote in text, decoded (the
// escapes the recordings use: \" \\ \n and \uXXXX below 0x80).
std::string decodeJsonString(const std::string & text, std::string::size_type quote = 0);

}  // namespace test_support
}  // namespace vesk

#endif
