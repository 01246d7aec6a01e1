#ifndef VESK_TESTS_COMMON_STREAM_CAPTURE_H
#define VESK_TESTS_COMMON_STREAM_CAPTURE_H

#include <functional>
#include <string>

namespace vesk {
namespace test_support {

// What the code under test writes to the standard streams. The tests go
// through these names so that the capture mechanism (gtest's internal one
// today) is chosen in one place.
void captureStderr();
std::string capturedStderr();
void captureStdout();
std::string capturedStdout();

// Both streams of one call.
struct Output {
    std::string out;
    std::string err;
};

// Runs fn with both standard streams captured.
Output captureOutput(const std::function<void()> & fn);

}  // namespace test_support
}  // namespace vesk

#endif
