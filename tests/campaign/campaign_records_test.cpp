// Every record of a campaign accounted for: a run completes only with its
// records whole, completed runs are checked again when resumed and merged,
// lines that do not read are reported with their file and line, and the
// summary names the runs that did not complete and the trials they left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "tests/campaign/campaign_helper.h"
#include "tests/common/child_process.h"
#include "tests/common/data_files.h"
#include "tests/common/temp_dir.h"
#include "vesk/trial/trial_record_json.h"

namespace {

using campaign_test::endsAsARunLine;
using campaign_test::Finished;
using campaign_test::processesOf;
using campaign_test::readManifest;
using campaign_test::runLine;
using campaign_test::runToEnd;
using nlohmann::json;
using vesk::test_support::ChildProcess;
using vesk::test_support::readFile;
using vesk::test_support::splitLines;
using vesk::test_support::TempDir;

const std::string CAMPAIGN = campaign_test::campaignPath();
const int RUN_LIMIT_MSEC = campaign_test::DEFAULT_RUN_LIMIT_MSEC;
const int TRIALS = campaign_test::STANDIN_TRIALS;

// The options of a small, fast campaign on the stand-in into `out`.
std::vector<std::string> campaignArgs(const std::string & out, int runs,
                                      const std::vector<std::string> & more = {}) {
    return campaign_test::standinArgs(out, runs, more);
}

// The line a record reader gives for line `line` of `path`, which holds
// `text`.
std::string badLine(const std::string & path, int line, const std::string & text) {
    vesk::TrialRecord record;
    std::string error;
    EXPECT_FALSE(vesk::trialRecordFromJson(text, &record, &error)) << text;
    return "***ERROR*** " + path + ":" + std::to_string(line) + ": " + error;
}

bool hasLine(const std::string & text, const std::string & line) {
    for (const std::string & l : splitLines(text)) {
        if (l == line) return true;
    }
    return false;
}

// The records a merge wrote (each line one record).
long mergedRecords(const std::string & out) {
    return static_cast<long>(splitLines(readFile(out + "/stats.jsonl")).size());
}

// The stand-in behind a script that, once the campaign stops the simulator
// (the trainer has ended well), cuts the run's records as another process
// would: `cut` runs in the run's folder.
std::string cuttingSimulator(const TempDir & dir, const std::string & cut) {
    EXPECT_TRUE(dir.write("cutting_simulator",
                          "#!/bin/sh\n"
                          "trap '" +
                              cut + "; exit 0' INT\n" + vesk::test_support::standinPath() +
                              " \"$@\" &\n"
                              "wait $!\n"));
    const std::string path = dir.file("cutting_simulator");
    EXPECT_EQ(0, ::chmod(path.c_str(), 0755));
    return path;
}

// Runs whose records another process cut after their trainer ended well
// fail, each with the count it holds, and their torn line is reported with
// its file and line; the summary counts their trials as failed runs'.
TEST(CampaignRecordsTest, RunWithRecordsCutFails) {
    const int trials = 6;
    struct Case {
        std::string cut;
        std::string reason;
        bool torn;
    };
    const Case cases[] = {
        {"head -n 3 stats.jsonl > cut; mv cut stats.jsonl",
         "the run's stats.jsonl holds 3 of 6 records", false},
        {"{ head -n 3 stats.jsonl; sed -n 4p stats.jsonl | head -c 20; } > cut; mv cut "
         "stats.jsonl",
         "the run's stats.jsonl holds 3 of 6 records and 1 line that does not read", true},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.cut);
        TempDir dir;
        const std::string out = dir.file("c");
        const Finished finished =
            runToEnd(campaignArgs(out, 2,
                                  {"--trials", std::to_string(trials), "--simulator_path",
                                   cuttingSimulator(dir, c.cut)}));
        EXPECT_EQ(1, finished.status) << finished.out << finished.err;
        const json manifest = readManifest(out);
        ASSERT_EQ(2u, manifest.at("runs").size());
        for (const json & run : manifest.at("runs")) {
            EXPECT_EQ("failed", run.at("status")) << run.dump();
            EXPECT_EQ(c.reason, run.at("reason"));
            EXPECT_EQ(3, run.at("trials").get<int>());
        }
        const std::string run_line = runLine(finished.out, 1, 2);
        EXPECT_TRUE(endsAsARunLine(run_line, "run 1 (seed 2): failed: " + c.reason + ", "))
            << finished.out;
        EXPECT_NE(std::string::npos, run_line.find(", 3 trials, ")) << run_line;
        for (int run = 0; run < 2 && c.torn; ++run) {
            const std::string stats = out + "/run-00" + std::to_string(run) + "/stats.jsonl";
            const std::string torn = splitLines(readFile(stats)).back();
            EXPECT_EQ(20u, torn.size());
            EXPECT_TRUE(hasLine(finished.err, badLine(stats, 4, torn))) << finished.err;
        }
        EXPECT_EQ(
            "campaign: 2 runs, 0 completed, 2 failed; 6 of the 6 trials come from failed "
            "runs",
            splitLines(readFile(out + "/summary.txt")).back());
        EXPECT_EQ(6, mergedRecords(out));
        EXPECT_TRUE(processesOf(out).empty());
    }
}

// Completed runs whose records were deleted or torn since: the merge says
// so, naming the run and the file, and counts them failed; the same command
// runs them again, and only them.
TEST(CampaignRecordsTest, CompletedRunsAreCheckedAgainAtMergeAndResume) {
    TempDir dir;
    const std::string out = dir.file("c");
    const std::vector<std::string> args = campaignArgs(out, 4);
    const Finished first = runToEnd(args);
    ASSERT_EQ(0, first.status) << first.out << first.err;
    const std::string missing = out + "/run-001/stats.jsonl";
    const std::string torn = out + "/run-002/stats.jsonl";
    ASSERT_EQ(0, std::remove(missing.c_str()));
    const std::string whole = readFile(torn);
    const std::string first_line = splitLines(whole).at(0);
    const std::string half = splitLines(whole).at(1).substr(0, 30);
    std::ofstream(torn, std::ios::trunc) << first_line << "\n" << half;

    const Finished merged = runToEnd({CAMPAIGN, "merge", out, "--out", dir.file("m")});
    EXPECT_EQ(1, merged.status) << merged.out << merged.err;
    const std::vector<std::string> expected_err = {
        "drill_campaign: run 1 was completed, but " + missing + " is missing; it counts as failed",
        badLine(torn, 2, half),
        "drill_campaign: run 2 was completed, but " + torn +
            " holds 1 of 3 records and 1 line that does not read; it counts as failed",
    };
    EXPECT_EQ(expected_err, splitLines(merged.err));
    EXPECT_EQ("campaign: 4 runs, 2 completed, 2 failed; 1 of the 7 trials come from failed runs",
              splitLines(readFile(dir.file("m") + "/summary.txt")).back());
    EXPECT_EQ(7, mergedRecords(dir.file("m")));

    const Finished again = runToEnd(args);
    EXPECT_EQ(0, again.status) << again.out << again.err;
    const std::vector<std::string> resumed_err = {
        "drill_campaign: run 1 was completed, but " + missing + " is missing; it runs again",
        badLine(torn, 2, half),
        "drill_campaign: run 2 was completed, but " + torn +
            " holds 1 of 3 records and 1 line that does not read; it runs again",
    };
    EXPECT_EQ(resumed_err, splitLines(again.err));
    EXPECT_EQ("", runLine(again.out, 0, 1));
    EXPECT_TRUE(endsAsARunLine(runLine(again.out, 1, 2), "run 1 (seed 2): completed, "))
        << again.out;
    EXPECT_TRUE(endsAsARunLine(runLine(again.out, 2, 3), "run 2 (seed 3): completed, "))
        << again.out;
    EXPECT_EQ("", runLine(again.out, 3, 4));
    const json manifest = readManifest(out);
    for (const json & run : manifest.at("runs")) {
        const int number = run.at("run").get<int>();
        EXPECT_EQ(number == 1 || number == 2 ? 2 : 1, run.at("attempts").get<int>()) << number;
        EXPECT_EQ("completed", run.at("status"));
    }
    EXPECT_EQ("campaign: 4 runs, 4 completed, 0 failed",
              splitLines(readFile(out + "/summary.txt")).back());
    EXPECT_EQ(4 * TRIALS, mergedRecords(out));
}

// Interrupted, the summary names the run cut short and the run never
// started as such, not as failed, and says whose trials it merged.
TEST(CampaignRecordsTest, InterruptedSummaryNamesInterruptedAndPendingRuns) {
    TempDir dir;
    const std::string out = dir.file("c");
    ChildProcess campaign;
    ASSERT_TRUE(campaign.start(campaignArgs(
        out, 2,
        {"--jobs", "1", "--trials", "1000", "--simulator_arg", "server::simulator_step=50"})));
    bool recording = false;
    for (int waited = 0; !recording && waited < RUN_LIMIT_MSEC; waited += 10) {
        ::usleep(10000);
        // The manifest is written whole only at the start and the end; its
        // journal tells the runs' state meanwhile.
        std::map<int, std::string> statuses = campaign_test::liveStatuses(out);
        recording = statuses[0] == "running" &&
                    splitLines(readFile(out + "/run-000/stats.jsonl")).size() >= 1;
    }
    ASSERT_TRUE(recording);
    ASSERT_TRUE(campaign.signal(SIGINT));
    ASSERT_TRUE(campaign.wait(RUN_LIMIT_MSEC));
    EXPECT_EQ(130, campaign.exitCode()) << campaign.err();
    const json manifest = readManifest(out);
    EXPECT_EQ("pending", manifest.at("runs").at(0).at("status"));
    EXPECT_EQ("interrupted", manifest.at("runs").at(0).at("reason"));
    EXPECT_EQ("pending", manifest.at("runs").at(1).at("status"));
    const long trials = mergedRecords(out);
    EXPECT_GE(trials, 1);
    const std::string line = "campaign: 2 runs, 0 completed, 0 failed, 1 interrupted, 1 pending; " +
                             std::to_string(trials) + " of the " + std::to_string(trials) +
                             " trials come from interrupted runs";
    EXPECT_EQ(line, splitLines(readFile(out + "/summary.txt")).back());
    EXPECT_TRUE(hasLine(campaign.out(), line)) << campaign.out();
    EXPECT_TRUE(processesOf(out).empty());
}

}  // namespace
