#ifndef VESK_PARAM_CMD_LINE_PARSER_H
#define VESK_PARAM_CMD_LINE_PARSER_H

#include <iosfwd>
#include <list>
#include <string>
#include <vector>

#include "vesk/param/param_parser.h"

namespace vesk {

class ParamEntity;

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

    // Strict: parse writes nothing itself and keeps its first failure (a
    // value that does not read, a missing value) for the caller to report
    // and refuse. Otherwise every failure is written to Diagnostics::error()
    // as it happens and the argument is left over.
    void setStrict(bool strict) { M_strict = strict; }
    bool strict() const { return M_strict; }

    // The first failure kept, in words for the user, e.g.
    // `option --port: "abc" is not a whole number`; empty when none.
    const std::string & firstFailure() const { return M_first_failure; }

    // Keeps `failure` unless one is kept already or it is empty, so that a
    // loading which reads other sources as well (a configuration file) has
    // one place to report through.
    void addFailure(const std::string & failure);

    // Why the first remaining argument is left over, e.g.
    // `option --foo: no such option` or `argument "5": no option takes it`;
    // empty when none is left. Meant for after the last map, when no failure
    // is kept: the option of a refused value is left over as well.
    std::string leftoverFailure() const;

    // Writes every remaining argument followed by a blank.
    void print(std::ostream & os) const;

    const std::list<std::string> & args() const { return M_args; }

    // The remaining arguments that do not look like options, as of the last
    // parse.
    const std::vector<std::string> & positionalArgs() const { return M_positional_args; }

  private:
    void addArgument(const std::string & arg);
    // The option name in `arg`, and whether it is a long one; false when
    // `arg` does not look like an option.
    bool optionName(const std::string & arg, std::string & name, bool & is_long) const;
    // Sets `param` from `value`: true on success, otherwise reported or kept
    // as a failure of the option `option`.
    bool setValue(ParamEntity & param, const std::string & option, const std::string & name,
                  const std::string & value);
    void rebuildPositionalArgs();

    std::list<std::string> M_args;
    std::string M_scope_name;
    std::vector<std::string> M_positional_args;
    bool M_strict;
    std::string M_first_failure;
};

}  // namespace vesk

#endif
