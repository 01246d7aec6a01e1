/*
 * Tests the rcg conversions between host values and the big-endian fields of the log. Doubles and
 * floats are stored as signed fixed point, with 16 fractional bits in 32-bit fields and 4 in
 * 16-bit fields. Flags and integers take 16 bits, and values can be rescaled between the two
 * widths. bytesOf and fromBytes move a field's memory bytes in and out, and bigEndianValue reads
 * them the same way on any host, so the expected bytes hold whatever the host's byte order.
 */
#include "vesk/param/rcg_byte_order.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace vesk {
namespace rcg {
namespace {

typedef std::vector<unsigned char> Bytes;

// The bytes of a field in memory order, as they would be written to the log.
template <typename T>
Bytes bytesOf(T value) {
    Bytes bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

template <typename T>
T fromBytes(const Bytes & bytes) {
    T value;
    std::memcpy(&value, bytes.data(), sizeof(T));
    return value;
}

// Reads the bytes as a big-endian two's complement number, independently of
// the host's byte order.
long long bigEndianValue(const Bytes & bytes) {
    unsigned long long u = 0;
    for (unsigned char b : bytes) u = (u << 8) | b;
    // Top bit of the field. When it is set, subtracting 2^(8*size) gives the negative value, e.g.
    // FF FF C0 00 is 4294950912 - 4294967296 = -16384.
    const unsigned long long sign = 1ULL << (8 * bytes.size() - 1);
    return (u & sign) ? static_cast<long long>(u) - static_cast<long long>(sign << 1)
                      : static_cast<long long>(u);
}

TEST(RcgByteOrderTest, ScaledThirtyTwoBitIsBigEndianFixedPoint) {
    struct Case {
        double value;
        Bytes bytes;
    };
    // Each field holds the value times 65536 in big-endian order: 1.5 gives 98304 = 0x00018000,
    // and -32768 is the smallest 32-bit field.
    const Case cases[] = {
        {1.5, {0x00, 0x01, 0x80, 0x00}},           {-0.25, {0xFF, 0xFF, 0xC0, 0x00}},
        {0.0, {0x00, 0x00, 0x00, 0x00}},           {-1.0, {0xFF, 0xFF, 0x00, 0x00}},
        {1.0 / 65536.0, {0x00, 0x00, 0x00, 0x01}}, {-32768.0, {0x80, 0x00, 0x00, 0x00}},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.bytes, bytesOf(hdtonl(c.value)));
        EXPECT_EQ(c.bytes, bytesOf(hftonl(static_cast<float>(c.value))));
        EXPECT_EQ(c.value, nltohd(fromBytes<Int32>(c.bytes)));
        EXPECT_EQ(static_cast<float>(c.value), nltohf(fromBytes<Int32>(c.bytes)));
    }
    EXPECT_EQ(-16384, bigEndianValue(bytesOf(hdtonl(-0.25))));
}

TEST(RcgByteOrderTest, ScalingRoundsToNearestEven) {
    struct Case {
        double value;
        long long stored;
    };
    // Halves go to the even neighbour, so 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2, while 14.02
    // rounds up from .72.
    const Case cases[] = {
        {2.5 / 65536, 2}, {3.5 / 65536, 4}, {-2.5 / 65536, -2},
        {2.4 / 65536, 2}, {2.6 / 65536, 3}, {14.02, 918815},  // 918814.72
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.stored, bigEndianValue(bytesOf(hdtonl(c.value))));
    }
    // The 16-bit forms scale by 16, so 2.5/16 becomes 2.5 and rounds the same way to 2.
    EXPECT_EQ(2, bigEndianValue(bytesOf(hftonl(2.5f / 65536))));
    EXPECT_EQ(2, bigEndianValue(bytesOf(hdtons(2.5 / 16))));
    EXPECT_EQ(4, bigEndianValue(bytesOf(hftons(3.5f / 16))));
}

TEST(RcgByteOrderTest, ScaledValuesOutsideTheFieldSaturate) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        long long stored32;
        long long stored16;
    };
    // Values past a field's range clamp to its limits, and NaN stores 0. 32768 × 65536 = 2^31 is
    // one above the 32-bit maximum. The 16-bit field ends at 32767/16 = 2047.9375, so 2048 clamps
    // there while -2048 × 16 = -32768 fits.
    const Case cases[] = {
        {32768.0, 2147483647LL, 32767},      // one step past the 32-bit range
        {32767.99999, 2147483647LL, 32767},  // rounds up to 2^31
        {-32768.00001, -2147483648LL, -32768}, {1e300, 2147483647LL, 32767},
        {-1e300, -2147483648LL, -32768},       {inf, 2147483647LL, 32767},
        {-inf, -2147483648LL, -32768},         {std::nan(""), 0, 0},
        {2047.9375, 134213632LL, 32767},  // the largest 16-bit value
        {2048.0, 134217728LL, 32767},     // just past it
        {-2048.0, -134217728LL, -32768},  // the smallest 16-bit value fits
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.stored32, bigEndianValue(bytesOf(hdtonl(c.value))));
        EXPECT_EQ(c.stored32, bigEndianValue(bytesOf(hftonl(static_cast<float>(c.value)))));
        EXPECT_EQ(c.stored16, bigEndianValue(bytesOf(hdtons(c.value))));
        EXPECT_EQ(c.stored16, bigEndianValue(bytesOf(hftons(static_cast<float>(c.value)))));
    }
}

TEST(RcgByteOrderTest, SixteenBitFixedPointAndRescaling) {
    // 1.5 × 16 = 24 = 0x0018 and -0.25 × 16 = -4 = 0xFFFC, while 0x8000 reads back as -32768/16 =
    // -2048.
    EXPECT_EQ(Bytes({0x00, 0x18}), bytesOf(hdtons(1.5)));
    EXPECT_EQ(Bytes({0xFF, 0xFC}), bytesOf(hdtons(-0.25)));
    EXPECT_EQ(1.5, nstohd(fromBytes<Int16>({0x00, 0x18})));
    EXPECT_EQ(-0.25f, nstohf(fromBytes<Int16>({0xFF, 0xFC})));
    EXPECT_EQ(-2048.0, nstohd(fromBytes<Int16>({0x80, 0x00})));

    // 1.5 needs no rounding in either width; 0.1 rounds to 2/16 in 16 bits.
    EXPECT_EQ(bytesOf(hdtons(1.5)), bytesOf(nltons(hdtonl(1.5))));
    EXPECT_EQ(bytesOf(hdtonl(-0.25)), bytesOf(nstonl(hdtons(-0.25))));
    // 0.1 stores 6554 in 32 bits, 6553.6 rounded. Rescaling by 4096 gives 1.6, rounded to 2, read
    // back as 2/16 = 0.125.
    EXPECT_EQ(0.125, nstohd(nltons(hdtonl(0.1))));
    // 30000 fits in 32 bits as 1966080000, but in 16 bits it clamps to 32767.
    EXPECT_EQ(2047.9375, nstohd(nltons(hdtonl(30000.0))));  // saturates in 16 bits
}

TEST(RcgByteOrderTest, FlagsAreOneAndZeroAndAnyNonZeroIsTrue) {
    EXPECT_EQ(Bytes({0x00, 0x01}), bytesOf(hbtons(true)));
    EXPECT_EQ(Bytes({0x00, 0x00}), bytesOf(hbtons(false)));
    EXPECT_TRUE(nstohb(fromBytes<Int16>({0x00, 0x01})));
    EXPECT_TRUE(nstohb(fromBytes<Int16>({0x00, 0x02})));
    // 0x0100 is 256, so a set high byte alone also counts as true.
    EXPECT_TRUE(nstohb(fromBytes<Int16>({0x01, 0x00})));
    EXPECT_TRUE(nstohb(fromBytes<Int16>({0xFF, 0xFF})));
    EXPECT_FALSE(nstohb(fromBytes<Int16>({0x00, 0x00})));
}

TEST(RcgByteOrderTest, IntegersKeepTheirLowSixteenBits) {
    struct Case {
        int value;
        Bytes bytes;
        int read_back;
    };
    // Only the low 16 bits are written, and they are read back as signed. 70000 = 0x11170 keeps
    // 0x1170 = 4464, and 32768 comes back as -32768. 65536 and INT_MIN, whose low bits are all
    // zero, give 0.
    const Case cases[] = {
        {70000, {0x11, 0x70}, 4464},   {-1, {0xFF, 0xFF}, -1},
        {300, {0x01, 0x2C}, 300},      {32767, {0x7F, 0xFF}, 32767},
        {32768, {0x80, 0x00}, -32768}, {-32768, {0x80, 0x00}, -32768},
        {65536, {0x00, 0x00}, 0},      {std::numeric_limits<int>::min(), {0x00, 0x00}, 0},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.bytes, bytesOf(hitons(c.value)));
        EXPECT_EQ(c.read_back, nstohi(fromBytes<Int16>(c.bytes)));
    }
}

}  // namespace
}  // namespace rcg
}  // namespace vesk
