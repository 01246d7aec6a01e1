// drill_campaign run as a user runs it, against the real simulator.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "tests/campaign/campaign_helper.h"
#include "tests/common/child_process.h"
#include "tests/common/data_files.h"
#include "tests/common/real_simulator.h"
#include "tests/common/temp_dir.h"

namespace {

using campaign_test::endsAsARunLine;
using campaign_test::Finished;
using campaign_test::processesOf;
using campaign_test::readManifest;
using campaign_test::readRecords;
using campaign_test::runLine;
using campaign_test::runToEnd;
using nlohmann::json;
using vesk::test_support::ChildProcess;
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

// Our own test player in `role`, as a campaign's player command.
std::string testPlayer(const std::string & role) {
    return vesk::test_support::testPlayerPath() +
           " --host {host} --port {port} --team {team} --silence_seconds 5 --role " + role;
}

// The program name of process `pid`, empty when it is gone.
std::string processName(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

// Waits (bounded) until the condition holds.
template <typename Condition>
bool waitFor(Condition condition, int limit_msec) {
    for (int waited = 0; waited < limit_msec; waited += 20) {
        if (condition()) return true;
        ::usleep(20000);
    }
    return condition();
}

// Every run of the campaign in `out` completed on its first attempt with
// `trials` records of its own.
void expectAllCompleted(const std::string & out, std::size_t runs, const std::string & sub = "") {
    const json manifest = readManifest(out);
    ASSERT_FALSE(manifest.is_discarded());
    std::size_t seen = 0;
    for (const json & run : manifest.at("runs")) {
        EXPECT_EQ("completed", run.at("status")) << run.dump();
        EXPECT_EQ(1, run.at("attempts").get<int>()) << run.dump();
        EXPECT_EQ(TRIALS, run.at("trials").get<int>()) << run.dump();
        ++seen;
    }
    EXPECT_EQ(runs, seen);
    EXPECT_EQ(runs * TRIALS, readRecords(out + sub + "/stats.jsonl").size());
}

// One player who chases from what he sees: every run completes, its trials
// judged by the trainer, and nothing of the campaign is left.
TEST(RealCampaignTest, OnePlayerCompletes) {
    VESK_REAL_SIMULATOR_OR_SKIP(simulator);
    TempDir dir;
    const std::string out = dir.file("c");
    const Finished finished =
        runToEnd(realArgs(simulator, out, 2, {"--player", testPlayer("see_chaser")}));
    ASSERT_EQ(0, finished.status) << finished.out << finished.err;
    expectAllCompleted(out, 2);
    EXPECT_EQ("campaign: 2 runs, 2 completed, 0 failed",
              splitLines(readFile(out + "/summary.txt")).back());
    EXPECT_TRUE(processesOf(out).empty());
}

// A player who connects under another team name than the trained one is
// named by the first run, with the option that fixes it.
TEST(RealCampaignTest, FirstRunNamesTheTeamThatConnectedInstead) {
    VESK_REAL_SIMULATOR_OR_SKIP(simulator);
    TempDir dir;
    const std::string out = dir.file("c");
    const std::string player = vesk::test_support::testPlayerPath() +
                               " --host {host} --port {port} --team Alpha --silence_seconds 5 "
                               "--role passive";
    const Finished finished = runToEnd(realArgs(
        simulator, out, 1, {"--player", player, "--player_wait_seconds", "3", "--retries", "0"}));
    EXPECT_EQ(1, finished.status) << finished.out << finished.err;
    std::vector<std::string> said;
    for (const std::string & line : splitLines(finished.out)) {
        if (line.compare(0, 11, "first run: ") == 0) said.push_back(line);
    }
    EXPECT_EQ(std::vector<std::string>{"first run: the team that connected is Alpha, not "
                                       "ORVANE2007: give --team_name Alpha"},
              said)
        << finished.out;
    EXPECT_TRUE(processesOf(out).empty());
}

// auto takes the real simulator it finds on PATH and says so first.
TEST(RealCampaignTest, AutoSaysItTookTheRealSimulator) {
    VESK_REAL_SIMULATOR_OR_SKIP(simulator);
    TempDir dir;
    const std::string folder = simulator.substr(0, simulator.rfind('/'));
    const Finished finished =
        runToEnd({"/usr/bin/env", "PATH=" + folder + ":/usr/bin:/bin",
                  campaign_test::campaignPath(), "--simulator", "auto", "--player",
                  testPlayer("passive"), "--out", dir.file("c"), "--dry_run"});
    ASSERT_EQ(0, finished.status) << finished.err;
    EXPECT_EQ("simulator: real (" + simulator + "): auto found rcssserver on PATH",
              splitLines(finished.out).at(0));
}

// Named players, one of them passive: each player's runs complete in his own
// folder (the passive one's trials too: the trainer places him and starts
// play itself), and the campaign ends with their comparison.
TEST(RealCampaignTest, NamedPlayersThePassiveOneIncludedComplete) {
    VESK_REAL_SIMULATOR_OR_SKIP(simulator);
    TempDir dir;
    const std::string out = dir.file("c");
    const Finished finished = runToEnd(realArgs(simulator, out, 2,
                                                {"--player", "chaser=" + testPlayer("see_chaser"),
                                                 "--player", "still=" + testPlayer("passive")}));
    ASSERT_EQ(0, finished.status) << finished.out << finished.err;
    const json manifest = readManifest(out);
    ASSERT_EQ(4u, manifest.at("runs").size());
    for (const json & run : manifest.at("runs")) {
        EXPECT_EQ("completed", run.at("status")) << run.dump();
        EXPECT_EQ(TRIALS, run.at("trials").get<int>()) << run.dump();
    }
    EXPECT_EQ(2u * TRIALS, readRecords(out + "/chaser/stats.jsonl").size());
    EXPECT_EQ(2u * TRIALS, readRecords(out + "/still/stats.jsonl").size());
    EXPECT_FALSE(readFile(out + "/compare-chaser-still.txt").empty());
    EXPECT_TRUE(processesOf(out).empty());
}

// Three campaigns started at once draw their ports independently: a port
// one of them takes before another's simulator binds it is tried again with
// new ports, never counted as an attempt or a failure.
TEST(RealCampaignTest, ThreeCampaignsAtOnceComplete) {
    VESK_REAL_SIMULATOR_OR_SKIP(simulator);
    TempDir dir;
    std::vector<std::future<Finished>> campaigns;
    for (int i = 0; i < 3; ++i) {
        const std::vector<std::string> args = realArgs(simulator, dir.file("c" + std::to_string(i)),
                                                       3, {"--player", testPlayer("passive")});
        campaigns.push_back(std::async(std::launch::async, [args] { return runToEnd(args); }));
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Finished finished = campaigns[static_cast<std::size_t>(i)].get();
        EXPECT_EQ(0, finished.status) << finished.out << finished.err;
        expectAllCompleted(dir.file("c" + std::to_string(i)), 3);
    }
}

// A second campaign on the folder of one under way is refused at once with
// one line naming the first, which keeps every record it made.
TEST(RealCampaignTest, SecondCampaignOnTheSameFolderIsRefused) {
    VESK_REAL_SIMULATOR_OR_SKIP(simulator);
    TempDir dir;
    const std::string out = dir.file("c");
    const std::vector<std::string> args =
        realArgs(simulator, out, 1, {"--player", testPlayer("see_chaser"), "--trials", "100000"});
    ChildProcess first;
    ASSERT_TRUE(first.start(args));
    ASSERT_TRUE(waitFor(
        [&] {
            const std::string lock = readFile(out + "/campaign.lock");
            return lock.find("(pid " + std::to_string(first.pid()) + " ") != std::string::npos &&
                   !readFile(out + "/run-000/stats.jsonl").empty();
        },
        30000));
    const std::string holder = readFile(out + "/campaign.lock");
    const Finished second = runToEnd(args);
    EXPECT_EQ(1, second.status);
    EXPECT_EQ("", second.out);
    EXPECT_EQ("drill_campaign: " + out + " is in use by " + holder.substr(0, holder.size() - 1) +
                  "; wait for it to end, or give another folder\n",
              second.err);
    EXPECT_TRUE(first.running());
    ASSERT_TRUE(first.signal(SIGINT));
    ASSERT_TRUE(first.wait(30000));
    EXPECT_EQ(130, first.exitCode()) << first.err();
    // The refused campaign touched nothing of the first one's run.
    EXPECT_FALSE(readFile(out + "/run-000/stats.jsonl").empty());
    EXPECT_TRUE(waitFor([&] { return processesOf(out).empty(); }, 10000));
}

// The simulator killed mid-run fails the run with its end; nothing is left.
TEST(RealCampaignTest, SimulatorKilledMidRunFailsTheRun) {
    VESK_REAL_SIMULATOR_OR_SKIP(simulator);
    TempDir dir;
    const std::string out = dir.file("c");
    ChildProcess campaign;
    ASSERT_TRUE(campaign.start(
        realArgs(simulator, out, 1,
                 {"--player", testPlayer("see_chaser"), "--trials", "100000", "--retries", "0"})));
    int simulator_pid = 0;
    ASSERT_TRUE(waitFor(
        [&] {
            for (int pid : processesOf(out)) {
                if (processName(pid) == "rcssserver") simulator_pid = pid;
            }
            return simulator_pid > 0 && !readFile(out + "/run-000/stats.jsonl").empty();
        },
        30000));
    ASSERT_EQ(0, ::kill(simulator_pid, SIGKILL));
    ASSERT_TRUE(campaign.wait(30000));
    EXPECT_EQ(1, campaign.exitCode()) << campaign.out() << campaign.err();
    const json manifest = readManifest(out);
    EXPECT_EQ("failed", manifest.at("runs").at(0).at("status"));
    EXPECT_EQ("the simulator was killed by signal 9 (Killed) before the trainer",
              manifest.at("runs").at(0).at("reason"));
    EXPECT_TRUE(processesOf(out).empty());
}

// SIGINT stops every program of the campaign and leaves its runs to resume;
// SIGKILL leaves no program behind either (each dies with the campaign).
TEST(RealCampaignTest, SigintAndSigkillLeaveNothingBehind) {
    VESK_REAL_SIMULATOR_OR_SKIP(simulator);
    for (const int signum : {SIGINT, SIGKILL}) {
        SCOPED_TRACE(signum);
        TempDir dir;
        const std::string out = dir.file("c");
        ChildProcess campaign;
        ASSERT_TRUE(campaign.start(realArgs(
            simulator, out, 2, {"--player", testPlayer("see_chaser"), "--trials", "100000"})));
        ASSERT_TRUE(waitFor([&] { return processesOf(out).size() >= 6; }, 30000));
        ASSERT_TRUE(campaign.signal(signum));
        ASSERT_TRUE(campaign.wait(30000));
        EXPECT_TRUE(waitFor([&] { return processesOf(out).empty(); }, 10000));
        if (signum == SIGINT) {
            EXPECT_EQ(130, campaign.exitCode()) << campaign.err();
            // Kept whole: the loop runs over a part of it.
            const json whole = readManifest(out);
            for (const json & run : whole.at("runs")) {
                EXPECT_EQ("pending", run.at("status")) << run.dump();
            }
        }
    }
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

// Writes an executable shell script `name` into `dir`; its path.
std::string script(const TempDir & dir, const std::string & name, const std::string & body) {
    EXPECT_TRUE(dir.write(name, "#!/bin/sh\n" + body));
    EXPECT_EQ(0, ::chmod(dir.file(name).c_str(), 0755));
    return dir.file(name);
}

// A full disk left the simulator's configuration files empty in the run's
// folder and failed the run; the simulator would read them back ("Version
// mismatched in the configuration file") on every later attempt. Once space
// is freed, the same command completes the run: its attempt starts in an
// emptied folder, the broken files kept in attempt-1 with their cause.
TEST(RealCampaignTest, EmptyConfigurationFilesOfAFailedAttemptDoNotBreakTheNext) {
    VESK_REAL_SIMULATOR_OR_SKIP(simulator);
    TempDir dir;
    const std::string out = dir.file("c");
    const std::string disk_full = dir.file("disk_full");
    ASSERT_TRUE(dir.write("disk_full", ""));
    const std::string wrapper =
        script(dir, "simulator",
               "if [ -e " + disk_full +
                   " ]; then\n"
                   "  : > \"$RCSS_CONF_DIR/server.conf\"\n"
                   "  : > \"$RCSS_CONF_DIR/player.conf\"\n"
                   "  : > \"$RCSS_CONF_DIR/CSVSaver.conf\"\n"
                   "  echo 'cannot write server.conf: No space left on device' >&2\n"
                   "  exit 1\n"
                   "fi\n"
                   "exec " +
                   simulator + " \"$@\"\n");
    const std::vector<std::string> args =
        realArgs(wrapper, out, 1, {"--player", testPlayer("see_chaser"), "--retries", "0"});
    const Finished full = runToEnd(args);
    EXPECT_EQ(1, full.status) << full.out << full.err;
    // The simulator's own last word follows the reason.
    const std::string cause =
        "the simulator exited with status 1 before it listened: cannot write server.conf: No "
        "space left on device";
    EXPECT_EQ(cause, readManifest(out).at("runs").at(0).at("reason"));

    ASSERT_EQ(0, ::unlink(disk_full.c_str()));
    const Finished freed = runToEnd(args);
    ASSERT_EQ(0, freed.status) << freed.out << freed.err;
    const json run = readManifest(out).at("runs").at(0);
    EXPECT_EQ("completed", run.at("status"));
    EXPECT_EQ(2, run.at("attempts").get<int>());
    EXPECT_EQ(json::parse(R"([{"attempt":1,"reason":")" + cause + R"("}])"), run.at("failures"));
    EXPECT_EQ(static_cast<std::size_t>(TRIALS), readRecords(out + "/stats.jsonl").size());
    const std::string run_dir = out + "/run-000";
    for (const char * conf : {"/server.conf", "/player.conf", "/CSVSaver.conf"}) {
        struct stat info;
        ASSERT_EQ(0, ::stat((run_dir + "/attempt-1" + conf).c_str(), &info)) << conf;
        EXPECT_EQ(0, info.st_size) << conf;
        ASSERT_EQ(0, ::stat((run_dir + conf).c_str(), &info)) << conf;
        EXPECT_LT(0, info.st_size) << conf;
    }
    EXPECT_NE(std::string::npos,
              readFile(run_dir + "/attempt-1/simulator.log").find("No space left on device"));
    EXPECT_TRUE(processesOf(out).empty());
}

// The README's pattern: the player command is a script that starts the
// player and waits. SIGKILL to the campaign leaves neither the scripts nor
// the players they started (which would otherwise wait a minute for a
// simulator that is gone).
TEST(RealCampaignTest, SigkillLeavesNoPlayerAWrapperScriptStarted) {
    VESK_REAL_SIMULATOR_OR_SKIP(simulator);
    TempDir dir;
    const std::string out = dir.file("c");
    const std::string start_player =
        script(dir, "start_player.sh", vesk::test_support::testPlayerPath() + " \"$@\" &\nwait\n");
    ChildProcess campaign;
    ASSERT_TRUE(campaign.start(realArgs(
        simulator, out, 2,
        {"--player",
         start_player + " --host {host} --port {port} --team {team} --silence_seconds 60 --role "
                        "see_chaser",
         "--trials", "100000"})));
    // Per run the simulator, the script, its player and the trainer.
    ASSERT_TRUE(waitFor(
        [&] {
            int players = 0;
            for (int pid : processesOf(out)) players += processName(pid) == "test_player" ? 1 : 0;
            return players == 2 && processesOf(out).size() >= 8;
        },
        30000));
    ASSERT_TRUE(campaign.signal(SIGKILL));
    ASSERT_TRUE(campaign.wait(30000));
    EXPECT_TRUE(waitFor([&] { return processesOf(out).empty(); }, 10000))
        << processesOf(out).size() << " processes left";
}

// The `count` lines the campaign printed right after `line`.
std::vector<std::string> linesAfter(const std::string & out, const std::string & line,
                                    std::size_t count) {
    const std::vector<std::string> lines = splitLines(out);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != line) continue;
        const std::size_t end = std::min(lines.size(), i + 1 + count);
        return std::vector<std::string>(lines.begin() + static_cast<long>(i) + 1,
                                        lines.begin() + static_cast<long>(end));
    }
    return {};
}

// The first line a shell command prints (the words a program uses for a
// fault, which name its own path).
std::string outputOf(const std::string & command) {
    FILE * pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return "";
    char line[512];
    const bool read = std::fgets(line, sizeof(line), pipe) != nullptr;
    ::pclose(pipe);
    std::string text = read ? line : "";
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// A player that ends at once says why in his own words: the run's line on
// the console is followed by the last lines of his log, indented, so that a
// mistyped path is seen without opening run-000/player.log.
TEST(RealCampaignTest, FailingPlayersOwnWordsFollowTheRunLine) {
    VESK_REAL_SIMULATOR_OR_SKIP(simulator);
    struct Case {
        std::string player;
        std::string reason;
        std::vector<std::string> tail;
    };
    const Case cases[] = {
        {"python3 /nonexistent.py {port}",
         "the player exited with status 2 before the trainer",
         {"    " + outputOf("python3 /nonexistent.py 2>&1")}},
        {"sh -c 'echo first; echo oops >&2; exit 2' {port}",
         "the player exited with status 2 before the trainer",
         {"    first", "    oops"}},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.player);
        TempDir dir;
        const std::string out = dir.file("c");
        const Finished finished =
            runToEnd(realArgs(simulator, out, 1, {"--player", c.player, "--retries", "0"}));
        EXPECT_EQ(1, finished.status) << finished.out << finished.err;
        EXPECT_EQ(c.reason, readManifest(out).at("runs").at(0).at("reason"));
        const std::string line = runLine(finished.out, 0, 1);
        EXPECT_TRUE(endsAsARunLine(line, "run 0 (seed 1): failed: " + c.reason + ", "))
            << finished.out;
        EXPECT_EQ(c.tail, linesAfter(finished.out, line, c.tail.size())) << finished.out;
        EXPECT_TRUE(processesOf(out).empty());
    }
}

// A player that connects and never answers (think) holds a synchronous game
// still until the simulator gives up; the run fails with the simulator's own
// reason, in the manifest and on the console. Long (about 30 s): the real
// simulator waits that long for its clients, so one run only.
TEST(RealCampaignTest, PlayerWhoNeverAnswersThinkFailsWithTheSimulatorsReason) {
    VESK_REAL_SIMULATOR_OR_SKIP(simulator);
    TempDir dir;
    const std::string out = dir.file("c");
    const std::string silent =
        "python3 -c \"import socket, sys, time; s = socket.socket(socket.AF_INET, "
        "socket.SOCK_DGRAM); s.sendto(b'(init ORVANE2007 (version 19))', ('127.0.0.1', "
        "int(sys.argv[1]))); time.sleep(120)\" {port}";
    const Finished finished = runToEnd(
        realArgs(simulator, out, 1, {"--player", silent, "--retries", "0", "--run_timeout", "90"}),
        120000);
    EXPECT_EQ(1, finished.status) << finished.out << finished.err;
    const std::string reason =
        "the simulator exited with status 0 before the trainer: Waiting too long for clients! "
        "Exiting";
    EXPECT_EQ(reason, readManifest(out).at("runs").at(0).at("reason"));
    const std::string line = runLine(finished.out, 0, 1);
    EXPECT_TRUE(endsAsARunLine(line, "run 0 (seed 1): failed: " + reason + ", ")) << finished.out;
    // What led to it, not the results the simulator printed after.
    const std::vector<std::string> tail = linesAfter(finished.out, line, 1);
    ASSERT_EQ(1u, tail.size()) << finished.out;
    EXPECT_TRUE(std::regex_match(tail[0], std::regex("    Someone missed a cycle at [0-9]+")))
        << finished.out;
    EXPECT_TRUE(processesOf(out).empty());
}

}  // namespace
