#ifndef VESK_AGENT_TRAINER_CONFIG_H
#define VESK_AGENT_TRAINER_CONFIG_H

#include <iosfwd>
#include <string>

namespace vesk {

class CmdLineParser;
class ParamMap;

// The trainer's own settings: the simulator to connect to, the protocol
// version, the wait for a silent server, compression, and whether the eye and
// the ear are switched on after the handshake.
class TrainerConfig {
  public:
    static constexpr const char * DEFAULT_TEAM_NAME = "ORVANE2007";
    static constexpr double DEFAULT_VERSION = 9.4;
    static constexpr int DEFAULT_SERVER_WAIT_SECONDS = 5;
    static constexpr const char * DEFAULT_HOST = "localhost";
    static constexpr int DEFAULT_PORT = 6001;
    static constexpr int DEFAULT_COMPRESSION = -1;
    static constexpr bool DEFAULT_USE_EYE = true;
    static constexpr bool DEFAULT_USE_EAR = false;

    TrainerConfig();

    void setDefaultParam();

    // Registers the options of the "Trainer options" group, bound to this
    // object's members.
    void createParamMap(ParamMap & param_map);

    // Fills the settings the way the trainer's initialisation does: the
    // "System options" (help, trainer-config) from the command line, then the
    // configuration file, then the command line again, which therefore
    // overrides the file. When help is asked for, prints the help of both
    // groups to standard output, reads nothing further and returns false.
    // With a strict parser, a value that does not read, a missing value or a
    // configuration file that cannot be read also returns false, with the
    // reason kept in the parser's firstFailure() and nothing written; names
    // nobody knows are left for the caller, who may know more groups.
    bool loadOptions(CmdLineParser & cmd_parser);

    // True when the team name is one the simulator could accept (see
    // CommandText::teamNameFault). Otherwise writes one line naming the
    // option and the fault to `err` and returns false: the trainer would
    // move a player the simulator never has, or send a name that changes
    // its commands.
    bool checkTeamName(std::ostream & err) const;

    const std::string & teamName() const { return M_team_name; }
    const double & version() const { return M_version; }
    int serverWaitSeconds() const { return M_server_wait_seconds; }
    const std::string & host() const { return M_host; }
    int port() const { return M_port; }
    int compression() const { return M_compression; }
    bool useEye() const { return M_use_eye; }
    bool useEar() const { return M_use_ear; }
    // Whether use_ear was set, on the command line or in the configuration
    // file, rather than left at its default.
    bool useEarGiven() const { return M_use_ear_given; }
    // Whether the last loadOptions() printed the help: a trainer then adds
    // the help of its own groups.
    bool helpRequested() const { return M_help_requested; }
    // The configuration file named by "trainer-config", empty when none: a
    // trainer reads its own option groups from it as well.
    const std::string & configFile() const { return M_config_file; }

  private:
    std::string M_team_name;
    double M_version;
    int M_server_wait_seconds;  // seconds
    std::string M_host;
    int M_port;
    int M_compression;  // only 1..9 ask for compression
    bool M_use_eye;
    bool M_use_ear;
    bool M_use_ear_given;
    bool M_help_requested;
    std::string M_config_file;
};

}  // namespace vesk

#endif
