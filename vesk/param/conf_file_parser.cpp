/*
 * Reads one configuration file line by line into one ParamMap. Blank and comment lines are
 * skipped; with a scope set, stripScope removes the "scope::" prefix and lines of other scopes are
 * dropped. parseLine splits the rest into a name and one value word and looks the name up by long
 * name only. Unknown names are noted once in either mode, and bad values go to the first-failure
 * slot in strict mode or straight to Diagnostics otherwise. where builds the location text that
 * begins every kept message.
 */
#include "vesk/param/conf_file_parser.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>

#include "vesk/common/diagnostics.h"
#include "vesk/param/param_map.h"

namespace vesk {
namespace {

// The longest scope word a line may start with.
const std::string::size_type MAX_SCOPE_LENGTH = 255;

bool isCommentOrBlank(const std::string & line) {
    const std::string::size_type pos = line.find_first_not_of(" \t");
    // A comment may be indented with blanks or tabs; compare with length 2 on a shorter remainder
    // never matches.
    return pos == std::string::npos || line[pos] == '#' || line[pos] == ';' ||
           line.compare(pos, 2, "//") == 0;
}

std::string::size_type skipSpace(const std::string & line, std::string::size_type pos) {
    // The cast keeps chars with the high bit set from reaching isspace as negative values.
    while (pos < line.size() && std::isspace(static_cast<unsigned char>(line[pos]))) {
        ++pos;
    }
    return pos;
}

}  // namespace

ConfFileParser::ConfFileParser(const std::string & file_path, const std::string & delimiters,
                               const std::string & scope_name)
    : M_file_path(file_path), M_delimiters(delimiters), M_scope_name(scope_name), M_strict(false) {}

bool ConfFileParser::parse(ParamMap & param_map) {
    // Cleared so that a stale errno is not reported; when opening leaves it 0, no reason is
    // appended.
    errno = 0;
    std::ifstream fin(M_file_path.c_str());
    if (!fin.is_open()) {
        const int error = errno;
        if (M_strict) {
            addFailure(where(0) + ": cannot be opened" +
                       (error != 0 ? std::string(" (") + std::strerror(error) + ")" : ""));
        } else {
            Diagnostics::i().error()
                << "***ERROR*** ConfFileParser. "
                << "Failed to open config file [" << M_file_path << "]" << std::endl;
        }
        return false;
    }

    std::string line;
    int line_number = 0;
    // Every line is counted, comments included, so reported numbers match the file.
    while (std::getline(fin, line)) {
        ++line_number;
        if (isCommentOrBlank(line)) {
            continue;
        }
        if (!M_scope_name.empty() && !stripScope(line)) {
            continue;
        }
        parseLine(param_map, line, line_number);
    }

    // getline also stops on a read error; then eof is not set and the file was not read to its
    // end, though parse still returns true.
    if (!fin.eof()) {
        if (M_strict) {
            addFailure(where(0) + ": cannot be read to its end");
        } else {
            Diagnostics::i().error()
                << "***ERROR*** ConfFileParser. "
                << "Parser did not reach the end of file. [" << M_file_path << "]" << std::endl;
        }
    }
    fin.close();
    return true;
}

// Removes a leading "<scope> :: " from `line`; false when the line does not
// begin with this parser's scope. The scope word is any run of up to
// MAX_SCOPE_LENGTH characters other than blank and ':'.
bool ConfFileParser::stripScope(std::string & line) const {
    const std::string::size_type word_begin = skipSpace(line, 0);
    // The word ends at the first blank or ':', e.g. "player :: port 80" gives "player".
    const std::string::size_type word_end = line.find_first_of(" :", word_begin);
    const std::string::size_type word_length =
        (word_end == std::string::npos ? line.size() : word_end) - word_begin;
    // The compare covers the whole word, so "players" does not match the scope "player"; words
    // over MAX_SCOPE_LENGTH are refused first.
    if (word_length == 0 || word_length > MAX_SCOPE_LENGTH ||
        line.compare(word_begin, word_length, M_scope_name) != 0) {
        return false;
    }
    std::string::size_type pos = skipSpace(line, word_begin + word_length);
    // Blanks may stand on either side of "::".
    if (line.compare(pos, 2, "::") != 0) {
        return false;
    }
    // "player :: port 80" becomes "port 80".
    line.erase(0, skipSpace(line, pos + 2));
    return true;
}

void ConfFileParser::parseLine(ParamMap & param_map, std::string & line, int line_number) {
    // Only the first delimiter is blanked: with delimiters "=:" the line "port=80" becomes "port
    // 80", and a later '=' stays in place.
    const std::string::size_type delimiter = line.find_first_of(M_delimiters);
    if (delimiter != std::string::npos) {
        line[delimiter] = ' ';
    }

    std::istringstream words(line);
    std::string name;
    std::string value;
    // Extraction splits on whitespace, so the value is one word and the rest of the line is
    // ignored; a missing value stays empty.
    words >> name >> value;
    if (name.empty()) {
        return;
    }
    ParamPtr param = param_map.findLongName(name);
    if (!param) {
        if (M_first_unknown.empty()) {
            M_first_unknown = where(line_number) + ": option " + name + ": no such option";
        }
        return;
    }
    if (M_strict) {
        std::string why;
        // An empty value is accepted for a switch, which it turns on.
        if (value.empty() && !param->isSwitch()) {
            addFailure(where(line_number) + ": option " + name + ": needs a value");
        } else if (!param->convert(value, why)) {
            addFailure(where(line_number) + ": option " + name + ": " + why);
        }
    } else if (!param->analyze(value)) {
        Diagnostics::i().error() << "***ERROR*** ConfFileParser. "
                                 << "Parse error at line " << line_number << " name=[" << name
                                 << "] value=[" << value << "]" << std::endl;
    }
}

std::string ConfFileParser::where(int line_number) const {
    std::string text = "config file \"" + M_file_path + "\"";
    // File-level failures pass 0, giving e.g. `config file "t.conf": cannot be opened`.
    if (line_number > 0) {
        text += " line " + std::to_string(line_number);
    }
    return text;
}

void ConfFileParser::addFailure(const std::string & failure) {
    if (M_first_failure.empty()) {
        M_first_failure = failure;
    }
}

}  // namespace vesk
