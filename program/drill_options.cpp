/*
 * Binds each drill option to a member, fills those members from the configuration file and then
 * from the command line, and judges the result. load reads the file into a map that also holds the
 * trainer's option names, so that strict parsing flags only names neither group knows. It then
 * parses log_commands alone before the rest, so that the shrinking argument list tells whether a
 * measuring option was given. check is meant to run after load and stops at the first unusable
 * value.
 */
#include "program/drill_options.h"

#include <cmath>
#include <fstream>

#include "vesk/agent/trainer_config.h"
#include "vesk/param/cmd_line_parser.h"
#include "vesk/param/conf_file_parser.h"
#include "vesk/param/param_map.h"

// Every member starts at its DEFAULT_ constant, which differsFromDefaults compares against;
// M_given stays false until load decides it.
DrillOptions::DrillOptions()
    : M_random_seed(DEFAULT_RANDOM_SEED),
      M_trials(DEFAULT_TRIALS),
      M_trial_cycles(DEFAULT_TRIAL_CYCLES),
      M_stats_file(DEFAULT_STATS_FILE),
      M_adapt(DEFAULT_ADAPT),
      M_adapt_precision(DEFAULT_ADAPT_PRECISION),
      M_shot_speed_min(DEFAULT_SHOT_SPEED_MIN),
      M_shot_speed_max(DEFAULT_SHOT_SPEED_MAX),
      M_player_type(DEFAULT_PLAYER_TYPE),
      M_log_commands(DEFAULT_LOG_COMMANDS),
      M_player_wait_seconds(DEFAULT_PLAYER_WAIT_SECONDS),
      M_given(false) {}

// Each entry points at a member, so parsing writes values straight into this object; an option
// never given keeps the member's initial value.
void DrillOptions::createParamMap(vesk::ParamMap & param_map) {
    // clang-format off
    param_map.add()
        ("random_seed", "", &M_random_seed, "seed of the random draws; -1: a new one (kept in every record).")
        ("trials", "", &M_trials, "end the run after this many trials; 0: no limit.")
        ("trial_cycles", "", &M_trial_cycles,
         "end a trial without a kicker after this many cycles; 0: no limit.")
        ("stats_file", "", &M_stats_file, "append one JSON record per trial to this file.")
        ("adapt", "", &M_adapt,
         "off: shot speeds drawn uniformly; speed: chosen to measure the reach threshold.")
        ("adapt_precision", "", &M_adapt_precision,
         "with --adapt speed: end the run once the threshold's 95 % interval is at most this "
         "wide (m/cycle); 0: no such end.")
        ("shot_speed_min", "", &M_shot_speed_min,
         "lowest shot speed, drawn or adaptive (m/cycle).")
        ("shot_speed_max", "", &M_shot_speed_max,
         "highest shot speed, drawn or adaptive (m/cycle); 0: ball_speed_max.")
        ("player_type", "", &M_player_type,
         "the trained player's type: an id, or random.")
        ("log_commands", "", &M_log_commands,
         "on: print every command sent and every reply received; off: only errors and the "
         "drill's own lines.")
        ("player_wait_seconds", "", &M_player_wait_seconds,
         "end the run, failed, when the trained player is not on the field this many seconds "
         "after the first decision; 0: no limit.");
    // clang-format on
}

void DrillOptions::load(vesk::ParamMap & param_map, const std::string & config_file,
                        vesk::CmdLineParser & cmd_parser) {
    // A file that cannot be opened has been refused with the trainer options
    // already.
    if (!config_file.empty() && std::ifstream(config_file).good()) {
        loadFile(param_map, config_file, cmd_parser);
    }
    // Taken first, so that the count below sees only the options that ask
    // for a measurement.
    vesk::ParamMap log_only("");
    log_only.add()("log_commands", "", &M_log_commands);
    // The parser takes the arguments it matches out of its list, so after this call --log_commands
    // is no longer among cmd_parser.args() and cannot change the size taken next.
    cmd_parser.parse(log_only);
    const std::size_t before = cmd_parser.args().size();
    cmd_parser.parse(param_map);
    // An option given with its default value on the command line still asks
    // for the summary.
    M_given = cmd_parser.args().size() != before || differsFromDefaults();
}

// The file holds the trainer options too, so a name is unknown only when
// neither group has it: the file is read into both, the trainer's values
// into a copy that is thrown away (they have been taken in already).
void DrillOptions::loadFile(vesk::ParamMap & param_map, const std::string & config_file,
                            vesk::CmdLineParser & cmd_parser) {
    // Only its option names matter; the values the file gives it are dropped with it when loadFile
    // returns.
    vesk::TrainerConfig names_only;
    vesk::ParamMap file_options("");
    names_only.createParamMap(file_options);
    file_options.add(param_map);

    vesk::ConfFileParser conf_parser(config_file, ":=", "");
    // Strict, so a name in the file that file_options lacks is kept as unknown rather than passed
    // over.
    conf_parser.setStrict(true);
    conf_parser.parse(file_options);
    cmd_parser.addFailure(conf_parser.firstFailure());
    cmd_parser.addFailure(conf_parser.firstUnknown());
}

bool DrillOptions::check(std::ostream & err) const {
    if (M_adapt != "off" && M_adapt != "speed") {
        err << "***ERROR*** DrillOptions. --adapt must be off or speed: [" << M_adapt << "]"
            << std::endl;
        return false;
    }
    // The negation also catches NaN.
    if (!(M_adapt_precision >= 0.0) || !std::isfinite(M_adapt_precision)) {
        err << "***ERROR*** DrillOptions. --adapt_precision must be a number of at least 0: ["
            << M_adapt_precision << "]" << std::endl;
        return false;
    }
    if (!std::isfinite(M_shot_speed_min) || M_shot_speed_min < 0.0) {
        err << "***ERROR*** DrillOptions. --shot_speed_min must be a number of at least 0: ["
            << M_shot_speed_min << "]" << std::endl;
        return false;
    }
    // Only a positive maximum is compared with the minimum, since 0 or less means ball_speed_max:
    // with a minimum of 2, a maximum of 2 is refused while 0 or -1 passes.
    if (!std::isfinite(M_shot_speed_max) ||
        (M_shot_speed_max > 0.0 && M_shot_speed_max <= M_shot_speed_min)) {
        err << "***ERROR*** DrillOptions. --shot_speed_max must be 0 or above --shot_speed_min: ["
            << M_shot_speed_max << "]" << std::endl;
        return false;
    }
    if (M_log_commands != "on" && M_log_commands != "off") {
        err << "***ERROR*** DrillOptions. --log_commands must be on or off: [" << M_log_commands
            << "]" << std::endl;
        return false;
    }
    if (M_player_wait_seconds < 0) {
        err << "***ERROR*** DrillOptions. --player_wait_seconds must be at least 0: ["
            << M_player_wait_seconds << "]" << std::endl;
        return false;
    }
    // Anything but random must read as an id: "abc", "-1" and "1234" all give -1 and are refused.
    if (M_player_type != "random" && playerType() < 0) {
        err << "***ERROR*** DrillOptions. --player_type must be random or a type id of at least "
               "0: ["
            << M_player_type << "]" << std::endl;
        return false;
    }
    return true;
}

// At most three digits keeps std::stoi far from overflow and leaves no room for a sign or a blank:
// "007" gives 7, while "1000" and "+3" give -1.
int DrillOptions::playerType() const {
    if (M_player_type.empty() || M_player_type.size() > 3 ||
        M_player_type.find_first_not_of("0123456789") != std::string::npos) {
        return -1;
    }
    return std::stoi(M_player_type);
}

// M_log_commands is left out, so that option alone never makes the run count as measured; the
// doubles are compared exactly against their constants.
bool DrillOptions::differsFromDefaults() const {
    return M_random_seed != DEFAULT_RANDOM_SEED || M_trials != DEFAULT_TRIALS ||
           M_trial_cycles != DEFAULT_TRIAL_CYCLES || M_stats_file != DEFAULT_STATS_FILE ||
           M_adapt != DEFAULT_ADAPT || M_adapt_precision != DEFAULT_ADAPT_PRECISION ||
           M_shot_speed_min != DEFAULT_SHOT_SPEED_MIN ||
           M_shot_speed_max != DEFAULT_SHOT_SPEED_MAX || M_player_type != DEFAULT_PLAYER_TYPE ||
           M_player_wait_seconds != DEFAULT_PLAYER_WAIT_SECONDS;
}
