// The number primitive of the message readers: where it reads a number it
// must read the same characters to the same bits as strtod.
#include "vesk/common/decimal_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace vesk {

namespace {

// Reads text whole with both and checks that they agree, or that the reader
// declined. Returns whether the reader read it.
bool agreesWithStrtod(const std::string & text) {
    const char * first = text.c_str();
    const char * last = first + text.size();
    double value = 12345.0;
    const char * end = readDecimal(first, last, &value);
    if (end == nullptr) return false;
    char * stop = nullptr;
    const double expected = std::strtod(first, &stop);
    EXPECT_EQ(stop, end) << "[" << text << "]";
    EXPECT_EQ(0, std::memcmp(&expected, &value, sizeof(value))) << "[" << text << "]";
    // The reader of a '\0'-terminated text, which leaves out the bound
    // checks, reads the same.
    double terminated = 12345.0;
    EXPECT_EQ(end, readTerminatedDecimal(first, last, &terminated)) << "[" << text << "]";
    EXPECT_EQ(0, std::memcmp(&expected, &terminated, sizeof(value))) << "[" << text << "]";
    return true;
}

}  // namespace

TEST(DecimalReaderTest, ReadsPlainDecimalsAsStrtodDoes) {
    const char * const TEXTS[] = {
        "0",
        "-0",
        "+0",
        "0.0",
        "-0.0",
        "1",
        "-1",
        "+2.5",
        "12.345",
        "-52.5",
        ".5",
        "-.5",
        "5.",
        "1e3",
        "1E-3",
        "1.5e+2",
        "0.1",
        "0.3",
        "-0.0001",
        "123456",
        "34.7812",
        "-0.00234",
        "1e22",
        "1e23",
        "9007199254740993",
        "0.1000000000000000055511151231257827",
        "123456789012345678901234567890",
        "2.2250738585072014e-308",
        "1e-310",
        "4.9e-324",
        "1.7976931348623157e308",
        "00012.50",
        "1e",
        "1e+",
        "2.5e-x",
        "7)",
        "-3 4",
        "1.5.5",
        "12abc",
    };
    for (const char * text : TEXTS) {
        EXPECT_TRUE(agreesWithStrtod(text)) << "declined [" << text << "]";
    }
}

TEST(DecimalReaderTest, DeclinesWhatIsNoPlainDecimal) {
    const char * const TEXTS[] = {
        "",
        "-",
        "+",
        ".",
        "-.",
        "+-1",
        "--1",
        " 1",
        "e5",
        "inf",
        "-inf",
        "nan",
        "infinity",
        "0x1p3",
        "x",
        ")",
        "1e400",
        "-1e400",
        "1e99999999999999999999",
    };
    for (const char * text : TEXTS) {
        double value = 7.0;
        const std::string s(text);
        const char * end = readDecimal(s.c_str(), s.c_str() + s.size(), &value);
        // "0x1p3" reads as the 0 in front, as strtod would not: only that
        // may be read, and the caller sees the 'x' that follows.
        if (s == "0x1p3") {
            ASSERT_NE(nullptr, end);
            EXPECT_EQ('x', *end);
            continue;
        }
        EXPECT_EQ(nullptr, end) << "[" << text << "]";
        EXPECT_EQ(nullptr, readTerminatedDecimal(s.c_str(), s.c_str() + s.size(), &value))
            << "[" << text << "]";
        EXPECT_EQ(7.0, value) << "[" << text << "]";
    }
}

// The end bound is respected: a number cut short by it reads only its head.
TEST(DecimalReaderTest, StopsAtTheBound) {
    const char text[] = "123.456";
    double value = 0.0;
    EXPECT_EQ(text + 3, readDecimal(text, text + 3, &value));
    EXPECT_EQ(123.0, value);
    EXPECT_EQ(nullptr, readDecimal(text, text, &value));
}

// Numbers as the simulator writes them (up to six significant digits) and
// random digit strings of every length and exponent.
TEST(DecimalReaderTest, AgreesWithStrtodOnGeneratedNumbers) {
    std::mt19937 rng(20261216);
    std::uniform_real_distribution<double> field(-120.0, 120.0);
    char buffer[64];
    for (int i = 0; i < 20000; ++i) {
        std::snprintf(buffer, sizeof(buffer), "%.*g", 1 + i % 8, field(rng));
        ASSERT_TRUE(agreesWithStrtod(buffer)) << buffer;
    }
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> length(1, 30);
    std::uniform_int_distribution<int> exponent(-330, 330);
    for (int i = 0; i < 20000; ++i) {
        std::string text = (i % 2) ? "-" : "";
        const int n = length(rng);
        const int point = std::uniform_int_distribution<int>(0, n)(rng);
        for (int k = 0; k < n; ++k) {
            if (k == point) text += '.';
            text += static_cast<char>('0' + digit(rng));
        }
        if (i % 3 == 0) text += "e" + std::to_string(exponent(rng));
        agreesWithStrtod(text);  // out-of-range values may be declined
    }
}

// The edges of the short road (an exact mantissa of at most 2^53 over an
// exact power of ten): around 2^53, 15 to 19 digits, up to 22 digits after
// the point and beyond, leading zeros and negative zero.
TEST(DecimalReaderTest, AgreesWithStrtodAtTheEdgesOfTheShortRoad) {
    const char * const TEXTS[] = {
        "9007199254740991",
        "9007199254740992",
        "9007199254740993",
        "9007199254740994",
        "900719925474099.2",
        "900719925474099.3",
        "9.007199254740993",
        "0.9007199254740993",
        "-9007199254740993",
        "18446744073709551615",
        "18446744073709551616",
        "9999999999999999999",
        "10000000000000000000",
        "123456789012345.6",
        "1234567890123456.7",
        "0.1234567890123456",
        "0.12345678901234567",
        "1.0000000000000002",
        "1.00000000000000011",
        "0.0000000000000000000001",
        "0.00000000000000000000001",
        "0.00000000000000000000007",
        "0.0000000000000000000007",
        "-0.0000000000000000000000000000009",
        "0.000000000000009007199254740993",
        "0.0000009007199254740991",
        "1234567.000000000000001",
        "-0",
        "-0.000",
        "-.0",
        "0000000000000000000000000001.5",
        "000.000000000000000000000000000000000000000001",
        "-00034.5",
        "4503599627370497.5",
        "2.2204460492503131e-16",
        "-1.10729e-05",
        "-5.41761e-18",
        "4.80398e-17",
        "-1.23457e+06",
        "1e-22",
        "1e-23",
        "9007199254740993e-22",
        "9007199254740992e-22",
        "9007199254740992e22",
        "123.456e-20",
        "123.456e-19",
        "0.0001e26",
        "1E5",
        "1e0022",
        "1e00022",
        "1e+",
        "1e-",
        "-0e-5",
        "1e0005",
        "1e00005",
        "2e-00000000000000000000000000003",
        "0e99999999999999999999",
    };
    for (const char * text : TEXTS) {
        EXPECT_TRUE(agreesWithStrtod(text)) << "declined [" << text << "]";
    }
    double zero = 1.0;
    const std::string negative_zero = "-0.0";
    readDecimal(negative_zero.c_str(), negative_zero.c_str() + negative_zero.size(), &zero);
    EXPECT_TRUE(std::signbit(zero));
}

// Random mantissas of 14 to 20 digits with the point anywhere, with and
// without leading zeros, %g texts with exponents, and integers on both sides
// of 2^53.
TEST(DecimalReaderTest, AgreesWithStrtodOnGeneratedLongMantissas) {
    std::mt19937_64 rng(53);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> length(14, 20);
    std::uniform_int_distribution<int> zeros(0, 25);
    for (int i = 0; i < 40000; ++i) {
        std::string text = (i % 2) ? "-" : "";
        if (i % 4 >= 2) text += std::string(static_cast<std::size_t>(zeros(rng)), '0');
        const int n = length(rng);
        const int point = std::uniform_int_distribution<int>(0, n)(rng);
        for (int k = 0; k < n; ++k) {
            if (k == point) text += '.';
            text += static_cast<char>('0' + digit(rng));
        }
        ASSERT_TRUE(agreesWithStrtod(text)) << text;
    }
    // Six significant digits of values from 1e-30 to 1e30, as %g writes them.
    std::uniform_real_distribution<double> unit(-10.0, 10.0);
    std::uniform_int_distribution<int> scale(-30, 30);
    char buffer[64];
    for (int i = 0; i < 40000; ++i) {
        std::snprintf(buffer, sizeof(buffer), "%.*g", 1 + i % 17,
                      unit(rng) * std::pow(10.0, scale(rng)));
        ASSERT_TRUE(agreesWithStrtod(buffer)) << buffer;
    }
    const std::uint64_t limit = std::uint64_t(1) << 53;
    std::uniform_int_distribution<std::uint64_t> offset(0, 1000000);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t m = (i % 2) ? limit + offset(rng) : limit - offset(rng);
        std::string text = std::to_string(m);
        const std::size_t point = static_cast<std::size_t>(i % 16);
        if (point > 0) text.insert(text.size() - point, ".");
        ASSERT_TRUE(agreesWithStrtod(text)) << text;
    }
}

// Nineteen-digit mantissas times powers of ten up to 10^27 either way, all
// beyond the short road: what the general road reads must be strtod's too.
TEST(DecimalReaderTest, AgreesWithStrtodOnMantissasOfNineteenDigitsWithExponents) {
    std::mt19937_64 rng(27);
    std::uniform_int_distribution<std::uint64_t> mantissa(0, 9999999999999999999ULL);
    std::uniform_int_distribution<int> power(-27, 27);
    char buffer[64];
    for (int i = 0; i < 200000; ++i) {
        std::snprintf(buffer, sizeof(buffer), "%llue%d",
                      static_cast<unsigned long long>(mantissa(rng)), power(rng));
        ASSERT_TRUE(agreesWithStrtod(buffer)) << buffer;
    }
}

}  // namespace vesk
