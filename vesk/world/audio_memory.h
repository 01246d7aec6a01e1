/*
 * Holds, for each kind of heard report, a vector of record structs and the time its batch was
 * heard. Each kind has a virtual setter that appends to or replaces its batch, plus const
 * accessors for the vector and its time. A batch stays in place until a report of the same kind
 * arrives at another time, so the time tells a caller whether the records are current. The record
 * structs simply hold their setter's arguments, with the sender first.
 */
#ifndef VESK_WORLD_AUDIO_MEMORY_H
#define VESK_WORLD_AUDIO_MEMORY_H

#include <string>
#include <vector>

#include "vesk/common/game_time.h"
#include "vesk/geometry/angle_deg.h"
#include "vesk/geometry/vector_2d.h"

namespace vesk {

// What players were heard saying, by kind. Each kind keeps the records heard
// at its latest time: a report with a new time starts a new batch, reports at
// the same time accumulate. A caller that decodes player messages fills it
// through the setters, which subclasses may extend.
class AudioMemory {
  public:
    // One heard ball, with position and velocity as the sender reported them.
    struct Ball {
        Ball(int sender, const Vector2D & pos, const Vector2D & vel)
            : M_sender(sender), M_pos(pos), M_vel(vel) {}
        int M_sender;
        Vector2D M_pos;
        Vector2D M_vel;
    };

    // A heard pass; the receiver and position are stored exactly as setPass got them.
    struct Pass {
        Pass(int sender, int receiver, const Vector2D & pos)
            : M_sender(sender), M_receiver(receiver), M_pos(pos) {}
        int M_sender;
        int M_receiver;
        Vector2D M_pos;
    };

    // Filled for unum 11 and below. M_cycle is the heard cycle less one, and never below 0.
    struct OurIntercept {
        OurIntercept(int sender, int unum, int cycle)
            : M_sender(sender), M_unum(unum), M_cycle(cycle) {}
        int M_sender;
        int M_unum;
        int M_cycle;
    };

    // Filled for unum above 11, with M_unum being the heard number minus 11, so 12 becomes 1.
    // M_cycle is lowered as for OurIntercept.
    struct OppIntercept {
        OppIntercept(int sender, int unum, int cycle)
            : M_sender(sender), M_unum(unum), M_cycle(cycle) {}
        int M_sender;
        int M_unum;
        int M_cycle;
    };

    // A heard goalie's position and body angle, filled only by setOpponentGoalie.
    struct Goalie {
        Goalie(int sender, const Vector2D & pos, const AngleDeg & body)
            : M_sender(sender), M_pos(pos), M_body(body) {}
        int M_sender;
        Vector2D M_pos;
        AngleDeg M_body;
    };

    // Unlike the intercept records, M_unum here is kept exactly as the setter got it.
    struct Player {
        Player(int sender, int unum, const Vector2D & pos, const AngleDeg & body, double value)
            : M_sender(sender), M_unum(unum), M_pos(pos), M_body(body), M_value(value) {}
        int M_sender;
        int M_unum;
        Vector2D M_pos;
        AngleDeg M_body;
        double M_value;  // kept as heard; its meaning is the sender's
    };

    // A heard line given by x alone; offside and defense lines keep separate batches.
    struct OffsideLine {
        OffsideLine(int sender, double x) : M_sender(sender), M_x(x) {}
        int M_sender;
        double M_x;
    };

    struct DefenseLine {
        DefenseLine(int sender, double x) : M_sender(sender), M_x(x) {}
        int M_sender;
        double M_x;
    };

    // Holds only the sender, since the record's presence in the batch is the request itself. The
    // explicit constructor keeps a bare int from converting into one.
    struct WaitRequest {
        explicit WaitRequest(int sender) : M_sender(sender) {}
        int M_sender;
    };

    // A sender's pass request together with the position it came with.
    struct PassRequest {
        PassRequest(int sender, const Vector2D & pos) : M_sender(sender), M_pos(pos) {}
        int M_sender;
        Vector2D M_pos;
    };

    // The rate is stored as heard; the setter neither scales nor bounds it.
    struct Stamina {
        Stamina(int sender, double rate) : M_sender(sender), M_rate(rate) {}
        int M_sender;
        double M_rate;
    };

    // Kept like Stamina but in its own batch, so a report of one never clears the other.
    struct Recovery {
        Recovery(int sender, double rate) : M_sender(sender), M_rate(rate) {}
        int M_sender;
        double M_rate;
    };

    // A target and count stored as setDribbleTarget got them.
    struct Dribble {
        Dribble(int sender, const Vector2D & target, int count)
            : M_sender(sender), M_target(target), M_count(count) {}
        int M_sender;
        Vector2D M_target;
        int M_count;
    };

    // Holds its own copy of the text, so the caller's string may go away after the call.
    struct FreeMessage {
        FreeMessage(int sender, const std::string & message)
            : M_sender(sender), M_message(message) {}
        int M_sender;
        std::string M_message;
    };

    AudioMemory();
    // Virtual, so a subclass that extends the setters is destroyed whole through an AudioMemory
    // pointer.
    virtual ~AudioMemory();

    // Each setter takes the report's time last, and that time decides whether the report joins or
    // replaces its kind's batch.
    virtual void setBall(int sender, const Vector2D & pos, const Vector2D & vel,
                         const GameTime & current);
    virtual void setPass(int sender, int receiver, const Vector2D & pos, const GameTime & current);
    // unum above 11 stands for opponent unum - 11. The stored cycle count is
    // one less than heard, never negative.
    virtual void setIntercept(int sender, int unum, int cycle, const GameTime & current);
    virtual void setOpponentGoalie(int sender, const Vector2D & pos, const AngleDeg & body,
                                   const GameTime & current);
    virtual void setPlayer(int sender, int unum, const Vector2D & pos, const AngleDeg & body,
                           const double & value, const GameTime & current);
    virtual void setOffsideLine(int sender, const double & x, const GameTime & current);
    virtual void setDefenseLine(int sender, const double & x, const GameTime & current);
    virtual void setWaitRequest(int sender, const GameTime & current);
    virtual void setPassRequest(int sender, const Vector2D & pos, const GameTime & current);
    virtual void setStamina(int sender, const double & rate, const GameTime & current);
    virtual void setRecovery(int sender, const double & rate, const GameTime & current);
    virtual void setDribbleTarget(int sender, const Vector2D & target, int count,
                                  const GameTime & current);
    virtual void setFreeMessage(int sender, const std::string & message, const GameTime & current);

    // Each vector holds only reports from its paired time and is not emptied when time moves on.
    // Compare the time with the present before relying on the records.
    const std::vector<Ball> & ball() const { return M_ball; }
    const GameTime & ballTime() const { return M_ball_time; }
    const std::vector<Pass> & pass() const { return M_pass; }
    const GameTime & passTime() const { return M_pass_time; }
    const std::vector<OurIntercept> & ourIntercept() const { return M_our_intercept; }
    const GameTime & ourInterceptTime() const { return M_our_intercept_time; }
    const std::vector<OppIntercept> & oppIntercept() const { return M_opp_intercept; }
    const GameTime & oppInterceptTime() const { return M_opp_intercept_time; }
    const std::vector<Goalie> & goalie() const { return M_goalie; }
    const GameTime & goalieTime() const { return M_goalie_time; }
    const std::vector<Player> & player() const { return M_player; }
    const GameTime & playerTime() const { return M_player_time; }
    const std::vector<OffsideLine> & offsideLine() const { return M_offside_line; }
    const GameTime & offsideLineTime() const { return M_offside_line_time; }
    const std::vector<DefenseLine> & defenseLine() const { return M_defense_line; }
    const GameTime & defenseLineTime() const { return M_defense_line_time; }
    const std::vector<WaitRequest> & waitRequest() const { return M_wait_request; }
    const GameTime & waitRequestTime() const { return M_wait_request_time; }
    const std::vector<PassRequest> & passRequest() const { return M_pass_request; }
    const GameTime & passRequestTime() const { return M_pass_request_time; }
    const std::vector<Stamina> & stamina() const { return M_stamina; }
    const GameTime & staminaTime() const { return M_stamina_time; }
    const std::vector<Recovery> & recovery() const { return M_recovery; }
    const GameTime & recoveryTime() const { return M_recovery_time; }
    const std::vector<Dribble> & dribble() const { return M_dribble; }
    const GameTime & dribbleTime() const { return M_dribble_time; }
    const std::vector<FreeMessage> & freeMessage() const { return M_free_message; }
    const GameTime & freeMessageTime() const { return M_free_message_time; }

  private:
    // Each vector is paired with the time written by its kind's last store call, and only the
    // setters change either one.
    std::vector<Ball> M_ball;
    GameTime M_ball_time;
    std::vector<Pass> M_pass;
    GameTime M_pass_time;
    std::vector<OurIntercept> M_our_intercept;
    GameTime M_our_intercept_time;
    std::vector<OppIntercept> M_opp_intercept;
    GameTime M_opp_intercept_time;
    std::vector<Goalie> M_goalie;
    GameTime M_goalie_time;
    std::vector<Player> M_player;
    GameTime M_player_time;
    std::vector<OffsideLine> M_offside_line;
    GameTime M_offside_line_time;
    std::vector<DefenseLine> M_defense_line;
    GameTime M_defense_line_time;
    std::vector<WaitRequest> M_wait_request;
    GameTime M_wait_request_time;
    std::vector<PassRequest> M_pass_request;
    GameTime M_pass_request_time;
    std::vector<Stamina> M_stamina;
    GameTime M_stamina_time;
    std::vector<Recovery> M_recovery;
    GameTime M_recovery_time;
    std::vector<Dribble> M_dribble;
    GameTime M_dribble_time;
    // Free messages batch like the rest: two heard in one cycle are both kept, in arrival order.
    std::vector<FreeMessage> M_free_message;
    GameTime M_free_message_time;
};

}  // namespace vesk

#endif
