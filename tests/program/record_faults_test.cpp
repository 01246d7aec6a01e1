// The statistics file under faults: a file that cannot hold records stops
// the start, a write that fails part way ends the run with status 1 and
// leaves only whole lines, and a simulator's absurd numbers never make a
// line the reader refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/program/program_test_support.h"
#include "vesk/trial/trial_record.h"
#include "vesk/trial/trial_record_reader.h"

namespace vesk {
namespace program_test {
namespace {

std::string seeGlobal(long cycle, const std::string & ball, const std::string & players) {
    return "(see_global " + std::to_string(cycle) + " ((g r) 52.5 0) ((g l) -52.5 0) ((b) " + ball +
           " 0 0) " + players + ")\nENDOFCHARZUV\n";
}

const std::string FAR_PLAYERS =
    "((p \"ORVANE2007\" 1) -20 0 0 0 0 0) ((p \"Opp\" 1) 3 -37 0 0 0 0)";

// The recorded handshake and kick-off, then one see_global per cycle up to
// `last`. The drill shoots at 5, 10, 15, ...; one cycle after each shot the
// trained player has the ball at (5, 0), or the ball is at `absurd_ball`
// after the shot of `absurd_cycle` - 1.
std::string reachingGame(long last, long absurd_cycle = 0,
                         const std::string & absurd_ball = std::string()) {
    const std::string drill = readFile(DATA_DIR + "/trainer_drill.log");
    const std::string kick_off = "(hear referee 0 play_on)\n";
    std::string game = drill.substr(0, drill.find(kick_off) + kick_off.size());
    for (long c = 1; c <= last; ++c) {
        if (c == absurd_cycle) {
            game += seeGlobal(c, absurd_ball, FAR_PLAYERS);
        } else if (c == 1 || c % 5 == 1) {
            const std::string x = c == 1 ? "0" : "5";
            game += seeGlobal(
                c, x + " 0",
                "((p \"ORVANE2007\" 1) " + x + ".3 0 0 0 0 0) ((p \"Opp\" 1) 3 -37 0 0 0 0)");
        } else {
            game += seeGlobal(c, "0 0", FAR_PLAYERS);
        }
    }
    return game;
}

std::vector<TrialRecord> readRecords(const std::string & path, std::string * errors) {
    std::ostringstream err;
    TrialRecordReader reader(err);
    std::vector<TrialRecord> records;
    reader.readFile(path, &records);
    *errors = err.str();
    return records;
}

int countShots(const std::string & out) {
    static const std::regex shot("OK send command \\[\\(move \\(ball\\) 0 0 0 (\\S+) (\\S+)\\)\\]");
    int shots = 0;
    for (const std::string & line : splitLines(out)) {
        std::smatch m;
        if (std::regex_match(line, m, shot) && !(m[1] == "0" && m[2] == "0")) ++shots;
    }
    return shots;
}

// Whatever cannot hold records is refused before anything is sent.
TEST(RecordFaultsTest, AStatisticsFileThatIsNoRegularFileStopsTheStart) {
    TempDir dir;
    const std::string fifo = dir.file("stats.fifo");
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    for (const std::string & path : {std::string("/dev/full"), fifo}) {
        SCOPED_TRACE(path);
        LoopbackPeer server;
        ChildProcess trainer;
        ASSERT_TRUE(trainer.start({TRAINER, "--port", std::to_string(server.port()), "--host",
                                   "127.0.0.1", "--trials", "5", "--stats_file", path}));
        ASSERT_TRUE(trainer.wait(RUN_LIMIT_MSEC));
        EXPECT_EQ(1, trainer.exitCode());
        EXPECT_EQ("***ERROR*** TrialRecordWriter. cannot open [" + path + "]: not a regular file\n",
                  trainer.err());
        EXPECT_EQ("", server.receive(200));
    }
}

// A file size limit of 1024 bytes (the shell's ulimit, in 512-byte blocks)
// stands for a full disk: the write that crosses it is cut short. The run
// ends at that record with status 1 and one line, and the file holds whole
// lines only.
TEST(RecordFaultsTest, AWriteCutShortEndsTheRunAndLeavesNoTornLine) {
    const long limit = 1024;
    TempDir dir;
    ASSERT_TRUE(dir.write("msg_logs/DEBUG.log", reachingGame(60)));
    const std::string stats = dir.file("stats.jsonl");
    ChildProcess trainer;
    // An ignored SIGXFSZ stays ignored in the trainer: the write fails
    // instead of killing it.
    ASSERT_TRUE(trainer.start({"/bin/sh", "-c", "trap '' XFSZ; ulimit -f 2; exec \"$0\" \"$@\"",
                               TRAINER, "--offline", "--random_seed", "3", "--stats_file", stats},
                              dir.path()));
    ASSERT_TRUE(trainer.wait(RUN_LIMIT_MSEC));
    EXPECT_EQ(1, trainer.exitCode()) << trainer.err();

    const std::string text = readFile(stats);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ('\n', text.back());
    std::string errors;
    const std::vector<TrialRecord> records = readRecords(stats, &errors);
    EXPECT_EQ("", errors);
    ASSERT_GE(records.size(), 1u);
    EXPECT_EQ(splitLines(text).size(), records.size());

    // The one error line: the write filled the file to the limit.
    const std::regex lost("\\*\\*\\*ERROR\\*\\*\\* TrialRecordWriter\\. cannot write \\[" + stats +
                          "\\]: only (\\d+) of (\\d+) bytes written");
    int lost_lines = 0;
    for (const std::string & line : splitLines(trainer.err())) {
        std::smatch m;
        if (line.find("***ERROR***") == std::string::npos) continue;
        ++lost_lines;
        ASSERT_TRUE(std::regex_match(line, m, lost)) << line;
        EXPECT_EQ(limit - static_cast<long>(text.size()), std::stol(m[1].str()));
        EXPECT_LT(std::stol(m[1].str()), std::stol(m[2].str()));
    }
    EXPECT_EQ(1, lost_lines) << trainer.err();

    // No trial after the lost one: its shot was the last, and the summary
    // counts what the file holds.
    EXPECT_EQ(static_cast<int>(records.size()) + 1, countShots(trainer.out()));
    EXPECT_NE(std::string::npos,
              trainer.out().find("\n  trials ended: " + std::to_string(records.size()) + "\n"))
        << trainer.out();
}

// The ball seen at 1e200 1e200 after a shot: the trial ends out of the
// pitch, and its record names the absurd numbers instead of holding them.
TEST(RecordFaultsTest, AbsurdNumbersFromTheSimulatorAreLeftOutOfTheRecord) {
    TempDir dir;
    ASSERT_TRUE(dir.write("msg_logs/DEBUG.log", reachingGame(30, 11, "1e200 1e200")));
    const std::string stats = dir.file("stats.jsonl");
    ChildProcess trainer;
    ASSERT_TRUE(trainer.start({TRAINER, "--offline", "--random_seed", "3", "--trial_cycles", "3",
                               "--trials", "4", "--stats_file", stats},
                              dir.path()));
    ASSERT_TRUE(trainer.wait(RUN_LIMIT_MSEC));
    EXPECT_EQ(0, trainer.exitCode()) << trainer.err();
    EXPECT_EQ(std::string::npos, readFile(stats).find("null")) << readFile(stats);
    std::string errors;
    const std::vector<TrialRecord> records = readRecords(stats, &errors);
    EXPECT_EQ("", errors);
    ASSERT_EQ(4u, records.size()) << readFile(stats);
    EXPECT_NE(std::string::npos, trainer.out().find("\n  trials ended: 4\n")) << trainer.out();
    const TrialRecord & absurd = records[1];
    EXPECT_EQ(TRIAL_OUT, absurd.outcome);
    EXPECT_EQ(std::vector<std::string>({"ball_x", "ball_y", "player_dist"}), absurd.omitted);
    for (const std::size_t i : {0u, 2u, 3u}) {
        EXPECT_EQ(TRIAL_REACHED, records[i].outcome);
        EXPECT_TRUE(records[i].omitted.empty());
        EXPECT_EQ(5.0, records[i].ball_x);
    }
}

}  // namespace
}  // namespace program_test
}  // namespace vesk
