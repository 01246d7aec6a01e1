/*
 * Routes the tests' stream capture through gtest's internal capture. captureOutput starts both
 * captures around one call and collects both afterwards.
 */
#include "tests/common/stream_capture.h"

#include <gtest/gtest.h>

namespace vesk {
namespace test_support {

void captureStderr() {
    ::testing::internal::CaptureStderr();
}

std::string capturedStderr() {
    return ::testing::internal::GetCapturedStderr();
}

void captureStdout() {
    ::testing::internal::CaptureStdout();
}

std::string capturedStdout() {
    return ::testing::internal::GetCapturedStdout();
}

Output captureOutput(const std::function<void()> & fn) {
    captureStdout();
    captureStderr();
    fn();
    Output o;
    o.err = capturedStderr();
    o.out = capturedStdout();
    return o;
}

}  // namespace test_support
}  // namespace vesk
