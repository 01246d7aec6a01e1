#ifndef VESK_TESTS_COMMON_GAME_LOG_H
#define VESK_TESTS_COMMON_GAME_LOG_H

#include <cstddef>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "tests/common/game_log_entries.h"

namespace vesk {
namespace test_support {

// The real simulator's uncompressed text game log (server::game_logging with
// game_log_compression 0), read as ground truth for tests. The lines it
// knows:
//   ULG6                                   the header, first line
//   (server_param (name value)...)         also player_param
//   (player_type (id N)(name value)...)    one per type
//   (playmode T MODE)                      a change of play mode
//   (team T LEFT RIGHT SCORE_L SCORE_R)    "null" for a side nobody took
//   (show T ((b) X Y VX VY) ((l 1) TYPE STATE X Y VX VY BODY NECK [PX PY]
//         (v ...) (fp ...) (s ...) [(f ...)] (c ...)) ...)
//   (msg T B "TEXT")                       kept as read, not used
// Every player slot appears in every show, taken or not (state 0).
//
// A line that cannot be read (a torn last line of a log cut short, a
// malformed number) is left out and reported in problems(); the lines
// around it still count. Nothing the file holds can crash the reader.
class GameLog {
  public:
    // Far above a show line of 22 players (under 4 KB), so that a line with
    // no end cannot take the memory.
    static const std::size_t DEFAULT_MAX_LINE_LENGTH = 1 << 20;
    // The log carries no pitch size: the simulator's pitch is always this.
    static constexpr double DEFAULT_PITCH_LENGTH = 105.0;
    static constexpr double DEFAULT_PITCH_WIDTH = 68.0;

    GameLog() = default;

    // False when the file cannot be opened or does not start with the
    // header; problems() then says why.
    bool readFile(const std::string & path);
    bool read(std::istream & in);

    // "ULG6" gives 6; 0 before a header was read.
    int version() const { return M_version; }
    const std::vector<GameLogShow> & shows() const { return M_shows; }
    const std::vector<GameLogPlayMode> & playModes() const { return M_play_modes; }
    // The team names of the last team line; empty for a side nobody took.
    const std::string & teamLeft() const { return M_team_left; }
    const std::string & teamRight() const { return M_team_right; }
    int scoreLeft() const { return M_score_left; }
    int scoreRight() const { return M_score_right; }

    // A number of the server_param (or player_param) line, or `fallback`.
    double serverParam(const std::string & name, double fallback) const;
    double playerParam(const std::string & name, double fallback) const;
    bool hasServerParams() const { return !M_server_params.empty(); }
    // The type with `id`, or null when the log had no line for it.
    const GameLogPlayerType * playerType(int id) const;
    std::size_t playerTypeCount() const { return M_player_types.size(); }

    // player_size + kickable_margin of the type, plus the ball's size: how
    // near a player of that type must be to kick; -1 when unknown.
    double kickableArea(int type) const;

    // "line N: what" for every line left out.
    const std::vector<std::string> & problems() const { return M_problems; }

  private:
    bool readLine(const std::string & line, std::string * error);
    bool readShow(const std::string & line, std::string * error);
    bool readPlayMode(const std::string & line, std::string * error);
    bool readTeam(const std::string & line, std::string * error);
    bool readParams(const std::string & line, std::map<std::string, double> * params,
                    std::string * error) const;
    bool readPlayerType(const std::string & line, std::string * error);
    void problem(long line_number, const std::string & what);

    int M_version = 0;
    std::vector<GameLogShow> M_shows;
    std::vector<GameLogPlayMode> M_play_modes;
    std::string M_team_left;
    std::string M_team_right;
    int M_score_left = 0;
    int M_score_right = 0;
    std::map<std::string, double> M_server_params;
    std::map<std::string, double> M_player_params;
    std::map<int, GameLogPlayerType> M_player_types;
    std::vector<std::string> M_problems;
};

}  // namespace test_support
}  // namespace vesk

#endif
