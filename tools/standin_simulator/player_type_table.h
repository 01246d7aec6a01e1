#ifndef VESK_STANDIN_SIMULATOR_PLAYER_TYPE_TABLE_H
#define VESK_STANDIN_SIMULATOR_PLAYER_TYPE_TABLE_H

#include <vector>

namespace standin {

// What the motion model needs of the recorded parameters: the ball's decay and
// each player type's top speed, decay and kickable area.
class PlayerTypeTable {
  public:
    // Reads the recorded named-form messages.
    PlayerTypeTable();

    int size() const { return static_cast<int>(M_types.size()); }
    double ballDecay() const { return M_ball_decay; }
    // Ids outside the table give type 0.
    double speedMax(int id) const { return type(id).speed_max; }
    double playerDecay(int id) const { return type(id).decay; }
    double kickableArea(int id) const { return type(id).kickable_area; }

  private:
    struct Type {
        double speed_max;
        double decay;
        double kickable_area;
    };
    const Type & type(int id) const;

    double M_ball_decay;
    std::vector<Type> M_types;
};

}  // namespace standin

#endif
