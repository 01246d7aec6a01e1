/*
 * Parses a text game log into shows, play mode changes, team names and scores, and parameter
 * tables, recording a problem for each bad line instead of stopping. read() pulls length-bounded
 * lines and requires a ULG header with a positive version before anything else. It hands each
 * later line to readLine, which dispatches on the leading keyword to a reader built on
 * LogLineCursor. Each reader either stores its result or sets an error message, which read()
 * records with the line number. The lookup methods afterwards search the stored maps and return a
 * caller-supplied fallback when a name is missing.
 */
#include "tests/common/game_log.h"

#include <fstream>
#include <istream>

#include "tests/common/log_line_cursor.h"

namespace vesk {
namespace test_support {

namespace {

const char * const HEADER = "ULG";

bool startsWith(const std::string & text, const char * head) {
    return text.compare(0, std::char_traits<char>::length(head), head) == 0;
}

// One line of at most `limit` characters; a longer one is read to its end
// and dropped, with *too_long set. False at the end of the stream.
bool boundedLine(std::istream & in, std::size_t limit, std::string * line, bool * too_long) {
    line->clear();
    *too_long = false;
    char c = 0;
    bool any = false;
    // Reading one character at a time keeps memory bounded even for a huge line; characters past
    // the limit are consumed but not stored, so the next call starts on the next line.
    while (in.get(c)) {
        any = true;
        if (c == '\n') return true;
        if (line->size() < limit) {
            line->push_back(c);
        } else {
            *too_long = true;
        }
    }
    // A dropped line comes back empty, but any is still true, so the caller counts the line and
    // sees too_long.
    if (*too_long) line->clear();
    // A last line without '\n' still returns true; only a stream with nothing left returns false.
    return any;
}

bool readBall(LogLineCursor & cur, GameLogBall * ball) {
    std::string name;
    // The && chain stops at the first failure and leaves the cursor part-way through; the caller
    // then gives up on the whole line.
    return cur.take('(') && cur.take('(') && cur.word(&name) && name == "b" && cur.take(')') &&
           cur.number(&ball->x) && cur.number(&ball->y) && cur.number(&ball->vx) &&
           cur.number(&ball->vy) && cur.take(')');
}

// ((l 1) TYPE STATE X Y VX VY BODY NECK [PX PY] (v ...) (s ...) ...)
bool readPlayer(LogLineCursor & cur, GameLogPlayer * p) {
    std::string side;
    long unum = 0;
    long type = 0;
    // The side must be the single letter l or r, and the state is read as a hexadecimal number.
    if (!cur.take('(') || !cur.take('(') || !cur.word(&side) || side.size() != 1 ||
        (side[0] != 'l' && side[0] != 'r') || !cur.integer(&unum) || !cur.take(')') ||
        !cur.integer(&type) || !cur.hex(&p->state)) {
        return false;
    }
    p->side = side[0];
    p->unum = static_cast<int>(unum);
    p->type = static_cast<int>(type);
    if (!cur.number(&p->x) || !cur.number(&p->y) || !cur.number(&p->vx) || !cur.number(&p->vy) ||
        !cur.number(&p->body) || !cur.number(&p->neck)) {
        return false;
    }
    // A pointing player has two more numbers before his lists.
    double point = 0.0;
    // If one extra number reads, a second one is required, so a single stray number rejects the
    // player; if no number reads, the player is taken as not pointing.
    if (cur.number(&point) && !cur.number(&point)) return false;
    // The remaining sublists, such as (v ...) and (s ...), are skipped and their contents are not
    // kept.
    while (cur.next('(')) {
        if (!cur.skipList()) return false;
    }
    return cur.take(')');
}

}  // namespace

bool GameLog::readFile(const std::string & path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    if (!in) {
        problem(0, "cannot open " + path);
        return false;
    }
    return read(in);
}

bool GameLog::read(std::istream & in) {
    std::string line;
    bool too_long = false;
    long number = 0;
    // A line that is too long still increments the line count, so later problems report the
    // correct line numbers.
    while (boundedLine(in, DEFAULT_MAX_LINE_LENGTH, &line, &too_long)) {
        ++number;
        if (too_long) {
            problem(number, "longer than " + std::to_string(DEFAULT_MAX_LINE_LENGTH));
            continue;
        }
        // Blank lines and a bare carriage return are skipped before the header check, so they may
        // come before the header.
        if (line.empty() || line == "\r") continue;
        if (M_version == 0) {
            long version = 0;
            // substr(3) skips the three header characters: "ULG5" gives version 5, while "ULG"
            // with no number or "ULG0" ends the read with false.
            if (!startsWith(line, HEADER) || !LogLineCursor(line.substr(3)).integer(&version) ||
                version <= 0) {
                problem(number, "not a text game log: no ULG header");
                return false;
            }
            M_version = static_cast<int>(version);
            continue;
        }
        std::string error;
        if (!readLine(line, &error)) problem(number, error);
    }
    // This is reached when the stream held only blank or too-long lines, so the version is still
    // 0.
    if (M_version == 0) {
        problem(number, "empty: no ULG header");
        return false;
    }
    return true;
}

bool GameLog::readLine(const std::string & line, std::string * error) {
    if (startsWith(line, "(show ")) return readShow(line, error);
    if (startsWith(line, "(playmode ")) return readPlayMode(line, error);
    if (startsWith(line, "(team ")) return readTeam(line, error);
    if (startsWith(line, "(server_param ")) return readParams(line, &M_server_params, error);
    if (startsWith(line, "(player_param ")) return readParams(line, &M_player_params, error);
    if (startsWith(line, "(player_type ")) return readPlayerType(line, error);
    if (startsWith(line, "(msg ")) {
        LogLineCursor cur(line);
        // A msg line is checked only for a balanced list with nothing after it; its content is
        // discarded.
        if (cur.skipList() && cur.atEnd()) return true;
        *error = "a msg line cut short";
        return false;
    }
    *error = "an unknown line: " + line.substr(0, 40);
    return false;
}

bool GameLog::readShow(const std::string & line, std::string * error) {
    LogLineCursor cur(line);
    std::string word;
    GameLogShow show;
    if (!cur.take('(') || !cur.word(&word) || !cur.integer(&show.time) ||
        !readBall(cur, &show.ball)) {
        *error = "a show without its time and ball";
        return false;
    }
    while (cur.next('(')) {
        GameLogPlayer p;
        if (!readPlayer(cur, &p)) {
            *error = "show " + std::to_string(show.time) + ": player " +
                     std::to_string(show.players.size() + 1) + " cannot be read";
            return false;
        }
        show.players.push_back(p);
    }
    // atEnd() rejects any text that follows the show's closing parenthesis.
    if (!cur.take(')') || !cur.atEnd()) {
        *error = "show " + std::to_string(show.time) + " cut short or followed by more";
        return false;
    }
    M_shows.push_back(show);
    return true;
}

bool GameLog::readPlayMode(const std::string & line, std::string * error) {
    LogLineCursor cur(line);
    std::string word;
    GameLogPlayMode mode;
    if (!cur.take('(') || !cur.word(&word) || !cur.integer(&mode.time) || !cur.word(&mode.mode) ||
        !cur.take(')') || !cur.atEnd()) {
        *error = "a playmode line that cannot be read";
        return false;
    }
    // show_index is the number of shows read so far, which is the index of the first show played
    // under this mode; a playmode line before any show gets 0.
    mode.show_index = M_shows.size();
    M_play_modes.push_back(mode);
    return true;
}

bool GameLog::readTeam(const std::string & line, std::string * error) {
    LogLineCursor cur(line);
    std::string word;
    long time = 0;
    std::string left;
    std::string right;
    long score_left = 0;
    long score_right = 0;
    if (!cur.take('(') || !cur.word(&word) || !cur.integer(&time) || !cur.word(&left) ||
        !cur.word(&right) || !cur.integer(&score_left) || !cur.integer(&score_right) ||
        !cur.take(')') || !cur.atEnd()) {
        *error = "a team line that cannot be read";
        return false;
    }
    // The word null marks a missing team and is stored as an empty name.
    M_team_left = left == "null" ? std::string() : left;
    M_team_right = right == "null" ? std::string() : right;
    M_score_left = static_cast<int>(score_left);
    M_score_right = static_cast<int>(score_right);
    return true;
}

// (NAME (name value)(name value)...): numbers are kept, texts skipped. The
// pairs are kept only when the whole line reads.
bool GameLog::readParams(const std::string & line, std::map<std::string, double> * params,
                         std::string * error) const {
    LogLineCursor cur(line);
    std::string word;
    // Pairs are collected in a local map first, so a line that fails leaves *params unchanged.
    std::map<std::string, double> read;
    if (!cur.take('(') || !cur.word(&word)) {
        *error = "a parameter line that cannot be read";
        return false;
    }
    while (cur.take('(')) {
        std::string name;
        double value = 0.0;
        std::string text;
        // Any break ends the pair loop; the closing checks below then decide whether the line
        // counts at all.
        if (!cur.word(&name)) break;
        if (cur.number(&value)) {
            read[name] = value;
        } else if (!cur.quoted(&text) && !cur.word(&text)) {
            break;
        }
        if (!cur.take(')')) break;
    }
    if (!cur.take(')') || !cur.atEnd()) {
        *error = word + " cut short or malformed";
        return false;
    }
    // Merging over existing keys lets a later line of the same kind override earlier values while
    // keeping names it does not mention.
    for (const std::pair<const std::string, double> & pair : read)
        (*params)[pair.first] = pair.second;
    return true;
}

bool GameLog::readPlayerType(const std::string & line, std::string * error) {
    std::map<std::string, double> values;
    if (!readParams(line, &values, error)) return false;
    const std::map<std::string, double>::const_iterator id = values.find("id");
    // The id must be a non-negative whole number: 3.0 is accepted, while 2.5 or -1 rejects the
    // line.
    if (id == values.end() || id->second < 0 || id->second != static_cast<int>(id->second)) {
        *error = "a player_type without its id";
        return false;
    }
    GameLogPlayerType type;
    type.id = static_cast<int>(id->second);
    type.values = values;
    // A later player_type line with the same id replaces the earlier one.
    M_player_types[type.id] = type;
    return true;
}

double GameLog::serverParam(const std::string & name, double fallback) const {
    const std::map<std::string, double>::const_iterator it = M_server_params.find(name);
    return it == M_server_params.end() ? fallback : it->second;
}

double GameLog::playerParam(const std::string & name, double fallback) const {
    const std::map<std::string, double>::const_iterator it = M_player_params.find(name);
    return it == M_player_params.end() ? fallback : it->second;
}

const GameLogPlayerType * GameLog::playerType(int id) const {
    const std::map<int, GameLogPlayerType>::const_iterator it = M_player_types.find(id);
    return it == M_player_types.end() ? nullptr : &it->second;
}

double GameLog::kickableArea(int type) const {
    const GameLogPlayerType * t = playerType(type);
    const double ball_size = serverParam("ball_size", -1.0);
    // The result is -1 whenever the type, ball_size, player_size or kickable_margin is missing;
    // otherwise, for example, 0.3 + 0.7 + 0.085 gives 1.085.
    if (!t || ball_size < 0.0) return -1.0;
    const double size = t->value("player_size", -1.0);
    const double margin = t->value("kickable_margin", -1.0);
    if (size < 0.0 || margin < 0.0) return -1.0;
    return size + margin + ball_size;
}

void GameLog::problem(long line_number, const std::string & what) {
    // Problems accumulate across calls to read(); line number 0 marks a file that could not be
    // opened.
    M_problems.push_back("line " + std::to_string(line_number) + ": " + what);
}

}  // namespace test_support
}  // namespace vesk
