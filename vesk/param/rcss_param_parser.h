#ifndef VESK_PARAM_RCSS_PARAM_PARSER_H
#define VESK_PARAM_RCSS_PARAM_PARSER_H

#include <string>
#include <utility>
#include <vector>

#include "vesk/param/param_parser.h"

namespace vesk {

class ParamMap;

// Reads a named parameter message of the simulator,
//   (server_param (goal_width 14.02)(landmark_file "~/x.xml")...)
// and sets every parameter the map knows. Built for one message.
class RCSSParamParser : public ParamParser {
  public:
    // Cuts the message into (name, value) pairs at once. A malformed
    // message is reported and leaves no pair at all.
    explicit RCSSParamParser(const char * msg);

    // False when there is no pair. Otherwise sets each known pair, reports
    // each unknown name or refused value, and returns true.
    bool parse(ParamMap & param_map) override;
    // The same, with names that param_map does not know looked up in
    // later_map before they are reported.
    bool parse(ParamMap & param_map, ParamMap & later_map);

  private:
    bool init(const char * msg);
    static std::string cleanString(std::string str);

    std::vector<std::pair<std::string, std::string> > M_str_pairs;
};

}  // namespace vesk

#endif
