#ifndef VESK_PROGRAM_DRILL_OPTIONS_H
#define VESK_PROGRAM_DRILL_OPTIONS_H

#include <string>

namespace vesk {
class CmdLineParser;
class ParamMap;
}  // namespace vesk

// The drill's own settings: a seed that makes a run repeatable, how many
// trials a run lasts, how long a trial may wait for a kicker, and the file
// that receives one record per trial.
class DrillOptions {
  public:
    static constexpr int DEFAULT_RANDOM_SEED = -1;
    static constexpr int DEFAULT_TRIALS = 0;
    static constexpr int DEFAULT_TRIAL_CYCLES = 0;
    static constexpr const char * DEFAULT_STATS_FILE = "";

    DrillOptions();

    // Registers the options of the "Drill options" group.
    void createParamMap(vesk::ParamMap & param_map);

    // Reads the group from the configuration file (when there is one) and
    // then from the command line, which therefore wins. Notes whether any of
    // the options was given.
    void load(vesk::ParamMap & param_map, const std::string & config_file,
              vesk::CmdLineParser & cmd_parser);

    // Negative: seed with the time.
    int randomSeed() const { return M_random_seed; }
    // 0 or less: no limit.
    int trials() const { return M_trials; }
    // 0 or less: wait for a kicker however long it takes.
    int trialCycles() const { return M_trial_cycles; }
    const std::string & statsFile() const { return M_stats_file; }

    // Whether the run was asked to measure anything: then it ends with a
    // summary.
    bool given() const { return M_given; }

  private:
    bool differsFromDefaults() const;

    int M_random_seed;
    int M_trials;
    int M_trial_cycles;
    std::string M_stats_file;
    bool M_given;
};

#endif
