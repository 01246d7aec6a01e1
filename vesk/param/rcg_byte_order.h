#ifndef VESK_PARAM_RCG_BYTE_ORDER_H
#define VESK_PARAM_RCG_BYTE_ORDER_H

#include <cstdint>

namespace vesk {
namespace rcg {

// Values as they lie in a binary game log: big-endian bit patterns held in
// host integer types. Read them only through the functions below.
typedef std::int32_t Int32;
typedef std::int16_t Int16;

// Reals are stored as fixed-point numbers: v * 65536 in 32 bits, v * 16 in
// 16 bits, rounded to the nearest integer (ties to even under the default
// rounding mode). A scaled value that does not fit its field is stored as the
// field's nearest limit; NaN is stored as 0.
Int32 hdtonl(double v);
Int32 hftonl(float v);
double nltohd(Int32 n);
float nltohf(Int32 n);

Int16 hdtons(double v);
Int16 hftons(float v);
double nstohd(Int16 s);
float nstohf(Int16 s);

// Rescale between the two fixed-point widths.
Int16 nltons(Int32 n);
Int32 nstonl(Int16 s);

// Flags: true is 1, false is 0; any non-zero value reads back as true.
Int16 hbtons(bool b);
bool nstohb(Int16 s);

// Integers keep only their low 16 bits and read back sign-extended.
Int16 hitons(int i);
int nstohi(Int16 s);

}  // namespace rcg
}  // namespace vesk

#endif
