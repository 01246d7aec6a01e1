#ifndef VESK_PARAM_LATER_PARAMS_H
#define VESK_PARAM_LATER_PARAMS_H

#include <initializer_list>
#include <map>
#include <memory>
#include <string>

namespace vesk {

class ParamMap;

// Parameters that newer simulators name in their parameter messages (from
// protocol 14 on) and that this trainer does not use. They are known, so
// reading such a message reports nothing about them; their values are kept
// as the message wrote them.
class LaterParams {
  public:
    LaterParams(const std::string & group, std::initializer_list<const char *> names);
    ~LaterParams();

    ParamMap & paramMap() { return *M_param_map; }

    // The text last read for name; empty when none was.
    std::string value(const std::string & name) const;

  private:
    LaterParams(const LaterParams &) = delete;
    LaterParams & operator=(const LaterParams &) = delete;

    // Nodes of a map stay where they are: the entries point into it.
    std::map<std::string, std::string> M_values;
    std::unique_ptr<ParamMap> M_param_map;
};

}  // namespace vesk

#endif
