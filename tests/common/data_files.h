#ifndef VESK_TESTS_COMMON_DATA_FILES_H
#define VESK_TESTS_COMMON_DATA_FILES_H

#include <string>
#include <vector>

namespace vesk {
namespace test_support {

// The whole file as bytes; empty when it cannot be read.
std::string readFile(const std::string & path);
bool writeFile(const std::string & path, const std::string & content);

// The lines of text without their '\n'; a last line without one counts.
std::vector<std::string> splitLines(const std::string & text);
std::vector<std::string> readLines(const std::string & path);

// A file under tests/data.
std::string dataPath(const std::string & name);
std::string readDataFile(const std::string & name);
// The text of a file under tests/data without its final newlines; a file
// that cannot be opened fails the running test.
std::string readDataText(const std::string & name);
// The non-empty lines of a file under tests/data.
std::vector<std::string> readDataLines(const std::string & name);

}  // namespace test_support
}  // namespace vesk

#endif
