#ifndef VESK_AGENT_TRAINER_AGENT_H
#define VESK_AGENT_TRAINER_AGENT_H

#include <memory>
#include <string>

#include "vesk/agent/trainer_config.h"
#include "vesk/common/play_mode.h"
#include "vesk/geometry/angle_deg.h"
#include "vesk/geometry/vector_2d.h"
#include "vesk/network/soccer_agent.h"
#include "vesk/world/global_world_model.h"

namespace vesk {

class CmdLineParser;
class GlobalVisualSensor;
class TrainerAgentImpl;
class TrainerCommand;

// The trainer side of the simulator's trainer port. It connects, completes
// the init handshake, keeps the server time, parses every message into its
// world model and, once per server time step (or per "(think)" in
// synchronous mode), lets the concrete trainer decide in actionImpl().
//
// Every log line begins "trainer: " and the current time; the record of each
// sent command and the logged replies go to Diagnostics::commands() (standard
// output unless set otherwise, and nowhere while the command log is off),
// everything else to Diagnostics::error() (standard error unless set
// otherwise).
class TrainerAgent : public SoccerAgent {
  public:
    TrainerAgent();
    ~TrainerAgent() override;

    const TrainerConfig & config() const { return M_config; }
    const GlobalWorldModel & world() const { return M_worldmodel; }
    const GlobalVisualSensor & visualSensor() const;

    // Each builds one command and sends it; false when it was not sent.
    bool doMoveBall(const Vector2D & pos, const Vector2D & vel);
    bool doMovePlayer(const std::string & team_name, int unum, const Vector2D & pos);
    bool doMovePlayer(const std::string & team_name, int unum, const Vector2D & pos,
                      const AngleDeg & angle);
    bool doRecover();
    bool doChangeMode(PlayMode mode);
    bool doChangePlayerType(const std::string & team_name, int unum, int type);
    bool doSay(const std::string & message);
    bool doKickOff();
    bool doEye(bool on);
    bool doEar(bool on);
    bool doTeamNames();
    bool doLook();
    bool doCheckBall();

    // Marks the server dead and prints the closing line. Safe to call from a
    // signal handler: it touches only a plain flag and writes with write(2).
    void finalize();

    // What to call at the end of each wake-up, after the reply to the
    // simulator has gone out, and in finalize(): the program's chance to
    // write the lines it holds back. finalize() runs in signal handlers, so
    // the hook must be safe there. Null (the default) calls nothing.
    typedef void (*WakeUpEndHook)();
    void setWakeUpEndHook(WakeUpEndHook hook) { M_wake_up_end = hook; }

    // An online run that never received "(init ok)", or whose init the
    // simulator refused: the program ends it with a failure status. An
    // offline replay never fails this way.
    bool connectionFailed() const;

  protected:
    // Loads the options (TrainerConfig::loadOptions). False, with nothing
    // connected, when help was asked for or the team name is one the
    // simulator could not accept (its line printed to Diagnostics::error()).
    bool initImpl(CmdLineParser & cmd_parser) override;

    bool handleStart() override;
    void handleMessage() override;
    void handleTimeout(int timeout_count, int waited_msec) override;
    void handleExit() override;

    // Sends a command built by the caller; false when it was not sent.
    // Every do... command goes through here.
    bool sendCommand(const TrainerCommand & com);

    // The concrete trainer's decision for one time step.
    virtual void actionImpl() = 0;

    // Every answer of the simulator ("(ok ...", "(error ...", "(warning ..."),
    // after the trainer has taken it in: a concrete trainer can follow the
    // fate of its own commands here.
    virtual void handleReply(const char * /*msg*/) {}

    // The current server time, as every log line shows it.
    const GameTime & currentTime() const;

  private:
    // The message handlers, the server time and the judge of the player types
    // live there; it calls actionImpl() and handleReply().
    friend class TrainerAgentImpl;

    TrainerConfig M_config;
    GlobalWorldModel M_worldmodel;
    WakeUpEndHook M_wake_up_end;
    // Last: it is built on the world model above.
    std::unique_ptr<TrainerAgentImpl> M_impl;
};

}  // namespace vesk

#endif
