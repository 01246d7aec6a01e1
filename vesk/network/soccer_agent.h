#ifndef VESK_NETWORK_SOCCER_AGENT_H
#define VESK_NETWORK_SOCCER_AGENT_H

namespace vesk {

class BasicClient;
class CmdLineParser;

// The agent driven by BasicClient::run: one initialisation from the command
// line, then the start, message, timeout and exit handlers of the loop.
class SoccerAgent {
  public:
    SoccerAgent() : M_client(nullptr) {}
    virtual ~SoccerAgent() {}

    // client must not be null. The parser built here lives only for this call.
    // "--offline" puts the client offline before initImpl runs, so that the
    // agent's own init can see it. False when initImpl refuses, and offline
    // when the client's replay file cannot be opened (said in one line on
    // Diagnostics::error()).
    bool init(BasicClient * client, int argc, const char * const * argv);

  protected:
    virtual bool initImpl(CmdLineParser & cmd_parser) = 0;

  public:
    virtual bool handleStart() = 0;
    // Called once per wake-up; drains the client with recvMessage().
    virtual void handleMessage() = 0;
    // The number of consecutive timeouts and the silent time in milliseconds.
    virtual void handleTimeout(int timeout_count, int waited_msec) = 0;
    virtual void handleExit() = 0;

  protected:
    BasicClient * M_client;

  private:
    bool replayFileOpens() const;

    SoccerAgent(const SoccerAgent &) = delete;
    SoccerAgent & operator=(const SoccerAgent &) = delete;
};

}  // namespace vesk

#endif
