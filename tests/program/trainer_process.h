#ifndef VESK_TESTS_PROGRAM_TRAINER_PROCESS_H
#define VESK_TESTS_PROGRAM_TRAINER_PROCESS_H

#include <sys/types.h>

#include <string>
#include <vector>

namespace vesk {
namespace program_test {

// A child process with its standard output and error captured. Whatever
// happens, the destructor leaves no process behind: a child still running is
// killed by its pid and reaped.
class ChildProcess {
  public:
    ChildProcess();
    ~ChildProcess();

    ChildProcess(const ChildProcess &) = delete;
    ChildProcess & operator=(const ChildProcess &) = delete;

    // Runs the program at args[0] in the directory cwd (empty: the current
    // one).
    bool start(const std::vector<std::string> & args, const std::string & cwd = std::string());

    pid_t pid() const { return M_pid; }

    // The first line of standard output, read within timeout_msec.
    bool readLine(std::string * line, int timeout_msec);

    // Waits until standard error holds text, at most timeout_msec.
    bool waitForErr(const std::string & text, int timeout_msec);

    // Waits for the end, collecting the output. On timeout the process is
    // killed and false returned.
    bool wait(int timeout_msec);

    bool signal(int signum);

    bool exited() const { return M_exited; }
    // The exit code of a normal exit, -1 otherwise.
    int exitCode() const { return M_exit_code; }
    // The signal that ended the process, 0 for a normal exit.
    int termSignal() const { return M_term_signal; }

    const std::string & out() const { return M_out; }
    const std::string & err() const { return M_err; }

  private:
    void collect(int timeout_msec);
    void reap(bool block);
    void closePipes();

    pid_t M_pid;
    int M_out_fd;
    int M_err_fd;
    bool M_exited;
    int M_exit_code;
    int M_term_signal;
    std::string M_out;
    std::string M_err;
};

// A loopback UDP port that takes datagrams and never answers: a simulator
// that has gone silent.
class SilentPort {
  public:
    SilentPort();
    ~SilentPort();

    int port() const { return M_port; }
    // One datagram, waiting at most timeout_msec; empty on timeout.
    std::string receive(int timeout_msec);

  private:
    int M_fd;
    int M_port;
};

// A fresh directory under /tmp, removed with everything in it.
class TempDir {
  public:
    TempDir();
    ~TempDir();

    const std::string & path() const { return M_path; }
    bool write(const std::string & relative_path, const std::string & content) const;

  private:
    std::string M_path;
};

std::string readFile(const std::string & path);
std::vector<std::string> splitLines(const std::string & text);
long long nowMSec();

}  // namespace program_test
}  // namespace vesk

#endif
