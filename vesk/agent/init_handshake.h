#ifndef VESK_AGENT_INIT_HANDSHAKE_H
#define VESK_AGENT_INIT_HANDSHAKE_H

namespace vesk {

// Where the trainer's init stands. A datagram sent to a port that is not open
// yet is simply lost, so until the simulator answers at all the init goes out
// again once a second; the first reply of any kind stops that.
class InitHandshake {
  public:
    static const int DEFAULT_RESEND_MSEC = 1000;

    InitHandshake() : M_replied(false), M_accepted(false), M_refused(false), M_sent_at_msec(0) {}

    // Any message arrived from the simulator.
    void replied() { M_replied = true; }
    // "(init ok)" arrived.
    void accepted() { M_accepted = true; }
    // The simulator answered the init with an error.
    void refused() { M_refused = true; }

    bool hasReply() const { return M_replied; }
    bool isAccepted() const { return M_accepted; }
    bool isRefused() const { return M_refused; }

    // True when, after waited_msec of silence since the start, the init is
    // due again; it then counts as sent at that moment.
    bool resendDue(int waited_msec) {
        if (M_replied || waited_msec - M_sent_at_msec < DEFAULT_RESEND_MSEC) {
            return false;
        }
        M_sent_at_msec = waited_msec;
        return true;
    }

  private:
    bool M_replied;
    bool M_accepted;
    bool M_refused;
    // The silent time at which the init last went out.
    int M_sent_at_msec;
};

}  // namespace vesk

#endif
