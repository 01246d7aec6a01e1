#ifndef VESK_TESTS_RELIABILITY_LIVE_HELPER_H
#define VESK_TESTS_RELIABILITY_LIVE_HELPER_H

#include <netinet/in.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace reliability {

// The programs of this build.
std::string trainerPath();
std::string standinPath();

// A fresh directory under /tmp, removed with its files.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::string & path() const { return M_path; }
    std::string file(const std::string & name) const { return M_path + "/" + name; }

  private:
    std::string M_path;
};

std::string readFile(const std::string & path);
bool writeFile(const std::string & path, const std::string & content);
std::vector<std::string> lines(const std::string & text);

// A child process whose standard output and error go to files. The
// destructor kills (by its pid) and reaps a child still running.
class Child {
  public:
    Child() : M_pid(-1), M_status(-1) {}
    ~Child();
    Child(const Child &) = delete;
    Child & operator=(const Child &) = delete;

    // Starts args[0]; out_path and err_path may be "/dev/null".
    bool start(const std::vector<std::string> & args, const std::string & out_path,
               const std::string & err_path);
    pid_t pid() const { return M_pid; }
    bool running();
    // Waits at most timeout_msec for the end; false (still running) on timeout.
    bool wait(int timeout_msec);
    bool signal(int signum) const;
    // After wait(): the exit code, or -1 when a signal ended the process.
    int exitCode() const;
    int termSignal() const;
    // Resident memory in kB from /proc, -1 when unknown.
    long residentKB() const;

  private:
    pid_t M_pid;
    int M_status;
};

// A UDP socket on a loopback address playing the simulator or a stranger.
class Peer {
  public:
    explicit Peer(const char * host = "127.0.0.1");
    ~Peer();
    Peer(const Peer &) = delete;
    Peer & operator=(const Peer &) = delete;

    bool ok() const { return M_fd >= 0; }
    int port() const { return M_port; }
    // The next datagram within timeout_msec; remembers its sender.
    bool receive(std::string * data, int timeout_msec);
    // Whatever is waiting now is dropped; returns the count.
    int drain();
    // To the last sender, or to port on 127.0.0.1.
    bool reply(const std::string & data);
    bool sendTo(int port, const std::string & data);
    int lastSenderPort() const;

  private:
    int M_fd;
    int M_port;
    sockaddr_in M_last_sender;
};

// Waits for the trainer's init and answers "(init ok)"; the trainer's port.
int acceptTrainer(Peer * simulator, int timeout_msec);

// A see_global of cycle with player 1 of team A next to the ball, so that a
// decision of the drill always sends something.
std::string kickableSight(long cycle);

long long nowMSec();
void sleepMSec(int msec);

}  // namespace reliability

#endif
