#ifndef VESK_PARAM_PARAM_TABLE_CHECKS_H
#define VESK_PARAM_PARAM_TABLE_CHECKS_H

#include <cstddef>
#include <string>
#include <type_traits>

#include "vesk/param/rcg_field_codec.h"

namespace vesk {
namespace param_table {

// Whether the rows of a table that carry a position in the positional
// (protocol 7) message stand in message order, 1, 2, 3, ... without a gap;
// 0 marks a row the message does not carry. The reader takes the values in
// row order, so a slip here would shift every later value.
template <std::size_t N>
constexpr bool positionsRunInOrder(const int (&positions)[N]) {
    int next = 1;
    for (std::size_t i = 0; i < N; ++i) {
        if (positions[i] == 0) continue;
        if (positions[i] != next) return false;
        ++next;
    }
    return true;
}

// Whether the type of a default constant suits its member: the member's own
// type, const char * for a text, and an int (0 or 1) for a flag. The literal
// in the table decides the constant's type, so a real written as "2" would
// otherwise turn its public constant into an int unnoticed.
template <typename Member, typename Constant>
constexpr bool defaultFits() {
    if (std::is_same<Member, std::string>::value) {
        return std::is_same<Constant, const char *>::value;
    }
    if (std::is_same<Member, bool>::value) {
        return std::is_same<Constant, bool>::value || std::is_same<Constant, int>::value;
    }
    return std::is_same<Member, Constant>::value;
}

}  // namespace param_table
}  // namespace vesk

// Checks one row's default constant (see defaultFits) at namespace scope.
#define VESK_PARAM_TABLE_CHECK_DEFAULT(owner, name, member_type, default_name)               \
    static_assert(                                                                           \
        ::vesk::param_table::defaultFits<member_type,                                        \
                                         std::decay<decltype(owner::default_name)>::type>(), \
        #default_name " does not suit " #name);

// Checks that a row's record field lies at the table's offset and has the
// width the member's type is written with.
#define VESK_PARAM_TABLE_CHECK_FIELD(record, name, member_type, offset)                       \
    static_assert(offsetof(record, name) == (offset), #name " does not lie at its offset");   \
    static_assert(std::is_same<decltype(record::name),                                        \
                               decltype(::vesk::rcg::FieldCodec::put(member_type()))>::value, \
                  #name " does not have its type's width");

#endif
