/*
 * Builds a flag entry bound to a caller's bool and writes its current state as text.
 */
#include "vesk/param/param_switch.h"

#include <cassert>

namespace vesk {

ParamSwitch::ParamSwitch(const std::string & long_name, const std::string & short_name,
                         bool * value_ptr, const char * description)
    : ParamEntity(long_name, short_name, description), M_value_ptr(value_ptr) {
    // printValue dereferences this pointer without a check, so debug builds stop here on null.
    assert(value_ptr);
}

std::ostream & ParamSwitch::printValue(std::ostream & os) const {
    return os << (*M_value_ptr ? "on" : "off");
}

}  // namespace vesk
