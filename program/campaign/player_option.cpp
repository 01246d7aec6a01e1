#include "program/campaign/player_option.h"

#include <cctype>

namespace campaign {

bool PlayerOption::splitName(const std::string & value, std::string * name, std::string * rest) {
    const std::string::size_type eq = value.find('=');
    if (eq == std::string::npos || eq == 0 || eq > DEFAULT_NAME_MAX) return false;
    if (!std::isalpha(static_cast<unsigned char>(value[0]))) return false;
    for (std::string::size_type i = 1; i < eq; ++i) {
        const unsigned char c = static_cast<unsigned char>(value[i]);
        // Only ASCII: a name is also a folder and a word of the output.
        if (c > 0x7f || !(std::isalnum(c) || c == '_' || c == '-')) return false;
    }
    *name = value.substr(0, eq);
    *rest = value.substr(eq + 1);
    return true;
}

bool PlayerOption::parse(const std::string & value, PlayerOption * player) {
    *player = PlayerOption();
    if (splitName(value, &player->name, &player->command)) return true;
    player->command = value;
    return !value.empty();
}

}  // namespace campaign
