#include "program/campaign/run_plan.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "program/campaign/command_words.h"

namespace campaign {

namespace {

const char * const REAL_SIMULATOR = "rcssserver";
const char * const DEFAULT_TEAM = "ORVANE2007";
// The stand-in keeps going until it is stopped, and gives up on a trainer
// that says nothing for this long.
const char * const STANDIN_CYCLES = "100000000";
const char * const STANDIN_SILENCE_MSEC = "60000";
const char * const STEP_PREFIX = "server::simulator_step=";
// What a player's command line may name in braces.
const std::string PLACEHOLDERS[] = {"host", "port", "team", "run", "seed"};

bool executable(const std::string & path) {
    return !path.empty() && ::access(path.c_str(), X_OK) == 0;
}

// The program `name` on PATH; empty when it is not there.
std::string onPath(const std::string & name) {
    // An unset PATH finds nothing.
    const char * path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    std::size_t begin = 0;
    // The condition lets the segment after the last ':' be tried; begin then passes size() and the
    // loop ends.
    while (begin <= dirs.size()) {
        std::size_t end = dirs.find(':', begin);
        if (end == std::string::npos) end = dirs.size();
        const std::string candidate = dirs.substr(begin, end - begin) + "/" + name;
        // Empty segments, as in "/usr/bin::/bin" or a trailing ':', are skipped rather than read
        // as the current folder.
        if (end > begin && executable(candidate)) return candidate;
        begin = end + 1;
    }
    return "";
}

std::string padded(int run) {
    char text[16];
    // At least three digits, so folders sort by run: 7 gives "007", 1234 stays "1234".
    std::snprintf(text, sizeof(text), "%03d", run);
    return text;
}

}  // namespace

const char * const RunPlan::HOST = "127.0.0.1";

std::string programDirectory() {
    char path[PATH_MAX];
    // readlink writes no terminating NUL, so only the n bytes it reports are used; a failure falls
    // back to the current folder.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0) return ".";
    const std::string exe(path, static_cast<std::size_t>(n));
    const std::size_t slash = exe.rfind('/');
    return slash == std::string::npos ? "." : exe.substr(0, slash);
}

std::string siblingProgram(const std::string & dir, const std::string & name) {
    const std::string built = dir + "/" + name;
    std::string installed = dir + "/vesk-" + name;
    for (char & c : installed) c = c == '_' ? '-' : c;
    // The build name is chosen whenever it is executable, or when the installed name is not
    // either, so a program found nowhere is reported under its build name.
    return executable(built) || !executable(installed) ? built : installed;
}

std::string absolutePath(const std::string & path) {
    if (!path.empty() && path[0] == '/') return path;
    char cwd[PATH_MAX];
    // If getcwd fails, the relative path is returned unchanged.
    if (::getcwd(cwd, sizeof(cwd)) == nullptr) return path;
    return std::string(cwd) + "/" + path;
}

bool RunPlan::prepare(const CampaignOptions & options, const std::string & program_dir,
                      std::ostream & err) {
    M_options = options;
    M_program_dir = program_dir;
    M_out = absolutePath(options.out);
    M_team = options.drillValue("team_name", DEFAULT_TEAM);
    // PATH is searched only when no explicit path was given.
    const std::string found = options.simulator_path.empty() ? onPath(REAL_SIMULATOR) : "";
    const std::string real = options.simulator_path.empty() ? found : options.simulator_path;
    M_real = options.simulator == "real" || (options.simulator == "auto" && executable(real));
    if (M_real && !executable(real)) {
        err << "drill_campaign: no real simulator: " << REAL_SIMULATOR
            << " is not on PATH and --simulator_path names none\n";
        return false;
    }
    M_simulator_path = M_real ? real
                       : options.simulator == "standin" && !options.simulator_path.empty()
                           ? options.simulator_path
                           : siblingProgram(program_dir, "standin_simulator");
    M_simulator_choice.clear();
    if (options.simulator == "auto") {
        M_simulator_choice = M_real ? options.simulator_path.empty()
                                          ? "auto found rcssserver on PATH"
                                          : "auto: --simulator_path names it"
                                    : "auto found no rcssserver on PATH";
    }
    // Each argument is checked here, so simulatorCommand never has to translate one it cannot
    // read.
    if (!M_real && !standinTakes(options.simulator_args, "--simulator_arg", err)) return false;
    M_players.clear();
    for (const PlayerOption & option : options.players) {
        // words stays empty until preparePlayer splits the command.
        Player player{option.name, {}, option.simulator_args};
        if (!preparePlayer(option, &player, err)) return false;
        M_players.push_back(player);
    }
    return true;
}

bool RunPlan::standinTakes(const std::vector<std::string> & args, const std::string & option,
                           std::ostream & err) const {
    for (const std::string & arg : args) {
        if (standinArg(arg).empty()) {
            err << "drill_campaign: the stand-in simulator takes no " << option << " \"" << arg
                << "\"\n";
            return false;
        }
    }
    return true;
}

bool RunPlan::preparePlayer(const PlayerOption & option, Player * player,
                            std::ostream & err) const {
    const std::string prefix = option.name.empty() ? "" : " " + option.name;
    if (!M_real && !standinTakes(option.simulator_args, "--player_simulator_arg", err)) {
        return false;
    }
    std::string error;
    // An empty command is not split and leaves words empty; the checks below decide whether that
    // is allowed.
    if (!option.command.empty() && !splitCommandWords(option.command, &player->words, &error)) {
        err << "drill_campaign: --player" << prefix << ": " << error << "\n";
        return false;
    }
    // The stand-in has no player port: a player started beside it would
    // connect nowhere while its own chasers were measured.
    if (!M_real && !player->words.empty()) {
        err << "drill_campaign: the stand-in simulator has no player port, so --player"
            << (option.name.empty() ? "" : " " + option.name + "=COMMAND")
            << " needs the real simulator"
            << (M_options.simulator == "auto" ? " (auto found no rcssserver on PATH)"
                                              : " (--simulator real)")
            << "\n";
        return false;
    }
    if (M_real && player->words.empty()) {
        err << "drill_campaign: the real simulator has no players of its own: give --player"
            << (option.name.empty() ? "" : " " + option.name + "=COMMAND") << "\n";
        return false;
    }
    return checkPlaceholders(player->words, "--player" + prefix, err);
}

bool RunPlan::checkPlaceholders(const std::vector<std::string> & words, const std::string & option,
                                std::ostream & err) {
    const std::vector<std::string> names = placeholderNames(words);
    for (const std::string & name : names) {
        if (std::find(std::begin(PLACEHOLDERS), std::end(PLACEHOLDERS), name) ==
            std::end(PLACEHOLDERS)) {
            err << "drill_campaign: " << option << ": unknown placeholder {" << name
                << "}; the known ones are {host} {port} {team} {run} {seed}\n";
            return false;
        }
    }
    // Every run has ports of its own: a player not told his cannot find his
    // simulator (still allowed, for a wrapper that reads them elsewhere).
    if (!words.empty() && std::find(names.begin(), names.end(), "port") == names.end()) {
        err << "drill_campaign: warning: " << option
            << " has no {port}: the player cannot find his run's simulator\n";
    }
    return true;
}

std::vector<int> RunPlan::runs() const {
    std::vector<int> result;
    // Run numbers go from 0 to runs-1, and this shard keeps only its own.
    for (int run = 0; run < M_options.runs; ++run) {
        if (M_options.inShard(run)) result.push_back(run);
    }
    return result;
}

std::vector<RunUnit> RunPlan::units() const {
    std::vector<RunUnit> result;
    for (int run : runs()) {
        // Run-major, matching RunUnit's ordering: with two players and runs {0,2} the units are
        // (0,0) (1,0) (0,2) (1,2).
        for (int player = 0; player < playerCount(); ++player) result.push_back({player, run});
    }
    return result;
}

std::string RunPlan::resultsDirOf(int player) const {
    return namedPlayers() ? M_out + "/" + playerName(player) : M_out;
}

std::string RunPlan::dirOf(const RunUnit & unit) const {
    // Example: player "a" with named players and run 7 gives OUT/a/run-007.
    return resultsDirOf(unit.player) + "/run-" + padded(unit.run);
}

std::string RunPlan::prefixOf(int player) const {
    return namedPlayers() ? playerName(player) + ": " : "";
}

RunSetup RunPlan::setup(const RunUnit & unit, const PortTriple & ports) const {
    const int run = unit.run;
    RunSetup setup;
    setup.unit = unit;
    setup.seed = seedOf(run);
    // dir, ports and seed are filled in before the command builders run, because both of them read
    // these fields from setup.
    setup.dir = dirOf(unit);
    setup.ports = ports;
    // stats_file must be set before trainerCommand, which passes it to the trainer.
    setup.stats_file = setup.dir + "/stats.jsonl";
    setup.simulator = simulatorCommand(setup);
    // Points the real simulator at the run's folder for its configuration files, which RunFolder
    // later clears between attempts.
    if (M_real) setup.simulator_env.push_back("RCSS_CONF_DIR=" + setup.dir);
    setup.player =
        fillPlaceholders(M_players.at(unit.player).words, {{"host", HOST},
                                                           {"port", std::to_string(ports.player)},
                                                           {"team", M_team},
                                                           {"run", std::to_string(run)},
                                                           {"seed", std::to_string(setup.seed)}});
    setup.trainer = trainerCommand(setup);
    return setup;
}

std::vector<std::string> RunPlan::simulatorCommand(const RunSetup & setup) const {
    const bool synch = M_options.synch == "on";
    const bool game_logs = M_options.game_logs == "on";
    std::vector<std::string> words = {M_simulator_path};
    if (M_real) {
        // Each run's three ports and seed go to the real simulator as settings, and its logs go
        // into the run's folder.
        const std::vector<std::string> settings = {
            "server::port=" + std::to_string(setup.ports.player),
            "server::coach_port=" + std::to_string(setup.ports.trainer),
            "server::olcoach_port=" + std::to_string(setup.ports.coach),
            "server::coach=true",
            std::string("server::synch_mode=") + (synch ? "true" : "false"),
            std::string("server::game_logging=") + (game_logs ? "true" : "false"),
            "server::text_logging=false",
            "server::game_log_dir=" + setup.dir,
            "server::text_log_dir=" + setup.dir,
            "player::random_seed=" + std::to_string(setup.seed),
        };
        // Campaign-wide arguments come after the fixed settings, and the player's own arguments
        // come last.
        words.insert(words.end(), settings.begin(), settings.end());
        words.insert(words.end(), M_options.simulator_args.begin(), M_options.simulator_args.end());
        const std::vector<std::string> & own = M_players.at(setup.unit.player).simulator_args;
        words.insert(words.end(), own.begin(), own.end());
        return words;
    }
    const std::vector<std::string> settings = {"--host",       HOST,
                                               "--port",       std::to_string(setup.ports.trainer),
                                               "--seed",       std::to_string(setup.seed),
                                               "--cycles",     STANDIN_CYCLES,
                                               "--silence-ms", STANDIN_SILENCE_MSEC,
                                               "--left-team",  M_team};
    words.insert(words.end(), settings.begin(), settings.end());
    if (synch) words.push_back("--synch");
    if (game_logs) {
        // The stand-in's log of what happened, cycle by cycle.
        words.push_back("--truth");
        words.push_back(setup.dir + "/truth.jsonl");
    }
    // prepare() has already rejected any argument that translates to an empty string.
    for (const std::string & arg : M_options.simulator_args) words.push_back(standinArg(arg));
    for (const std::string & arg : M_players.at(setup.unit.player).simulator_args) {
        words.push_back(standinArg(arg));
    }
    return words;
}

std::vector<std::string> RunPlan::trainerCommand(const RunSetup & setup) const {
    std::vector<std::string> words = {siblingProgram(M_program_dir, "trainer"),
                                      "--host",
                                      HOST,
                                      "--port",
                                      std::to_string(setup.ports.trainer),
                                      "--random_seed",
                                      std::to_string(setup.seed),
                                      "--trials",
                                      std::to_string(M_options.trials),
                                      "--stats_file",
                                      setup.stats_file};
    // Each drill option is passed on as a "--key value" pair after the fixed options.
    for (const auto & option : M_options.drill) {
        words.push_back("--" + option.first);
        words.push_back(option.second);
    }
    return words;
}

std::string RunPlan::standinArg(const std::string & arg) {
    // The real simulator's cycle length is the stand-in's --cycle-ms.
    if (arg.compare(0, std::string(STEP_PREFIX).size(), STEP_PREFIX) == 0) {
        return "--cycle-ms=" + arg.substr(std::string(STEP_PREFIX).size());
    }
    // Arguments starting with "--" pass through unchanged; anything else, such as another
    // "server::" setting, yields the empty string that standinTakes rejects.
    return arg.compare(0, 2, "--") == 0 ? arg : "";
}

}  // namespace campaign
