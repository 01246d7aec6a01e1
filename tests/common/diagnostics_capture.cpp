/*
 * Redirects the library's error and info diagnostics into string streams in two ways. A scoped
 * DiagnosticsCapture object saves the streams and the command log switch, then restores them in
 * its destructor. The free captureX/capturedX pairs instead keep the saved stream and the text in
 * function-local statics between the two calls, so each pair must be called in that order.
 */
#include "tests/common/diagnostics_capture.h"

#include "vesk/common/diagnostics.h"

namespace vesk {
namespace test_support {

// The command log switch is saved here although this class never changes it, so a test that turns
// it off inside the capture gets it back when the capture ends.
DiagnosticsCapture::DiagnosticsCapture()
    : M_saved_err(&Diagnostics::i().error()),
      M_saved_info(&Diagnostics::i().info()),
      M_saved_command_log(Diagnostics::i().commandLog()) {
    Diagnostics::i().setErrorStream(M_err);
    Diagnostics::i().setInfoStream(M_info);
}

DiagnosticsCapture::~DiagnosticsCapture() {
    Diagnostics::i().setErrorStream(*M_saved_err);
    Diagnostics::i().setInfoStream(*M_saved_info);
    Diagnostics::i().setCommandLog(M_saved_command_log);
}

Output DiagnosticsCapture::take() {
    Output o;
    o.out = M_info.str();
    o.err = M_err.str();
    // Emptying the streams after reading makes each take() return only the text written since the
    // previous call.
    M_info.str(std::string());
    M_err.str(std::string());
    return o;
}

Output captureDiagnostics(const std::function<void()> & fn) {
    DiagnosticsCapture capture;
    fn();
    return capture.take();
}

namespace {

// One stream's capture between a capture call and the call that returns it.
struct PendingCapture {
    std::ostringstream text;
    std::ostream * saved = nullptr;
};

PendingCapture & pendingErrors() {
    static PendingCapture S_pending;
    return S_pending;
}

PendingCapture & pendingInfo() {
    static PendingCapture S_pending;
    return S_pending;
}

// A capture started twice keeps the stream it found first.
void start(PendingCapture & pending, std::ostream & current) {
    if (pending.saved == nullptr) {
        pending.saved = &current;
    }
    pending.text.str(std::string());
}

std::string finish(PendingCapture & pending) {
    // Clearing saved lets the next start() record whatever stream is current at that time.
    pending.saved = nullptr;
    const std::string text = pending.text.str();
    pending.text.str(std::string());
    return text;
}

}  // namespace

void captureErrors() {
    start(pendingErrors(), Diagnostics::i().error());
    Diagnostics::i().setErrorStream(pendingErrors().text);
}

std::string capturedErrors() {
    // Without a matching captureErrors(), saved is null and the error stream is left where it is.
    if (pendingErrors().saved != nullptr) {
        Diagnostics::i().setErrorStream(*pendingErrors().saved);
    }
    return finish(pendingErrors());
}

void captureInfo() {
    start(pendingInfo(), Diagnostics::i().info());
    Diagnostics::i().setInfoStream(pendingInfo().text);
}

std::string capturedInfo() {
    if (pendingInfo().saved != nullptr) {
        Diagnostics::i().setInfoStream(*pendingInfo().saved);
    }
    return finish(pendingInfo());
}

}  // namespace test_support
}  // namespace vesk
