#ifndef VESK_STANDIN_SIMULATOR_PLAYER_TYPE_TABLE_H
#define VESK_STANDIN_SIMULATOR_PLAYER_TYPE_TABLE_H

#include <string>
#include <vector>

namespace standin {

// What the motion model needs of the recorded parameters: the ball's decay and
// size, and each player type's top speed, decay, size and kickable area.
class PlayerTypeTable {
  public:
    // The types of the named form (protocols 8 to 13).
    PlayerTypeTable();
    // The types of the given messages, named "(player_type (id N)...)" or
    // positional "(player_type N ...)": the recordings of the protocols differ,
    // and the players must move as the trainer was told. The ball comes from
    // the named server parameters in every case (they are the same server).
    explicit PlayerTypeTable(const std::vector<std::string> & messages);

    int size() const { return static_cast<int>(M_types.size()); }
    double ballDecay() const { return M_ball_decay; }
    double ballSize() const { return M_ball_size; }
    // Ids outside the table give type 0.
    double speedMax(int id) const { return type(id).speed_max; }
    double playerDecay(int id) const { return type(id).decay; }
    // The radius of the player's body: the ball touches him within
    // playerSize + ballSize.
    double playerSize(int id) const { return type(id).size; }
    // player_size + kickable_margin + ball_size of the type.
    double kickableArea(int id) const { return type(id).kickable_area; }

  private:
    struct Type {
        double speed_max;
        double decay;
        double size;
        double kickable_area;
    };
    const Type & type(int id) const;
    void add(const std::string & message);

    double M_ball_decay;
    double M_ball_size;
    std::vector<Type> M_types;
};

}  // namespace standin

#endif
