#ifndef VESK_PROGRAM_CAMPAIGN_RUN_PLAN_H
#define VESK_PROGRAM_CAMPAIGN_RUN_PLAN_H

#include <ostream>
#include <string>
#include <vector>

#include "program/campaign/campaign_options.h"
#include "program/campaign/port_finder.h"

namespace campaign {

// One run of one player: the unit a campaign runs, resumes and reports.
// Units order by run first, so that the players take turns.
struct RunUnit {
    int player = 0;  // index in the campaign's players
    int run = 0;

    bool operator<(const RunUnit & other) const {
        return run != other.run ? run < other.run : player < other.player;
    }
};

// Everything one run starts: its seed, folder, ports and the three command
// lines (the player's empty when there is none).
struct RunSetup {
    RunUnit unit;
    long seed = 0;
    std::string dir;  // absolute
    PortTriple ports;
    std::vector<std::string> simulator;
    std::vector<std::string> simulator_env;  // NAME=VALUE
    std::vector<std::string> player;
    std::vector<std::string> trainer;
    std::string stats_file;  // absolute, inside dir
};

// How the runs of a campaign are started: which simulator, which programs,
// and each run's command lines.
class RunPlan {
  public:
    static const char * const HOST;

    // Chooses the simulator and checks the player's command line and the
    // simulator arguments; false with one line on err when it cannot.
    // `program_dir` holds the trainer, the stand-in and drill_report.
    bool prepare(const CampaignOptions & options, const std::string & program_dir,
                 std::ostream & err);

    bool realSimulator() const { return M_real; }
    const std::string & simulatorPath() const { return M_simulator_path; }
    // Why `--simulator auto` took the simulator it took; empty when the
    // kind was given.
    const std::string & simulatorChoice() const { return M_simulator_choice; }
    const std::string & programDir() const { return M_program_dir; }
    // The trained team's name (--team_name), as the trainer awaits it.
    const std::string & teamName() const { return M_team; }
    // The runs of this shard, in order.
    std::vector<int> runs() const;
    // The runs of this shard for every player, run by run.
    std::vector<RunUnit> units() const;
    long seedOf(int run) const { return M_options.random_seed + run; }

    // The players, in the order given; one unnamed player when none was.
    int playerCount() const { return static_cast<int>(M_players.size()); }
    bool namedPlayers() const { return M_options.namedPlayers(); }
    const std::string & playerName(int player) const { return M_players.at(player).name; }
    // Where a player's runs and merged results go: the campaign's folder,
    // or its subfolder NAME when the players are named.
    std::string resultsDirOf(int player) const;
    std::string dirOf(const RunUnit & unit) const;
    // "NAME: " before what is said of a named player's run; "" without names.
    std::string prefixOf(int player) const;

    RunSetup setup(const RunUnit & unit, const PortTriple & ports) const;

  private:
    struct Player {
        std::string name;
        std::vector<std::string> words;
        std::vector<std::string> simulator_args;
    };

    std::vector<std::string> simulatorCommand(const RunSetup & setup) const;
    std::vector<std::string> trainerCommand(const RunSetup & setup) const;
    // False, with one line on err, when the stand-in cannot read an argument.
    bool standinTakes(const std::vector<std::string> & args, const std::string & option,
                      std::ostream & err) const;
    // Reads a player's command line; false, with one line on err, when it
    // cannot be used.
    bool preparePlayer(const PlayerOption & option, Player * player, std::ostream & err) const;
    // False, with one line on err, for a "{name}" that is none of {host}
    // {port} {team} {run} {seed}; a warning line on err for a command
    // without {port}.
    static bool checkPlaceholders(const std::vector<std::string> & words,
                                  const std::string & option, std::ostream & err);
    // The stand-in's reading of one --simulator_arg; empty when it has none.
    static std::string standinArg(const std::string & arg);

    CampaignOptions M_options;
    std::string M_program_dir;
    std::string M_out;  // absolute
    bool M_real = false;
    std::string M_simulator_path;
    std::string M_simulator_choice;
    std::vector<Player> M_players;
    std::string M_team;
};

// The folder of the running program, found through /proc/self/exe.
std::string programDirectory();
// The program `name` of this project in `dir`: its build tree name
// (standin_simulator), else its installed one (vesk-standin-simulator).
std::string siblingProgram(const std::string & dir, const std::string & name);
// `path` made absolute against the current directory.
std::string absolutePath(const std::string & path);

}  // namespace campaign

#endif
