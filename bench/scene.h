#ifndef VESK_BENCH_SCENE_H
#define VESK_BENCH_SCENE_H

#include <random>
#include <string>
#include <vector>

namespace vesk {
namespace bench {

// A full game in motion, written as the real simulator writes see_global for
// a protocol-9.4 trainer: 11 players a side with goalies, numbers with six
// significant digits ("%g"), whole degrees, and now and then a pointing
// direction or a tackle flag. Players dash towards targets or turn; the ball
// rolls with the server's decay and is kicked now and then.
class Scene {
  public:
    explicit Scene(unsigned seed);

    // One cycle of motion.
    void step();

    // Puts the ball right next to a player, within every type's reach.
    void setBallAtPlayer(bool on) { M_ball_at_player = on; }

    // Off: numbers too small for %g to write without an exponent (the
    // velocities of players coming to rest) are written as 0.
    void setExponents(bool on) { M_exponents = on; }

    // The text after the time: goals, ball, players and the closing ")".
    std::string objects() const;

    std::string seeGlobal(long cycle) const;

  private:
    struct Player {
        bool left;
        int unum;
        double x, y, vx, vy;
        double body, neck;
        double target_x, target_y;
        int point_dir;  // pointing while the countdown runs
        int point_countdown;
        int tackle_countdown;
    };

    double uniform(double min, double max);
    void stepPlayer(Player * p);
    void stepBall();

    std::mt19937 M_rng;
    std::vector<Player> M_players;
    double M_ball_x, M_ball_y, M_ball_vx, M_ball_vy;
    bool M_ball_at_player;
    bool M_exponents;
};

}  // namespace bench
}  // namespace vesk

#endif
