#ifndef VESK_NETWORK_BASIC_CLIENT_H
#define VESK_NETWORK_BASIC_CLIENT_H

#include <iosfwd>
#include <memory>
#include <string>

namespace vesk {

class GZCompressor;
class GZDecompressor;
class SoccerAgent;
class UDPSocket;

// The client side of the connection to the simulator and the program's only
// loop: waits on the socket for at most one interval and hands every arrival
// to the agent's message handler and every expired wait to its timeout
// handler, until the agent asks it to stop or the server is lost. Offline it
// replays its replay file batch by batch instead and sends nothing. All of
// this state belongs to the one client: two clients in one process replay
// and stop independently.
class BasicClient {
  public:
    static const int BUFFER_SIZE = 8192;
    // The replay file of offline mode unless another is set; a relative path
    // is taken from the working directory when the replay starts.
    static constexpr const char * DEFAULT_REPLAY_FILE = "msg_logs/DEBUG.log";

    BasicClient();
    virtual ~BasicClient();

    // agent must not be null. Returns after the agent's exit handler has run.
    // Every run starts without a stop request: one made before it belonged
    // to an earlier run.
    void run(SoccerAgent * agent);

    // Ends the loop of run() once the current handler returns, online and
    // offline alike, and clears the server-alive flag. The agent's exit
    // handler still runs.
    void requestStop();

    // Offline, run() replays the replay file and sendMessage() sends nothing.
    // Set before run(); "--offline" given to SoccerAgent::init sets it too.
    void setOffline(bool offline) { M_offline = offline; }
    bool isOffline() const { return M_offline; }

    // The file an offline run replays; read from when the first message is
    // fetched, so set it before run().
    void setReplayFile(const std::string & path) { M_replay_file = path; }
    const std::string & replayFile() const { return M_replay_file; }
    // The replay has reached the end of its file (a requested stop is no end).
    bool isReplayFinished() const { return M_replay_finished; }

    bool connectTo(const char * hostname, int port, const long & interval_msec);

    // Sends msg with its terminating NUL as one datagram (compressed while
    // compression is on). Returns the bytes sent, 0 when nothing was sent or
    // -1 on a socket error; offline 1 without sending anything.
    int sendMessage(const char * msg);

    // Fetches the next message. Online: bytes received, 0 when nothing is
    // waiting, -1 on a socket error. Offline: 1 for each replayed line, 0 at a
    // batch marker or the end of the replay.
    int recvMessage();

    const char * message() const { return M_received_message.c_str(); }

    // Set by a successful connectTo, cleared by a failed one and by requestStop.
    bool isServerAlive() const { return M_server_alive; }

    // Accepts values of at least 10; others are reported and ignored.
    void setIntervalMSec(const long & interval_msec);
    // How long the loop waits for a message before a timeout.
    long intervalMSec() const { return M_interval_msec; }

    // Accepts 0 (off) to 9 and returns the previous level; other values are
    // reported and the current level is returned.
    int setCompressionLevel(int level);

  private:
    BasicClient(const BasicClient &) = delete;
    BasicClient & operator=(const BasicClient &) = delete;

    void runOnline(SoccerAgent * agent);
    void runOffline(SoccerAgent * agent);
    int recvMessageFromSocket();
    int recvMessageFromFile();

    std::unique_ptr<UDPSocket> M_socket;
    bool M_server_alive;
    bool M_stop_requested;
    long M_interval_msec;
    char M_buffer[BUFFER_SIZE];
    std::unique_ptr<GZCompressor> M_compressor;
    std::unique_ptr<GZDecompressor> M_decompressor;
    int M_compression_level;
    std::string M_compressed_message;
    std::string M_received_message;
    bool M_offline;
    std::string M_replay_file;
    bool M_replay_finished;
    bool M_offline_file_opened;
    std::unique_ptr<std::ifstream> M_offline_file;
    // Lines read from the replay file, for error lines.
    long M_offline_line_number;
    // A received message was handed out since the last wake-up.
    bool M_message_delivered;
};

}  // namespace vesk

#endif
