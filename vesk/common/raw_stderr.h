#ifndef VESK_COMMON_RAW_STDERR_H
#define VESK_COMMON_RAW_STDERR_H

#include <cstddef>

namespace vesk {

// Writes straight to the standard-error descriptor with write(2), retrying
// after interruptions. Safe inside a signal handler, and in order with the
// unbuffered standard error stream.
void writeToStderr(const char * text, std::size_t len);

}  // namespace vesk

#endif
