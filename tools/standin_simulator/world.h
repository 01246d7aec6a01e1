#ifndef VESK_STANDIN_SIMULATOR_WORLD_H
#define VESK_STANDIN_SIMULATOR_WORLD_H

#include <random>
#include <string>
#include <vector>

#include "tools/standin_simulator/chaser_list.h"
#include "tools/standin_simulator/player_type_table.h"
#include "tools/standin_simulator/vec2.h"
#include "tools/standin_simulator/virtual_player.h"

namespace standin {

class Options;

// The pitch: the clock, the play mode, the ball and the virtual players.
class World {
  public:
    enum TypeChange {
        TYPE_CHANGED,
        NO_TEAM,
        OUT_OF_RANGE,
        NO_PLAYER,
    };

    explicit World(const Options & options);

    // The player types the trainer was told of; the players move by them.
    void setTypes(const PlayerTypeTable & types) { M_types = types; }
    const PlayerTypeTable & types() const { return M_types; }

    // A touch of the ball: the player, and "kick" or "collision".
    struct Touch {
        const VirtualPlayer * player;
        std::string how;
    };

    long time() const { return M_time; }
    const std::string & playMode() const { return M_play_mode; }
    // Every mode but play_on also forgets who touched the ball last, as the
    // simulator does; play_on leaves it.
    void setPlayMode(const std::string & mode);
    bool clockStopped() const;
    // As "(start)" does: the left team kicks off, but only at time 0.
    bool kickOff();

    // One cycle: time moves on, the ball rolls, the chasers run to it, a
    // player the ball ends up against bounces it back, and chasers kick it
    // when told to, unless the play mode stops the clock. With the referee, a
    // ball that left the pitch in this step is put back and play stops (or,
    // for a drop ball, goes on) before anybody moves.
    void step(std::mt19937 & rng);
    // The referee texts of the last steps, oldest first; the list is emptied.
    std::vector<std::string> takeAnnouncements();
    // The touches of the last steps, oldest first; the list is emptied.
    std::vector<Touch> takeTouches();

    const Vec2 & ballPos() const { return M_ball_pos; }
    const Vec2 & ballVel() const { return M_ball_vel; }
    // The trainer's move touches nothing: who touched the ball last stays.
    void moveBall(const Vec2 & pos, const Vec2 & vel);
    // The side that touched the ball last, 'l' or 'r', or 0 for nobody since
    // the last play-mode change other than to play_on.
    char lastToucher() const { return M_last_toucher; }
    // An unknown team or number changes nothing, as in the simulator; the
    // player moved, or null.
    const VirtualPlayer * movePlayer(const std::string & team, int unum, const Vec2 & pos,
                                     bool has_body, double body);
    TypeChange changePlayerType(const std::string & team, int unum, int type);
    // "goal_l", "goal_r", "in_field" or "out_of_field".
    std::string ballStatus() const;

    // Empty when the side has no players.
    const std::string & leftTeam() const { return M_left_team; }
    const std::string & rightTeam() const { return M_right_team; }
    const std::vector<VirtualPlayer> & players() const { return M_players; }

  private:
    VirtualPlayer * find(const std::string & team, int unum);
    void rollBall(std::mt19937 & rng);
    void runChasers();
    // A player whose body overlaps the ball after the step: both are pushed
    // apart until they just touch, and each velocity is reversed and cut to
    // a tenth, as in the simulator. A collision is a touch.
    void collide();
    void collideWith(VirtualPlayer & p);
    void kickByChasers();
    void touch(const VirtualPlayer & p, const char * how);
    // A goal when the ball, rolling from before, crossed a goal line between
    // the posts: announced, then the kick-off of the side that conceded.
    bool scoreIfGoal(const Vec2 & before);
    void placeForKickOff();
    // With the ball wholly beyond a side or goal line (and not in the goal):
    // the referee's play mode, the ball at rest at its spot, the players who
    // must stand back moved away, the announcements.
    bool callBallOut();
    // The players of the cleared side(s) within CLEAR_RADIUS of the spot
    // step straight back from it to that distance.
    void clearPlayersFrom(const Vec2 & spot, bool left, bool right);

    PlayerTypeTable M_types;
    double M_ball_rand;
    long M_time;
    std::string M_play_mode;
    Vec2 M_ball_pos;
    Vec2 M_ball_vel;
    std::string M_left_team;
    std::string M_right_team;
    std::vector<VirtualPlayer> M_players;
    ChaserList M_chasers;
    double M_chaser_kick;
    double M_chaser_stop;
    double M_chaser_speed;
    bool M_goals;
    bool M_referee;
    char M_last_toucher;
    std::vector<Touch> M_touches;
    int M_score_left;
    int M_score_right;
    std::vector<std::string> M_announcements;
};

}  // namespace standin

#endif
