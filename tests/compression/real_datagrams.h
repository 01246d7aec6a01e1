#ifndef VESK_TESTS_COMPRESSION_REAL_DATAGRAMS_H
#define VESK_TESTS_COMPRESSION_REAL_DATAGRAMS_H

#include <string>
#include <vector>

#include "tests/common/data_files.h"
#include "tests/common/recorded_text.h"

namespace vesk {
namespace testing_data {

// A datagram recorded from the simulator in compressed mode and the text it
// inflates to (terminating NUL included).
struct RealDatagram {
    std::string bytes;
    std::string text;
};

// Reads the pairs of "hex:" and "text:" lines of the recording.
inline std::vector<RealDatagram> loadRealDatagrams(const std::string & path) {
    std::vector<RealDatagram> result;
    RealDatagram current;
    for (const std::string & line : test_support::readLines(path)) {
        if (line.compare(0, 4, "hex:") == 0) {
            const std::string::size_type start = line.find_first_not_of(' ', 4);
            current.bytes =
                test_support::fromHex(start == std::string::npos ? "" : line.substr(start));
        } else if (line.compare(0, 5, "text:") == 0) {
            current.text = test_support::decodeJsonString(line, line.find('"'));
            result.push_back(current);
        }
    }
    return result;
}

inline std::vector<RealDatagram> loadRealDatagrams() {
    return loadRealDatagrams(test_support::dataPath("compression_real_datagrams.md"));
}

}  // namespace testing_data
}  // namespace vesk

#endif
