/*
 * Holds the trainer's settings and fills them from defaults, a configuration file and the command
 * line through shared parameter maps. The constructor applies the defaults, and createParamMap
 * binds the trainer options to the members. loadOptions runs the parsers over them in a fixed
 * order: system options, then the file, then the command line again, so the command line wins.
 * checkTeamName is a separate check on the loaded name.
 */
#include "vesk/agent/trainer_config.h"

#include <iostream>

#include "vesk/agent/command_text.h"
#include "vesk/param/bool_switch.h"
#include "vesk/param/cmd_line_parser.h"
#include "vesk/param/conf_file_parser.h"
#include "vesk/param/param_generic.h"
#include "vesk/param/param_map.h"

namespace vesk {

namespace {

// A bool entry that also notes that a value was read for it.
class NotedBool : public ParamGeneric<bool> {
  public:
    NotedBool(const std::string & long_name, bool * value_ptr, bool * given_ptr)
        : ParamGeneric<bool>(long_name, "", value_ptr, ""), M_given_ptr(given_ptr) {}

    // Delegates parsing to the base and ORs the outcome into the given flag, so a later failed
    // read never clears a flag an earlier read set. For example, use_ear read from the file and
    // then an unreadable command-line value still leaves the flag true.
    bool analyze(const std::string & value) override {
        const bool read = ParamGeneric<bool>::analyze(value);
        *M_given_ptr = *M_given_ptr || read;
        return read;
    }

    // The strict parsers read through this one.
    bool convert(const std::string & value, std::string & why) override {
        const bool read = ParamGeneric<bool>::convert(value, why);
        *M_given_ptr = *M_given_ptr || read;
        return read;
    }

  private:
    bool * M_given_ptr;
};

}  // namespace

TrainerConfig::TrainerConfig() : M_team_name(), M_host() {
    setDefaultParam();
}

void TrainerConfig::setDefaultParam() {
    M_team_name = DEFAULT_TEAM_NAME;
    M_version = DEFAULT_VERSION;
    M_server_wait_seconds = DEFAULT_SERVER_WAIT_SECONDS;
    M_host = DEFAULT_HOST;
    M_port = DEFAULT_PORT;
    M_compression = DEFAULT_COMPRESSION;
    M_use_eye = DEFAULT_USE_EYE;
    M_use_ear = DEFAULT_USE_EAR;
    // use_ear_given starts false on every reset, and only a successful read through NotedBool sets
    // it.
    M_use_ear_given = false;
    M_help_requested = false;
}

void TrainerConfig::createParamMap(ParamMap & param_map) {
    // clang-format off
    param_map.add()
        ("team_name", "t", &M_team_name, "")
        ("version", "v", &M_version, "")
        ("server_wait_seconds", "", &M_server_wait_seconds, "")
        ("host", "h", &M_host, "")
        ("port", "p", &M_port, "")
        ("compression", "", &M_compression, "")
        ("use_eye", "", &M_use_eye, "");
    // clang-format on
    param_map.add(ParamPtr(new NotedBool("use_ear", &M_use_ear, &M_use_ear_given)));
}

bool TrainerConfig::loadOptions(CmdLineParser & cmd_parser) {
    bool help = false;
    std::string config_file;

    ParamMap system_options("System options");
    // clang-format off
    system_options.add()
        ("help", "", BoolSwitch(&help), "print help message.")
        ("trainer-config", "", &config_file, "specifies trainer config file.");
    // clang-format on

    ParamMap trainer_options("Trainer options");
    createParamMap(trainer_options);

    // The first pass reads only help and trainer-config, because the file name must be known
    // before the file is read.
    cmd_parser.parse(system_options);
    // In strict mode a fault among the options that steer the loading is
    // refused before help is looked at.
    if (cmd_parser.strict() && !cmd_parser.firstFailure().empty()) {
        return false;
    }

    // Recorded before any return, so a caller that gets false can tell a help request from a
    // failure.
    M_help_requested = help;
    if (help) {
        system_options.printHelp(std::cout, true);
        trainer_options.printHelp(std::cout, true);
        return false;
    }

    // Leniently, an unreadable file is reported by the parser and does not
    // stop the command line from being read.
    if (!config_file.empty()) {
        ConfFileParser conf_parser(config_file, ":=", "");
        conf_parser.setStrict(cmd_parser.strict());
        // The file parser follows the command line's strictness. Its first failure is handed to
        // the command-line parser, so a strict caller finds it in firstFailure() after the second
        // pass.
        conf_parser.parse(trainer_options);
        cmd_parser.addFailure(conf_parser.firstFailure());
    }

    cmd_parser.parse(trainer_options);
    if (cmd_parser.strict() && !cmd_parser.firstFailure().empty()) {
        return false;
    }
    // The file name is kept only when loading succeeded.
    M_config_file = config_file;
    return true;
}

bool TrainerConfig::checkTeamName(std::ostream & err) const {
    const std::string fault = CommandText::teamNameFault(M_team_name);
    if (fault.empty()) {
        return true;
    }
    err << "***ERROR*** TrainerConfig. --team_name " << fault
        << ": the simulator accepts only 1 to " << CommandText::MAX_TEAM_NAME_LENGTH
        << " letters, digits, '-' and '_'" << std::endl;
    return false;
}

}  // namespace vesk
