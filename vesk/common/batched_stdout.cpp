#include "vesk/common/batched_stdout.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <iostream>

namespace vesk {

BatchedStdout & BatchedStdout::instance() {
    static BatchedStdout S_instance;
    return S_instance;
}

BatchedStdout::BatchedStdout() : M_written(0), M_saved(nullptr) {
    restart();
}

// The buffer is emptied before the count of written bytes goes back to 0,
// so that a signal in between finds nothing to write rather than all again.
void BatchedStdout::restart() {
    setp(M_buffer, M_buffer + BUFFER_SIZE);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    M_written = 0;
}

bool BatchedStdout::installUnlessTerminal() {
    if (M_saved != nullptr || ::isatty(STDOUT_FILENO)) return false;
    std::cout.flush();
    M_saved = std::cout.rdbuf(this);
    return true;
}

void BatchedStdout::uninstall() {
    if (M_saved == nullptr) return;
    writeHeld();
    std::cout.rdbuf(M_saved);
    M_saved = nullptr;
}

void BatchedStdout::writeHeld() {
    if (M_saved == nullptr) return;
    const char * end = pptr();
    while (M_buffer + M_written < end) {
        const ssize_t n = ::write(STDOUT_FILENO, M_buffer + M_written,
                                  static_cast<std::size_t>(end - (M_buffer + M_written)));
        if (n < 0 && errno == EINTR) continue;
        // A closed or full output drops what is held, as a failed stream write
        // would; the run goes on.
        if (n <= 0) break;
        // A signal landing just before this line writes the n bytes again:
        // at worst a doubled piece, never a lost line.
        M_written = M_written + static_cast<std::size_t>(n);
    }
    restart();
}

int BatchedStdout::overflow(int c) {
    writeHeld();
    if (c != traits_type::eof()) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

}  // namespace vesk
