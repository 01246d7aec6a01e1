#ifndef VESK_FUZZ_OPTION_PARSERS_ENTRY_H
#define VESK_FUZZ_OPTION_PARSERS_ENTRY_H

#include <list>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "vesk/agent/trainer_config.h"
#include "vesk/param/bool_switch.h"
#include "vesk/param/cmd_line_parser.h"
#include "vesk/param/conf_file_parser.h"
#include "vesk/param/param_map.h"

namespace vesk {
namespace fuzz {

// The option groups the trainer loads, plus a group with one entry of every
// kind under short names.
struct OptionGroups {
    OptionGroups() : system("System options"), trainer("Trainer options"), extra("") {
        system.add()("help", "", BoolSwitch(&help), "print help message.")(
            "trainer-config", "", &config_file, "specifies trainer config file.");
        config.createParamMap(trainer);
        extra.add()("int", "i", &int_value)("double", "d", &double_value)("bool", "b", &bool_value)(
            "switch", "w", BoolSwitch(&switch_value))("string", "s", &string_value);
    }

    bool help = false;
    std::string config_file;
    TrainerConfig config;
    int int_value = 0;
    double double_value = 0.0;
    bool bool_value = false;
    bool switch_value = false;
    std::string string_value;
    ParamMap system;
    ParamMap trainer;
    ParamMap extra;
};

// Parses the arguments against the three groups; the arguments left over
// must come from the input.
inline void checkCmdLine(CmdLineParser & parser, OptionGroups & groups, size_t max_args) {
    parser.parse(groups.system);
    parser.parse(groups.trainer);
    const bool all_used = parser.parse(groups.extra);
    VESK_FUZZ_CHECK(all_used == parser.args().empty());
    VESK_FUZZ_CHECK(parser.args().size() <= max_args);
    VESK_FUZZ_CHECK(parser.positionalArgs().size() <= parser.args().size());
    std::ostringstream out;
    parser.print(out);
}

// Every line of the input is one command-line argument; the whole input is
// also read as a configuration file, with and without a scope.
inline void optionParsers(const uint8_t * data, size_t size) {
    const std::vector<std::string> args = splitLines(data, size, 64);
    std::vector<const char *> argv(1, "trainer");
    for (const std::string & arg : args) {
        argv.push_back(arg.c_str());
    }
    const int argc = static_cast<int>(argv.size());
    // "-name=value" splits in two.
    const size_t max_args = 2 * args.size();

    bool offline = false;
    {
        OptionGroups groups;
        CmdLineParser parser(argc, argv.data(), offline, "");
        checkCmdLine(parser, groups, max_args);
        std::ostringstream out;
        groups.system.printHelp(out, true);
        groups.trainer.printHelp(out, true);
        groups.extra.printValues(out);
    }
    {
        OptionGroups groups;
        CmdLineParser parser(argc, argv.data(), offline, "trainer");
        checkCmdLine(parser, groups, max_args);
    }
    {
        OptionGroups groups;
        CmdLineParser parser(std::list<std::string>(args.begin(), args.end()), "");
        checkCmdLine(parser, groups, args.size());
    }

    const MemFile file(data, size);
    OptionGroups groups;
    VESK_FUZZ_CHECK(ConfFileParser(file.path(), ":=", "").parse(groups.trainer));
    VESK_FUZZ_CHECK(ConfFileParser(file.path(), ":=", "trainer").parse(groups.extra));
    VESK_FUZZ_CHECK(ConfFileParser(file.path(), "", "").parse(groups.extra));
}

}  // namespace fuzz
}  // namespace vesk

#endif
