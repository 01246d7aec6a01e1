// Feeds every seed and every kept finding of each fuzz target to the same
// entry the fuzzer drives, so that the normal (and the sanitizer) test suite
// replays them. An entry stops the process on a broken invariant.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/fuzz_entries.h"
#include "tests/common/data_files.h"
#include "tests/common/stream_capture.h"

namespace {

namespace fs = std::filesystem;

const fs::path FUZZ_DIR = fs::path(VESK_TEST_DATA_DIR) / ".." / ".." / "fuzz";

std::vector<fs::path> inputsOf(const std::string & target) {
    std::vector<fs::path> files;
    for (const char * kind : {"corpus", "regressions"}) {
        const fs::path dir = FUZZ_DIR / kind / target;
        if (!fs::is_directory(dir)) {
            continue;
        }
        for (const fs::directory_entry & entry : fs::directory_iterator(dir)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

namespace vesk {
namespace fuzz {

// The target's name rather than the bytes of its entry pointer.
void PrintTo(const NamedEntry & target, std::ostream * out) {
    *out << target.name;
}

}  // namespace fuzz
}  // namespace vesk

namespace {

class FuzzInputs : public testing::TestWithParam<vesk::fuzz::NamedEntry> {};

TEST_P(FuzzInputs, EveryKeptInputRunsCleanly) {
    const vesk::fuzz::NamedEntry & target = GetParam();
    const std::vector<fs::path> files = inputsOf(target.name);
    // Every target has seeds.
    ASSERT_FALSE(files.empty()) << target.name;
    for (const fs::path & file : files) {
        SCOPED_TRACE(file.string());
        const std::string input = vesk::test_support::readFile(file.string());
        // The code under test reports malformed input at length; only a
        // crash or a broken invariant matters here.
        vesk::test_support::captureStderr();
        vesk::test_support::captureStdout();
        target.entry(reinterpret_cast<const uint8_t *>(input.data()), input.size());
        vesk::test_support::capturedStdout();
        vesk::test_support::capturedStderr();
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzInputs, testing::ValuesIn(vesk::fuzz::ENTRIES),
                         [](const testing::TestParamInfo<vesk::fuzz::NamedEntry> & info) {
                             return std::string(info.param.name);
                         });

}  // namespace
