#ifndef VESK_PROGRAM_CAMPAIGN_CAMPAIGN_OPTIONS_H
#define VESK_PROGRAM_CAMPAIGN_CAMPAIGN_OPTIONS_H

#include <ostream>
#include <string>
#include <vector>

#include "program/campaign/player_option.h"

namespace campaign {

// What a campaign was asked to do. parse() reads the command line after the
// program's name; every refusal is one line on the error stream.
struct CampaignOptions {
    static constexpr int DEFAULT_RUNS = 1;
    static constexpr int DEFAULT_TRIALS = 10;
    static constexpr long DEFAULT_RANDOM_SEED = 1;
    static constexpr const char * DEFAULT_SIMULATOR = "auto";
    static constexpr const char * DEFAULT_SYNCH = "on";
    static constexpr const char * DEFAULT_GAME_LOGS = "off";
    static constexpr const char * DEFAULT_OUT = "campaign";
    static constexpr int DEFAULT_RUN_TIMEOUT = 0;
    static constexpr int DEFAULT_RETRIES = 0;

    int runs = DEFAULT_RUNS;
    int trials = DEFAULT_TRIALS;
    int jobs = 0;  // 0: the number of cores
    std::string out = DEFAULT_OUT;
    long random_seed = DEFAULT_RANDOM_SEED;
    std::string simulator = DEFAULT_SIMULATOR;  // auto, real or standin
    std::string simulator_path;                 // empty: found by the program
    std::vector<std::string> simulator_args;    // each --simulator_arg, in order
    std::string synch = DEFAULT_SYNCH;
    std::string game_logs = DEFAULT_GAME_LOGS;  // on: each run keeps its simulator's log
    // Each --player in order, with his own simulator arguments; after
    // parse() never empty: without --player, one unnamed player of no command.
    std::vector<PlayerOption> players;
    int run_timeout = DEFAULT_RUN_TIMEOUT;  // seconds; 0: no limit
    int retries = DEFAULT_RETRIES;
    int shard_index = 0;
    int shard_count = 1;
    bool dry_run = false;
    bool force = false;
    bool help = false;
    // The drill options handed to every trainer, as name and value.
    std::vector<std::pair<std::string, std::string>> drill;

    // The value of a drill option given, or `fallback`.
    std::string drillValue(const std::string & name, const std::string & fallback) const;

    // False, with one line on err, for an unknown option, a missing or bad
    // value or an argument no option takes.
    bool parse(const std::vector<std::string> & args, std::ostream & err);

    // Whether the players are named: two or more players always are.
    bool namedPlayers() const { return !players.empty() && !players.front().name.empty(); }

    // Whether run `run` belongs to this campaign's shard.
    bool inShard(int run) const { return run % shard_count == shard_index; }

    static void printHelp(std::ostream & os);

  private:
    // Sets the option `name`; false for a bad value or an unknown name.
    bool set(const std::string & name, const std::string & value);
    static bool known(const std::string & name);
    // Checks the players as a whole once every option is read, and hands
    // each --player_simulator_arg to its player.
    bool checkPlayers(std::ostream & err);

    // Each --player_simulator_arg as NAME and ARG, until checkPlayers().
    std::vector<std::pair<std::string, std::string>> M_player_simulator_args;
    // Why the last --player value was refused.
    std::string M_player_error;
};

}  // namespace campaign

#endif
