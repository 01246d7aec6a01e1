#ifndef VESK_TESTS_TOOLS_STANDIN_SIMULATOR_HELPER_H
#define VESK_TESTS_TOOLS_STANDIN_SIMULATOR_HELPER_H

#include <string>
#include <vector>

#include "tests/common/child_process.h"
#include "tests/common/loopback_peer.h"
#include "tests/common/recorded_text.h"

namespace standin_test {

using vesk::test_support::fromHex;
using vesk::test_support::toHex;
// The bytes of one JSON string literal (quotes included), as in the recordings.
inline std::string jsonString(const std::string & quoted) {
    return vesk::test_support::decodeJsonString(quoted);
}

// The stand-in simulator as a child process, stopped by its pid.
class StandinProcess {
  public:
    ~StandinProcess() { stop(); }

    // Starts the binary with args and reads the first line of its standard
    // output (the trainer port, or the help) within a few seconds.
    bool start(const std::vector<std::string> & args);
    // Starts it on a free port ("--port 0" is added).
    bool startOnFreePort(const std::vector<std::string> & args);

    const std::string & firstLine() const { return M_first_line; }
    int port() const;
    // The rest of standard output, read until the process closes it.
    std::string readRest(int timeout_ms);

    // Waits up to timeout_ms for the process to end; *status is its exit
    // status, or 128 + the signal that ended it.
    bool waitExit(int timeout_ms, int * status);
    // SIGTERM, then SIGKILL if it does not end in time.
    void stop();

  private:
    vesk::test_support::ChildProcess M_child;
    std::string M_first_line;
};

// A scripted trainer on a loopback UDP socket.
class TrainerClient : public vesk::test_support::LoopbackPeer {
  public:
    TrainerClient() : M_peer_port(0) {}

    using LoopbackPeer::receive;
    using LoopbackPeer::sendTo;
    // The bytes as they are, to the adopted (dedicated) port.
    bool send(const std::string & bytes) { return sendTo(M_peer_port, bytes); }
    void adopt(int port) { M_peer_port = port; }
    int peerPort() const { return M_peer_port; }

    // The next datagram within timeout_ms, and the port it came from.
    bool receive(int timeout_ms, std::string * bytes, int * from_port = nullptr);
    // The next datagram that is neither a sight nor "(think)"; sights are
    // appended to *sights when given.
    bool receiveReply(int timeout_ms, std::string * bytes,
                      std::vector<std::string> * sights = nullptr);
    // The next sight ("(see_global ..." or "(see ...").
    bool receiveSight(int timeout_ms, std::string * bytes);

    // Sends "(init (version V))" to port, reads "(init ok)" and the expected
    // parameter messages, adopts the port they came from.
    bool init(int port, const std::string & version, int expected, std::vector<std::string> * got);

  private:
    int M_peer_port;
};

// The message text: the datagram without its one terminating NUL.
std::string text(const std::string & datagram);
bool isSight(const std::string & datagram);
// The cycle of "(see_global T", "(see T", "(ok look T", "(hear referee T"; -1 when none.
long cycleOf(const std::string & message);
// Every number token replaced by "#": the shape of a message.
std::string shape(const std::string & message);
// One JSON string per line.
std::vector<std::string> loadJsonLines(const std::string & path);
// A fresh zlib inflater per datagram; no stream end is expected.
bool inflateDatagram(const std::string & bytes, std::string * out);
// One zlib stream, closed by a sync flush (or by Z_FINISH).
std::string deflateDatagram(const std::string & bytes, int level, bool finish);

}  // namespace standin_test

#endif
