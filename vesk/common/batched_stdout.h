#ifndef VESK_COMMON_BATCHED_STDOUT_H
#define VESK_COMMON_BATCHED_STDOUT_H

#include <cstddef>
#include <streambuf>

namespace vesk {

// Holds what std::cout is given during one wake-up of the client and writes
// it with one write(2) at the wake-up's end, after the reply to the
// simulator has gone out: a line flushed on its own costs a system call on
// the road of every cycle. std::endl and std::flush no longer write; the
// program calls writeHeld() where a line must be out. The order of the lines
// stays as written. Only the program installs it, and only when standard
// output is no terminal; elsewhere writeHeld() does nothing.
class BatchedStdout : public std::streambuf {
  public:
    static BatchedStdout & instance();

    // Puts itself behind std::cout. True when it did.
    bool installUnlessTerminal();
    // Undoes install after writing what is held.
    void uninstall();

    // Writes everything held. Safe inside a signal handler: it only reads
    // the buffer and calls write(2), so a run ended by a signal loses no
    // line written before it.
    void writeHeld();

  protected:
    int overflow(int c) override;
    int sync() override { return 0; }

  private:
    BatchedStdout();
    void restart();

    static const std::size_t BUFFER_SIZE = 64 * 1024;
    char M_buffer[BUFFER_SIZE];
    // Bytes at the buffer's start already written: a signal arriving while
    // writeHeld runs does not write them twice.
    volatile std::size_t M_written;
    std::streambuf * M_saved;
};

}  // namespace vesk

#endif
