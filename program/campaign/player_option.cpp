#include "program/campaign/player_option.h"

#include <cctype>

namespace campaign {

namespace {

// Only ASCII: a name is also a folder and a word of the output.
bool plainWord(const std::string & text) {
    if (text.empty() || text.size() > PlayerOption::DEFAULT_NAME_MAX) return false;
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c > 0x7f || !(std::isalnum(c) || c == '_' || c == '-')) return false;
    }
    return true;
}

}  // namespace

bool PlayerOption::splitName(const std::string & value, std::string * name, std::string * rest) {
    const std::string::size_type eq = value.find('=');
    if (eq == std::string::npos || !plainWord(value.substr(0, eq))) return false;
    *name = value.substr(0, eq);
    *rest = value.substr(eq + 1);
    return true;
}

bool PlayerOption::parse(const std::string & value, PlayerOption * player, std::string * error) {
    *player = PlayerOption();
    if (splitName(value, &player->name, &player->command)) return true;
    // One word before the first "=" is meant as a name: taking a bad one as
    // an unnamed command would run something else than was asked for.
    const std::string::size_type eq = value.find('=');
    const std::string head = value.substr(0, eq);
    if (eq != std::string::npos && head.find_first_of(" \t") == std::string::npos) {
        *error = "\"" + head + "\" is not a player name: a name is 1 to " +
                 std::to_string(DEFAULT_NAME_MAX) + " letters, digits, - or _";
        return false;
    }
    player->command = value;
    if (value.empty()) *error = "\"\" is not a good value";
    return !value.empty();
}

}  // namespace campaign
