#ifndef VESK_TESTS_PROGRAM_PROGRAM_TEST_SUPPORT_H
#define VESK_TESTS_PROGRAM_PROGRAM_TEST_SUPPORT_H

#include <string>

#include "tests/common/child_process.h"
#include "tests/common/data_files.h"
#include "tests/common/loopback_peer.h"
#include "tests/common/temp_dir.h"
#include "tests/common/test_clock.h"

namespace vesk {
namespace program_test {

using test_support::ChildProcess;
// A peer that never answers plays a simulator that has gone silent.
using test_support::LoopbackPeer;
using test_support::nowMSec;
using test_support::readFile;
using test_support::splitLines;
using test_support::TempDir;

const std::string TRAINER = test_support::trainerPath();
const std::string STANDIN = test_support::standinPath();
const std::string DATA_DIR = VESK_TEST_DATA_DIR;

// Every wait of these tests is bounded by this.
const int RUN_LIMIT_MSEC = 30000;

const double PI = 3.14159265358979323846;

}  // namespace program_test
}  // namespace vesk

#endif
