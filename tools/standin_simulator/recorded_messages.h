#ifndef VESK_STANDIN_SIMULATOR_RECORDED_MESSAGES_H
#define VESK_STANDIN_SIMULATOR_RECORDED_MESSAGES_H

#include <string>
#include <vector>

namespace standin {

// The parameter and player-type messages that follow "(init ok)", as the real
// simulator sent them: server_param, player_param, then the 18 player types.
// The texts are compiled into the program, so nothing is read at run time.
class RecordedMessages {
  public:
    // Protocol 8 and later: (name value) pairs.
    static const std::vector<std::string> & namedForm();
    // Protocol 14 and later: the named form as protocol 19 has it, player
    // types with the fields of protocols up to major.
    static std::vector<std::string> laterForm(int major);
    // Protocol 7: values by position.
    static const std::vector<std::string> & positionalForm();

    // The value of "(name value)" in a named message, or fallback when absent.
    static double value(const std::string & message, const std::string & name, double fallback);
    // The message with the value of "(name value)" replaced; unchanged when absent.
    static std::string withValue(const std::string & message, const std::string & name,
                                 const std::string & value);
    // The positional message with its index-th value (1 for the first after
    // the head) replaced; unchanged when there are fewer values.
    static std::string withPositionalValue(const std::string & message, int index,
                                           const std::string & value);
};

}  // namespace standin

#endif
