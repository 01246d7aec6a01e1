// The type change of a measured run: sent even when play has begun, and the
// first trial waits for its answer, against a simulator scripted on the
// loopback that answers, refuses or stays silent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/program/program_test_support.h"

namespace vesk {
namespace program_test {
namespace {

// The messages that follow "(init ok)" in the recorded drill, in synchronous
// mode: the trainer then decides once per "(think)", in step with this test.
std::vector<std::string> handshake() {
    std::vector<std::string> messages;
    for (std::string line : splitLines(readFile(DATA_DIR + "/trainer_drill.log"))) {
        if (line == "ENDOFCHARZUV") break;
        const std::string synch = "(synch_mode 0)";
        const std::size_t at = line.find(synch);
        if (at != std::string::npos) line.replace(at, synch.size(), "(synch_mode 1)");
        messages.push_back(line);
    }
    return messages;
}

std::string withoutNul(const std::string & datagram) {
    return datagram.empty() || datagram.back() != '\0' ? datagram
                                                       : datagram.substr(0, datagram.size() - 1);
}

struct Command {
    long cycle;  // of the see_global the trainer was answering
    std::string text;
};

// Plays the simulator for a measured run with --player_type 5 from cycle 1
// on (play began before the tenth stopped decision), left player 1 beside the
// ball all along: without a type change to wait for, the drill would set its
// scene at the first decision. `answer` is sent back to the type change (none
// when empty). Returns every command with its cycle.
std::vector<Command> playSimulator(const std::string & answer, ChildProcess * trainer) {
    std::vector<Command> commands;
    LoopbackPeer server;
    EXPECT_TRUE(
        trainer->start({TRAINER, "--host", "127.0.0.1", "--port", std::to_string(server.port()),
                        "--trials", "1", "--player_type", "5", "--server_wait_seconds", "5"}));
    std::string init;
    EXPECT_TRUE(server.receive(&init, 5000));
    for (const std::string & message : handshake()) server.send(message);

    const long long end = nowMSec() + RUN_LIMIT_MSEC;
    for (long cycle = 1; cycle <= 60 && nowMSec() < end && trainer->running(); ++cycle) {
        server.send("(see_global " + std::to_string(cycle) +
                    " ((g r) 52.5 0) ((g l) -52.5 0) ((b) 0 0 0 0) ((p \"ORVANE2007\" 1) 0.5 0 0 "
                    "0 0 0) ((p \"Opp\" 1) 3 -37 0 0 0 0))");
        server.send("(think)");
        std::string datagram;
        while (server.receive(&datagram, 2000)) {
            const std::string text = withoutNul(datagram);
            if (text == "(done)") break;
            commands.push_back({cycle, text});
            if (text == "(team_names)") {
                server.send("(ok team_names (team l ORVANE2007) (team r Opp))");
            } else if (text == "(change_player_type ORVANE2007 1 5)" && !answer.empty()) {
                server.send(answer);
            }
        }
    }
    trainer->wait(RUN_LIMIT_MSEC);
    return commands;
}

// "trainer: [T, S]" and then exactly `tail`.
bool isTimedLine(const std::string & line, const std::string & tail) {
    return line.compare(0, 10, "trainer: [") == 0 && line.size() > tail.size() &&
           line.compare(line.size() - tail.size(), tail.size(), tail) == 0 &&
           line.find(']') + 1 == line.size() - tail.size();
}

long cycleOf(const std::vector<Command> & commands, const std::string & text) {
    for (const Command & c : commands) {
        if (c.text == text) return c.cycle;
    }
    return -1;
}

TEST(DrillTypeChangeTest, FirstTrialWaitsForTheAnswer) {
    struct Case {
        std::string answer;
        long decisions;    // from the change to the first scene
        std::string line;  // what standard error says of it, after the time
    };
    const std::string kept = "; the records hold the type in force.";
    const Case cases[] = {
        {"(ok change_player_type ORVANE2007 1 5)", 1, ""},
        {"(warning no_such_player)", 1,
         " type change of ORVANE2007 1 to 5: refused (warning no_such_player)" + kept},
        {"(error out_of_range_player_type)", 1,
         " type change of ORVANE2007 1 to 5: refused (error out_of_range_player_type)" + kept},
        {"", 20, " type change of ORVANE2007 1 to 5: no answer within 20 decisions" + kept},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.answer);
        ChildProcess trainer;
        const std::vector<Command> commands = playSimulator(c.answer, &trainer);
        EXPECT_EQ(0, trainer.exitCode()) << trainer.err();

        int changes = 0;
        for (const Command & command : commands) {
            changes += command.text.compare(0, 19, "(change_player_type") == 0 ? 1 : 0;
        }
        EXPECT_EQ(1, changes);
        const long sent = cycleOf(commands, "(change_player_type ORVANE2007 1 5)");
        const long scene = cycleOf(commands, "(recover)");
        ASSERT_GT(sent, 0);
        EXPECT_EQ(sent + c.decisions, scene);

        int lines = 0;
        int matching = 0;
        for (const std::string & line : splitLines(trainer.err())) {
            lines += line.find(" type change of ") != std::string::npos ? 1 : 0;
            matching += !c.line.empty() && isTimedLine(line, c.line) ? 1 : 0;
        }
        EXPECT_EQ(c.line.empty() ? 0 : 1, lines) << trainer.err();
        EXPECT_EQ(c.line.empty() ? 0 : 1, matching) << trainer.err();
    }
}

}  // namespace
}  // namespace program_test
}  // namespace vesk
