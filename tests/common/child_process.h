#ifndef VESK_TESTS_COMMON_CHILD_PROCESS_H
#define VESK_TESTS_COMMON_CHILD_PROCESS_H

#include <sys/types.h>

#include <string>
#include <vector>

namespace vesk {
namespace test_support {

// The programs of this build.
std::string trainerPath();
std::string standinPath();
std::string testPlayerPath();

// A child process of a test. Its standard output and error are read through
// pipes, or go to files. Whatever happens, the destructor leaves no process
// behind: a child still running is killed by its pid and reaped.
class ChildProcess {
  public:
    // A file name that leaves the stream as the test's own.
    static const char * const INHERIT;

    ChildProcess();
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess & operator=(const ChildProcess &) = delete;

    // Runs the program at args[0] in the directory cwd (empty: the current
    // one), both streams read through pipes.
    bool start(const std::vector<std::string> & args, const std::string & cwd = std::string());
    // The same with the streams sent to files (an empty name: the pipe;
    // INHERIT: the test's own stream).
    bool startWithFiles(const std::vector<std::string> & args, const std::string & out_path,
                        const std::string & err_path, const std::string & cwd = std::string());

    pid_t pid() const { return M_pid; }
    bool running();

    // The first line of standard output, read within timeout_msec.
    bool readLine(std::string * line, int timeout_msec);
    // Waits until standard error holds text, at most timeout_msec.
    bool waitForErr(const std::string & text, int timeout_msec);
    // Reads both pipes until they close, at most timeout_msec.
    void readToEnd(int timeout_msec);

    // Waits for the end, collecting the output; false when the child is
    // still running after timeout_msec.
    bool wait(int timeout_msec);
    bool signal(int signum) const;
    // SIGTERM, then SIGKILL when it has not ended within grace_msec.
    void stop(int grace_msec);

    bool exited() const { return M_exited; }
    // The exit code of a normal exit, -1 otherwise.
    int exitCode() const { return M_exit_code; }
    // The signal that ended the process, 0 for a normal exit.
    int termSignal() const { return M_term_signal; }
    // Resident memory in kB from /proc, -1 when unknown.
    long residentKB() const;

    const std::string & out() const { return M_out; }
    const std::string & err() const { return M_err; }

  private:
    bool launch(const std::vector<std::string> & args, const std::string & cwd,
                const std::string & out_path, const std::string & err_path);
    bool pipesOpen() const { return M_out_fd >= 0 || M_err_fd >= 0; }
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

}  // namespace test_support
}  // namespace vesk

#endif
