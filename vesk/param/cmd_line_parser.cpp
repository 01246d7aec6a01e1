#include "vesk/param/cmd_line_parser.h"

#include <iostream>
#include <iterator>

#include "vesk/param/param_map.h"

namespace vesk {
namespace {

bool startsWith(const std::string & text, const std::string & prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool isShortOption(const std::string & arg) {
    return arg.size() >= 2 && arg[0] == '-';
}

}  // namespace

CmdLineParser::CmdLineParser(int argc, const char * const * argv, bool & offline,
                             const std::string & scope_name)
    : M_scope_name(scope_name) {
    for (int i = 1; argv && i < argc; ++i) {
        if (!argv[i]) {
            continue;
        }
        const std::string arg(argv[i]);
        if (arg == "--offline") {
            std::cout << "Playing in offline mode." << std::endl;
            offline = true;
        } else if (arg != "=") {
            addArgument(arg);
        }
    }
}

CmdLineParser::CmdLineParser(const std::list<std::string> & args, const std::string & scope_name)
    : M_args(args), M_scope_name(scope_name) {}

// "-name=value" becomes "-name" and "value", unless a quote stands before the
// '=', which then belongs to a quoted text.
void CmdLineParser::addArgument(const std::string & arg) {
    const std::string::size_type eq = arg.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == arg.size() || arg[0] != '-') {
        M_args.push_back(arg);
        return;
    }
    const std::string::size_type quote = arg.find_first_of("\"'");
    if (quote != std::string::npos && quote < eq) {
        M_args.push_back(arg);
        return;
    }
    M_args.push_back(arg.substr(0, eq));
    M_args.push_back(arg.substr(eq + 1));
}

bool CmdLineParser::parse(ParamMap & param_map) {
    const std::string prefix = M_scope_name.empty() ? std::string() : M_scope_name + "::";

    std::list<std::string>::iterator it = M_args.begin();
    while (it != M_args.end()) {
        std::string name;
        bool is_long = true;
        if (!prefix.empty() && startsWith(*it, prefix)) {
            name = it->substr(prefix.size());
        } else if (startsWith(*it, "--")) {
            name = it->substr(2);
        } else if (isShortOption(*it)) {
            name = it->substr(1);
            is_long = false;
        } else {
            ++it;
            continue;
        }

        if (name.empty()) {
            std::cerr << "***ERROR*** CmdLineParser. Empty parameter name" << std::endl;
            ++it;
            continue;
        }

        ParamPtr param = is_long ? param_map.findLongName(name) : param_map.findShortName(name);
        if (!param) {
            // Another map may know it.
            ++it;
            continue;
        }

        if (param->isSwitch()) {
            param->analyze("");
            it = M_args.erase(it);
            continue;
        }

        std::list<std::string>::iterator value = std::next(it);
        if (value == M_args.end()) {
            std::cerr << "***ERROR*** CmdLineParser. Value must be specified for [--" << name << "]"
                      << std::endl;
            ++it;
            continue;
        }
        if (param->analyze(*value)) {
            M_args.erase(it);
            it = M_args.erase(value);
        } else {
            std::cerr << "***ERROR*** CmdLineParser. Invalid option. name=[" << name << "] value=["
                      << *value << "]" << std::endl;
            it = value;
        }
    }

    rebuildPositionalArgs();
    return M_args.empty();
}

void CmdLineParser::rebuildPositionalArgs() {
    M_positional_args.clear();
    for (const std::string & arg : M_args) {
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
