#include "vesk/param/rcg_field_codec.h"

namespace vesk {
namespace rcg {

void FieldCodec::get(Int32 field, double * member) const {
    const double v = nltohd(field);
    switch (M_take) {
        case Take::ALL:
            *member = v;
            return;
        case Take::OPEN_RANGE:
            if (v > M_lo && v < M_hi) *member = v;
            return;
        case Take::HALF_OPEN_RANGE:
            if (v >= M_lo && v < M_hi) *member = v;
            return;
        case Take::NOTHING:
            return;
    }
}

// Ranges apply to reals only; a count or a flag is taken whole or not at all.
void FieldCodec::get(Int16 field, int * member) const {
    if (M_take != Take::NOTHING) *member = nstohi(field);
}

void FieldCodec::get(Int16 field, bool * member) const {
    if (M_take != Take::NOTHING) *member = nstohb(field);
}

}  // namespace rcg
}  // namespace vesk
