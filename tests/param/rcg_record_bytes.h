#ifndef VESK_TESTS_PARAM_RCG_RECORD_BYTES_H
#define VESK_TESTS_PARAM_RCG_RECORD_BYTES_H

#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

namespace vesk {

// Reading binary log records back byte by byte, independently of the
// conversion functions under test.
typedef std::vector<unsigned char> Bytes;

// What a record is filled with before a conversion, to see untouched bytes.
const unsigned char FILL = 0xAB;

template <typename Record>
Bytes recordBytes(const Record & record) {
    Bytes bytes(sizeof(Record));
    std::memcpy(bytes.data(), &record, sizeof(Record));
    return bytes;
}

// The big-endian number of the given width at an offset of the record.
inline long long fieldAt(const Bytes & bytes, std::size_t offset, std::size_t width) {
    unsigned long long u = 0;
    for (std::size_t i = 0; i < width; ++i) u = (u << 8) | bytes[offset + i];
    const unsigned long long sign = 1ULL << (8 * width - 1);
    return (u & sign) ? static_cast<long long>(u) - static_cast<long long>(sign << 1)
                      : static_cast<long long>(u);
}

// A value in the 16.16 fixed-point form of the records.
inline long long scaled(double v) {
    return std::llrint(v * 65536.0);
}

}  // namespace vesk

#endif
