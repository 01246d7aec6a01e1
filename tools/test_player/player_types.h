#ifndef VESK_TEST_PLAYER_PLAYER_TYPES_H
#define VESK_TEST_PLAYER_PLAYER_TYPES_H

#include <map>
#include <string>

namespace test_player {

// The player's body as the simulator describes it at init: the ball's size
// from server_param, each type's size, kick reach and inertia from
// player_type, and which type the player is now (type 0 until a message
// changes it).
class PlayerTypes {
  public:
    // The reach when nothing better is known: the smallest a type can have
    // (player_size 0.3 + kickable_margin 0.6 + ball_size 0.085), so that a
    // kick tried from it is never out of reach.
    static constexpr double DEFAULT_KICKABLE_AREA = 0.985;
    // Type 0's, the most a type has.
    static constexpr double DEFAULT_INERTIA_MOMENT = 5.0;

    PlayerTypes();

    // Takes what it can from a "(server_param ...)" or "(player_type ...)";
    // false when the text is neither or is broken.
    bool read(const std::string & text);
    void setOwnType(int type) { M_own_type = type; }
    int ownType() const { return M_own_type; }

    // How far from the player's centre the ball's centre may be for a kick.
    double kickableArea() const;
    double inertiaMoment() const;

  private:
    struct Type {
        double player_size = -1.0;
        double kickable_margin = -1.0;
        double inertia_moment = -1.0;
    };

    bool readServerParam(const std::string & text);
    bool readPlayerType(const std::string & text);

    double M_ball_size;
    std::map<int, Type> M_types;
    int M_own_type;
};

}  // namespace test_player

#endif
