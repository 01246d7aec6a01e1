#ifndef VESK_PROGRAM_CAMPAIGN_PLAYER_OPTION_H
#define VESK_PROGRAM_CAMPAIGN_PLAYER_OPTION_H

#include <string>
#include <vector>

namespace campaign {

// One --player of a campaign. A campaign that compares players names each
// of them ("--player A=COMMAND"); a campaign of one player may leave him
// unnamed, and then runs exactly as a campaign without names.
struct PlayerOption {
    static constexpr std::size_t DEFAULT_NAME_MAX = 32;

    std::string name;                         // empty: the one unnamed player
    std::string command;                      // empty: none (the stand-in's chasers play)
    std::vector<std::string> simulator_args;  // his runs' own, after the campaign's

    // Reads a --player value: "NAME=COMMAND" when it starts with a name
    // followed by "=", else an unnamed COMMAND. An unnamed command must not
    // be empty; a named one may. A value whose first "=" follows one word
    // that is no name ("../evil=x") is refused, the reason in `error`.
    static bool parse(const std::string & value, PlayerOption * player, std::string * error);

    // Splits "NAME=REST" into its name and the rest; false when `value`
    // does not start with a name followed by "=". A name is 1 to
    // DEFAULT_NAME_MAX ASCII letters, digits, '-' or '_'.
    static bool splitName(const std::string & value, std::string * name, std::string * rest);
};

}  // namespace campaign

#endif
