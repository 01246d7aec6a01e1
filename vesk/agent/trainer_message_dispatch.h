#ifndef VESK_AGENT_TRAINER_MESSAGE_DISPATCH_H
#define VESK_AGENT_TRAINER_MESSAGE_DISPATCH_H

namespace vesk {

class GameTime;
class TrainerAgentImpl;

// Reads every message the simulator sends the trainer and takes it in: the
// server time, the global view, the referee's play modes, the init reply, the
// parameters and player types, and the replies to the trainer's commands.
// What it changes (time, world model, client settings) and whom it tells
// (the concrete trainer's reply hook) it reaches through the agent's private
// side, which owns it and outlives it.
class TrainerMessageDispatch {
  public:
    explicit TrainerMessageDispatch(TrainerAgentImpl & agent);

    // Dispatches one received message by its head.
    void parse(const char * msg);

  private:
    TrainerMessageDispatch(const TrainerMessageDispatch &) = delete;
    TrainerMessageDispatch & operator=(const TrainerMessageDispatch &) = delete;

    // The server time, as every log line shows it.
    const GameTime & currentTime() const;

    // Takes over the cycle of msg; false, with a line said, when it has none.
    bool analyzeCycle(const char * msg, bool by_sense);
    void analyzeSeeGlobal(const char * msg);
    void analyzeHear(const char * msg);
    void analyzeHearReferee(const char * msg);
    void analyzeInit(const char * msg);
    void analyzeInitRefusal(const char * msg);
    void analyzeOK(const char * msg);
    void analyzeTeamNames(const char * msg);
    void analyzeServerParam(const char * msg);
    void analyzePlayerParam(const char * msg);
    void analyzePlayerType(const char * msg);
    void analyzeChangePlayerType(const char * msg);
    void analyzeError(const char * msg);
    void analyzeWarning(const char * msg);

    TrainerAgentImpl & M_agent;
};

}  // namespace vesk

#endif
