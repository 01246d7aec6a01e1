// drill_campaign run as a user runs it, against the stand-in simulator.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "tests/campaign/campaign_helper.h"
#include "tests/common/child_process.h"
#include "tests/common/data_files.h"
#include "tests/common/temp_dir.h"
#include "vesk/trial/trial_record_json.h"

namespace {

using campaign_test::endsAsARunLine;
using campaign_test::Finished;
using campaign_test::liveStatuses;
using campaign_test::processesOf;
using campaign_test::readManifest;
using campaign_test::readRecords;
using campaign_test::runLine;
using campaign_test::runToEnd;
using nlohmann::json;
using vesk::TrialRecord;
using vesk::test_support::ChildProcess;
using vesk::test_support::readFile;
using vesk::test_support::splitLines;
using vesk::test_support::TempDir;

const std::string CAMPAIGN = campaign_test::campaignPath();
const std::string DRILL_REPORT = std::string(VESK_BINARY_DIR) + "/drill_report";
const int RUN_LIMIT_MSEC = campaign_test::DEFAULT_RUN_LIMIT_MSEC;
const int TRIALS = campaign_test::STANDIN_TRIALS;

// The options of a small, fast campaign into `out`.
std::vector<std::string> campaignArgs(const std::string & out, int runs,
                                      const std::vector<std::string> & more = {}) {
    return campaign_test::standinArgs(out, runs, more);
}

// One trainer run against the stand-in as the campaign starts it, with the
// given seed: its records.
std::vector<TrialRecord> singleRun(const TempDir & dir, long seed) {
    const std::string stats = dir.file("single-" + std::to_string(seed) + ".jsonl");
    ChildProcess standin;
    EXPECT_TRUE(standin.start({vesk::test_support::standinPath(), "--port", "0", "--seed",
                               std::to_string(seed), "--synch", "--cycle-ms", "10", "--silence-ms",
                               "10000"}));
    std::string port;
    EXPECT_TRUE(standin.readLine(&port, 5000)) << standin.err();
    ChildProcess trainer;
    EXPECT_TRUE(
        trainer.start({vesk::test_support::trainerPath(), "--host", "127.0.0.1", "--port", port,
                       "--random_seed", std::to_string(seed), "--trials", std::to_string(TRIALS),
                       "--stats_file", stats, "--log_commands", "off"}));
    EXPECT_TRUE(trainer.wait(RUN_LIMIT_MSEC));
    EXPECT_EQ(0, trainer.exitCode()) << trainer.err();
    standin.stop(1000);
    return readRecords(stats);
}

// The lines of `text` but those starting with `prefix`.
std::string without(const std::string & text, const std::string & prefix) {
    std::string kept;
    for (const std::string & line : splitLines(text)) {
        if (line.compare(0, prefix.size(), prefix) != 0) kept += line + "\n";
    }
    return kept;
}

// Four runs on two jobs: every run completes, the merged records are each
// run's own (seed 1 + run, the placements of a single trainer run with that
// seed), the summary is drill_report's, and running the same command again
// redoes nothing.
TEST(CampaignProgramTest, FourRunsOnTwoJobsMergeAndResume) {
    TempDir dir;
    const std::string out = dir.file("c");
    const Finished first = runToEnd(campaignArgs(out, 4));
    ASSERT_EQ(0, first.status) << first.out << first.err;
    EXPECT_EQ("simulator: standin (" + std::string(VESK_BINARY_DIR) + "/standin_simulator)",
              splitLines(first.out).at(0));
    const json manifest = readManifest(out);
    ASSERT_EQ(4u, manifest.at("runs").size());
    for (const json & run : manifest.at("runs")) {
        EXPECT_EQ("completed", run.at("status")) << run.dump();
        EXPECT_EQ(1 + run.at("run").get<int>(), run.at("seed").get<int>());
        EXPECT_EQ(TRIALS, run.at("trials").get<int>());
        EXPECT_EQ(1, run.at("attempts").get<int>());
    }

    std::map<int, std::vector<TrialRecord>> by_run;
    for (const TrialRecord & r : readRecords(out + "/stats.jsonl")) {
        double run = -1;
        ASSERT_TRUE(r.vars.number("run", &run));
        by_run[static_cast<int>(run)].push_back(r);
    }
    ASSERT_EQ(4u, by_run.size());
    for (const auto & run : by_run) {
        SCOPED_TRACE("run " + std::to_string(run.first));
        const long seed = 1 + run.first;
        const std::vector<TrialRecord> single = singleRun(dir, seed);
        ASSERT_EQ(single.size(), run.second.size());
        for (std::size_t i = 0; i < single.size(); ++i) {
            EXPECT_EQ(seed, run.second[i].seed);
            EXPECT_EQ(single[i].place_x, run.second[i].place_x);
            EXPECT_EQ(single[i].place_y, run.second[i].place_y);
        }
    }

    std::vector<std::string> report = {DRILL_REPORT};
    for (int run = 0; run < 4; ++run)
        report.push_back(out + "/run-00" + std::to_string(run) + "/stats.jsonl");
    report.push_back("-o");
    report.push_back(dir.file("r.svg"));
    const Finished drill_report = runToEnd(report);
    ASSERT_EQ(0, drill_report.status) << drill_report.err;
    EXPECT_EQ(without(drill_report.out, "report: "),
              without(readFile(out + "/summary.txt"), "campaign: "));
    EXPECT_EQ("campaign: 4 runs, 4 completed, 0 failed",
              splitLines(readFile(out + "/summary.txt")).back());
    struct stat st;
    EXPECT_EQ(0, ::stat((out + "/report.svg").c_str(), &st));

    const std::string merged = readFile(out + "/stats.jsonl");
    const Finished again = runToEnd(campaignArgs(out, 4));
    EXPECT_EQ(0, again.status) << again.err;
    EXPECT_EQ(std::string::npos, again.out.find("\nrun ")) << again.out;
    const json resumed = readManifest(out);
    for (const json & run : resumed.at("runs")) EXPECT_EQ(1, run.at("attempts").get<int>());
    EXPECT_EQ(merged, readFile(out + "/stats.jsonl"));

    // Other settings on the same folder are refused, unless forced.
    const Finished changed = runToEnd(campaignArgs(out, 4, {"--trial_cycles", "40"}));
    EXPECT_EQ(1, changed.status);
    EXPECT_EQ(1u, splitLines(changed.err).size()) << changed.err;
    EXPECT_NE(std::string::npos, changed.err.find("--force")) << changed.err;
    EXPECT_TRUE(processesOf(out).empty());
}

// A trainer whose player never comes and a run beyond its time limit each
// fail their run with the reason; the campaign's status says so, and no
// program of any run is left. (A player's own failures need the real
// simulator, which has a player port.)
TEST(CampaignProgramTest, FailedRunsAreNamedAndLeaveNoProcess) {
    struct Case {
        std::vector<std::string> options;
        std::string reason;
        std::string tail;
        bool no_records;  // so no picture, which the results line must not name
    };
    const Case cases[] = {
        // No trained player ever comes: the trainer ends the run and says
        // why, and the campaign passes that on.
        {{"--simulator_arg", "--left-count=0", "--simulator_arg", "--chasers=none",
          "--player_wait_seconds", "1"},
         "the trainer exited with status 1: trainer: the trained player ORVANE2007 1 did not "
         "appear within 1 second; the run ends.",
         "",
         true},
        {{"--trials", "100000", "--run_timeout", "1"},
         "the run took longer than --run_timeout 1 s",
         "",
         false},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.reason);
        TempDir dir;
        const std::string out = dir.file("c");
        const Finished finished = runToEnd(campaignArgs(out, 2, c.options));
        EXPECT_EQ(1, finished.status) << finished.out << finished.err;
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
        // A run cut short by its time limit leaves the records it wrote.
        const std::string trials =
            std::to_string(splitLines(readFile(out + "/stats.jsonl")).size());
        EXPECT_EQ("campaign: 2 runs, 0 completed, 2 failed" +
                      (trials == "0"
                           ? ""
                           : "; " + trials + " of the " + trials + " trials come from failed runs"),
                  splitLines(readFile(out + "/summary.txt")).back());
        struct stat info;
        const bool drawn = ::stat((out + "/report.svg").c_str(), &info) == 0;
        if (c.no_records) {
            EXPECT_FALSE(drawn);
        }
        EXPECT_EQ("results: " + out + "/stats.jsonl, " + out + "/summary.txt" +
                      (drawn ? ", " + out + "/report.svg" : ""),
                  splitLines(finished.out).back());
        EXPECT_TRUE(processesOf(out).empty());
    }
}

// The campaign's first run says what it shows of the trained player in one
// line, once, before the run's own end: a newcomer's player that connects
// under another name, or not at all, is named long before the runs fail.
TEST(CampaignProgramTest, FirstRunSaysWhetherThePlayerCameAndPlayBegan) {
    struct Case {
        std::vector<std::string> options;
        int status;
        std::string line;
    };
    const Case cases[] = {
        {{}, 0, "first run: the trained player ORVANE2007 1 is on the field and play began"},
        {{"--simulator_arg", "--left-team=Alpha", "--player_wait_seconds", "1"},
         1,
         "first run: the team that connected is Alpha, not ORVANE2007: give --team_name Alpha"},
        // No one at all: the stand-in's opponents, alone on the field, would
        // be taken for the team that came.
        {{"--simulator_arg", "--left-count=0", "--simulator_arg", "--right-count=0",
          "--simulator_arg", "--chasers=none", "--player_wait_seconds", "1"},
         1,
         "first run: no player connected as ORVANE2007 1"},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.line);
        TempDir dir;
        const Finished finished = runToEnd(campaignArgs(dir.file("c"), 3, c.options));
        EXPECT_EQ(c.status, finished.status) << finished.out << finished.err;
        std::vector<std::string> said;
        for (const std::string & line : splitLines(finished.out)) {
            if (line.compare(0, 11, "first run: ") == 0) said.push_back(line);
        }
        EXPECT_EQ(std::vector<std::string>{c.line}, said) << finished.out;
        EXPECT_TRUE(processesOf(dir.file("c")).empty());
    }
}

// Interrupted mid-way, the campaign stops every program it started; the
// same command then runs only the runs that had not completed.
TEST(CampaignProgramTest, InterruptStopsEverythingAndResumeFinishes) {
    TempDir dir;
    const std::string out = dir.file("c");
    // One job and slower cycles: run 1 is under way for a few seconds.
    const std::vector<std::string> args =
        campaignArgs(out, 3, {"--jobs", "1", "--simulator_arg", "server::simulator_step=50"});
    ChildProcess campaign;
    ASSERT_TRUE(campaign.start(args));
    bool second_running = false;
    for (int waited = 0; !second_running && waited < RUN_LIMIT_MSEC; waited += 10) {
        ::usleep(10000);
        std::map<int, std::string> statuses = liveStatuses(out);
        second_running =
            statuses[0] == "completed" && statuses[1] == "running" && processesOf(out).size() >= 2;
    }
    ASSERT_TRUE(second_running);
    ASSERT_TRUE(campaign.signal(SIGINT));
    ASSERT_TRUE(campaign.wait(RUN_LIMIT_MSEC));
    EXPECT_EQ(130, campaign.exitCode()) << campaign.err();
    EXPECT_TRUE(processesOf(out).empty());
    const json cut = readManifest(out);
    EXPECT_EQ("completed", cut.at("runs").at(0).at("status"));
    EXPECT_EQ("pending", cut.at("runs").at(1).at("status"));
    EXPECT_EQ("pending", cut.at("runs").at(2).at("status"));

    const Finished again = runToEnd(args);
    EXPECT_EQ(0, again.status) << again.out << again.err;
    EXPECT_EQ(std::string::npos, again.out.find("run 0 ")) << again.out;
    EXPECT_TRUE(endsAsARunLine(runLine(again.out, 1, 2), "run 1 (seed 2): completed, "))
        << again.out;
    EXPECT_TRUE(endsAsARunLine(runLine(again.out, 2, 3), "run 2 (seed 3): completed, "))
        << again.out;
    const json done = readManifest(out);
    EXPECT_EQ(1, done.at("runs").at(0).at("attempts").get<int>());
    std::map<long, int> trials_of_seed;
    for (const TrialRecord & r : readRecords(out + "/stats.jsonl")) ++trials_of_seed[r.seed];
    EXPECT_EQ((std::map<long, int>{{1, TRIALS}, {2, TRIALS}, {3, TRIALS}}), trials_of_seed);
}

// Two shards run into folders of their own and merged give the results of
// the whole campaign run at once.
TEST(CampaignProgramTest, MergedShardsEqualTheWholeCampaign) {
    TempDir dir;
    const Finished whole = runToEnd(campaignArgs(dir.file("whole"), 4));
    ASSERT_EQ(0, whole.status) << whole.err;
    for (const char * shard : {"0/2", "1/2"}) {
        const std::string out = dir.file(std::string("shard") + shard[0]);
        const Finished part = runToEnd(campaignArgs(out, 4, {"--shard", shard}));
        ASSERT_EQ(0, part.status) << part.err;
        EXPECT_EQ(2u, readManifest(out).at("runs").size());
    }
    const Finished merged = runToEnd(
        {CAMPAIGN, "merge", dir.file("shard0"), dir.file("shard1"), "--out", dir.file("merged")});
    ASSERT_EQ(0, merged.status) << merged.err;
    for (const char * result : {"/stats.jsonl", "/summary.txt"}) {
        SCOPED_TRACE(result);
        const std::string expected = readFile(dir.file("whole") + result);
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(expected, readFile(dir.file("merged") + result));
    }
    // A shard with itself holds every run twice.
    const Finished twice = runToEnd(
        {CAMPAIGN, "merge", dir.file("shard0"), dir.file("shard0"), "--out", dir.file("m2")});
    EXPECT_EQ(1, twice.status);
    EXPECT_EQ("drill_campaign merge: run 0 is in two folders\n", twice.err);

    // A merged folder merges again, alone or with what it lacked.
    const Finished again =
        runToEnd({CAMPAIGN, "merge", dir.file("merged"), "--out", dir.file("again")});
    ASSERT_EQ(0, again.status) << again.err;
    EXPECT_EQ(readFile(dir.file("whole") + "/stats.jsonl"),
              readFile(dir.file("again/stats.jsonl")));
    const Finished half =
        runToEnd({CAMPAIGN, "merge", dir.file("shard1"), "--partial", "--out", dir.file("half")});
    ASSERT_EQ(0, half.status) << half.err;
    const Finished completed = runToEnd(
        {CAMPAIGN, "merge", dir.file("half"), dir.file("shard0"), "--out", dir.file("all")});
    ASSERT_EQ(0, completed.status) << completed.err;
    for (const char * result : {"/stats.jsonl", "/summary.txt"}) {
        SCOPED_TRACE(result);
        EXPECT_EQ(readFile(dir.file("whole") + result), readFile(dir.file("all") + result));
    }
}

// One shard of two is not the campaign: the merge names the missing runs
// and refuses, unless --partial, when it merges what there is and says
// what is missing, in its output and its summary.
TEST(CampaignProgramTest, MergeNamesMissingRunsUnlessPartial) {
    TempDir dir;
    const std::string shard = dir.file("shard0");
    const Finished part = runToEnd(campaignArgs(shard, 4, {"--shard", "0/2"}));
    ASSERT_EQ(0, part.status) << part.err;
    const Finished refused = runToEnd({CAMPAIGN, "merge", shard, "--out", dir.file("m")});
    EXPECT_EQ(1, refused.status);
    EXPECT_EQ(
        "drill_campaign merge: missing 2 of 4 runs: 1, 3; merge their folders too, or give "
        "--partial to merge without them\n",
        refused.err);
    struct stat st;
    EXPECT_NE(0, ::stat(dir.file("m/stats.jsonl").c_str(), &st));

    const Finished partial =
        runToEnd({CAMPAIGN, "merge", shard, "--out", dir.file("m"), "--partial"});
    ASSERT_EQ(0, partial.status) << partial.err;
    EXPECT_EQ("partial merge: missing 2 of 4 runs: 1, 3", splitLines(partial.out).at(0));
    EXPECT_EQ("campaign: 2 runs, 2 completed, 0 failed, 2 missing (partial merge)",
              splitLines(readFile(dir.file("m/summary.txt"))).back());
    EXPECT_EQ(static_cast<std::size_t>(2 * TRIALS), readRecords(dir.file("m/stats.jsonl")).size());

    // Many missing runs: the first ten are named, the rest counted.
    const std::string few = dir.file("few");
    const Finished small = runToEnd(campaignArgs(few, 24, {"--shard", "0/12"}));
    ASSERT_EQ(0, small.status) << small.err;
    const Finished many = runToEnd({CAMPAIGN, "merge", few, "--out", dir.file("m2")});
    EXPECT_EQ(1, many.status);
    EXPECT_EQ(
        "drill_campaign merge: missing 22 of 24 runs: 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 and 12 "
        "more; merge their folders too, or give --partial to merge without them\n",
        many.err);
}

// Shards of different campaigns are refused, with one line saying how they
// differ.
TEST(CampaignProgramTest, MergeRefusesShardsOfDifferentCampaigns) {
    TempDir dir;
    const std::string first = dir.file("a");
    ASSERT_EQ(0, runToEnd(campaignArgs(first, 4, {"--shard", "0/2"})).status);
    const struct {
        std::vector<std::string> options;
        std::string line;
    } cases[] = {
        {{"--runs", "8"}, " holds a campaign of --runs 8, " + first + " one of --runs 4\n"},
        {{"--random_seed", "5"},
         " holds a campaign of other settings than " + first + " (random_seed 5 against 1)\n"},
        {{"--trial_cycles", "40"},
         " holds a campaign of other settings than " + first +
             " (drill [[\"log_commands\",\"off\"],[\"trial_cycles\",\"40\"]] against "
             "[[\"log_commands\",\"off\"]])\n"},
    };
    int n = 0;
    for (const auto & c : cases) {
        SCOPED_TRACE(c.line);
        const std::string other = dir.file("b" + std::to_string(n++));
        std::vector<std::string> options = {"--shard", "1/2"};
        options.insert(options.end(), c.options.begin(), c.options.end());
        const Finished part = runToEnd(campaignArgs(other, 4, options));
        ASSERT_EQ(0, part.status) << part.err;
        const Finished merged = runToEnd({CAMPAIGN, "merge", first, other, "--out", dir.file("m")});
        EXPECT_EQ(1, merged.status);
        EXPECT_EQ("drill_campaign merge: " + other + c.line, merged.err);
    }
}

// Going on with a campaign under another --shard or fewer --runs would
// leave its finished runs out unsaid: it is refused, with what differs,
// unless --force. More runs widen it.
TEST(CampaignProgramTest, ResumeRefusesAnotherShardOrFewerRuns) {
    TempDir dir;
    const std::string out = dir.file("c");
    ASSERT_EQ(0, runToEnd(campaignArgs(out, 4, {"--shard", "0/2"})).status);
    const std::string manifest = readFile(out + "/manifest.json");
    const std::string advice = ": give another --out, or --force to start over\n";
    const struct {
        int runs;
        std::string shard;
        std::string line;
    } cases[] = {
        {4, "1/2", "holds --shard 0/2, now 1/2"},
        {4, "0/3", "holds --shard 0/2, now 0/3"},
        {2, "0/2", "holds --runs 4, now 2 (a campaign grows, it does not shrink)"},
    };
    for (const auto & c : cases) {
        SCOPED_TRACE(c.line);
        const Finished refused = runToEnd(campaignArgs(out, c.runs, {"--shard", c.shard}));
        EXPECT_EQ(1, refused.status);
        EXPECT_EQ("drill_campaign: " + out + "/manifest.json " + c.line + advice, refused.err);
        EXPECT_EQ(manifest, readFile(out + "/manifest.json"));
    }
    const Finished wider = runToEnd(campaignArgs(out, 6, {"--shard", "0/2"}));
    ASSERT_EQ(0, wider.status) << wider.err;
    EXPECT_EQ(std::string::npos, wider.out.find("run 0 ")) << wider.out;
    EXPECT_TRUE(endsAsARunLine(runLine(wider.out, 4, 5), "run 4 (seed 5): completed, "))
        << wider.out;
    const Finished forced = runToEnd(campaignArgs(out, 2, {"--shard", "1/2", "--force"}));
    ASSERT_EQ(0, forced.status) << forced.err;
    const json now = readManifest(out);
    ASSERT_EQ(1u, now.at("runs").size());
    EXPECT_EQ(1, now.at("runs").at(0).at("run").get<int>());
    EXPECT_EQ("1/2", now.at("campaign").at("shard"));
}

// A campaign killed outright, its journal's last line cut short as a kill
// amid the write would leave it: the same command says so in a line and
// keeps every run finished before it.
TEST(CampaignProgramTest, JournalSurvivesAKillMidWrite) {
    TempDir dir;
    const std::string out = dir.file("c");
    const std::vector<std::string> args =
        campaignArgs(out, 3, {"--jobs", "1", "--simulator_arg", "server::simulator_step=50"});
    ChildProcess campaign;
    ASSERT_TRUE(campaign.start(args));
    bool second_running = false;
    for (int waited = 0; !second_running && waited < RUN_LIMIT_MSEC; waited += 10) {
        ::usleep(10000);
        std::map<int, std::string> statuses = liveStatuses(out);
        second_running = statuses[0] == "completed" && statuses[1] == "running";
    }
    ASSERT_TRUE(second_running);
    ASSERT_TRUE(campaign.signal(SIGKILL));
    ASSERT_TRUE(campaign.wait(RUN_LIMIT_MSEC));
    // Its children die with it; any still there are stopped here.
    for (int waited = 0; !processesOf(out).empty() && waited < 5000; waited += 10) ::usleep(10000);
    for (int pid : processesOf(out)) ::kill(pid, SIGKILL);
    const std::string journal = out + "/manifest-journal.jsonl";
    const std::string text = readFile(journal);
    ASSERT_EQ('\n', text.back());
    const std::size_t last = text.rfind('\n', text.size() - 2) + 1;
    ASSERT_NE(std::string::npos, text.find("\"running\"", last)) << text.substr(last);
    std::ofstream(journal, std::ios::trunc) << text.substr(0, last + (text.size() - last) / 2);

    const Finished again = runToEnd(args);
    EXPECT_EQ(0, again.status) << again.out << again.err;
    EXPECT_EQ("drill_campaign: " + journal +
                  ": its last line is cut short (the campaign was stopped while writing it) and "
                  "is ignored; the changes before it are kept\n",
              again.err);
    EXPECT_EQ(std::string::npos, again.out.find("run 0 ")) << again.out;
    EXPECT_TRUE(endsAsARunLine(runLine(again.out, 1, 2), "run 1 (seed 2): completed, "))
        << again.out;
    const json done = readManifest(out);
    for (const json & run : done.at("runs")) {
        EXPECT_EQ("completed", run.at("status"));
        EXPECT_EQ(1, run.at("attempts").get<int>()) << run.dump();
    }
    std::map<long, int> trials_of_seed;
    for (const TrialRecord & r : readRecords(out + "/stats.jsonl")) ++trials_of_seed[r.seed];
    EXPECT_EQ((std::map<long, int>{{1, TRIALS}, {2, TRIALS}, {3, TRIALS}}), trials_of_seed);
}

// With game logs kept, every merged record names its run's log, and that
// log shows the trained player put where the record says.
TEST(CampaignProgramTest, RecordsNameTheirRunsGameLog) {
    TempDir dir;
    const std::string out = dir.file("c");
    const Finished finished = runToEnd(campaignArgs(out, 2, {"--game_logs", "on"}));
    ASSERT_EQ(0, finished.status) << finished.err;
    const std::vector<TrialRecord> records = readRecords(out + "/stats.jsonl");
    ASSERT_EQ(static_cast<std::size_t>(2 * TRIALS), records.size());
    for (const TrialRecord & r : records) {
        double run = -1;
        ASSERT_TRUE(r.vars.number("run", &run));
        const vesk::TrialVars::Entry * log = r.vars.find("game_log");
        ASSERT_NE(nullptr, log);
        EXPECT_EQ("run-00" + std::to_string(static_cast<int>(run)) + "/truth.jsonl", log->text);
        bool moved_there = false;
        for (const std::string & line : splitLines(readFile(out + "/" + log->text))) {
            const json j = json::parse(line, nullptr, false);
            moved_there =
                moved_there || (j.value("kind", "") == "move_player" && j.value("unum", 0) == 1 &&
                                std::fabs(j.value("x", 1e9) - r.place_x) < 1e-3 &&
                                std::fabs(j.value("y", 1e9) - r.place_y) < 1e-3);
        }
        EXPECT_TRUE(moved_there) << "trial " << r.trial << " of run " << run;
    }
}

TEST(CampaignProgramTest, DryRunPrintsTheCommandLinesAndStartsNothing) {
    TempDir dir;
    const std::string out = dir.file("c");
    const Finished finished =
        runToEnd(campaignArgs(out, 2,
                              {"--random_seed", "5", "--shard", "1/2", "--team_name", "A;B",
                               "--trial_cycles", "40", "--dry_run"}));
    ASSERT_EQ(0, finished.status) << finished.err;
    const std::vector<std::string> lines = splitLines(finished.out);
    ASSERT_EQ(4u, lines.size()) << finished.out;
    EXPECT_EQ("run 1 (seed 6) in " + out + "/run-001", lines[1]);
    EXPECT_EQ(0u, lines[2].find("  simulator: " + std::string(VESK_BINARY_DIR) +
                                "/standin_simulator --host 127.0.0.1 --port "))
        << lines[2];
    EXPECT_NE(std::string::npos, lines[2].find(" --seed 6 ")) << lines[2];
    EXPECT_NE(std::string::npos, lines[2].find(" --left-team 'A;B' --synch --cycle-ms=10"))
        << lines[2];
    const std::string trainer_tail = " --random_seed 6 --trials 3 --stats_file " + out +
                                     "/run-001/stats.jsonl --log_commands off --team_name 'A;B' "
                                     "--trial_cycles 40";
    EXPECT_NE(std::string::npos, lines[3].find(trainer_tail)) << lines[3];
    struct stat st;
    EXPECT_NE(0, ::stat(out.c_str(), &st));
}

// With the real simulator (only named here: a dry run starts nothing) the
// player's command gets its placeholders, and the simulator its ports and
// coach mode.
TEST(CampaignProgramTest, DryRunOfTheRealSimulatorFillsThePlayersPlaceholders) {
    TempDir dir;
    const std::string out = dir.file("c");
    const std::string simulator = dir.file("rcssserver");
    ASSERT_TRUE(dir.write("rcssserver", "#!/bin/sh\n"));
    ASSERT_EQ(0, ::chmod(simulator.c_str(), 0755));
    std::vector<std::string> args =
        campaignArgs(out, 1,
                     {"--simulator_path", simulator, "--player",
                      "p {host} {port} '{team}' {run} {seed}", "--team_name", "A;B", "--dry_run"});
    args.at(2) = "real";
    const Finished finished = runToEnd(args);
    ASSERT_EQ(0, finished.status) << finished.err;
    const std::vector<std::string> lines = splitLines(finished.out);
    ASSERT_EQ(5u, lines.size()) << finished.out;
    EXPECT_EQ("simulator: real (" + simulator + ")", lines[0]);
    EXPECT_EQ(0u, lines[2].find("  simulator: " + simulator + " server::port=")) << lines[2];
    EXPECT_NE(std::string::npos, lines[2].find(" server::coach=true ")) << lines[2];
    EXPECT_EQ(0u, lines[3].find("  player: p 127.0.0.1 ")) << lines[3];
    EXPECT_NE(std::string::npos, lines[3].find(" 'A;B' 0 1")) << lines[3];
}

// A mistyped placeholder is refused with one line naming it, before anything
// starts; a command without {port} is warned about once (its player cannot
// find his run's simulator) and runs as given.
TEST(CampaignProgramTest, PlayersPlaceholdersAreChecked) {
    TempDir dir;
    const std::string simulator = dir.file("rcssserver");
    ASSERT_TRUE(dir.write("rcssserver", "#!/bin/sh\n"));
    ASSERT_EQ(0, ::chmod(simulator.c_str(), 0755));
    struct Case {
        std::string player;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {"p --port {prot}", 1,
         "drill_campaign: --player: unknown placeholder {prot}; the known ones are {host} {port} "
         "{team} {run} {seed}\n"},
        {"a=p {port} {Team}", 1,
         "drill_campaign: --player a: unknown placeholder {Team}; the known ones are {host} "
         "{port} {team} {run} {seed}\n"},
        {"p --host {host}", 0,
         "drill_campaign: warning: --player has no {port}: the player cannot find his run's "
         "simulator\n"},
        {"p {host}:{port} '{\"json\": 1}'", 0, ""},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.player);
        const std::string out = dir.file("c");
        std::vector<std::string> args = campaignArgs(
            out, 2, {"--simulator_path", simulator, "--player", c.player, "--dry_run"});
        args.at(2) = "real";
        const Finished finished = runToEnd(args);
        EXPECT_EQ(c.status, finished.status);
        EXPECT_EQ(c.err, finished.err);
        if (c.status != 0) {
            EXPECT_EQ("", finished.out);
        }
    }
}

// ---------------------------------------------------------------------------
// Named players.

// Two stand-in players: the default chaser, and one at half his top speed.
const char * const SLOW_SPEED = "0.5";
// The stand-in's recorded player types all have player_speed_max 1.05.
const double TOP_SPEED = 1.05;

std::vector<std::string> twoPlayers(const std::vector<std::string> & more = {}) {
    std::vector<std::string> args = {"--player",
                                     "fast=",
                                     "--player",
                                     "slow=",
                                     "--player_simulator_arg",
                                     std::string("slow=--chaser-speed=") + SLOW_SPEED,
                                     "--trial_cycles",
                                     "30"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The longest step, in one cycle, of the trained player (left 1) in a
// stand-in's truth file, leaving out the cycles in which the trainer moved him.
double longestStep(const std::string & truth_file) {
    // No cycle follows "none": the first cycle, and the first after a move,
    // start afresh.
    const long none = -2;
    double longest = 0.0;
    long last_time = none;
    double x = 0.0;
    double y = 0.0;
    for (const std::string & line : splitLines(readFile(truth_file))) {
        const json j = json::parse(line, nullptr, false);
        if (j.is_discarded()) continue;
        if (j.value("kind", "") == "move_player") last_time = none;
        if (j.value("kind", "") != "cycle") continue;
        for (const json & p : j.at("players")) {
            if (p.at("side") != "l" || p.at("unum") != 1) continue;
            const long time = j.at("time").get<long>();
            const double nx = p.at("x").get<double>();
            const double ny = p.at("y").get<double>();
            if (time == last_time + 1) longest = std::max(longest, std::hypot(nx - x, ny - y));
            last_time = time;
            x = nx;
            y = ny;
        }
    }
    return longest;
}

// Every run is run once per player with the same seed, into the player's own
// folder: the two players face the same shots trial by trial, and each
// player's simulator got his own argument, as the stand-in's own truth shows.
// Removing one player's run from the manifest makes the same command redo
// that one run only.
TEST(CampaignProgramTest, NamedPlayersFaceTheSameShotsInFoldersOfTheirOwn) {
    TempDir dir;
    const std::string out = dir.file("c");
    const std::vector<std::string> args = campaignArgs(out, 2, twoPlayers({"--game_logs", "on"}));
    const Finished finished = runToEnd(args);
    ASSERT_EQ(0, finished.status) << finished.out << finished.err;
    for (const std::string name : {"fast", "slow"}) {
        for (int run = 0; run < 2; ++run) {
            const std::string head = name + ": run " + std::to_string(run) + " (seed " +
                                     std::to_string(1 + run) + "): completed, ";
            bool found = false;
            for (const std::string & line : splitLines(finished.out)) {
                found = found || endsAsARunLine(line, head);
            }
            EXPECT_TRUE(found) << head << "\n" << finished.out;
        }
    }
    const std::vector<std::string> lines = splitLines(finished.out);
    const auto fast_head = std::find(lines.begin(), lines.end(), "player fast");
    const auto slow_head = std::find(lines.begin(), lines.end(), "player slow");
    ASSERT_TRUE(fast_head < slow_head && slow_head != lines.end()) << finished.out;
    const auto compared = std::find(lines.begin(), lines.end(), "compare fast with slow");
    ASSERT_TRUE(compared != lines.end() && compared > slow_head) << finished.out;
    EXPECT_EQ("results: " + out + "/slow/stats.jsonl, " + out + "/slow/summary.txt, " + out +
                  "/slow/report.svg",
              *(compared - 1));
    EXPECT_EQ("report: " + out + "/compare-fast-slow.svg", lines.back());

    const json manifest = readManifest(out);
    const json players = json::parse(R"([{"command":"","name":"fast","simulator_args":[]},
        {"command":"","name":"slow","simulator_args":["--chaser-speed=0.5"]}])");
    EXPECT_EQ(players, manifest.at("settings").at("players"));
    ASSERT_EQ(4u, manifest.at("runs").size());
    for (const json & run : manifest.at("runs")) EXPECT_EQ("completed", run.at("status"));

    const std::vector<TrialRecord> fast = readRecords(out + "/fast/stats.jsonl");
    const std::vector<TrialRecord> slow = readRecords(out + "/slow/stats.jsonl");
    ASSERT_EQ(static_cast<std::size_t>(2 * TRIALS), fast.size());
    ASSERT_EQ(fast.size(), slow.size());
    bool differ = false;
    for (std::size_t i = 0; i < fast.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fast[i].seed, slow[i].seed);
        EXPECT_EQ(fast[i].trial, slow[i].trial);
        EXPECT_EQ(fast[i].place_x, slow[i].place_x);
        EXPECT_EQ(fast[i].place_y, slow[i].place_y);
        EXPECT_EQ(fast[i].shot_speed, slow[i].shot_speed);
        EXPECT_EQ(fast[i].shot_dir, slow[i].shot_dir);
        double run = -1;
        ASSERT_TRUE(slow[i].vars.number("run", &run));
        EXPECT_EQ(fast[i].seed - 1, run);
        differ = differ || fast[i].outcome != slow[i].outcome || fast[i].cycles != slow[i].cycles;
    }
    EXPECT_TRUE(differ);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const std::string folder = "/run-00" + std::to_string(run) + "/truth.jsonl";
        const double fast_step = longestStep(out + "/fast" + folder);
        const double slow_step = longestStep(out + "/slow" + folder);
        EXPECT_NEAR(TOP_SPEED, fast_step, 1e-6);
        EXPECT_NEAR(std::atof(SLOW_SPEED) * TOP_SPEED, slow_step, 1e-6);
    }

    json cut = readManifest(out);
    json & runs = cut.at("runs");
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (runs[i].at("player") == "slow" && runs[i].at("run") == 1) {
            runs.erase(i);
            break;
        }
    }
    ASSERT_EQ(3u, runs.size());
    std::ofstream(out + "/manifest.json") << cut.dump(2);
    const std::string fast_stats = readFile(out + "/fast/stats.jsonl");
    const Finished again = runToEnd(args);
    ASSERT_EQ(0, again.status) << again.out << again.err;
    std::vector<std::string> run_lines;
    for (const std::string & line : splitLines(again.out)) {
        if (line.find(": run ") != std::string::npos) run_lines.push_back(line);
    }
    ASSERT_EQ(1u, run_lines.size()) << again.out;
    EXPECT_TRUE(endsAsARunLine(run_lines[0], "slow: run 1 (seed 2): completed, ")) << run_lines[0];
    const std::string counts = "; runs 2 done, 0 failed of 2";
    EXPECT_EQ(counts, run_lines[0].substr(run_lines[0].size() - counts.size()));
    const json resumed = readManifest(out);
    for (const json & run : resumed.at("runs")) {
        EXPECT_EQ(1, run.at("attempts").get<int>()) << run.dump();
    }
    EXPECT_EQ(fast_stats, readFile(out + "/fast/stats.jsonl"));
    EXPECT_EQ(readRecords(out + "/slow/stats.jsonl").size(), fast.size());
}

// Both players' run i land in the same shard; the merged shards give each
// player the results of the whole campaign.
TEST(CampaignProgramTest, MergedShardsOfNamedPlayersEqualTheWholeCampaign) {
    TempDir dir;
    const Finished whole = runToEnd(campaignArgs(dir.file("whole"), 4, twoPlayers()));
    ASSERT_EQ(0, whole.status) << whole.err;
    for (const char * shard : {"0/2", "1/2"}) {
        const std::string out = dir.file(std::string("shard") + shard[0]);
        const Finished part = runToEnd(campaignArgs(out, 4, twoPlayers({"--shard", shard})));
        ASSERT_EQ(0, part.status) << part.err;
        std::set<std::pair<std::string, int>> units;
        const json manifest = readManifest(out);
        for (const json & run : manifest.at("runs")) {
            units.emplace(run.at("player").get<std::string>(), run.at("run").get<int>());
        }
        const int first = shard[0] - '0';
        const std::set<std::pair<std::string, int>> expected = {
            {"fast", first}, {"fast", first + 2}, {"slow", first}, {"slow", first + 2}};
        EXPECT_EQ(expected, units);
    }
    const Finished merged = runToEnd(
        {CAMPAIGN, "merge", dir.file("shard0"), dir.file("shard1"), "--out", dir.file("merged")});
    ASSERT_EQ(0, merged.status) << merged.err;
    for (const char * result :
         {"/fast/stats.jsonl", "/fast/summary.txt", "/slow/stats.jsonl", "/slow/summary.txt"}) {
        SCOPED_TRACE(result);
        const std::string expected = readFile(dir.file("whole") + result);
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(expected, readFile(dir.file("merged") + result));
    }
    EXPECT_NE(readFile(dir.file("merged") + "/fast/stats.jsonl"),
              readFile(dir.file("merged") + "/slow/stats.jsonl"));
    const Finished twice = runToEnd(
        {CAMPAIGN, "merge", dir.file("shard1"), dir.file("shard1"), "--out", dir.file("m2")});
    EXPECT_EQ(1, twice.status);
    EXPECT_EQ("drill_campaign merge: run 1 of fast is in two folders\n", twice.err);
}

// The pairs of two players' merged records, counted here from the files:
// both reached, only A, only B, neither (unfinished trials in no count).
std::vector<long> pairedCounts(const std::string & a_file, const std::string & b_file) {
    std::map<std::pair<long long, long>, const TrialRecord *> a_trials;
    const std::vector<TrialRecord> a = readRecords(a_file);
    const std::vector<TrialRecord> b = readRecords(b_file);
    for (const TrialRecord & r : a) a_trials[{r.seed, r.trial}] = &r;
    std::vector<long> counts(4, 0);
    for (const TrialRecord & r : b) {
        const auto found = a_trials.find({r.seed, r.trial});
        if (found == a_trials.end()) continue;
        const auto ended = [](const TrialRecord & t) { return t.outcome != vesk::TRIAL_NONE; };
        if (!ended(*found->second) || !ended(r)) continue;
        const bool a_reached = found->second->outcome == vesk::TRIAL_REACHED;
        const bool b_reached = r.outcome == vesk::TRIAL_REACHED;
        ++counts[a_reached ? (b_reached ? 0 : 1) : (b_reached ? 2 : 3)];
    }
    return counts;
}

std::string lineStarting(const std::string & text, const std::string & head) {
    for (const std::string & line : splitLines(text)) {
        if (line.compare(0, head.size(), head) == 0) return line;
    }
    return "";
}

// Two players who differ only in their chaser's speed face the same shots:
// the comparison the campaign ends with pairs every trial, counts the pairs
// as the records say, and finds the faster chaser better, with an interval
// that excludes no difference.
TEST(CampaignProgramTest, ComparisonFindsTheFasterChaser) {
    TempDir dir;
    const std::string out = dir.file("c");
    const Finished finished = runToEnd(campaignArgs(
        out, 4,
        {"--trials", "10", "--trial_cycles", "30", "--player", "slow=", "--player",
         "fast=", "--player_simulator_arg", std::string("slow=--chaser-speed=") + SLOW_SPEED,
         "--simulator_arg", "--kick-off-wait=1"}));
    ASSERT_EQ(0, finished.status) << finished.out << finished.err;
    const std::string text = readFile(out + "/compare-slow-fast.txt");
    const std::vector<long> c = pairedCounts(out + "/slow/stats.jsonl", out + "/fast/stats.jsonl");
    const long pairs = c[0] + c[1] + c[2] + c[3];
    EXPECT_EQ(40, pairs);
    EXPECT_EQ("paired counts: both reached " + std::to_string(c[0]) + ", only slow " +
                  std::to_string(c[1]) + ", only fast " + std::to_string(c[2]) + ", neither " +
                  std::to_string(c[3]),
              lineStarting(text, "paired counts: "))
        << text;
    EXPECT_EQ(
        "pairs: 40 by seed and trial; left out: 0 whose shot differs, 0 only in slow, 0 "
        "only in fast, 0 unfinished",
        lineStarting(text, "pairs: "));
    const std::regex better(
        "verdict: fast reaches [0-9]+\\.[0-9] points more often than slow \\(95 % interval "
        "[0-9]+\\.[0-9] to [0-9]+\\.[0-9]\\), p (= 0\\.0[0-4][0-9]|< 0\\.001), 40 pairs");
    EXPECT_TRUE(std::regex_match(lineStarting(text, "verdict: "), better)) << text;
    EXPECT_NE(std::string::npos, finished.out.find("compare slow with fast\n" + text));
    EXPECT_NE(std::string::npos, readFile(out + "/compare-slow-fast.svg").find("</svg>"));
}

// The same player twice: every pair agrees, and the interval still spans
// what so few pairs cannot rule out, +-z^2 / (n + z^2) around no difference.
TEST(CampaignProgramTest, TheSamePlayerTwiceShowsNoDifference) {
    TempDir dir;
    const std::string out = dir.file("c");
    const Finished finished = runToEnd(
        campaignArgs(out, 2,
                     {"--trials", "10", "--trial_cycles", "30", "--player", "one=", "--player",
                      "two=", "--simulator_arg", "--kick-off-wait=1"}));
    ASSERT_EQ(0, finished.status) << finished.out << finished.err;
    const std::string text = readFile(out + "/compare-one-two.txt");
    const std::vector<long> c = pairedCounts(out + "/one/stats.jsonl", out + "/two/stats.jsonl");
    const std::string verdict = lineStarting(text, "verdict: ");
    // The stand-in repeats a seeded run exactly unless a cycle went by
    // before the trainer's (done) came (a loaded machine): a few discordant
    // pairs may then show, but never a difference.
    if (c[1] + c[2] > 0) {
        EXPECT_EQ(0u, verdict.find("verdict: no clear difference: two - one is ")) << text;
        return;
    }
    const double n = static_cast<double>(c[0] + c[3]);
    const double z = 1.959963984540054;
    char width[16];
    std::snprintf(width, sizeof width, "%.1f", 100.0 * z * z / (n + z * z));
    EXPECT_EQ("verdict: no clear difference: two - one is +0.0 points (95 % interval -" +
                  std::string(width) + " to +" + width + "), p = 1.000, " +
                  std::to_string(c[0] + c[3]) + " pairs",
              verdict)
        << text;
}

// The dry run names each player's runs, run by run, and gives only the slow
// player's simulator his argument.
TEST(CampaignProgramTest, DryRunOfNamedPlayersTakesTurns) {
    TempDir dir;
    const std::string out = dir.file("c");
    const Finished finished = runToEnd(campaignArgs(out, 2, twoPlayers({"--dry_run"})));
    ASSERT_EQ(0, finished.status) << finished.err;
    std::vector<std::string> heads;
    std::vector<std::string> simulators;
    for (const std::string & line : splitLines(finished.out)) {
        if (line.find(": run ") != std::string::npos) heads.push_back(line);
        if (line.compare(0, 13, "  simulator: ") == 0) simulators.push_back(line);
    }
    const std::vector<std::string> expected = {
        "fast: run 0 (seed 1) in " + out + "/fast/run-000",
        "slow: run 0 (seed 1) in " + out + "/slow/run-000",
        "fast: run 1 (seed 2) in " + out + "/fast/run-001",
        "slow: run 1 (seed 2) in " + out + "/slow/run-001",
    };
    EXPECT_EQ(expected, heads);
    ASSERT_EQ(4u, simulators.size());
    const std::string own = " --cycle-ms=10 --chaser-speed=0.5";
    for (std::size_t i = 0; i < simulators.size(); ++i) {
        const std::string & line = simulators[i];
        const bool slow = i % 2 == 1;
        EXPECT_EQ(slow, line.size() > own.size() &&
                            line.compare(line.size() - own.size(), own.size(), own) == 0)
            << line;
        EXPECT_EQ(slow, line.find("chaser-speed") != std::string::npos) << line;
    }
}

// The stand-in has no player port: a player started beside it would connect
// nowhere while the stand-in's own chaser was measured. Refused before
// anything starts, whether the stand-in was asked for or auto found no real
// simulator.
TEST(CampaignProgramTest, PlayerCommandWithTheStandinIsRefused) {
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{CAMPAIGN, "--simulator", "standin", "--player", "sleep 1000"},
         "drill_campaign: the stand-in simulator has no player port, so --player needs the real "
         "simulator (--simulator real)\n"},
        {{CAMPAIGN, "--simulator", "standin", "--player", "a=", "--player", "b=sleep 1000"},
         "drill_campaign: the stand-in simulator has no player port, so --player b=COMMAND needs "
         "the real simulator (--simulator real)\n"},
    };
    for (const Case & c : cases) {
        TempDir dir;
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--out", dir.file("c")});
        const Finished finished = runToEnd(args);
        EXPECT_EQ(1, finished.status);
        EXPECT_EQ("", finished.out);
        EXPECT_EQ(c.err, finished.err);
        struct stat info;
        EXPECT_NE(0, ::stat(dir.file("c").c_str(), &info));
    }
}

// auto says on its first line what it took and why; without rcssserver on
// PATH that is the stand-in, and a player command is then refused with the
// reason.
TEST(CampaignProgramTest, AutoSaysWhichSimulatorItTookAndWhy) {
    TempDir dir;
    const std::string out = dir.file("c");
    std::vector<std::string> args = campaignArgs(out, 1);
    args.erase(args.begin() + 1, args.begin() + 3);  // --simulator standin
    args.insert(args.begin(), {"/usr/bin/env", "PATH=/nonexistent"});
    args.insert(args.end(), {"--dry_run"});
    const Finished finished = runToEnd(args);
    ASSERT_EQ(0, finished.status) << finished.err;
    EXPECT_EQ("simulator: standin (" + std::string(VESK_BINARY_DIR) +
                  "/standin_simulator): auto found no rcssserver on PATH",
              splitLines(finished.out).at(0));

    args.insert(args.end(), {"--player", "sleep 1000"});
    const Finished refused = runToEnd(args);
    EXPECT_EQ(1, refused.status);
    EXPECT_EQ(
        "drill_campaign: the stand-in simulator has no player port, so --player needs the real "
        "simulator (auto found no rcssserver on PATH)\n",
        refused.err);
}

// A simulator that finds a port taken (another campaign's, started at the
// same moment) is started again at once with new ports: the run completes
// on its first counted attempt, with no retry spent and no failure said.
TEST(CampaignProgramTest, PortClashIsTriedAgainUncounted) {
    TempDir dir;
    const std::string out = dir.file("c");
    const std::string simulator = dir.file("clashing_simulator");
    ASSERT_TRUE(
        dir.write("clashing_simulator",
                  "#!/bin/sh\n"
                  "if [ ! -e \"$0.clashed\" ]; then\n"
                  "  : > \"$0.clashed\"\n"
                  "  echo \"Error initializing sockets: port=6001. Address already in use\" >&2\n"
                  "  exit 1\n"
                  "fi\n"
                  "exec " +
                      vesk::test_support::standinPath() + " \"$@\"\n"));
    ASSERT_EQ(0, ::chmod(simulator.c_str(), 0755));
    const Finished finished = runToEnd(
        campaignArgs(out, 1, {"--simulator_path", simulator, "--retries", "0", "--jobs", "1"}));
    ASSERT_EQ(0, finished.status) << finished.out << finished.err;
    struct stat info;
    EXPECT_EQ(0, ::stat((simulator + ".clashed").c_str(), &info));
    const json manifest = readManifest(out);
    ASSERT_EQ(1u, manifest.at("runs").size());
    EXPECT_EQ("completed", manifest.at("runs").at(0).at("status"));
    EXPECT_EQ(1, manifest.at("runs").at(0).at("attempts").get<int>());
    EXPECT_EQ(std::string::npos, finished.out.find("failed:")) << finished.out;
}

// ---------------------------------------------------------------------------
// One owner per folder, each attempt's files, nothing left after a SIGKILL.

// Writes an executable shell script `name` into `dir`; its path.
std::string script(const TempDir & dir, const std::string & name, const std::string & body) {
    EXPECT_TRUE(dir.write(name, "#!/bin/sh\n" + body));
    EXPECT_EQ(0, ::chmod(dir.file(name).c_str(), 0755));
    return dir.file(name);
}

std::string hostName() {
    char name[256] = {0};
    ::gethostname(name, sizeof(name) - 1);
    return name;
}

// The line a folder held by `holder` is refused with.
std::string refusal(const std::string & program, const std::string & out,
                    const std::string & holder) {
    return program + ": " + out + " is in use by " + holder +
           "; wait for it to end, or give another folder\n";
}

// A campaign's own line in its lock file, but the time it started.
std::regex holderLine(int pid) {
    return std::regex("drill_campaign \\(pid " + std::to_string(pid) + " on host " + hostName() +
                      ", started [0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:]{8}Z\\)\n");
}

// Two campaigns started on one folder: the later is refused at once with one
// line naming the earlier, and touches nothing; a merge into or out of the
// folder is refused too. The earlier completes every run with every record.
TEST(CampaignProgramTest, SecondCampaignOnAFolderIsRefusedAndTheFirstKeepsEveryRecord) {
    TempDir dir;
    const std::string out = dir.file("c");
    // One job, more trials and slower cycles: the first campaign lasts
    // several seconds.
    const int trials = 10;
    const std::vector<std::string> args =
        campaignArgs(out, 4,
                     {"--jobs", "1", "--trials", std::to_string(trials), "--simulator_arg",
                      "server::simulator_step=100"});
    ChildProcess first;
    ASSERT_TRUE(first.start(args));
    const std::regex first_holder = holderLine(first.pid());
    ASSERT_TRUE([&] {
        for (int waited = 0; waited < RUN_LIMIT_MSEC; waited += 10) {
            if (std::regex_match(readFile(out + "/campaign.lock"), first_holder) &&
                !readManifest(out).is_discarded()) {
                return true;
            }
            ::usleep(10000);
        }
        return false;
    }());
    const std::string holder = readFile(out + "/campaign.lock");
    const std::string held_by = holder.substr(0, holder.size() - 1);

    const Finished second = runToEnd(args);
    EXPECT_EQ(1, second.status);
    EXPECT_EQ("", second.out);
    EXPECT_EQ(refusal("drill_campaign", out, held_by), second.err);
    struct Merge {
        std::vector<std::string> args;
        std::string refused;  // the folder named
    };
    const Merge merges[] = {
        {{CAMPAIGN, "merge", out, "--out", dir.file("m")}, out},
        {{CAMPAIGN, "merge", dir.file("none"), "--out", out}, out},
    };
    for (const Merge & m : merges) {
        const Finished merged = runToEnd(m.args);
        EXPECT_EQ(1, merged.status);
        EXPECT_EQ("", merged.out);
        EXPECT_EQ(refusal("drill_campaign merge", m.refused, held_by), merged.err);
    }
    struct stat info;
    EXPECT_NE(0, ::stat(dir.file("m").c_str(), &info));
    EXPECT_EQ(holder, readFile(out + "/campaign.lock"));
    EXPECT_TRUE(first.running()) << "the first campaign ended before the others were refused";

    ASSERT_TRUE(first.wait(RUN_LIMIT_MSEC));
    EXPECT_EQ(0, first.exitCode()) << first.out() << first.err();
    // Kept whole: the loop runs over a part of it.
    const json whole = readManifest(out);
    for (const json & run : whole.at("runs")) {
        EXPECT_EQ("completed", run.at("status")) << run.dump();
        EXPECT_EQ(1, run.at("attempts").get<int>()) << run.dump();
        EXPECT_EQ(trials, run.at("trials").get<int>()) << run.dump();
    }
    std::map<long, int> trials_of_seed;
    for (const TrialRecord & r : readRecords(out + "/stats.jsonl")) ++trials_of_seed[r.seed];
    EXPECT_EQ((std::map<long, int>{{1, trials}, {2, trials}, {3, trials}, {4, trials}}),
              trials_of_seed);
    EXPECT_EQ("campaign: 4 runs, 4 completed, 0 failed",
              splitLines(readFile(out + "/summary.txt")).back());
}

// The lock file a dead campaign left never blocks; one held by a live
// process of any kind does, and the refused campaign leaves the folder as it
// was.
TEST(CampaignProgramTest, OnlyALiveHolderBlocksTheFolder) {
    TempDir dir;
    const std::string out = dir.file("c");
    ASSERT_TRUE(dir.write("c/campaign.lock",
                          "drill_campaign (pid 999999 on host gone, started "
                          "2020-01-01T00:00:00Z)\n"));
    ChildProcess stale;
    ASSERT_TRUE(stale.start(campaignArgs(out, 1)));
    ASSERT_TRUE(stale.wait(RUN_LIMIT_MSEC));
    EXPECT_EQ(0, stale.exitCode()) << stale.err();
    EXPECT_TRUE(std::regex_match(readFile(out + "/campaign.lock"), holderLine(stale.pid())))
        << readFile(out + "/campaign.lock");

    const std::string manifest = readFile(out + "/manifest.json");
    const int fd = ::open((out + "/campaign.lock").c_str(), O_RDWR);
    ASSERT_LE(0, fd);
    ASSERT_EQ(0, ::flock(fd, LOCK_EX | LOCK_NB));
    const std::string held_by = "a test (its own line)";
    ASSERT_EQ(0, ::ftruncate(fd, 0));
    ASSERT_EQ(static_cast<ssize_t>(held_by.size() + 1),
              ::pwrite(fd, (held_by + "\n").c_str(), held_by.size() + 1, 0));
    const Finished refused = runToEnd(campaignArgs(out, 2, {"--force"}));
    EXPECT_EQ(1, refused.status);
    EXPECT_EQ(refusal("drill_campaign", out, held_by), refused.err);
    EXPECT_EQ(manifest, readFile(out + "/manifest.json"));
    ::close(fd);
    const Finished freed = runToEnd(campaignArgs(out, 2));
    EXPECT_EQ(0, freed.status) << freed.err;
}

// A simulator (a wrapper script here) that fails its first `failing` starts,
// each with its own cause in its log and a broken configuration file left
// in the run's folder, as a full disk leaves one.
std::string failingSimulator(const TempDir & dir, int failing) {
    return script(dir, "failing_simulator",
                  "n=$(cat \"$0.count\" 2>/dev/null || echo 0)\n"
                  "n=$((n + 1))\n"
                  "echo \"$n\" > \"$0.count\"\n"
                  "if [ \"$n\" -le " +
                      std::to_string(failing) +
                      " ]; then\n"
                      "  [ -e server.conf ] && echo 'server.conf of an earlier attempt' >&2\n"
                      "  : > server.conf\n"
                      "  echo \"cause of start $n: No space left on device\" >&2\n"
                      "  exit 3\n"
                      "fi\n"
                      "[ -e server.conf ] && { echo 'server.conf of an earlier attempt' >&2; "
                      "exit 4; }\n"
                      "exec " +
                      vesk::test_support::standinPath() + " \"$@\"\n");
}

// Each attempt starts in an emptied folder (a broken file of the last one
// read back would fail it for good), the files of each earlier attempt are
// kept in attempt-N, and the manifest names every attempt's cause. A run
// failed on every attempt completes in the next campaign once its cause is
// gone, keeping the causes of before.
TEST(CampaignProgramTest, EachAttemptStartsEmptyAndKeepsItsCause) {
    const std::string first_cause = "the simulator exited with status 3 before it listened";
    struct Case {
        int failing;
        int retries;
        std::string status;
        int attempts;
    };
    const Case cases[] = {
        {1, 1, "completed", 2},
        {2, 1, "failed", 2},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.failing);
        TempDir dir;
        const std::string out = dir.file("c");
        const std::string simulator = failingSimulator(dir, c.failing);
        const std::vector<std::string> args = campaignArgs(
            out, 1, {"--simulator_path", simulator, "--retries", std::to_string(c.retries)});
        const Finished finished = runToEnd(args);
        EXPECT_EQ(c.status == "completed" ? 0 : 1, finished.status) << finished.err;
        json run = readManifest(out).at("runs").at(0);
        EXPECT_EQ(c.status, run.at("status"));
        EXPECT_EQ(c.attempts, run.at("attempts").get<int>());
        json failures = json::array();
        for (int n = 1; n <= c.failing; ++n) {
            failures.push_back({{"attempt", n}, {"reason", first_cause}});
        }
        EXPECT_EQ(failures, run.at("failures"));
        const std::string run_dir = out + "/run-000";
        EXPECT_NE(std::string::npos, readFile(run_dir + "/attempt-1/simulator.log")
                                         .find("cause of start 1: No space left on device"));
        EXPECT_EQ(std::string::npos,
                  readFile(run_dir + "/attempt-1/simulator.log").find("earlier"));
        struct stat info;
        ASSERT_EQ(0, ::stat((run_dir + "/attempt-1/server.conf").c_str(), &info));
        EXPECT_EQ(0, info.st_size);
        EXPECT_EQ(std::string::npos, readFile(run_dir + "/simulator.log").find("earlier"));
        EXPECT_EQ(std::string::npos, readFile(run_dir + "/simulator.log").find("cause of start 1"));
        if (c.status == "completed") {
            EXPECT_NE(0, ::stat((run_dir + "/server.conf").c_str(), &info));
            EXPECT_EQ(static_cast<std::size_t>(TRIALS),
                      readRecords(run_dir + "/stats.jsonl").size());
            continue;
        }
        EXPECT_EQ(first_cause, run.at("reason"));
        // The cause gone, the same command finishes the run.
        const Finished again = runToEnd(args);
        EXPECT_EQ(0, again.status) << again.err;
        run = readManifest(out).at("runs").at(0);
        EXPECT_EQ("completed", run.at("status"));
        EXPECT_EQ(3, run.at("attempts").get<int>());
        EXPECT_EQ(failures, run.at("failures"));
        EXPECT_NE(std::string::npos, readFile(run_dir + "/attempt-2/simulator.log")
                                         .find("cause of start 2: No space left on device"));
        EXPECT_EQ(static_cast<std::size_t>(TRIALS), readRecords(run_dir + "/stats.jsonl").size());
    }
}

// A simulator started by a wrapper script, as a player's start script does:
// SIGKILL to the campaign leaves neither the scripts nor what they started.
TEST(CampaignProgramTest, SigkillLeavesNoChildOfAWrapperScript) {
    TempDir dir;
    const std::string out = dir.file("c");
    const std::string wrapper =
        script(dir, "wrapper_simulator", vesk::test_support::standinPath() + " \"$@\" &\nwait\n");
    ChildProcess campaign;
    ASSERT_TRUE(
        campaign.start(campaignArgs(out, 2, {"--simulator_path", wrapper, "--trials", "100000"})));
    // Per run the script, its stand-in and the trainer.
    bool all_up = false;
    for (int waited = 0; !all_up && waited < RUN_LIMIT_MSEC; waited += 20) {
        ::usleep(20000);
        all_up = processesOf(out).size() >= 6 && !readFile(out + "/run-000/stats.jsonl").empty() &&
                 !readFile(out + "/run-001/stats.jsonl").empty();
    }
    ASSERT_TRUE(all_up) << processesOf(out).size();
    ASSERT_TRUE(campaign.signal(SIGKILL));
    ASSERT_TRUE(campaign.wait(RUN_LIMIT_MSEC));
    bool none_left = false;
    for (int waited = 0; !none_left && waited < 10000; waited += 20) {
        ::usleep(20000);
        none_left = processesOf(out).empty();
    }
    EXPECT_TRUE(none_left) << processesOf(out).size() << " processes left";
}

TEST(CampaignProgramTest, BadOptionIsOneLineAndStatusOne) {
    const Finished finished = runToEnd({CAMPAIGN, "--runs", "4", "--speed", "9"});
    EXPECT_EQ(1, finished.status);
    EXPECT_EQ("", finished.out);
    EXPECT_EQ("drill_campaign: unknown option --speed\n", finished.err);
}

}  // namespace
