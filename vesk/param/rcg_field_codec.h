#ifndef VESK_PARAM_RCG_FIELD_CODEC_H
#define VESK_PARAM_RCG_FIELD_CODEC_H

#include "vesk/param/rcg_byte_order.h"

namespace vesk {
namespace rcg {

// How one parameter is put into its field of a binary parameter record and
// taken back. The field's width follows the member's type: reals as 32-bit
// fixed point, counts and flags as 16 bits. Parameters differ only in what a
// reader takes back: every value, only values in a range (older logs leave
// some fields unset or hold other values in them) or nothing at all.
class FieldCodec {
  public:
    // Takes back every value.
    static constexpr FieldCodec any() { return FieldCodec(Take::ALL, 0.0, 0.0); }
    // Takes back a real only inside (lo, hi); otherwise the member keeps its value.
    static constexpr FieldCodec openRange(double lo, double hi) {
        return FieldCodec(Take::OPEN_RANGE, lo, hi);
    }
    // Takes back a real only inside [lo, hi); otherwise the member keeps its value.
    static constexpr FieldCodec halfOpenRange(double lo, double hi) {
        return FieldCodec(Take::HALF_OPEN_RANGE, lo, hi);
    }
    // Written for the log's readers, never taken back.
    static constexpr FieldCodec writeOnly() { return FieldCodec(Take::NOTHING, 0.0, 0.0); }

    static Int32 put(double value) { return hdtonl(value); }
    static Int16 put(int value) { return hitons(value); }
    static Int16 put(bool value) { return hbtons(value); }

    void get(Int32 field, double * member) const;
    void get(Int16 field, int * member) const;
    void get(Int16 field, bool * member) const;

  private:
    enum class Take { ALL, OPEN_RANGE, HALF_OPEN_RANGE, NOTHING };

    constexpr FieldCodec(Take take, double lo, double hi) : M_take(take), M_lo(lo), M_hi(hi) {}

    Take M_take;
    double M_lo;
    double M_hi;
};

}  // namespace rcg
}  // namespace vesk

#endif
