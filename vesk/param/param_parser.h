#ifndef VESK_PARAM_PARAM_PARSER_H
#define VESK_PARAM_PARAM_PARSER_H

namespace vesk {

class ParamMap;

// A source of option values that sets the entries of a ParamMap.
class ParamParser {
  public:
    virtual ~ParamParser() {}

    virtual bool parse(ParamMap & param_map) = 0;
};

}  // namespace vesk

#endif
