#include "tools/standin_simulator/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace standin {

namespace {

const char * const USAGE =
    "Usage: standin_simulator [options]\n"
    "A small stand-in for the soccer simulator's trainer port, for tests and demos.\n"
    "\n"
    "  --host ADDR            address to bind (default 127.0.0.1)\n"
    "  --port N               trainer port; 0 picks a free one (default 6001).\n"
    "                         The port is printed on the first line of standard output.\n"
    "  --cycle-ms N           length of a cycle in milliseconds (default 100)\n"
    "  --cycles N             cycles of the clock from the trainer's init to time_over;\n"
    "                         cycles in which the play mode stops the time count too\n"
    "                         (default 6000)\n"
    "  --synch                synchronous mode: (think) after each see_global, then\n"
    "                         wait for (done)\n"
    "  --think-timeout-ms N   longest wait for (done) in synchronous mode (default 1250)\n"
    "  --kick-off-wait N      kick off by itself N cycles after the init, if still\n"
    "                         before kick-off at time 0; 0 waits for (start) or a mode\n"
    "                         change (default 20)\n"
    "  --left-team NAME       left team name (default ORVANE2007)\n"
    "  --left-count N         left players, 0..11 (default 3)\n"
    "  --left-goalie          left player 1 is the goalie\n"
    "  --right-team NAME      right team name (default Opp)\n"
    "  --right-count N        right players, 0..11 (default 2)\n"
    "  --right-goalie         right player 1 is the goalie\n"
    "  --ball-rand R          ball noise, 0 for none (default 0.05)\n"
    "  --seed N               seed of the noise (default 1)\n"
    "  --record FILE          write every command received, with its cycle, to FILE\n"
    "  --silence-ms N         exit after N milliseconds without a message (default 30000)\n"
    "  --chasers LIST         players who run to the ball, such as l1,l3,r2, or none\n"
    "                         (default l1); the others stand where they are put, as\n"
    "                         passive players do. A ball that ends a step within\n"
    "                         player_size + ball_size of any player bounces back\n"
    "                         off him, and he has touched it\n"
    "  --chaser-stop DIST     a chaser the trainer has moved halts DIST metres from\n"
    "                         the ball; before that, and by default, at half his own\n"
    "                         type's kickable area, so that a drill waiting for a\n"
    "                         player with the ball in reach can start\n"
    "  --chaser-kick SPEED    a chaser with the ball strictly within his type's\n"
    "                         kickable area kicks it at this speed towards the goal\n"
    "                         his team attacks; 0 for none (default 0)\n"
    "  --chaser-speed FRACTION\n"
    "                         a chaser runs at most FRACTION of his own type's top\n"
    "                         speed (player_speed_max), 0 < FRACTION <= 1 (default 1)\n"
    "  --goals                a ball over a goal line is a goal: the referee announces\n"
    "                         it, then all go to kick-off places and the other side\n"
    "                         kicks off\n"
    "  --referee              the referee is on, as with coach_w_referee: goals as\n"
    "                         with --goals, and a ball whose centre is more than\n"
    "                         0.085 beyond a side or goal line is called in the same\n"
    "                         step by the side that touched it last (a chaser's\n"
    "                         kick, or a player it ran into). Over a side line,\n"
    "                         untouched: a drop ball, drop_ball then play_on, play\n"
    "                         going on; touched: kick_in_l/r against the toucher.\n"
    "                         Over a goal line outside the goal (judged there even\n"
    "                         when the ball also crossed a side line): corner_kick\n"
    "                         for the attackers when the defenders touched it last,\n"
    "                         otherwise goal_kick for the defenders. The ball rests\n"
    "                         on the side line where the step left it (x kept, at\n"
    "                         most 52.5), at the corner (51.5, 33) or at the goal\n"
    "                         area's corner (47, 9.16); the players of the side the\n"
    "                         call went against (both sides for a drop ball) within\n"
    "                         9.45 m of it step straight back to 9.45 m. Every\n"
    "                         play-mode change but to play_on forgets the toucher,\n"
    "                         the referee's own calls included; the trainer's ball\n"
    "                         move does not. Heard only with ear on. The server\n"
    "                         parameters then say coach_w_referee 1, coach 0.\n"
    "  --truth FILE           write what really happened to FILE, one JSON object\n"
    "                         per line, each flushed at once (see below)\n"
    "  --listen-delay-ms N    print the port, then leave it closed for N milliseconds\n"
    "                         before listening, as a simulator started late (default 0)\n"
    "  --help                 print this help\n"
    "\n"
    "Ground truth (--truth): every line has \"kind\" and \"time\" (the cycle).\n"
    "  cycle              after each step, before the sight: \"play_mode\",\n"
    "                     \"ball\" {x, y, vx, vy}, \"players\" [{side (\"l\"/\"r\"),\n"
    "                     team, unum, type, kickable_area, x, y}]\n"
    "  move_ball          the trainer moved the ball: x, y, vx, vy\n"
    "  move_player        the trainer moved a player: side, team, unum, x, y\n"
    "  change_mode        the trainer changed the play mode: play_mode\n"
    "  change_player_type the trainer asked for a type: team, unum, type,\n"
    "                     result (\"ok\", \"no_team_found\",\n"
    "                     \"out_of_range_player_type\", \"no_such_player\")\n"
    "  referee            a referee text, heard or not: text\n"
    "  touch              a player touched the ball in the step: side, team,\n"
    "                     unum, how (\"kick\" or \"collision\")\n"
    "Commands run between two steps carry the time of the cycle before them.\n"
    "\n"
    "Exit status: 0 after time_over, 1 on a bad option or socket error,\n"
    "2 after a silence or when the trainer keeps missing (done).\n";

// Accepts only a whole base-10 number in [min, max], both ends included. errno catches values
// beyond the range of long, and end must reach the terminator, so "12abc" and "" both fail.
// *result is written only on success.
bool toLong(const std::string & text, long min, long max, long * result) {
    if (text.empty()) {
        return false;
    }
    errno = 0;
    char * end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max) {
        return false;
    }
    *result = v;
    return true;
}

// This is the real-number counterpart of toLong. isfinite rejects the "inf" and "nan" that strtod
// would otherwise accept, and both bounds are inclusive, so "1.0" passes for ball-rand.
bool toDouble(const std::string & text, double min, double max, double * result) {
    if (text.empty()) {
        return false;
    }
    char * end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v) || v < min || v > max) {
        return false;
    }
    *result = v;
    return true;
}

// A team name travels bare inside parenthesised messages.
const char * const VALUE_OPTIONS[] = {
    "host",      "port",         "cycle-ms",   "cycles",      "think-timeout-ms", "kick-off-wait",
    "left-team", "right-team",   "left-count", "right-count", "ball-rand",        "seed",
    "record",    "silence-ms",   "chasers",    "chaser-kick", "listen-delay-ms",  "chaser-stop",
    "truth",     "chaser-speed",
};

// This is a linear search over VALUE_OPTIONS. A name missing from that list is reported as unknown
// by parse, even when set has a branch for it.
bool isValueOption(const std::string & name) {
    for (const char * option : VALUE_OPTIONS) {
        if (name == option) {
            return true;
        }
    }
    return false;
}

// Names of 1 to 15 characters pass, and each character must be printable ASCII other than the
// blank, a parenthesis or the double quote. So "Team A", "(x)" and a 16-character name all fail.
bool validTeamName(const std::string & name) {
    if (name.empty() || name.size() > 15) {
        return false;
    }
    for (char c : name) {
        if (std::strchr(" \t\r\n()\"", c) != nullptr || c < ' ' || c > '~') {
            return false;
        }
    }
    return true;
}

}  // namespace

// Each default here must agree with USAGE. M_chaser_stop starts negative, and since set only
// stores values in [0, 10], a negative value can only mean that --chaser-stop was never given.
Options::Options()
    : M_help(false),
      M_host("127.0.0.1"),
      M_port(6001),
      M_cycle_msec(100),
      M_cycles(6000),
      M_synch(false),
      M_think_timeout_msec(1250),
      M_kick_off_wait(20),
      M_left_team("ORVANE2007"),
      M_right_team("Opp"),
      M_left_count(3),
      M_right_count(2),
      M_left_goalie(false),
      M_right_goalie(false),
      M_ball_rand(0.05),
      M_seed(1),
      M_silence_msec(30000),
      M_chaser_kick(0.0),
      M_chaser_stop(-1.0),
      M_chaser_speed(1.0),
      M_goals(false),
      M_referee(false),
      M_listen_delay_msec(0) {}

bool Options::parse(int argc, const char * const * argv, std::ostream & err) {
    // The loop starts at 1 to skip the program name. i also moves forward inside the loop when a
    // value is taken from the next argument.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Every argument must begin with "--", so a stray value such as "5" that does not follow a
        // value option is rejected here.
        if (arg.compare(0, 2, "--") != 0) {
            err << "standin_simulator: unexpected argument [" << arg << "]\n";
            return false;
        }
        arg.erase(0, 2);
        // Switches are ORed in, so repeating one changes nothing. "--goals=1" does not match here;
        // after the split at '=' it is rejected as unknown, because "goals" is not a value option.
        if (arg == "goals" || arg == "referee") {
            M_goals = M_goals || arg == "goals";
            M_referee = M_referee || arg == "referee";
            continue;
        }
        if (arg == "help" || arg == "synch" || arg == "left-goalie" || arg == "right-goalie") {
            M_help = M_help || arg == "help";
            M_synch = M_synch || arg == "synch";
            M_left_goalie = M_left_goalie || arg == "left-goalie";
            M_right_goalie = M_right_goalie || arg == "right-goalie";
            continue;
        }
        std::string value;
        // Only the first '=' splits, so "--record=a=b" gives the file name "a=b". "--port=" gives
        // an empty value, which set then rejects.
        const std::string::size_type eq = arg.find('=');
        if (eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.erase(eq);
        }
        if (!isValueOption(arg)) {
            err << "standin_simulator: unknown option [--" << arg << "]\n";
            return false;
        }
        // Without '=', the next argument is the value whatever it looks like, so "--host --synch"
        // sets the host to "--synch".
        if (eq == std::string::npos) {
            if (i + 1 >= argc) {
                err << "standin_simulator: option [--" << arg << "] needs a value\n";
                return false;
            }
            value = argv[++i];
        }
        // A value option given twice keeps the last valid value.
        if (!set(arg, value, err)) {
            return false;
        }
    }
    // Team names are compared only once every option is read. So "--left-team X --right-team X
    // --right-count 0" passes, whatever the order of the options.
    return checkTeams(err);
}

// Handles one option that parse has already found in VALUE_OPTIONS, so the final else is reached
// only by silence-ms. A new option needs both an entry in that list and its own branch above the
// else.
bool Options::set(const std::string & name, const std::string & value, std::ostream & err) {
    long n = 0;
    bool ok = true;
    if (name == "host") {
        M_host = value;
        ok = !value.empty();
    } else if (name == "port") {
        // Port 0 is accepted; the help text gives it the meaning of picking a free port.
        ok = toLong(value, 0, 65535, &n);
        M_port = static_cast<int>(n);
    } else if (name == "cycle-ms") {
        ok = toLong(value, 1, 60000, &n);
        M_cycle_msec = static_cast<int>(n);
    } else if (name == "cycles") {
        // cycles is the only long setting and is read straight into its member, which is left
        // unchanged on failure.
        ok = toLong(value, 1, 100000000, &M_cycles);
    } else if (name == "think-timeout-ms") {
        ok = toLong(value, 1, 600000, &n);
        M_think_timeout_msec = static_cast<int>(n);
    } else if (name == "kick-off-wait") {
        ok = toLong(value, 0, 100000000, &n);
        M_kick_off_wait = static_cast<int>(n);
    } else if (name == "left-team" || name == "right-team") {
        // The name is stored before its check, and ok then reports a bad one, such as "Team A".
        ok = validTeamName(value);
        (name == "left-team" ? M_left_team : M_right_team) = value;
    } else if (name == "left-count" || name == "right-count") {
        // Either count may be 0, which leaves that side empty and also relaxes checkTeams.
        ok = toLong(value, 0, 11, &n);
        (name == "left-count" ? M_left_count : M_right_count) = static_cast<int>(n);
    } else if (name == "ball-rand") {
        ok = toDouble(value, 0.0, 1.0, &M_ball_rand);
    } else if (name == "seed") {
        // Seeds 0 to 4294967295 are accepted and kept as unsigned long.
        ok = toLong(value, 0, 4294967295L, &n);
        M_seed = static_cast<unsigned long>(n);
    } else if (name == "record") {
        M_record_file = value;
        ok = !value.empty();
    } else if (name == "chasers") {
        // ChaserList::parse decides whether the list is valid, and a false return is reported like
        // any other bad value.
        ok = M_chasers.parse(value);
    } else if (name == "chaser-stop") {
        // The lower bound of 0 means a stored stop distance is never negative, unlike the default.
        ok = toDouble(value, 0.0, 10.0, &M_chaser_stop);
    } else if (name == "truth") {
        M_truth_file = value;
        ok = !value.empty();
    } else if (name == "chaser-speed") {
        ok = toDouble(value, 0.0, 1.0, &M_chaser_speed) && M_chaser_speed > 0.0;
    } else if (name == "chaser-kick") {
        // 0 is allowed here and means that chasers never kick.
        ok = toDouble(value, 0.0, 10.0, &M_chaser_kick);
    } else if (name == "listen-delay-ms") {
        ok = toLong(value, 0, 600000, &n);
        M_listen_delay_msec = static_cast<int>(n);
    } else {  // silence-ms
        // The silence limit runs from 1 ms to 86400000 ms, one day.
        ok = toLong(value, 1, 86400000, &n);
        M_silence_msec = static_cast<int>(n);
    }
    if (!ok) {
        // One message names both the option and the rejected text, for example "bad value for
        // --port [70000]".
        err << "standin_simulator: bad value for --" << name << " [" << value << "]\n";
    }
    return ok;
}

// Two teams may share a name only when one side has no players. With counts of 3 and 2 and both
// teams named Opp, this check fails.
bool Options::checkTeams(std::ostream & err) const {
    if (M_left_count > 0 && M_right_count > 0 && M_left_team == M_right_team) {
        err << "standin_simulator: both teams are named [" << M_left_team << "]\n";
        return false;
    }
    return true;
}

void Options::printHelp(std::ostream & os) {
    os << USAGE;
}

}  // namespace standin
