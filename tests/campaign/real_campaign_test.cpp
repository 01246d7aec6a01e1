// drill_campaign run as a user runs it, against the real simulator.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/campaign/campaign_helper.h"
#include "tests/common/data_files.h"
#include "tests/common/real_simulator.h"
#include "tests/common/temp_dir.h"

namespace {

using campaign_test::endsAsARunLine;
using campaign_test::Finished;
using campaign_test::processesOf;
using campaign_test::readManifest;
using campaign_test::runLine;
using campaign_test::runToEnd;
using nlohmann::json;
using vesk::test_support::readFile;
using vesk::test_support::splitLines;
using vesk::test_support::TempDir;

const int TRIALS = 3;

// A small campaign on the real simulator at `simulator` into `out`.
std::vector<std::string> realArgs(const std::string & simulator, const std::string & out, int runs,
                                  const std::vector<std::string> & more) {
    std::vector<std::string> args = {campaign_test::campaignPath(),
                                     "--simulator",
                                     "real",
                                     "--simulator_path",
                                     simulator,
                                     "--runs",
                                     std::to_string(runs),
                                     "--trials",
                                     std::to_string(TRIALS),
                                     "--trial_cycles",
                                     "30",
                                     "--jobs",
                                     "2",
                                     "--out",
                                     out,
                                     "--log_commands",
                                     "off"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// A player that ends at once and a player's wrapper that outlives the run's
// time limit each fail their run with the reason; the campaign's status says
// so, and no program of any run is left, the wrapper's children included.
TEST(RealCampaignTest, PlayerFailuresAreNamedAndLeaveNoProcess) {
    VESK_REAL_SIMULATOR_OR_SKIP(simulator);
    struct Case {
        std::vector<std::string> options;
        std::string reason;
        std::string tail;
    };
    const Case cases[] = {
        {{"--player", "sh -c 'echo gone {team} {run}; exit 3'"},
         "the player exited with status 3 before the trainer",
         "gone ORVANE2007 "},
        {{"--player", "sh -c 'sleep 60 & sleep 60'", "--trials", "100000", "--run_timeout", "2"},
         "the run took longer than --run_timeout 2 s",
         ""},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.reason);
        TempDir dir;
        const std::string out = dir.file("c");
        const Finished finished = runToEnd(realArgs(simulator, out, 2, c.options));
        EXPECT_EQ(1, finished.status) << finished.out << finished.err;
        EXPECT_EQ("simulator: real (" + simulator + ")", splitLines(finished.out).at(0));
        const json manifest = readManifest(out);
        ASSERT_EQ(2u, manifest.at("runs").size());
        for (const json & run : manifest.at("runs")) {
            EXPECT_EQ("failed", run.at("status"));
            EXPECT_EQ(c.reason, run.at("reason"));
            EXPECT_EQ(0u, run.at("log_tail").get<std::string>().find(c.tail));
        }
        EXPECT_TRUE(endsAsARunLine(runLine(finished.out, 1, 2),
                                   "run 1 (seed 2): failed: " + c.reason + ", "))
            << finished.out;
        EXPECT_EQ("campaign: 2 runs, 0 completed, 2 failed",
                  splitLines(readFile(out + "/summary.txt")).back());
        EXPECT_TRUE(processesOf(out).empty());
    }
}

}  // namespace
