/*
 * Shared setup for the program tests: the test_support helpers they use, the paths of the two
 * executables, the data directory, the bound on every wait, and the expected text of the help's
 * drill group.
 */
#ifndef VESK_TESTS_PROGRAM_PROGRAM_TEST_SUPPORT_H
#define VESK_TESTS_PROGRAM_PROGRAM_TEST_SUPPORT_H

#include <string>
#include <vector>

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

// A namespace-scope const has internal linkage, so each including file holds its own copy, filled
// by a call during static initialisation.
const std::string TRAINER = test_support::trainerPath();
const std::string STANDIN = test_support::standinPath();
// VESK_TEST_DATA_DIR must be defined at compile time, or no file including this header builds.
const std::string DATA_DIR = VESK_TEST_DATA_DIR;

// Every wait of these tests is bounded by this.
const int RUN_LIMIT_MSEC = 30000;

const double PI = 3.14159265358979323846;

// The "Drill options" group of the help, line by line.
inline const std::vector<std::string> & drillHelpLines() {
    // The function-local static is built once, on the first call, and inline keeps one shared
    // instance across files. The entries must match the printed help exactly, since the help test
    // compares the output's last line with the last entry.
    static const std::vector<std::string> S_lines = {
        "Drill options:",
        "  --random_seed <Value> : (DefaultValue=\"-1\")",
        "      seed of the random draws; -1: a new one (kept in every record).",
        "  --trials <Value> : (DefaultValue=\"0\")",
        "      end the run after this many trials; 0: no limit.",
        "  --trial_cycles <Value> : (DefaultValue=\"0\")",
        "      end a trial without a kicker after this many cycles; 0: no limit.",
        "  --stats_file <Value> : (DefaultValue=\"\")",
        "      append one JSON record per trial to this file.",
        "  --adapt <Value> : (DefaultValue=\"off\")",
        "      off: shot speeds drawn uniformly; speed: chosen to measure the reach",
        "      threshold.",
        "  --adapt_precision <Value> : (DefaultValue=\"0\")",
        "      with --adapt speed: end the run once the threshold's 95 % interval is",
        "      at most this wide (m/cycle); 0: no such end.",
        "  --shot_speed_min <Value> : (DefaultValue=\"2\")",
        "      lowest shot speed, drawn or adaptive (m/cycle).",
        "  --shot_speed_max <Value> : (DefaultValue=\"0\")",
        "      highest shot speed, drawn or adaptive (m/cycle); 0: ball_speed_max.",
        "  --player_type <Value> : (DefaultValue=\"random\")",
        "      the trained player's type: an id, or random.",
        "  --log_commands <Value> : (DefaultValue=\"on\")",
        "      on: print every command sent and every reply received; off: only errors",
        "      and the drill's own lines.",
        "  --player_wait_seconds <Value> : (DefaultValue=\"10\")",
        "      end the run, failed, when the trained player is not on the field this",
        "      many seconds after the first decision; 0: no limit.",
    };
    // Returned by reference, so callers read the one vector without copying it.
    return S_lines;
}

}  // namespace program_test
}  // namespace vesk

#endif
