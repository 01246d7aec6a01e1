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

    // Strict: parse writes nothing itself and keeps its first failure (a
    // file that cannot be opened or read to its end, a value that does not
    // read) for the caller to report and refuse.
    void setStrict(bool strict) { M_strict = strict; }

    // The first failure kept in strict mode, in words for the user, e.g.
    // `config file "t.conf" line 3: option port: "abc" is not a whole
    // number`; empty when none.
    const std::string & firstFailure() const { return M_first_failure; }

    // The first line, in either mode, whose name the map does not know, e.g.
    // `config file "t.conf" line 2: option prot: no such option`; empty when
    // none. Such lines are skipped: whether the name is wrong is for the
    // caller to say, who may read the file into other maps as well.
    const std::string & firstUnknown() const { return M_first_unknown; }

  private:
    bool stripScope(std::string & line) const;
    void parseLine(ParamMap & param_map, std::string & line, int line_number);
    // "config file "<path>"", then " line <n>" when n is positive.
    std::string where(int line_number) const;
    void addFailure(const std::string & failure);

    std::string M_file_path;
    std::string M_delimiters;
    std::string M_scope_name;
    bool M_strict;
    std::string M_first_failure;
    std::string M_first_unknown;
};

}  // namespace vesk

#endif
