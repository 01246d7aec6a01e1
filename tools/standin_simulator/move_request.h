#ifndef VESK_STANDIN_SIMULATOR_MOVE_REQUEST_H
#define VESK_STANDIN_SIMULATOR_MOVE_REQUEST_H

#include <string>

#include "tools/standin_simulator/vec2.h"

namespace standin {

// The arguments of "(move (ball) X Y [A [VX VY]])" or
// "(move (player TEAM UNUM) X Y [ANG])", checked the way the simulator checks them.
class MoveRequest {
  public:
    enum Result {
        ACCEPTED,
        ILLEGAL_OBJECT,  // "(error illegal_object_form)"
        ILLEGAL_FORM,    // "(error illegal_command_form)"
    };

    // args is the text after "(move".
    explicit MoveRequest(const std::string & args);

    Result result() const { return M_result; }
    bool isBall() const { return M_ball; }
    const std::string & team() const { return M_team; }
    int unum() const { return M_unum; }
    const Vec2 & pos() const { return M_pos; }
    const Vec2 & vel() const { return M_vel; }
    bool hasBody() const { return M_has_body; }
    // Degrees within [-180, 180].
    double body() const { return M_body; }

  private:
    // Where the numbers begin, or npos for an unreadable object.
    std::string::size_type readObject(const std::string & args);
    Result readBall(const double * v, int n);
    Result readPlayer(const double * v, int n);

    Result M_result;
    bool M_ball;
    std::string M_team;
    int M_unum;
    Vec2 M_pos;
    Vec2 M_vel;
    bool M_has_body;
    double M_body;
};

}  // namespace standin

#endif
