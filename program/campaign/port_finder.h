#ifndef VESK_PROGRAM_CAMPAIGN_PORT_FINDER_H
#define VESK_PROGRAM_CAMPAIGN_PORT_FINDER_H

#include <sys/types.h>

#include <mutex>
#include <set>

namespace campaign {

// The UDP ports a run's simulator listens on.
struct PortTriple {
    int player = 0;
    int trainer = 0;
    int coach = 0;
};

// Finds ports free on 127.0.0.1 by letting the system bind them, and never
// hands out the same port twice, so that the runs of one campaign never
// collide and another campaign's bound ports are never chosen. A port is
// free only when found: a program may take it before the simulator does,
// and that run then fails (and may be retried) with the simulator's reason.
class PortFinder {
  public:
    // False when the system gave no free port.
    bool find(PortTriple * ports);

    // Whether something is bound to UDP `port` on 127.0.0.1 (a simulator
    // that listens): the port cannot be bound again.
    static bool inUse(int port);
    // Whether UDP `port` is bound by a process of the process group
    // `group` (a run's simulator and whatever it started): a port in use
    // is the run's own only then. Read from /proc.
    static bool boundByGroup(int port, pid_t group);

  private:
    int freePort();

    std::mutex M_mutex;
    std::set<int> M_given;
};

}  // namespace campaign

#endif
