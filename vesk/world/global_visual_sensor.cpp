#include "vesk/world/global_visual_sensor.h"

#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>

#include "vesk/common/decimal_reader.h"
#include "vesk/common/diagnostics.h"
#include "vesk/common/scan_width.h"
#include "vesk/common/text_cursor.h"

namespace vesk {

namespace {

// Team tokens are read with this width, into buffers one char longer.
#define VESK_TEAM_TOKEN_WIDTH 31
const std::size_t TEAM_TOKEN_SIZE = VESK_TEAM_TOKEN_WIDTH + 1;
#define TEAM_TOKEN_W VESK_SCAN_WIDTH(VESK_TEAM_TOKEN_WIDTH)

// One line: where in this file the fault was found, the fault and the part
// of the message that was not read.
void reportError(int line, const char * text, const char * rest) {
    Diagnostics::i().error() << baseName(__FILE__) << ' ' << line << text << rest << "]"
                             << std::endl;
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

// A pointing direction reads as strtod reads it. The cursor's number gives
// the same bits for a whole token that is a plain decimal, where the C
// library's point is '.'; strtod reads what else a token can start with
// ("0x1p3").
double readArm(const char * p, const char * end, bool fast) {
    double dir = 0.0;
    TextCursor scan(p, end);
    if (fast && scan.number(&dir)) return dir;
    return std::strtod(p, nullptr);
}

// The newer grammar's optional tokens after the numbers: a pointing direction
// and 't' for a tackle.
const char * readFlags(const char * p, const char * end, bool fast, GlobalPlayerObject * player) {
    while (*p != '\0' && *p != ')') {
        while (*p == ' ') ++p;
        if (*p == '\0' || *p == ')') break;
        if (*p == 't') {
            player->setTackle();
        } else {
            player->setArm(readArm(p, end, fast));
        }
        while (*p != '\0' && *p != ' ' && *p != ')') ++p;
    }
    return p;
}

// Below protocol 7 the simulator writes a player as X Y BODY NECK VX VY: the
// angles come before the velocity.
void setOlderLayout(const double v[6], GlobalPlayerObject * player) {
    player->setPos(v[0], v[1]);
    player->setAngle(v[2], v[3]);
    player->setVel(v[4], v[5]);
}

// The shortcut assumes the C library reads '.' as the decimal point.
bool fastScanUsable() {
    const char * point = std::localeconv()->decimal_point;
    return point[0] == '.' && point[1] == '\0';
}

// Each scan returns what sscanf with its pattern returns, and sets *n only
// where sscanf's %n would be set.
int scanBall(const char * text, const char * end, bool old_grammar, bool fast, double v[4],
             int * n) {
    const char * name = old_grammar ? "((ball)" : "((b)";
    if (fast) {
        TextCursor scan(text, end);
        scan.skipSpace();
        if (scan.literal(name) && scan.number(&v[0]) && scan.number(&v[1]) && scan.number(&v[2]) &&
            scan.number(&v[3]) && scan.literal(")")) {
            scan.skipSpace();
            *n = scan.consumed();
            return 4;
        }
    }
    const char * format =
        old_grammar ? " ((ball) %lf %lf %lf %lf) %n " : " ((b) %lf %lf %lf %lf) %n ";
    return std::sscanf(text, format, &v[0], &v[1], &v[2], &v[3], n);
}

// A team token: where it stands in the message, or in the buffer that sscanf
// filled where the pattern had to read it.
struct TeamToken {
    const char * text;
    std::size_t len;
    char buffer[TEAM_TOKEN_SIZE];
};

int scanHead(const char * text, const char * end, bool old_grammar, bool fast, TeamToken * token,
             int * unum, int * n) {
    const char * name = old_grammar ? "((player" : "((p";
    if (fast) {
        TextCursor scan(text, end);
        scan.skipSpace();
        if (scan.literal(name) && scan.token(&token->text, &token->len, TEAM_TOKEN_SIZE - 1) &&
            scan.integer(unum)) {
            scan.skipSpace();
            *n = scan.consumed();
            return 2;
        }
    }
    const char * format = old_grammar ? " ((player %" TEAM_TOKEN_W "[^ ] %d %n "
                                      : " ((p %" TEAM_TOKEN_W "[^ ] %d %n ";
    const int read = std::sscanf(text, format, token->buffer, unum, n);
    token->text = token->buffer;
    token->len = read >= 1 ? std::strlen(token->buffer) : 0;
    return read;
}

int scanNumbers(const char * text, const char * end, bool fast, double v[6], int * n) {
    if (fast) {
        TextCursor scan(text, end);
        int i = 0;
        while (i < 6 && scan.number(&v[i])) ++i;
        if (i == 6) {
            scan.skipSpace();
            *n = scan.consumed();
            return 6;
        }
    }
    return std::sscanf(text, " %lf %lf %lf %lf %lf %lf %n ", &v[0], &v[1], &v[2], &v[3], &v[4],
                       &v[5], n);
}

}  // namespace

// The place in the message, how to read it, and the team tokens met so far.
struct GlobalVisualSensor::Cursor {
    const char * p;
    const char * end;  // the message's terminating '\0'
    bool old_grammar;
    bool fast;
    char first[TEAM_TOKEN_SIZE];
    char second[TEAM_TOKEN_SIZE];
    // Their lengths, so that each player's token is compared without strcmp.
    std::size_t first_len = 0;
    std::size_t second_len = 0;

    Cursor(const char * msg, const char * msg_end, bool old)
        : p(msg), end(msg_end), old_grammar(old), fast(fastScanUsable()) {
        first[0] = '\0';
        second[0] = '\0';
    }

    // The first team named in a message is the left one. False for a third.
    bool side(const TeamToken & token, SideID * side);
};

GlobalVisualSensor::GlobalVisualSensor() : M_time(-1, 0) {
    M_players.reserve(22);
}

void GlobalVisualSensor::parse(const char * msg, const double & version, const GameTime & current) {
    M_time = current;
    M_players.clear();

    Cursor cursor(skipToBall(msg), msg + std::strlen(msg), version < 7.0);
    if (!parseBall(&cursor)) return;
    while (*cursor.p != '\0') {
        cursor.p = skipTo(cursor.p, '(');
        if (*cursor.p == '\0') break;
        if (!parsePlayer(&cursor)) break;
    }
    updateTeamNames(cursor);
}

bool GlobalVisualSensor::parseBall(Cursor * cursor) {
    double v[4];
    int n = 0;
    if (scanBall(cursor->p, cursor->end, cursor->old_grammar, cursor->fast, v, &n) != 4) {
        reportError(__LINE__, "***ERROR*** invalide message(2) ", cursor->p);
        return false;
    }
    M_ball.setPos(v[0], v[1]);
    M_ball.setVel(v[2], v[3]);
    cursor->p += n;
    return true;
}

bool GlobalVisualSensor::parsePlayer(Cursor * cursor) {
    const char * p = cursor->p;
    TeamToken token;
    int unum = 0;
    int n = 0;
    if (scanHead(p, cursor->end, cursor->old_grammar, cursor->fast, &token, &unum, &n) != 2) {
        reportError(__LINE__, "***ERROR*** invalide message(3) [", p);
        return false;
    }
    SideID side = NEUTRAL;
    if (!cursor->side(token, &side)) {
        reportError(__LINE__, "***ERROR*** invalide message(4) [", p);
        return false;
    }
    p += n;
    // Built in place, and taken out again if its numbers cannot be read.
    GlobalPlayerObject & player = M_players.emplace_back();
    player.setTeam(side, unum, *p == 'g');
    p = skipPast(p, ')');
    double v[6];
    n = 0;
    if (scanNumbers(p, cursor->end, cursor->fast, v, &n) != 6) {
        reportError(__LINE__, "***ERROR*** invalide message(5) [", p);
        M_players.pop_back();
        return false;
    }
    p += n;
    if (cursor->old_grammar) {
        setOlderLayout(v, &player);
    } else {
        player.setPos(v[0], v[1]);
        player.setVel(v[2], v[3]);
        player.setAngle(v[4], v[5]);
        p = readFlags(p, cursor->end, cursor->fast, &player);
    }

    p = skipTo(p, ')');
    while (*p == ')') ++p;
    cursor->p = p;
    return true;
}

bool GlobalVisualSensor::Cursor::side(const TeamToken & token, SideID * side) {
    if (token.len == first_len && std::memcmp(token.text, first, first_len) == 0) {
        *side = LEFT;
    } else if (token.len == second_len && std::memcmp(token.text, second, second_len) == 0) {
        *side = RIGHT;
    } else if (first_len == 0) {
        std::memcpy(first, token.text, token.len);
        first[token.len] = '\0';
        first_len = token.len;
        *side = LEFT;
    } else if (second_len == 0) {
        std::memcpy(second, token.text, token.len);
        second[token.len] = '\0';
        second_len = token.len;
        *side = RIGHT;
    } else {
        return false;
    }
    return true;
}

void GlobalVisualSensor::updateTeamNames(const Cursor & cursor) {
    if (cursor.old_grammar) {
        if (cursor.first[0] != '\0') M_team_name_left.assign(cursor.first);
        if (cursor.second[0] != '\0') M_team_name_right.assign(cursor.second);
        return;
    }
    // The newer grammar quotes the names; once known a name stays.
    const std::size_t first_len = std::strlen(cursor.first);
    if (M_team_name_left.empty() && first_len >= 3) {
        M_team_name_left.assign(cursor.first + 1, first_len - 2);
    }
    const std::size_t second_len = std::strlen(cursor.second);
    if (M_team_name_right.empty() && second_len >= 3) {
        M_team_name_right.assign(cursor.second + 1, second_len - 2);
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
