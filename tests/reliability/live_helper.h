#ifndef VESK_TESTS_RELIABILITY_LIVE_HELPER_H
#define VESK_TESTS_RELIABILITY_LIVE_HELPER_H

#include <string>

#include "tests/common/child_process.h"
#include "tests/common/data_files.h"
#include "tests/common/loopback_peer.h"
#include "tests/common/temp_dir.h"
#include "tests/common/test_clock.h"

namespace reliability {

using vesk::test_support::ChildProcess;
using vesk::test_support::LoopbackPeer;
using vesk::test_support::nowMSec;
using vesk::test_support::readFile;
using vesk::test_support::sleepMSec;
using vesk::test_support::splitLines;
using vesk::test_support::standinPath;
using vesk::test_support::TempDir;
using vesk::test_support::trainerPath;
using vesk::test_support::writeFile;

// Waits for the trainer's init and answers "(init ok)"; the trainer's port.
int acceptTrainer(LoopbackPeer * simulator, int timeout_msec);

// A see_global of cycle with player 1 of team A next to the ball, so that a
// decision of the drill always sends something.
std::string kickableSight(long cycle);

}  // namespace reliability

#endif
