// drill_campaign run as a user runs it, against the stand-in simulator.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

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
const int TRIALS = 3;
const char * const FAST_STEP = "server::simulator_step=10";

// The options of a small, fast campaign into `out`.
std::vector<std::string> campaignArgs(const std::string & out, int runs,
                                      const std::vector<std::string> & more = {}) {
    std::vector<std::string> args = {CAMPAIGN,
                                     "--simulator",
                                     "standin",
                                     "--runs",
                                     std::to_string(runs),
                                     "--trials",
                                     std::to_string(TRIALS),
                                     "--jobs",
                                     "2",
                                     "--out",
                                     out,
                                     "--simulator_arg",
                                     FAST_STEP,
                                     "--log_commands",
                                     "off"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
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
        EXPECT_EQ("campaign: 2 runs, 0 completed, 2 failed",
                  splitLines(readFile(out + "/summary.txt")).back());
        struct stat info;
        const bool drawn = ::stat((out + "/report.svg").c_str(), &info) == 0;
        if (c.no_records) EXPECT_FALSE(drawn);
        EXPECT_EQ("results: " + out + "/stats.jsonl, " + out + "/summary.txt" +
                      (drawn ? ", " + out + "/report.svg" : ""),
                  splitLines(finished.out).back());
        EXPECT_TRUE(processesOf(out).empty());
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
        const json manifest = readManifest(out);
        second_running =
            !manifest.is_discarded() && manifest.at("runs").at(0).at("status") == "completed" &&
            manifest.at("runs").at(1).at("status") == "running" && processesOf(out).size() >= 2;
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
        if (c.status != 0) EXPECT_EQ("", finished.out);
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

TEST(CampaignProgramTest, BadOptionIsOneLineAndStatusOne) {
    const Finished finished = runToEnd({CAMPAIGN, "--runs", "4", "--speed", "9"});
    EXPECT_EQ(1, finished.status);
    EXPECT_EQ("", finished.out);
    EXPECT_EQ("drill_campaign: unknown option --speed\n", finished.err);
}

}  // namespace
