#include <cstddef>
#include <type_traits>

#include "vesk/param/param_table_checks.h"
#include "vesk/param/rcg_field_codec.h"
#include "vesk/param/rcg_param_records.h"
#include "vesk/param/server_param.h"

namespace vesk {

namespace {

// The log format fixes every offset and width; a slip in the table must fail
// the build.
#define VESK_SERVER_PARAM(name, type, default_name, value, registration, v7, offset, codec) \
    VESK_PARAM_TABLE_CHECK_FIELD(rcg::server_params_t, name, type, offset)
#define VESK_SERVER_PARAM_DERIVED(name, type, v7, offset) \
    VESK_PARAM_TABLE_CHECK_FIELD(rcg::server_params_t, name, type, offset)
#include "vesk/param/server_param_table.h"

}  // namespace

void ServerParam::convertTo(rcg::server_params_t & to) const {
#define VESK_SERVER_PARAM(name, type, default_name, value, registration, v7, offset, codec) \
    to.name = rcg::FieldCodec::put(M_##name);
#define VESK_SERVER_PARAM_DERIVED(name, type, v7, offset) to.name = rcg::FieldCodec::put(M_##name);
#include "vesk/param/server_param_table.h"
}

// The derived fields are not read: setAdditionalParam recomputes them.
void ServerParam::convertFrom(const rcg::server_params_t & from) {
#define VESK_SERVER_PARAM(name, type, default_name, value, registration, v7, offset, codec) \
    rcg::FieldCodec::codec.get(from.name, &M_##name);
#include "vesk/param/server_param_table.h"
    setAdditionalParam();
}

}  // namespace vesk
