/*
 * Reads and writes whole files as bytes, splits text into lines, and builds paths under the test
 * data directory set by VESK_TEST_DATA_DIR. The data readers are layered: dataPath builds the
 * path, readFile or readLines fetch the content, and readDataText and readDataLines then strip
 * trailing newlines or drop empty lines.
 */
#include "tests/common/data_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace vesk {
namespace test_support {

std::string readFile(const std::string & path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool writeFile(const std::string & path, const std::string & content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    out.close();
    // The stream is checked after close() so that a failed final flush also makes the call return
    // false.
    return !out.fail();
}

std::vector<std::string> splitLines(const std::string & text) {
    std::vector<std::string> lines;
    std::string::size_type begin = 0;
    // The loop ends once begin passes the size, so a final '\n' adds no empty line: "a\nb\n" gives
    // {"a","b"}, while "a\n\nb" keeps its empty middle line.
    while (begin < text.size()) {
        std::string::size_type nl = text.find('\n', begin);
        if (nl == std::string::npos) {
            nl = text.size();
        }
        lines.push_back(text.substr(begin, nl - begin));
        begin = nl + 1;
    }
    return lines;
}

std::vector<std::string> readLines(const std::string & path) {
    return splitLines(readFile(path));
}

std::string dataPath(const std::string & name) {
    return std::string(VESK_TEST_DATA_DIR) + "/" + name;
}

std::string readDataFile(const std::string & name) {
    return readFile(dataPath(name));
}

std::string readDataText(const std::string & name) {
    std::ifstream in(dataPath(name), std::ios::binary);
    EXPECT_TRUE(in.is_open()) << name;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

std::vector<std::string> readDataLines(const std::string & name) {
    std::vector<std::string> lines;
    for (std::string & line : readLines(dataPath(name))) {
        if (!line.empty()) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

}  // namespace test_support
}  // namespace vesk
