/*
 * Reads drill_campaign's command line into CampaignOptions. Each argument must be --NAME, with its
 * value after '=' or in the next argument; only the flags help, dry_run and force take none. Names
 * are checked against the campaign's own options and a list of drill options. Own options go into
 * their fields with range checks; drill options are kept in order as name/value pairs to hand to
 * each trainer. After all arguments, checkPlayers ties --player_simulator_arg values to named
 * players and makes sure one player exists.
 */
#include "program/campaign/campaign_options.h"

#include <cerrno>
#include <cstdlib>
#include <thread>

namespace campaign {

namespace {

// The trainer's drill and connection options a campaign hands on unchanged.
const char * const DRILL_OPTIONS[] = {
    "trial_cycles",
    "adapt",
    "adapt_precision",
    "team_name",
    "version",
    "shot_speed_min",
    "shot_speed_max",
    "player_type",
    "log_commands",
    "use_ear",
    "compression",
    "server_wait_seconds",
    "player_wait_seconds",
};

// A linear search of DRILL_OPTIONS. Both known() and set() use it, so a name added to the list is
// accepted and stored with no check beyond a non-empty value.
bool isDrillOption(const std::string & name) {
    for (const char * option : DRILL_OPTIONS) {
        if (name == option) return true;
    }
    return false;
}

// Accepts only text that is entirely one base-10 number within [min, max]. For example, "12x"
// stops at 'x', so *end is not the terminator and the text is refused; "99999999999999999999" sets
// errno to ERANGE. *result is untouched on failure.
bool toLong(const std::string & text, long min, long max, long * result) {
    // Empty text would otherwise pass, because strtol reads nothing, end points at the terminator
    // and the value is 0.
    if (text.empty()) return false;
    // strtol reports overflow only through errno, so errno is cleared first.
    errno = 0;
    char * end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    *result = v;
    return true;
}

// Every caller's max fits in an int, so the narrowing keeps the value.
bool toInt(const std::string & text, long min, long max, int * result) {
    long v = 0;
    if (!toLong(text, min, max, &v)) return false;
    *result = static_cast<int>(v);
    return true;
}

// "I/N" with 0 <= I < N.
bool toShard(const std::string & text, int * index, int * count) {
    // "2/5" gives index 2 and count 5. "5/5" fails because the index must be below the count, and
    // "1/0" fails on the count's lower bound of 1. Only the first slash splits, so "1/2/3" leaves
    // "2/3" for the count, which toInt refuses. The index may already be written when a later
    // check fails.
    const std::string::size_type slash = text.find('/');
    if (slash == std::string::npos) return false;
    return toInt(text.substr(0, slash), 0, 1000000, index) &&
           toInt(text.substr(slash + 1), 1, 1000000, count) && *index < *count;
}

}  // namespace

// Keeps the last match, so a drill option given twice takes its later value; fallback is returned
// when the option was never given.
std::string CampaignOptions::drillValue(const std::string & name,
                                        const std::string & fallback) const {
    std::string value = fallback;
    for (const auto & option : drill) {
        if (option.first == name) value = option.second;
    }
    return value;
}

// Stops at the first bad argument with one line on err. Fields set by earlier arguments keep their
// values.
bool CampaignOptions::parse(const std::vector<std::string> & args, std::ostream & err) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        if (name.compare(0, 2, "--") != 0) {
            err << "drill_campaign: argument \"" << name << "\": no option takes it\n";
            return false;
        }
        name.erase(0, 2);
        // The flags take no value and are only ever switched on, so repeating one changes nothing.
        if (name == "help" || name == "dry_run" || name == "force") {
            help = help || name == "help";
            dry_run = dry_run || name == "dry_run";
            force = force || name == "force";
            continue;
        }
        std::string value;
        // "--name=value" splits at the first '=', so the value itself may contain '='. An empty
        // value after '=' still reaches set(), which then judges it.
        const std::string::size_type eq = name.find('=');
        if (eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.erase(eq);
        }
        // The name is checked before a value is taken, so an unknown option does not swallow the
        // next argument.
        if (!known(name)) {
            err << "drill_campaign: unknown option --" << name << "\n";
            return false;
        }
        // Without '=', the next argument is the value whatever it looks like, so "--out --runs"
        // sets out to "--runs".
        if (eq == std::string::npos && i + 1 < args.size()) {
            value = args[++i];
        } else if (eq == std::string::npos) {
            err << "drill_campaign: option --" << name << " needs a value\n";
            return false;
        }
        if (!set(name, value)) {
            // For --player, the reason PlayerOption::parse left in M_player_error is shown in
            // place of the generic message, when it left one.
            const bool player_error = name == "player" && !M_player_error.empty();
            err << "drill_campaign: option --" << name << ": "
                << (player_error ? M_player_error : "\"" + value + "\" is not a good value")
                << "\n";
            return false;
        }
    }
    // Runs after every argument, so a --player_simulator_arg may come before the --player it
    // names.
    if (!checkPlayers(err)) return false;
    // set() bounds --jobs to 1..1024, so jobs cannot be 0 from that option. When it is 0, it is
    // filled from hardware_concurrency, which returns 0 when the count is unknown; hence the
    // fallback to 1.
    if (jobs == 0) {
        const unsigned cores = std::thread::hardware_concurrency();
        jobs = cores > 0 ? static_cast<int>(cores) : 1;
    }
    return true;
}

// A single player may stay unnamed. With two or more, each name must be non-empty and must differ
// from every earlier one.
bool CampaignOptions::checkPlayers(std::ostream & err) {
    if (players.size() > 1) {
        for (std::size_t i = 0; i < players.size(); ++i) {
            if (players[i].name.empty()) {
                err << "drill_campaign: with two or more --player, each is named: --player "
                       "NAME=COMMAND\n";
                return false;
            }
            for (std::size_t j = 0; j < i; ++j) {
                if (players[j].name == players[i].name) {
                    err << "drill_campaign: two players are named " << players[i].name << "\n";
                    return false;
                }
            }
        }
    }
    // Each stored argument goes to the player of that name, in the order the arguments were given.
    // An unnamed player can never be chosen, because an empty name is skipped.
    for (const auto & arg : M_player_simulator_args) {
        PlayerOption * found = nullptr;
        for (PlayerOption & player : players) {
            if (!player.name.empty() && player.name == arg.first) found = &player;
        }
        if (found == nullptr) {
            err << "drill_campaign: option --player_simulator_arg: no --player is named "
                << arg.first << "\n";
            return false;
        }
        found->simulator_args.push_back(arg.second);
    }
    // Cleared so that a second call does not hand out the same arguments again.
    M_player_simulator_args.clear();
    // With no --player, one default PlayerOption is added, so after success players holds at least
    // one entry.
    if (players.empty()) players.emplace_back();
    return true;
}

// Decides only whether a name exists; set() judges the value. help, dry_run and force are handled
// before this and are not listed.
bool CampaignOptions::known(const std::string & name) {
    static const char * const OWN[] = {
        "runs",        "trials",  "jobs",           "out",           "random_seed",
        "simulator",   "synch",   "simulator_path", "simulator_arg", "player",
        "run_timeout", "retries", "shard",          "game_logs",     "player_simulator_arg",
    };
    for (const char * own : OWN) {
        if (name == own) return true;
    }
    return isDrillOption(name);
}

// Returns whether the value is good; parse() turns a false into its error line, naming the option
// and the value.
bool CampaignOptions::set(const std::string & name, const std::string & value) {
    if (name == "runs") return toInt(value, 1, 100000, &runs);
    if (name == "trials") return toInt(value, 1, 100000000, &trials);
    if (name == "jobs") return toInt(value, 1, 1024, &jobs);
    if (name == "random_seed") return toLong(value, 0, 2000000000, &random_seed);
    if (name == "run_timeout") return toInt(value, 0, 100000000, &run_timeout);
    if (name == "retries") return toInt(value, 0, 100, &retries);
    if (name == "shard") return toShard(value, &shard_index, &shard_count);
    if (name == "simulator") {
        simulator = value;
        return value == "auto" || value == "real" || value == "standin";
    }
    if (name == "synch" || name == "game_logs") {
        (name == "synch" ? synch : game_logs) = value;
        return value == "on" || value == "off";
    }
    if (name == "out" || name == "simulator_path") {
        (name == "out" ? out : simulator_path) = value;
        return !value.empty();
    }
    if (name == "player") {
        // Each --player appends an entry before parsing it, so the players keep their command-line
        // order.
        players.emplace_back();
        return PlayerOption::parse(value, &players.back(), &M_player_error);
    }
    if (name == "player_simulator_arg") {
        std::string player_name;
        std::string arg;
        // Takes the form NAME=A with A non-empty. The pair is only stored here and is matched to a
        // player in checkPlayers, once every --player is known.
        if (!PlayerOption::splitName(value, &player_name, &arg) || arg.empty()) return false;
        M_player_simulator_args.emplace_back(player_name, arg);
        return true;
    }
    if (name == "simulator_arg") {
        simulator_args.push_back(value);
        return !value.empty();
    }
    // Drill options are appended, not replaced; drillValue reads the last one.
    if (isDrillOption(name)) {
        drill.emplace_back(name, value);
        return !value.empty();
    }
    return false;
}

// The defaults shown are streamed from the DEFAULT_ constants, so the text follows those
// constants.
void CampaignOptions::printHelp(std::ostream & os) {
    os << "Usage: drill_campaign [options]\n"
          "       drill_campaign merge DIR... --out DIR [--partial]\n"
          "Runs the drill many times, in parallel, each run against a simulator of its\n"
          "own, and leaves in one folder the runs, their merged records (stats.jsonl),\n"
          "their summary (summary.txt) and their picture (report.svg).\n"
          "\n"
          "Campaign options:\n"
          "  --runs N             runs of the drill (default "
       << DEFAULT_RUNS
       << ")\n"
          "  --trials M           trials in each run (default "
       << DEFAULT_TRIALS
       << ")\n"
          "  --jobs J             runs at once (default: the number of cores)\n"
          "  --out DIR            the campaign's folder (default "
       << DEFAULT_OUT
       << "); while one\n"
          "                       campaign or merge uses it, another is refused\n"
          "  --random_seed S      run i (from 0) has the seed S + i (default "
       << DEFAULT_RANDOM_SEED
       << ")\n"
          "  --simulator KIND     auto, real or standin (default "
       << DEFAULT_SIMULATOR
       << "): auto takes\n"
          "                       the real simulator when rcssserver is on PATH or\n"
          "                       --simulator_path names it, else the stand-in, and\n"
          "                       says which and why on its first line\n"
          "  --simulator_path P   the simulator program (default: found)\n"
          "  --simulator_arg A    one more argument for every simulator, such as\n"
          "                       server::simulator_step=20 (may be repeated)\n"
          "  --synch on|off       the simulator's synchronous mode (default "
       << DEFAULT_SYNCH
       << "):\n"
          "                       on, a player must answer every (think) with (done)\n"
          "  --game_logs on|off   keep each run's game log in its folder, named by every\n"
          "                       merged record (var game_log; default "
       << DEFAULT_GAME_LOGS
       << ")\n"
          "  --player CMD         the player's command line, run without a shell, with\n"
          "                       {host} {port} {team} {run} {seed} replaced (any other\n"
          "                       {name} is refused); the real simulator only (default:\n"
          "                       none; the stand-in has no player port and its own\n"
          "                       chasers play)\n"
          "  --player NAME=CMD    a named player (may be repeated; NAME: 1 to 32\n"
          "                       letters, digits, - or _): every run is run\n"
          "                       once per player with the same seed, in DIR/NAME;\n"
          "                       two or more players must each be named; CMD is\n"
          "                       empty with the stand-in. The campaign ends by\n"
          "                       comparing each player with the first, trial by\n"
          "                       trial: DIR/compare-FIRST-NAME.txt and .svg\n"
          "  --player_simulator_arg NAME=A\n"
          "                       one more argument for the simulators of player\n"
          "                       NAME's runs, after every --simulator_arg (may be\n"
          "                       repeated)\n"
          "  --run_timeout SEC    a run that lasts longer fails; 0: no limit (default "
       << DEFAULT_RUN_TIMEOUT
       << ")\n"
          "  --retries K          run a failed run again up to K times (default "
       << DEFAULT_RETRIES
       << ");\n"
          "                       each attempt starts in an emptied run folder, the\n"
          "                       last one's files kept in its attempt-N/\n"
          "  --shard I/N          only the runs whose number is I modulo N (default 0/1)\n"
          "  --dry_run            print every run's command lines, start nothing\n"
          "  --force              start over when the folder holds another campaign\n"
          "                       (other settings, another --shard or fewer --runs)\n"
          "  --help               print this help\n"
          "\n"
          "Drill options, handed to every trainer run: --trial_cycles --adapt\n"
          "--adapt_precision --team_name --version --shot_speed_min --shot_speed_max\n"
          "--player_type --log_commands --use_ear --compression --server_wait_seconds\n"
          "--player_wait_seconds (the trainer's defaults when not given).\n"
          "\n"
          "A run completes only when its trainer ended well and its stats.jsonl holds\n"
          "one readable record per trial (fewer when --adapt speed with\n"
          "--adapt_precision ended it). The same command again runs anew a completed\n"
          "run whose records went missing, short or torn since; merge counts it failed.\n"
          "\n"
          "The first run says in one line, within seconds, whether the trained player\n"
          "(--team_name, number 1) came and play began, or what went wrong: \"first\n"
          "run: the team that connected is Alpha, not ORVANE2007: give --team_name\n"
          "Alpha\", no player connected, or play did not begin.\n"
          "\n"
          "Merge options (drill_campaign merge: the folders of the shards of one\n"
          "campaign, merged as one campaign's results):\n"
          "  --out DIR            the folder of the merged results, which merges again\n"
          "  --partial            merge though runs of the campaign are missing (they\n"
          "                       are named, and counted in summary.txt); without it a\n"
          "                       missing run refuses the merge\n"
          "\n"
          "Exit status: 0 when every run succeeded, 1 on a bad option, a folder in\n"
          "use or when a run failed (a merge: or is missing, without --partial).\n";
}

}  // namespace campaign
