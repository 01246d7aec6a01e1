// The held standard output, in a child process whose standard output is a
// pipe: lines go out in the order written, only when asked, and a signal
// handler that writes the held lines loses none of them.
#include "vesk/common/batched_stdout.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <iostream>
#include <string>

#include "vesk/common/diagnostics.h"

namespace vesk {

namespace {

void writeHeldAndExit(int) {
    BatchedStdout::instance().writeHeld();
    _exit(3);
}

struct ChildRun {
    std::string out;
    int status = -1;
};

// The read end of the child's standard output, kept open in the child too.
int S_out_read_fd = -1;

// In the child: the bytes written to standard output and not yet read.
int bytesOut() {
    int n = -1;
    return ::ioctl(S_out_read_fd, FIONREAD, &n) == 0 ? n : -1;
}

// Runs body in a child with standard output on a pipe; returns everything
// the child wrote and its exit status.
template <typename Body>
ChildRun runChild(Body body) {
    int out_pipe[2];
    ChildRun run;
    if (::pipe(out_pipe) != 0) return run;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out_pipe[1], STDOUT_FILENO);
        S_out_read_fd = out_pipe[0];
        body();
        _exit(0);
    }
    ::close(out_pipe[1]);
    char buffer[4096];
    // Bounded: the child ends within a few milliseconds.
    for (int rounds = 0; rounds < 10000; ++rounds) {
        pollfd fd = {out_pipe[0], POLLIN, 0};
        if (::poll(&fd, 1, 5000) <= 0) break;
        const ssize_t n = ::read(out_pipe[0], buffer, sizeof(buffer));
        if (n <= 0) break;
        run.out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out_pipe[0]);
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}

}  // namespace

TEST(BatchedStdoutTest, HoldsLinesUntilAskedAndKeepsTheirOrder) {
    const ChildRun run = runChild([] {
        if (!BatchedStdout::instance().installUnlessTerminal()) _exit(2);
        std::cout << "first line" << std::endl;
        std::cout << "second " << 2 << std::endl << std::flush;
        if (bytesOut() != 0) _exit(4);  // nothing may have gone out yet
        BatchedStdout::instance().writeHeld();
        std::cout << "third line" << std::endl;
        BatchedStdout::instance().uninstall();
    });
    EXPECT_EQ(0, run.status);
    EXPECT_EQ("first line\nsecond 2\nthird line\n", run.out);
}

TEST(BatchedStdoutTest, ASignalHandlerWritesEveryHeldLineOnce) {
    const ChildRun run = runChild([] {
        struct sigaction action;
        std::memset(&action, 0, sizeof(action));
        action.sa_handler = &writeHeldAndExit;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGTERM, &action, nullptr);
        if (!BatchedStdout::instance().installUnlessTerminal()) _exit(2);
        std::cout << "written" << std::endl;
        BatchedStdout::instance().writeHeld();
        std::cout << "held 1" << std::endl << "held 2" << std::endl;
        ::raise(SIGTERM);
    });
    EXPECT_EQ(3, run.status);
    EXPECT_EQ("written\nheld 1\nheld 2\n", run.out);
}

// The library's notices and command log go to std::cout unless set
// otherwise, and so are held with the program's own lines, in order.
TEST(BatchedStdoutTest, HoldsTheLibrarysInfoLinesInOrder) {
    const ChildRun run = runChild([] {
        if (!BatchedStdout::instance().installUnlessTerminal()) _exit(2);
        std::cout << "program" << std::endl;
        Diagnostics::i().commands() << "OK send command [(recover)]" << std::endl;
        Diagnostics::i().info() << "notice" << std::endl;
        if (bytesOut() != 0) _exit(4);
        BatchedStdout::instance().uninstall();
    });
    EXPECT_EQ(0, run.status);
    EXPECT_EQ("program\nOK send command [(recover)]\nnotice\n", run.out);
}

// More than the buffer holds goes out whole and in order.
TEST(BatchedStdoutTest, OverflowWritesInOrder) {
    const ChildRun run = runChild([] {
        if (!BatchedStdout::instance().installUnlessTerminal()) _exit(2);
        for (int i = 0; i < 20000; ++i) std::cout << i << '\n';
        BatchedStdout::instance().uninstall();
    });
    EXPECT_EQ(0, run.status);
    std::string expected;
    for (int i = 0; i < 20000; ++i) expected += std::to_string(i) + "\n";
    EXPECT_EQ(expected, run.out);
}

}  // namespace vesk
