/*
 * Collects the program's arguments into one list and lets each ParamMap take the options it knows,
 * erasing every word it uses. The argv constructor skips the program name, consumes "--offline",
 * drops lone "=" words and sends the rest through addArgument, which splits "-name=value" in two.
 * parse walks the list, turns each option-looking word into a name with optionName and looks it up
 * by long or short name. A switch is set from its word alone; any other option takes the next word
 * through setValue. Failures go to Diagnostics, or in strict mode to the first-failure slot, and
 * the positional list is rebuilt from what is left.
 */
#include "vesk/param/cmd_line_parser.h"

#include <iterator>
#include <ostream>

#include "vesk/common/diagnostics.h"
#include "vesk/param/param_map.h"

namespace vesk {
namespace {

bool startsWith(const std::string & text, const std::string & prefix) {
    // A text shorter than the prefix is compared whole against it and never matches, so "-" does
    // not start with "--".
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool isShortOption(const std::string & arg) {
    // A lone "-" is no option, but "-5" is read as the short option "5".
    return arg.size() >= 2 && arg[0] == '-';
}

}  // namespace

CmdLineParser::CmdLineParser(int argc, const char * const * argv, bool & offline,
                             const std::string & scope_name)
    : M_scope_name(scope_name), M_strict(false) {
    // Index 0 is the program name; a null argv gives an empty list.
    for (int i = 1; argv && i < argc; ++i) {
        if (!argv[i]) {
            continue;
        }
        const std::string arg(argv[i]);
        if (arg == "--offline") {
            Diagnostics::i().info() << "Playing in offline mode." << std::endl;
            offline = true;
        } else if (arg != "=") {
            addArgument(arg);
        }
    }
}

CmdLineParser::CmdLineParser(const std::list<std::string> & args, const std::string & scope_name)
    : M_args(args), M_scope_name(scope_name), M_strict(false) {}

// "-name=value" becomes "-name" and "value", unless a quote stands before the
// '=', which then belongs to a quoted text.
void CmdLineParser::addArgument(const std::string & arg) {
    const std::string::size_type eq = arg.find('=');
    // Kept whole when there is no '=', the '=' is first or last ("-a=" stays one word), or the
    // word does not start with '-' ("x=1").
    if (eq == std::string::npos || eq == 0 || eq + 1 == arg.size() || arg[0] != '-') {
        M_args.push_back(arg);
        return;
    }
    const std::string::size_type quote = arg.find_first_of("\"'");
    // For example `-"a=b"` stays one word.
    if (quote != std::string::npos && quote < eq) {
        M_args.push_back(arg);
        return;
    }
    // Only the first '=' splits: "--port=80" gives "--port" and "80", and "-a=b=c" gives "-a" and
    // "b=c".
    M_args.push_back(arg.substr(0, eq));
    M_args.push_back(arg.substr(eq + 1));
}

bool CmdLineParser::optionName(const std::string & arg, std::string & name, bool & is_long) const {
    is_long = true;
    // The scope form is tried first, so with scope "player" the word "player::port" names the long
    // option "port", and "player::" alone gives an empty name.
    if (!M_scope_name.empty() && startsWith(arg, M_scope_name + "::")) {
        name = arg.substr(M_scope_name.size() + 2);
    } else if (startsWith(arg, "--")) {
        name = arg.substr(2);
    } else if (isShortOption(arg)) {
        name = arg.substr(1);
        is_long = false;
    } else {
        return false;
    }
    return true;
}

bool CmdLineParser::parse(ParamMap & param_map) {
    std::list<std::string>::iterator it = M_args.begin();
    while (it != M_args.end()) {
        std::string name;
        bool is_long = true;
        if (!optionName(*it, name, is_long)) {
            ++it;
            continue;
        }

        // A bare "--" gives an empty name; in strict mode nothing is kept here, and
        // leftoverFailure later says the name is missing.
        if (name.empty()) {
            if (!M_strict) {
                Diagnostics::i().error()
                    << "***ERROR*** CmdLineParser. Empty parameter name" << std::endl;
            }
            ++it;
            continue;
        }

        ParamPtr param = is_long ? param_map.findLongName(name) : param_map.findShortName(name);
        // The word stays, and so does a value after it; that value is skipped next round unless it
        // looks like an option.
        if (!param) {
            // Another map may know it.
            ++it;
            continue;
        }

        if (param->isSwitch()) {
            param->analyze("");
            // erase returns the next word, so the loop carries on from there.
            it = M_args.erase(it);
            continue;
        }

        std::list<std::string>::iterator value = std::next(it);
        // A value-taking option as the last word is left over.
        if (value == M_args.end()) {
            if (M_strict) {
                addFailure("option " + *it + ": needs a value");
            } else {
                Diagnostics::i().error()
                    << "***ERROR*** CmdLineParser. Value must be specified for [--" << name << "]"
                    << std::endl;
            }
            ++it;
            continue;
        }
        if (setValue(*param, *it, name, *value)) {
            // Erasing `it` leaves `value` valid, since list iterators to other elements survive an
            // erase; the second erase returns the word after the value.
            M_args.erase(it);
            it = M_args.erase(value);
        } else {
            // Both words stay; the loop resumes at the value word, which is examined like any
            // other.
            it = value;
        }
    }

    rebuildPositionalArgs();
    // True only when every word, positional ones included, was taken by some map.
    return M_args.empty();
}

bool CmdLineParser::setValue(ParamEntity & param, const std::string & option,
                             const std::string & name, const std::string & value) {
    // Strict mode uses convert, which keeps the reason instead of writing it.
    if (M_strict) {
        std::string why;
        if (param.convert(value, why)) {
            return true;
        }
        addFailure("option " + option + ": " + why);
        return false;
    }
    if (param.analyze(value)) {
        return true;
    }
    // analyze has already written its own reason; this adds the option's name and value.
    Diagnostics::i().error() << "***ERROR*** CmdLineParser. Invalid option. name=[" << name
                             << "] value=[" << value << "]" << std::endl;
    return false;
}

void CmdLineParser::addFailure(const std::string & failure) {
    if (M_first_failure.empty()) {
        M_first_failure = failure;
    }
}

std::string CmdLineParser::leftoverFailure() const {
    if (M_args.empty()) {
        return std::string();
    }
    // Only the first remaining word is described.
    const std::string & arg = M_args.front();
    std::string name;
    bool is_long = true;
    if (!optionName(arg, name, is_long)) {
        return "argument \"" + arg + "\": no option takes it";
    }
    return "option " + arg + (name.empty() ? ": the name is missing" : ": no such option");
}

void CmdLineParser::rebuildPositionalArgs() {
    M_positional_args.clear();
    for (const std::string & arg : M_args) {
        // A lone "-" counts as positional, as does the value left behind an unknown option, such
        // as "5" in "--foo 5".
        if (!startsWith(arg, "--") && !isShortOption(arg)) {
            M_positional_args.push_back(arg);
        }
    }
}

void CmdLineParser::print(std::ostream & os) const {
    for (const std::string & arg : M_args) {
        os << arg << ' ';
    }
    os << std::flush;
}

}  // namespace vesk
