#ifndef VESK_TESTS_COMPRESSION_REAL_DATAGRAMS_H
#define VESK_TESTS_COMPRESSION_REAL_DATAGRAMS_H

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace vesk {
namespace testing_data {

// A datagram recorded from the simulator in compressed mode and the text it
// inflates to (terminating NUL included).
struct RealDatagram {
    std::string bytes;
    std::string text;
};

inline std::string decodeHex(const std::string & hex) {
    std::string out;
    for (std::string::size_type i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<char>(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16)));
    }
    return out;
}

// Decodes the JSON string literal that starts at quote (the escapes the
// recording uses: \" \\ \n and \uXXXX below 0x80).
inline std::string decodeJsonString(const std::string & line, std::string::size_type quote) {
    std::string out;
    for (std::string::size_type i = quote + 1; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] != '\\' || i + 1 >= line.size()) {
            out.push_back(line[i]);
            continue;
        }
        const char c = line[++i];
        if (c == 'n') {
            out.push_back('\n');
        } else if (c == 'u' && i + 4 < line.size()) {
            out.push_back(
                static_cast<char>(std::strtol(line.substr(i + 1, 4).c_str(), nullptr, 16)));
            i += 4;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Reads the pairs of "hex:" and "text:" lines of the recording.
inline std::vector<RealDatagram> loadRealDatagrams(const std::string & path) {
    std::vector<RealDatagram> result;
    std::ifstream in(path.c_str());
    std::string line;
    RealDatagram current;
    while (std::getline(in, line)) {
        if (line.compare(0, 4, "hex:") == 0) {
            const std::string::size_type start = line.find_first_not_of(' ', 4);
            current.bytes = decodeHex(start == std::string::npos ? "" : line.substr(start));
        } else if (line.compare(0, 5, "text:") == 0) {
            current.text = decodeJsonString(line, line.find('"'));
            result.push_back(current);
        }
    }
    return result;
}

inline std::vector<RealDatagram> loadRealDatagrams() {
    return loadRealDatagrams(std::string(VESK_TEST_DATA_DIR) + "/compression_real_datagrams.md");
}

}  // namespace testing_data
}  // namespace vesk

#endif
