#include <cstddef>
#include <type_traits>

#include "vesk/param/param_table_checks.h"
#include "vesk/param/player_param.h"
#include "vesk/param/rcg_field_codec.h"
#include "vesk/param/rcg_param_records.h"

namespace vesk {

namespace {

// The log format fixes every offset and width; a slip in the table must fail
// the build.
#define VESK_PLAYER_PARAM(name, type, default_name, value, v7, offset, codec) \
    VESK_PARAM_TABLE_CHECK_FIELD(rcg::player_params_t, name, type, offset)
#include "vesk/param/player_param_table.h"

}  // namespace

void PlayerParam::convertTo(rcg::player_params_t & to) const {
#define VESK_PLAYER_PARAM(name, type, default_name, value, v7, offset, codec) \
    to.name = rcg::FieldCodec::put(M_##name);
#include "vesk/param/player_param_table.h"
}

void PlayerParam::convertFrom(const rcg::player_params_t & from) {
#define VESK_PLAYER_PARAM(name, type, default_name, value, v7, offset, codec) \
    rcg::FieldCodec::codec.get(from.name, &M_##name);
#include "vesk/param/player_param_table.h"
}

}  // namespace vesk
