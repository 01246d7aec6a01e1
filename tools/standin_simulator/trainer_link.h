#ifndef VESK_STANDIN_SIMULATOR_TRAINER_LINK_H
#define VESK_STANDIN_SIMULATOR_TRAINER_LINK_H

#include <netinet/in.h>

#include <memory>
#include <string>

#include "tools/standin_simulator/datagram_codec.h"
#include "tools/standin_simulator/udp_socket.h"

namespace standin {

// The one connected trainer: its own socket (the dedicated port, connected to
// the trainer), its protocol version, eye, ear and compression.
class TrainerLink {
  public:
    TrainerLink();

    bool open(const std::string & host, const sockaddr_in & peer, double version);
    void close();

    bool connected() const { return M_socket.isOpen(); }
    bool isPeer(const sockaddr_in & from) const;
    int fd() const { return M_socket.fd(); }
    int port() const { return M_socket.localPort(); }
    // A send or receive failed because the trainer is gone.
    bool refused() const { return M_refused; }

    double version() const { return M_version; }
    // The integer part of the version picks the protocol.
    int major() const { return static_cast<int>(M_version); }

    bool eye() const { return M_eye; }
    bool ear() const { return M_ear; }
    void setEye(bool on) { M_eye = on; }
    void setEar(bool on) { M_ear = on; }
    // A negative level turns compression off.
    void setCompression(int level);

    // Sends text and its terminating NUL as one datagram.
    bool send(const std::string & text);
    // Referee texts reach a trainer only while its ear is on.
    void hearReferee(long time, const std::string & text);

    // 1 when text holds a message, 0 for a datagram that was dropped, -1 when
    // nothing waits.
    int receive(std::string * text);
    // Undoes the compression, if on; false for a datagram to drop.
    bool decode(const char * data, int size, std::string * text);

  private:
    UdpSocket M_socket;
    sockaddr_in M_peer;
    double M_version;
    bool M_eye;
    bool M_ear;
    bool M_refused;
    std::unique_ptr<DatagramCodec> M_codec;
};

}  // namespace standin

#endif
