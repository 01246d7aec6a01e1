/*
 * Registers each given name as a string option stored in this object's own map, so a parsed
 * message's text lands there for value to return.
 */
#include "vesk/param/later_params.h"

#include "vesk/param/param_map.h"

namespace vesk {

LaterParams::LaterParams(const std::string & group, std::initializer_list<const char *> names)
    : M_param_map(new ParamMap(group)) {
    for (const char * name : names) {
        M_param_map->add()(name, "", &M_values[name], "");
    }
}

LaterParams::~LaterParams() {}

std::string LaterParams::value(const std::string & name) const {
    const auto it = M_values.find(name);
    return it == M_values.end() ? std::string() : it->second;
}

}  // namespace vesk
