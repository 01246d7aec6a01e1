#ifndef VESK_TESTS_COMMON_TEST_CLOCK_H
#define VESK_TESTS_COMMON_TEST_CLOCK_H

#include <chrono>
#include <thread>

namespace vesk {
namespace test_support {

// A monotonic clock in milliseconds, for deadlines of bounded waits.
inline long long nowMSec() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline void sleepMSec(int msec) {
    std::this_thread::sleep_for(std::chrono::milliseconds(msec));
}

// What is left of a deadline, never negative.
inline int remainingMSec(long long deadline) {
    const long long left = deadline - nowMSec();
    return left < 0 ? 0 : static_cast<int>(left);
}

}  // namespace test_support
}  // namespace vesk

#endif
