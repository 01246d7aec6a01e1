/*
 * Writes a byte range to standard error with write(2), looping over partial writes until every
 * byte is out.
 */
#include "vesk/common/raw_stderr.h"

#include <unistd.h>

#include <cerrno>

namespace vesk {

void writeToStderr(const char * text, std::size_t len) {
    while (len > 0) {
        const ssize_t n = ::write(STDERR_FILENO, text, len);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Any other error drops the rest.
            return;
        }
        text += n;
        len -= static_cast<std::size_t>(n);
    }
}

}  // namespace vesk
