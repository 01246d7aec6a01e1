#include "vesk/param/rcg_byte_order.h"

#include <arpa/inet.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace vesk {
namespace rcg {

namespace {

// The fixed-point scales of the recorded numbers: a long carries 1/65536
// units, a short 1/16.
const double LONG_SCALE = 65536.0;
const float LONG_SCALE_F = 65536.0f;
const double SHORT_SCALE = 16.0;
const float SHORT_SCALE_F = 16.0f;

// Reinterpretations between the signed field types and the unsigned values
// the byte-order calls work on; memcpy keeps them free of any conversion.
Int32 asInt32(std::uint32_t u) {
    Int32 i;
    std::memcpy(&i, &u, sizeof(i));
    return i;
}

std::uint32_t asUint32(Int32 i) {
    std::uint32_t u;
    std::memcpy(&u, &i, sizeof(u));
    return u;
}

Int16 asInt16(std::uint16_t u) {
    Int16 i;
    std::memcpy(&i, &u, sizeof(i));
    return i;
}

std::uint16_t asUint16(Int16 i) {
    std::uint16_t u;
    std::memcpy(&u, &i, sizeof(u));
    return u;
}

// Converting an out-of-range or NaN double to an integer is undefined, so
// clamp first. The comparisons are made with exactly representable bounds.
template <typename Int>
Int saturate(double scaled) {
    const double lo = static_cast<double>(std::numeric_limits<Int>::min());
    const double hi_excl = -lo;  // 2^31 or 2^15, exact in a double
    if (std::isnan(scaled)) return 0;
    if (scaled < lo) return std::numeric_limits<Int>::min();
    if (scaled >= hi_excl) return std::numeric_limits<Int>::max();
    return static_cast<Int>(scaled);
}

}  // namespace

Int32 hdtonl(double v) {
    return asInt32(htonl(asUint32(saturate<Int32>(std::rint(v * LONG_SCALE)))));
}

Int32 hftonl(float v) {
    return asInt32(htonl(asUint32(saturate<Int32>(std::rint(v * LONG_SCALE_F)))));
}

double nltohd(Int32 n) {
    return asInt32(ntohl(asUint32(n))) / LONG_SCALE;
}

float nltohf(Int32 n) {
    return asInt32(ntohl(asUint32(n))) / LONG_SCALE_F;
}

Int16 hdtons(double v) {
    return asInt16(htons(asUint16(saturate<Int16>(std::rint(v * SHORT_SCALE)))));
}

Int16 hftons(float v) {
    return asInt16(htons(asUint16(saturate<Int16>(std::rint(v * SHORT_SCALE_F)))));
}

double nstohd(Int16 s) {
    return asInt16(ntohs(asUint16(s))) / SHORT_SCALE;
}

float nstohf(Int16 s) {
    return asInt16(ntohs(asUint16(s))) / SHORT_SCALE_F;
}

Int16 nltons(Int32 n) {
    return hdtons(nltohd(n));
}

Int32 nstonl(Int16 s) {
    return hdtonl(nstohd(s));
}

Int16 hbtons(bool b) {
    return asInt16(htons(b ? 1 : 0));
}

bool nstohb(Int16 s) {
    return ntohs(asUint16(s)) != 0;
}

Int16 hitons(int i) {
    return asInt16(htons(static_cast<std::uint16_t>(i)));
}

int nstohi(Int16 s) {
    return asInt16(ntohs(asUint16(s)));
}

}  // namespace rcg
}  // namespace vesk
