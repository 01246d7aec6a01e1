#ifndef VESK_PROGRAM_DRILL_OPTIONS_H
#define VESK_PROGRAM_DRILL_OPTIONS_H

#include <ostream>
#include <string>

namespace vesk {
class CmdLineParser;
class ParamMap;
}  // namespace vesk

// The drill's own settings: a seed that makes a run repeatable, how many
// trials a run lasts, how long a trial may wait for a kicker, the file that
// receives one record per trial, whether the shot speed adapts to the
// player to measure its reach threshold, whether the library's command
// log (every command sent and reply received) is printed, and how long a
// measured run waits for the trained player to come on the field.
class DrillOptions {
  public:
    static constexpr int DEFAULT_RANDOM_SEED = -1;
    static constexpr int DEFAULT_TRIALS = 0;
    static constexpr int DEFAULT_TRIAL_CYCLES = 0;
    static constexpr const char * DEFAULT_STATS_FILE = "";
    static constexpr const char * DEFAULT_ADAPT = "off";
    static constexpr double DEFAULT_ADAPT_PRECISION = 0.0;
    static constexpr double DEFAULT_SHOT_SPEED_MIN = 2.0;
    static constexpr double DEFAULT_SHOT_SPEED_MAX = 0.0;
    static constexpr const char * DEFAULT_PLAYER_TYPE = "random";
    static constexpr const char * DEFAULT_LOG_COMMANDS = "on";
    static constexpr int DEFAULT_PLAYER_WAIT_SECONDS = 10;

    DrillOptions();

    // Registers the options of the "Drill options" group.
    void createParamMap(vesk::ParamMap & param_map);

    // Reads the group from the configuration file (when there is one) and
    // then from the command line, which therefore wins. Notes whether any of
    // the options was given. A value that does not read, a missing value and
    // a name in the file that neither this group nor the trainer options
    // know are kept as failures in cmd_parser, which is to be strict, for
    // the caller to refuse.
    void load(vesk::ParamMap & param_map, const std::string & config_file,
              vesk::CmdLineParser & cmd_parser);

    // False, with an error line on err, when a value cannot be used.
    bool check(std::ostream & err) const;

    // Negative: a seed of the run's own, different from any other run's.
    int randomSeed() const { return M_random_seed; }
    // 0 or less: no limit.
    int trials() const { return M_trials; }
    // 0 or less: wait for a kicker however long it takes.
    int trialCycles() const { return M_trial_cycles; }
    const std::string & statsFile() const { return M_stats_file; }
    // Whether each shot's speed is chosen by the threshold estimator.
    bool adaptSpeed() const { return M_adapt == "speed"; }
    // With adaptSpeed(): end the run once the threshold's 95 % interval is
    // at most this wide (m/cycle); 0: no such end.
    double adaptPrecision() const { return M_adapt_precision; }
    // The range of drawn and adaptive shot speeds (m/cycle); a maximum of 0
    // or less stands for the server's ball_speed_max.
    double shotSpeedMin() const { return M_shot_speed_min; }
    double shotSpeedMax() const { return M_shot_speed_max; }
    // The trained player's type: an id, or -1 for a random one.
    int playerType() const;

    // Whether the command log is printed (--log_commands on).
    bool logCommands() const { return M_log_commands == "on"; }

    // How long a measured run waits, from its first decision, for the
    // trained player before it ends; 0: however long it takes.
    int playerWaitSeconds() const { return M_player_wait_seconds; }

    // Whether the run was asked to measure anything: then it ends with a
    // summary. --log_commands alone does not ask for that.
    bool given() const { return M_given; }

  private:
    void loadFile(vesk::ParamMap & param_map, const std::string & config_file,
                  vesk::CmdLineParser & cmd_parser);
    bool differsFromDefaults() const;

    int M_random_seed;
    int M_trials;
    int M_trial_cycles;
    std::string M_stats_file;
    std::string M_adapt;
    double M_adapt_precision;
    double M_shot_speed_min;
    double M_shot_speed_max;
    std::string M_player_type;
    std::string M_log_commands;
    int M_player_wait_seconds;
    bool M_given;
};

#endif
