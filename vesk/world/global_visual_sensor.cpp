#include "vesk/world/global_visual_sensor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace vesk {

namespace {

// Team tokens are read with a width of 31 characters.
const std::size_t TEAM_TOKEN_SIZE = 32;

const char * sourceFileName() {
    const char * slash = std::strrchr(__FILE__, '/');
    return slash ? slash + 1 : __FILE__;
}

// One line: where in this file the fault was found, the fault and the part
// of the message that was not read.
void reportError(int line, const char * text, const char * rest) {
    std::cerr << sourceFileName() << ' ' << line << text << rest << "]" << std::endl;
}

const char * skipTo(const char * p, char c) {
    while (*p != '\0' && *p != c) ++p;
    return p;
}

const char * skipPast(const char * p, char c) {
    p = skipTo(p, c);
    return *p == '\0' ? p : p + 1;
}

// The head word and the time are not needed; what stands between the time and
// the ball (the two goals) ends with the fourth ')'.
const char * skipToBall(const char * p) {
    p = skipTo(p, ' ');
    if (*p == ' ') ++p;
    for (int i = 0; i < 4; ++i) p = skipPast(p, ')');
    return p;
}

// The newer grammar's optional tokens after the numbers: a pointing direction
// and 't' for a tackle.
const char * readFlags(const char * p, GlobalPlayerObject * player) {
    while (*p != '\0' && *p != ')') {
        while (*p == ' ') ++p;
        if (*p == '\0' || *p == ')') break;
        if (*p == 't') {
            player->setTackle();
        } else {
            player->setArm(std::strtod(p, nullptr));
        }
        while (*p != '\0' && *p != ' ' && *p != ')') ++p;
    }
    return p;
}

}  // namespace

struct GlobalVisualSensor::TeamTokens {
    char first[TEAM_TOKEN_SIZE];
    char second[TEAM_TOKEN_SIZE];

    TeamTokens() {
        first[0] = '\0';
        second[0] = '\0';
    }

    // The first team named in a message is the left one. False for a third.
    bool side(const char * token, SideID * side) {
        if (std::strcmp(token, first) == 0) {
            *side = LEFT;
        } else if (std::strcmp(token, second) == 0) {
            *side = RIGHT;
        } else if (first[0] == '\0') {
            std::strcpy(first, token);
            *side = LEFT;
        } else if (second[0] == '\0') {
            std::strcpy(second, token);
            *side = RIGHT;
        } else {
            return false;
        }
        return true;
    }
};

GlobalVisualSensor::GlobalVisualSensor() : M_time(-1, 0) {
    M_players.reserve(22);
}

void GlobalVisualSensor::parse(const char * msg, const double & version, const GameTime & current) {
    M_time = current;
    M_players.clear();

    const bool old_grammar = version < 7.0;
    const char * p = skipToBall(msg);
    if (!parseBall(&p, old_grammar)) return;

    TeamTokens teams;
    while (*p != '\0') {
        p = skipTo(p, '(');
        if (*p == '\0') break;
        if (!parsePlayer(&p, old_grammar, &teams)) break;
    }
    updateTeamNames(teams, old_grammar);
}

bool GlobalVisualSensor::parseBall(const char ** cursor, bool old_grammar) {
    const char * format =
        old_grammar ? " ((ball) %lf %lf %lf %lf) %n " : " ((b) %lf %lf %lf %lf) %n ";
    double x, y, vx, vy;
    int n = 0;
    if (std::sscanf(*cursor, format, &x, &y, &vx, &vy, &n) != 4) {
        reportError(__LINE__, "***ERROR*** invalide message(2) ", *cursor);
        return false;
    }
    M_ball.setPos(x, y);
    M_ball.setVel(vx, vy);
    *cursor += n;
    return true;
}

bool GlobalVisualSensor::parsePlayer(const char ** cursor, bool old_grammar, TeamTokens * teams) {
    const char * p = *cursor;
    char token[TEAM_TOKEN_SIZE];
    int unum = 0;
    int n = 0;
    const char * head = old_grammar ? " ((player %31[^ ] %d %n " : " ((p %31[^ ] %d %n ";
    if (std::sscanf(p, head, token, &unum, &n) != 2) {
        reportError(__LINE__, "***ERROR*** invalide message(3) [", p);
        return false;
    }
    SideID side = NEUTRAL;
    if (!teams->side(token, &side)) {
        reportError(__LINE__, "***ERROR*** invalide message(4) [", p);
        return false;
    }
    p += n;
    GlobalPlayerObject player;
    player.setTeam(side, unum, *p == 'g');
    p = skipPast(p, ')');

    double x, y, vx, vy, body, neck;
    n = 0;
    if (std::sscanf(p, " %lf %lf %lf %lf %lf %lf %n ", &x, &y, &vx, &vy, &body, &neck, &n) != 6) {
        reportError(__LINE__, "***ERROR*** invalide message(5) [", p);
        return false;
    }
    p += n;
    player.setPos(x, y);
    player.setVel(vx, vy);
    player.setAngle(body, neck);
    if (!old_grammar) p = readFlags(p, &player);
    M_players.push_back(player);

    p = skipTo(p, ')');
    while (*p == ')') ++p;
    *cursor = p;
    return true;
}

void GlobalVisualSensor::updateTeamNames(const TeamTokens & teams, bool old_grammar) {
    if (old_grammar) {
        if (teams.first[0] != '\0') M_team_name_left.assign(teams.first);
        if (teams.second[0] != '\0') M_team_name_right.assign(teams.second);
        return;
    }
    // The newer grammar quotes the names; once known a name stays.
    const std::size_t first_len = std::strlen(teams.first);
    if (M_team_name_left.empty() && first_len >= 3) {
        M_team_name_left.assign(teams.first + 1, first_len - 2);
    }
    const std::size_t second_len = std::strlen(teams.second);
    if (M_team_name_right.empty() && second_len >= 3) {
        M_team_name_right.assign(teams.second + 1, second_len - 2);
    }
}

std::ostream & GlobalVisualSensor::print(std::ostream & os) const {
    os << "Coach Visual " << M_time << " ball: " << M_ball.pos() << M_ball.vel() << '\n';
    for (const GlobalPlayerObject & player : M_players) {
        player.print(os) << '\n';
    }
    return os << std::flush;
}

}  // namespace vesk
