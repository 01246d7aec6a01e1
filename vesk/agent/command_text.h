#ifndef VESK_AGENT_COMMAND_TEXT_H
#define VESK_AGENT_COMMAND_TEXT_H

#include <cstddef>
#include <string>

namespace vesk {

// What text may stand unquoted in a command to the simulator. The command
// syntax has no quoting, so a name holding a blank or a parenthesis would end
// its field early and the rest would be read as more of the command (another
// object, other numbers). Text that could do so is refused, never escaped.
class CommandText {
  public:
    // The simulator keeps no longer team name.
    static constexpr std::size_t MAX_TEAM_NAME_LENGTH = 15;

    // Empty when `name` is a team name the simulator could accept: 1 to
    // MAX_TEAM_NAME_LENGTH letters, digits, '-' or '_' (ASCII only).
    // Otherwise why not, in words that complete "the team name ...": "is
    // empty", "holds '(' at character 3", "holds \x01 at character 1", "is
    // 16 characters long". A character outside the set is named before the
    // length, and shown quoted when printable, as \xNN otherwise, so the
    // reason is always one line whatever the name holds.
    static std::string teamNameFault(const std::string & name);

    static bool isTeamName(const std::string & name) { return teamNameFault(name).empty(); }

    // True when `message` can be said as it is: at least one character other
    // than a blank, at most `max_size` characters, only letters, digits,
    // blanks and ().+-*/?<>_ (the simulator stops reading a message at any
    // other character and would say less than was meant), and parentheses
    // balanced, so that none closes the command early.
    static bool isSayMessage(const std::string & message, std::size_t max_size);

  private:
    CommandText() = delete;
};

}  // namespace vesk

#endif
