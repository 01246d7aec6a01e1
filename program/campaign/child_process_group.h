#ifndef VESK_PROGRAM_CAMPAIGN_CHILD_PROCESS_GROUP_H
#define VESK_PROGRAM_CAMPAIGN_CHILD_PROCESS_GROUP_H

#include <sys/types.h>

#include <string>
#include <vector>

namespace campaign {

// One program of a run (simulator, player or trainer), started in a process
// group of its own with both its streams in a log file. Whatever it starts
// in turn stays in that group, so stopping the group stops them all. A small
// keeper process stands between the campaign and the program: when the
// thread that started it ends (the campaign died, SIGKILL included) it kills
// the program's whole group, a wrapper script's children with it, so nothing
// outlives the campaign; when the program ends it kills what is left of its
// group and ends as the program did, so that its exit status is read here.
class ChildProcessGroup {
  public:
    struct Launch {
        std::vector<std::string> args;  // args[0]: the program, found on PATH
        std::string cwd;                // empty: the campaign's own
        std::string log_path;           // both streams, truncated first
        std::vector<std::string> env;   // NAME=VALUE added to the environment
    };

    ChildProcessGroup();
    // Stops the group, as stop() with a short grace.
    ~ChildProcessGroup();
    ChildProcessGroup(const ChildProcessGroup &) = delete;
    ChildProcessGroup & operator=(const ChildProcessGroup &) = delete;

    // False, with the reason in `error`, when the program could not be run.
    bool start(const Launch & launch, std::string * error);
    // Starts the program and waits for its end, at most `limit_msec`, then
    // stops what is left of the group. False, with the reason in `error`,
    // when the program could not be run; how it ended is endDescription().
    bool runToEnd(const Launch & launch, int limit_msec, std::string * error);

    bool started() const { return M_pid > 0; }
    // The program's pid, which is its process group's number too.
    pid_t pid() const { return M_group; }
    // Reaps the keeper when the program has ended; false once it has.
    bool running();
    // "exited with status N" or "was killed by signal N (NAME)".
    std::string endDescription() const;
    bool exitedWithZero() const;

    // SIGINT to the group, SIGKILL to what is left of it after grace_msec,
    // and the child reaped. Does nothing when nothing was started.
    void stop(int grace_msec);

  private:
    pid_t M_pid;    // the keeper
    pid_t M_group;  // the program and its group
    bool M_ended;
    int M_status;
};

// The last `lines` lines of the file at `path` (at most a few kB), for a
// failure's reason.
std::string logTail(const std::string & path, int lines);

}  // namespace campaign

#endif
