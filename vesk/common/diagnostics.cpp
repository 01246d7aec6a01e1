/*
 * Keeps the single Diagnostics object and picks the stream for each kind of line; while the
 * command log is off, command lines go to a stream without a buffer that drops them.
 */
#include "vesk/common/diagnostics.h"

#include <cstring>
#include <iostream>

namespace vesk {

Diagnostics & Diagnostics::instance() {
    static Diagnostics S_instance;
    return S_instance;
}

Diagnostics::Diagnostics()
    : M_error(&std::cerr), M_info(&std::cout), M_command_log(true), M_discard(nullptr) {}

std::ostream & Diagnostics::commands() {
    if (M_command_log) {
        return *M_info;
    }
    return M_discard;
}

void Diagnostics::reset() {
    M_error = &std::cerr;
    M_info = &std::cout;
    M_command_log = true;
}

const char * baseName(const char * path) {
    // A path without any '/' is returned whole.
    const char * slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

}  // namespace vesk
