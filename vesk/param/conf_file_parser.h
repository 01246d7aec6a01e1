#ifndef VESK_PARAM_CONF_FILE_PARSER_H
#define VESK_PARAM_CONF_FILE_PARSER_H

#include <string>

#include "vesk/param/param_parser.h"

namespace vesk {

// Sets options from a configuration file of "name value" lines, where the
// first character from `delimiters` on a line also separates the name from
// its value. Lines whose first word is '#', ';' or "//" are comments. With a
// non-empty `scope_name` only lines beginning "scope_name::" are read.
class ConfFileParser : public ParamParser {
  public:
    ConfFileParser(const std::string & file_path, const std::string & delimiters,
                   const std::string & scope_name);

    // False only when the file cannot be opened; bad lines are reported and
    // skipped.
    bool parse(ParamMap & param_map) override;

  private:
    bool stripScope(std::string & line) const;
    void parseLine(ParamMap & param_map, std::string & line, int line_number) const;

    std::string M_file_path;
    std::string M_delimiters;
    std::string M_scope_name;
};

}  // namespace vesk

#endif
