// What the trainer settles at its start: a team name the simulator could
// hold, and a seed of its own when none is given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/program/program_test_support.h"
#include "vesk/trial/trial_record.h"
#include "vesk/trial/trial_record_json.h"

namespace vesk {
namespace program_test {
namespace {

const std::string RULE = ": the simulator accepts only 1 to 15 letters, digits, '-' and '_'\n";

struct RefusedName {
    std::string name;
    std::string err;  // the whole of standard error
};

TEST(StartChecksTest, ATeamNameTheSimulatorCouldNotHoldStopsTheStart) {
    const std::string head = "***ERROR*** TrainerConfig. --team_name ";
    const std::vector<RefusedName> cases = {
        {"", head + "is empty" + RULE},
        {"   ", head + "holds ' ' at character 1" + RULE},
        {"ORVANE2007 1) 0 0) (change_mode free_kick_r) (move (player ORVANE2007",
         head + "holds ' ' at character 11" + RULE},
        {"Team(1", head + "holds '(' at character 5" + RULE},
        {"\"Team\"", head + "holds '\"' at character 1" + RULE},
        {"Te\x01m", head + "holds \\x01 at character 3" + RULE},
        {"Team\nTwo", head + "holds \\x0a at character 5" + RULE},
        {"Team.A", head + "holds '.' at character 5" + RULE},
        {"ABCDEFGHIJKLMNOP", head + "is 16 characters long" + RULE},
    };
    for (const RefusedName & c : cases) {
        SCOPED_TRACE(c.name);
        // A simulator that would show any datagram the trainer sent.
        LoopbackPeer server;
        ChildProcess trainer;
        ASSERT_TRUE(trainer.start({TRAINER, "--host", "127.0.0.1", "--port",
                                   std::to_string(server.port()), "--team_name", c.name}));
        ASSERT_TRUE(trainer.wait(RUN_LIMIT_MSEC));
        EXPECT_EQ(1, trainer.exitCode());
        EXPECT_EQ(c.err, trainer.err());
        // Neither a command nor the help: the one line says it all.
        EXPECT_EQ("", trainer.out());
        EXPECT_EQ("", server.receive(100));
    }
}

TEST(StartChecksTest, AnAcceptedTeamNameReachesTheMoveUnchanged) {
    for (const std::string name : {"a", "0", "_-_", "Opp-team_2007AB"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        ASSERT_TRUE(dir.write("msg_logs/DEBUG.log", readFile(DATA_DIR + "/trainer_drill.log")));
        ChildProcess trainer;
        ASSERT_TRUE(trainer.start({TRAINER, "--offline", "--team_name", name}, dir.path()));
        ASSERT_TRUE(trainer.wait(RUN_LIMIT_MSEC));
        EXPECT_EQ(0, trainer.exitCode()) << trainer.err();
        int moves = 0;
        for (const std::string & line : splitLines(trainer.out())) {
            if (line.compare(0, 30, "OK send command [(move (player") == 0) {
                EXPECT_EQ(0, line.compare(0, 31 + name.size() + 4,
                                          "OK send command [(move (player " + name + " 1) "))
                    << line;
                ++moves;
            }
        }
        EXPECT_GT(moves, 0) << trainer.out();
    }
}

// The records of a finished offline run of the recorded drill.
std::vector<TrialRecord> records(const std::string & path) {
    std::vector<TrialRecord> result;
    for (const std::string & line : splitLines(readFile(path))) {
        TrialRecord r;
        std::string error;
        EXPECT_TRUE(trialRecordFromJson(line, &r, &error)) << error << ": " << line;
        result.push_back(r);
    }
    return result;
}

class DrillRun {
  public:
    explicit DrillRun(const std::vector<std::string> & options) {
        EXPECT_TRUE(M_dir.write("msg_logs/DEBUG.log", readFile(DATA_DIR + "/trainer_drill.log")));
        std::vector<std::string> args = {TRAINER, "--offline", "--stats_file", stats()};
        args.insert(args.end(), options.begin(), options.end());
        EXPECT_TRUE(M_trainer.start(args, M_dir.path()));
    }

    void finish() {
        ASSERT_TRUE(M_trainer.wait(RUN_LIMIT_MSEC));
        EXPECT_EQ(0, M_trainer.exitCode()) << M_trainer.err();
    }

    std::string stats() const { return M_dir.file("stats.jsonl"); }
    // The draws of the run: every command it sent.
    std::vector<std::string> sent() const {
        std::vector<std::string> lines;
        for (const std::string & line : splitLines(M_trainer.out())) {
            if (line.compare(0, 16, "OK send command ") == 0) lines.push_back(line);
        }
        return lines;
    }

  private:
    TempDir M_dir;
    ChildProcess M_trainer;
};

// Two trainers started together, neither given a seed, draw apart; and the
// seed their records keep is the one they drew with: given back, it repeats
// the run's draws.
TEST(StartChecksTest, TrainersStartedTogetherWithoutASeedDrawApart) {
    DrillRun first({});
    DrillRun second({});
    first.finish();
    second.finish();
    const std::vector<TrialRecord> a = records(first.stats());
    const std::vector<TrialRecord> b = records(second.stats());
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_GE(a[0].seed, 0);
    EXPECT_GE(b[0].seed, 0);
    EXPECT_NE(a[0].seed, b[0].seed);
    EXPECT_NE(first.sent(), second.sent());

    DrillRun again({"--random_seed", std::to_string(a[0].seed)});
    again.finish();
    const std::vector<TrialRecord> c = records(again.stats());
    ASSERT_EQ(a.size(), c.size());
    EXPECT_EQ(a[0].seed, c[0].seed);
    EXPECT_EQ(first.sent(), again.sent());
}

}  // namespace
}  // namespace program_test
}  // namespace vesk
