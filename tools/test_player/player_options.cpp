/*
 * Parses the command line into PlayerOptions and prints the help. parse walks argv, takes each
 * option's value either after '=' or as the next argument, and hands it to set, which checks it
 * for that option and writes one error line on a bad value. --help stops parsing at once, and
 * --port and --team must both appear. roleName and setRole map Role values to the names used by
 * --role and back.
 */
#include "tools/test_player/player_options.h"

#include <arpa/inet.h>

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace test_player {

namespace {

const double MAX_POWER = 100.0;
const double MIN_DASH_POWER = -100.0;
const double MAX_SILENCE_SECONDS = 3600.0;
// The simulator takes team names of letters, digits, '-' and '_' up to 15.
const std::size_t MAX_TEAM_NAME = 15;

bool readDouble(const std::string & text, double * value) {
    char * end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    // The whole text must be a finite number, so '12x', '' and 'inf' are refused.
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(parsed)) return false;
    *value = parsed;
    return true;
}

bool readPort(const std::string & text, int * port) {
    double value = 0.0;
    // Ports go through readDouble, so '6000' and '6000.0' pass while '6000.5', '0' and '70000'
    // fail.
    if (!readDouble(text, &value) || value != std::floor(value) || value < 1 || value > 65535) {
        return false;
    }
    *port = static_cast<int>(value);
    return true;
}

// "X,Y" with both numbers.
bool readPoint(const std::string & text, Vec2 * point) {
    const std::size_t comma = text.find(',');
    // Splits at the first comma: '52.5,0' gives (52.5, 0), and '1,2,3' fails because '2,3' is not
    // one number.
    return comma != std::string::npos && readDouble(text.substr(0, comma), &point->x) &&
           readDouble(text.substr(comma + 1), &point->y);
}

bool validTeam(const std::string & team) {
    if (team.empty() || team.size() > MAX_TEAM_NAME) return false;
    for (const char c : team) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    }
    return true;
}

bool isIpv4(const std::string & host) {
    in_addr addr{};
    return ::inet_pton(AF_INET, host.c_str(), &addr) == 1;
}

}  // namespace

const char * roleName(Role role) {
    switch (role) {
        case Role::PASSIVE:
            return "passive";
        case Role::SEE_CHASER:
            return "see_chaser";
        case Role::FULL_CHASER:
            return "full_chaser";
        case Role::KICKER:
            return "kicker";
    }
    // Reached only by a value outside the four roles, which reads as passive.
    return "passive";
}

PlayerOptions::PlayerOptions()
    : M_help(false),
      M_host("127.0.0.1"),
      M_port(0),
      M_role(Role::PASSIVE),
      M_dash_power(DEFAULT_DASH_POWER),
      M_kick_to(DEFAULT_KICK_X, DEFAULT_KICK_Y),
      M_kick_power(DEFAULT_KICK_POWER),
      M_has_place(false),
      M_goalie(false),
      M_version(DEFAULT_VERSION),
      M_silence_seconds(DEFAULT_SILENCE_SECONDS),
      M_verbose(false) {}

bool PlayerOptions::parse(int argc, const char * const * argv, std::ostream & err) {
    // Options are read in order, so a repeated option keeps its last value.
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        if (name == "--help" || name == "-h") {
            M_help = true;
            // --help ends parsing at once and returns true, so later arguments, bad ones too, go
            // unchecked and the --port and --team check is skipped.
            return true;
        }
        // The two flags besides --help that take no value; --goalie=1 does not match here and
        // fails as an unknown option in set.
        if (name == "--goalie" || name == "--verbose") {
            (name == "--goalie" ? M_goalie : M_verbose) = true;
            continue;
        }
        // Any argument that does not start with -- is refused, so a stray value such as the one in
        // '--goalie yes' stops parsing.
        if (name.compare(0, 2, "--") != 0) {
            err << "test_player: unexpected argument '" << name << "' (see --help)\n";
            return false;
        }
        std::string value;
        const std::size_t equals = name.find('=');
        // --port=6000 and --port 6000 give the same result, and an empty value after '=' is passed
        // on and refused by every check in set.
        if (equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.erase(equals);
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            err << "test_player: " << name << " needs a value (see --help)\n";
            return false;
        }
        if (!set(name, value, err)) return false;
    }
    // readPort never yields 0, so a port of 0 means --port was never given.
    if (M_port == 0 || M_team.empty()) {
        err << "test_player: --port and --team are required (see --help)\n";
        return false;
    }
    return true;
}

bool PlayerOptions::set(const std::string & name, const std::string & value, std::ostream & err) {
    bool ok = true;
    if (name == "--host") {
        // The value is stored even when it is refused, but a false return makes parse fail at
        // once.
        ok = isIpv4(value);
        M_host = value;
    } else if (name == "--port") {
        ok = readPort(value, &M_port);
    } else if (name == "--team") {
        ok = validTeam(value);
        M_team = value;
    } else if (name == "--role") {
        ok = setRole(value);
    } else if (name == "--dash_power") {
        // A dash may be backward, from -100 to 100, while a kick runs only from 0 to 100.
        ok = readDouble(value, &M_dash_power) && M_dash_power >= MIN_DASH_POWER &&
             M_dash_power <= MAX_POWER;
    } else if (name == "--kick_to") {
        ok = readPoint(value, &M_kick_to);
    } else if (name == "--kick_power") {
        ok = readDouble(value, &M_kick_power) && M_kick_power >= 0.0 && M_kick_power <= MAX_POWER;
    } else if (name == "--place") {
        // M_has_place is set only by a point that parsed, and the same result decides ok.
        ok = M_has_place = readPoint(value, &M_place);
    } else if (name == "--version") {
        ok = readDouble(value, &M_version) && M_version >= 1.0;
    } else if (name == "--silence_seconds") {
        // Silence must be above 0 and at most an hour: 0.5 passes, while 0 and 3601 fail.
        ok = readDouble(value, &M_silence_seconds) && M_silence_seconds > 0.0 &&
             M_silence_seconds <= MAX_SILENCE_SECONDS;
    } else {
        err << "test_player: unknown option " << name << " (see --help)\n";
        return false;
    }
    if (!ok) err << "test_player: bad value '" << value << "' for " << name << " (see --help)\n";
    return ok;
}

bool PlayerOptions::setRole(const std::string & value) {
    // Names come from roleName, so --role accepts exactly the strings that roleName returns, such
    // as see_chaser and not see-chaser.
    for (const Role role : {Role::PASSIVE, Role::SEE_CHASER, Role::FULL_CHASER, Role::KICKER}) {
        if (value == roleName(role)) {
            M_role = role;
            return true;
        }
    }
    return false;
}

void PlayerOptions::printHelp(std::ostream & os) {
    os << "Usage: test_player --port PLAYER_PORT --team NAME [options]\n"
          "One player of a team on the simulator's player port, playing one role.\n"
          "  --host ADDR            the simulator's IPv4 address (default 127.0.0.1)\n"
          "  --port N               its player port (server::port)\n"
          "  --team NAME            letters, digits, '-' and '_', at most 15\n"
          "  --role ROLE            passive (default): answers and never moves;\n"
          "                         see_chaser: runs to the ball by its own see;\n"
          "                         full_chaser: runs to the ball by fullstate\n"
          "                         (server::fullstate_l / fullstate_r);\n"
          "                         kicker: runs to the ball (fullstate if sent, else\n"
          "                         see) and kicks it toward --kick_to when in reach\n"
          "  --dash_power P         power of each dash, -100..100 (default 100)\n"
          "  --kick_to X,Y          where the kicker kicks (default 52.5,0)\n"
          "  --kick_power K         power of each kick, 0..100 (default 100)\n"
          "  --place X,Y            moves there once before kick-off\n"
          "  --goalie               connects as the team's goalie\n"
          "  --version V            protocol version of the init (default 19)\n"
          "  --silence_seconds S    exits 0 after S seconds without a message\n"
          "                         (default 10)\n"
          "  --verbose              writes each command and each error to stderr\n"
          "Points are global (the game log's frame) for either side. Answers every\n"
          "(think) of a synchronous simulator with (done); exits 0 on SIGINT or\n"
          "SIGTERM after (bye). Exit 1: the simulator refused or did not answer;\n"
          "exit 2: a bad option.\n";
}

}  // namespace test_player
