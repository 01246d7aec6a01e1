#ifndef VESK_PARAM_CMD_LINE_PARSER_H
#define VESK_PARAM_CMD_LINE_PARSER_H

#include <iosfwd>
#include <list>
#include <string>
#include <vector>

#include "vesk/param/param_parser.h"

namespace vesk {

// Sets options from the program's arguments. Every parse removes the
// arguments it used, so one parser can be handed to several maps and what is
// left at the end is what no map knew.
class CmdLineParser : public ParamParser {
  public:
    // Skips the program name, consumes "--offline" (setting `offline`) and
    // splits "-name=value" arguments in two. With a non-empty `scope_name`,
    // "scope_name::name" also names the long option `name`.
    CmdLineParser(int argc, const char * const * argv, bool & offline,
                  const std::string & scope_name);

    // Takes `args` as they are.
    CmdLineParser(const std::list<std::string> & args, const std::string & scope_name);

    // True when no argument is left over.
    bool parse(ParamMap & param_map) override;

    // Writes every remaining argument followed by a blank.
    void print(std::ostream & os) const;

    const std::list<std::string> & args() const { return M_args; }

    // The remaining arguments that do not look like options, as of the last
    // parse.
    const std::vector<std::string> & positionalArgs() const { return M_positional_args; }

  private:
    void addArgument(const std::string & arg);
    void rebuildPositionalArgs();

    std::list<std::string> M_args;
    std::string M_scope_name;
    std::vector<std::string> M_positional_args;
};

}  // namespace vesk

#endif
