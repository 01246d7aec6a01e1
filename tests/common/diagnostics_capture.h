#ifndef VESK_TESTS_COMMON_DIAGNOSTICS_CAPTURE_H
#define VESK_TESTS_COMMON_DIAGNOSTICS_CAPTURE_H

#include <functional>
#include <ostream>
#include <sstream>
#include <string>

#include "tests/common/stream_capture.h"

namespace vesk {
namespace test_support {

// While it lives, the library's diagnostics go into strings instead of the
// process's streams; the streams and the command log switch it found are
// put back when it goes.
class DiagnosticsCapture {
  public:
    DiagnosticsCapture();
    ~DiagnosticsCapture();

    DiagnosticsCapture(const DiagnosticsCapture &) = delete;
    DiagnosticsCapture & operator=(const DiagnosticsCapture &) = delete;

    // What the error stream and the info stream (notices and the command log)
    // received since the start or the last take().
    std::string err() const { return M_err.str(); }
    std::string info() const { return M_info.str(); }

    // Both, and empties them.
    Output take();

  private:
    std::ostringstream M_err;
    std::ostringstream M_info;
    std::ostream * M_saved_err;
    std::ostream * M_saved_info;
    bool M_saved_command_log;
};

// Runs fn with the diagnostics captured: `out` holds the info stream, `err`
// the error stream.
Output captureDiagnostics(const std::function<void()> & fn);

// In pairs, like the standard streams' capture: from captureErrors() on, the
// error stream goes into a string, which capturedErrors() returns after
// putting the stream back. The same for the info stream.
void captureErrors();
std::string capturedErrors();
void captureInfo();
std::string capturedInfo();

}  // namespace test_support
}  // namespace vesk

#endif
