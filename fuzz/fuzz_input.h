#ifndef VESK_FUZZ_FUZZ_INPUT_H
#define VESK_FUZZ_FUZZ_INPUT_H

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Stops the run with a report when an invariant of the code under test is
// broken; libFuzzer and the test suite both take the abort as a finding.
#define VESK_FUZZ_CHECK(cond)                                                                   \
    do {                                                                                        \
        if (!(cond)) {                                                                          \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (0)

namespace vesk {
namespace fuzz {

inline std::string bytes(const uint8_t * data, size_t size) {
    return std::string(reinterpret_cast<const char *>(data), size);
}

// Splits at '\n' into at most max_parts parts; the last part keeps the rest.
inline std::vector<std::string> splitLines(const uint8_t * data, size_t size, size_t max_parts) {
    std::vector<std::string> parts;
    const std::string all = bytes(data, size);
    std::string::size_type start = 0;
    while (parts.size() + 1 < max_parts) {
        const std::string::size_type end = all.find('\n', start);
        if (end == std::string::npos) {
            break;
        }
        parts.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    parts.push_back(all.substr(start));
    return parts;
}

// A file held in memory, for the code that reads files by path.
class MemFile {
  public:
    MemFile(const uint8_t * data, size_t size) : M_fd(memfd_create("vesk-fuzz", 0)) {
        VESK_FUZZ_CHECK(M_fd >= 0);
        size_t done = 0;
        while (done < size) {
            const ssize_t n = ::write(M_fd, data + done, size - done);
            VESK_FUZZ_CHECK(n > 0);
            done += static_cast<size_t>(n);
        }
        M_path = "/proc/self/fd/" + std::to_string(M_fd);
    }
    ~MemFile() { ::close(M_fd); }

    const std::string & path() const { return M_path; }

  private:
    MemFile(const MemFile &) = delete;
    MemFile & operator=(const MemFile &) = delete;

    int M_fd;
    std::string M_path;
};

}  // namespace fuzz
}  // namespace vesk

#endif
