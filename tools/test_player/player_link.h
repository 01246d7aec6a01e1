#ifndef VESK_TEST_PLAYER_PLAYER_LINK_H
#define VESK_TEST_PLAYER_PLAYER_LINK_H

#include <netinet/in.h>

#include <string>

namespace test_player {

// The player's UDP socket. It sends the init to the simulator's player port
// and, once the answer has come, talks only with the port the answer came
// from, which is where the simulator expects the player's commands.
class PlayerLink {
  public:
    // Server datagrams stay under 8 KiB; a bigger one is read no further
    // than this and dropped.
    static constexpr int BUFFER_SIZE = 16384;

    enum class Wait { MESSAGE, NOTHING, FAILED };

    PlayerLink();
    ~PlayerLink();
    PlayerLink(const PlayerLink &) = delete;
    PlayerLink & operator=(const PlayerLink &) = delete;

    // Opens a socket on an ephemeral port and aims it at host:port. False,
    // with *error set, when it cannot.
    bool open(const std::string & host, int port, std::string * error);
    // Talks to where the last message came from from now on.
    void followLastSender();

    // Sends text with its terminating NUL; false on a failed send.
    bool send(const std::string & text);
    // Waits at most timeout_msec for a datagram. MESSAGE puts its text, up to
    // its first NUL, in *text. A datagram from another address, or one too
    // big for the buffer, is dropped and ends the wait with NOTHING, and so
    // does a signal.
    Wait receive(int timeout_msec, std::string * text);
    // A datagram that is waiting already, without waiting.
    bool receiveWaiting(std::string * text);

    int droppedCount() const { return M_dropped; }

  private:
    bool readOne(std::string * text);

    int M_fd;
    sockaddr_in M_peer;
    sockaddr_in M_last_sender;
    bool M_following;
    int M_dropped;
    char M_buffer[BUFFER_SIZE];
};

}  // namespace test_player

#endif
