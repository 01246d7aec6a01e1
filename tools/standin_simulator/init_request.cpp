/*
 * Reads the first trainer datagram into a result and a protocol version. Text that does not begin
 * with "(init" followed by a blank or ")" is NOT_INIT. Otherwise a readable, finite version
 * replaces the default before its range is checked.
 */
#include "tools/standin_simulator/init_request.h"

#include <cmath>
#include <cstdio>

namespace standin {

const double InitRequest::DEFAULT_VERSION = 3.0;
const double InitRequest::MAX_VERSION = 20.0;

InitRequest::InitRequest(const std::string & text)
    : M_result(NOT_INIT), M_version(DEFAULT_VERSION) {
    const std::string head = "(init";
    if (text.compare(0, head.size(), head) != 0) {
        return;
    }
    // A bare "(init" with nothing after it is a malformed init rather than some other message.
    if (text.size() == head.size()) {
        M_result = ILLEGAL_FORM;
        return;
    }
    const char next = text[head.size()];
    if (next != ' ' && next != ')') {
        return;
    }
    double version = 0.0;
    // The scan stops quietly on "(init)" or "(init foo)", which then keep version 3 and are
    // ACCEPTED. "(init (version 20))" reads 20, which is not below MAX_VERSION, so the result is
    // ILLEGAL_VERSION.
    if (std::sscanf(text.c_str() + head.size(), " (version %lf", &version) == 1 &&
        std::isfinite(version)) {
        M_version = version;
    }
    // Trace: "(init (version 0.5))" gives 0.5, so ILLEGAL_FORM.
    if (M_version < 1.0) {
        M_result = ILLEGAL_FORM;
    } else if (M_version >= MAX_VERSION) {
        M_result = ILLEGAL_VERSION;
    } else {
        M_result = ACCEPTED;
    }
}

}  // namespace standin
