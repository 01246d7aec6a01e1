// The trainer refuses what it cannot use: an unknown option, a value that
// does not read, a missing value, an unknown name in its configuration file,
// an argument no option takes. Each ends the start with one line and status
// 1, before anything is sent. (The offline start without its replay file is
// with the other offline tests.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/program/program_test_support.h"

namespace vesk {
namespace program_test {
namespace {

struct RefusedCase {
    // After the standard arguments; "@CONF" is the written configuration file.
    std::vector<std::string> args;
    std::string conf;
    // The whole of standard error; "@CONF" as above.
    std::string err;
};

// Only the line: the cases print as their expected text.
void PrintTo(const RefusedCase & c, std::ostream * out) {
    *out << c.err;
}

std::string replaced(std::string text, const std::string & from, const std::string & to) {
    for (std::string::size_type at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

const std::string BOOL_WORDS = " is not one of on, off, true, false, yes, no, 1, 0";

const RefusedCase REFUSED[] = {
    // Unknown names, whatever their form.
    {{"--trail_cycles", "40"}, "", "trainer: option --trail_cycles: no such option\n"},
    {{"--trail_cycles=40"}, "", "trainer: option --trail_cycles: no such option\n"},
    {{"-x"}, "", "trainer: option -x: no such option\n"},
    {{"--"}, "", "trainer: option --: the name is missing\n"},
    // Arguments that no option takes.
    {{"extra"}, "", "trainer: argument \"extra\": no option takes it\n"},
    {{"--trials", "3", "4"}, "", "trainer: argument \"4\": no option takes it\n"},
    // Whole numbers.
    {{"--trials", "abc"}, "", "trainer: option --trials: \"abc\" is not a whole number\n"},
    {{"--trials=1e9"}, "", "trainer: option --trials: \"1e9\" is not a whole number\n"},
    {{"--random_seed", "5x"}, "", "trainer: option --random_seed: \"5x\" is not a whole number\n"},
    {{"--trial_cycles", "99999999999"},
     "",
     "trainer: option --trial_cycles: \"99999999999\" is out of range (-2147483648 to "
     "2147483647)\n"},
    {{"-p", "6001.5"}, "", "trainer: option -p: \"6001.5\" is not a whole number\n"},
    // Numbers.
    {{"--adapt_precision", "abc"},
     "",
     "trainer: option --adapt_precision: \"abc\" is not a number\n"},
    {{"--shot_speed_min", "inf"},
     "",
     "trainer: option --shot_speed_min: \"inf\" is not a finite number\n"},
    {{"-v", "nan"}, "", "trainer: option -v: \"nan\" is not a finite number\n"},
    {{"--version", "1e999"}, "", "trainer: option --version: \"1e999\" is not a finite number\n"},
    {{"--use_ear", "maybe"}, "", "trainer: option --use_ear: \"maybe\"" + BOOL_WORDS + "\n"},
    {{"--log_commands", "maybe"},
     "",
     "***ERROR*** DrillOptions. --log_commands must be on or off: [maybe]\n"},
    {{"--player_wait_seconds", "-1"},
     "",
     "***ERROR*** DrillOptions. --player_wait_seconds must be at least 0: [-1]\n"},
    // Missing values.
    {{"-h"}, "", "trainer: option -h: needs a value\n"},
    {{"--log_commands"}, "", "trainer: option --log_commands: needs a value\n"},
    {{"--trials"}, "", "trainer: option --trials: needs a value\n"},
    {{"--trainer-config"}, "", "trainer: option --trainer-config: needs a value\n"},
    // The configuration file.
    {{"--trainer-config", "@CONF"},
     "trials 3\n# a comment\ntrail_cycles : 40\n",
     "trainer: config file \"@CONF\" line 3: option trail_cycles: no such option\n"},
    {{"--trainer-config", "@CONF"},
     "port = abc\n",
     "trainer: config file \"@CONF\" line 1: option port: \"abc\" is not a whole number\n"},
    {{"--trainer-config", "@CONF"},
     "shot_speed_max inf\n",
     "trainer: config file \"@CONF\" line 1: option shot_speed_max: \"inf\" is not a finite "
     "number\n"},
    {{"--trainer-config", "@CONF"},
     "trials\n",
     "trainer: config file \"@CONF\" line 1: option trials: needs a value\n"},
    {{"--trainer-config", "/nonexistent/vesk.conf"},
     "",
     "trainer: config file \"/nonexistent/vesk.conf\": cannot be opened (No such file or "
     "directory)\n"},
};

class OptionRefusalTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(OptionRefusalTest, OneLineAndStatusOneBeforeAnythingIsSent) {
    const RefusedCase & c = GetParam();
    TempDir dir;
    const std::string conf = dir.file("trainer.conf");
    ASSERT_TRUE(dir.write("trainer.conf", c.conf));
    LoopbackPeer server;
    ASSERT_TRUE(server.ok());
    std::vector<std::string> args = {TRAINER, "--host", "127.0.0.1", "--port",
                                     std::to_string(server.port())};
    for (const std::string & arg : c.args) {
        args.push_back(replaced(arg, "@CONF", conf));
    }
    ChildProcess trainer;
    ASSERT_TRUE(trainer.start(args, dir.path()));
    ASSERT_TRUE(trainer.wait(RUN_LIMIT_MSEC));
    EXPECT_EQ(1, trainer.exitCode());
    EXPECT_EQ(replaced(c.err, "@CONF", conf), trainer.err());
    EXPECT_EQ("", trainer.out());
    EXPECT_EQ("", server.receive(200));
}

INSTANTIATE_TEST_SUITE_P(Refused, OptionRefusalTest, ::testing::ValuesIn(REFUSED));

// Every accepted form still reaches the simulator with its value: the init
// carries the version, given here as "-name=value".
TEST(OptionAcceptanceTest, AcceptedFormsStillConnect) {
    TempDir dir;
    ASSERT_TRUE(dir.write("trainer.conf",
                          "// trainer and drill options together\n"
                          "trial_cycles : 40\nrandom_seed=5\nserver_wait_seconds 0\n"));
    LoopbackPeer server;
    ASSERT_TRUE(server.ok());
    ChildProcess trainer;
    ASSERT_TRUE(trainer.start({TRAINER, "--trainer-config", dir.file("trainer.conf"), "-v=12",
                               "--trials=3", "--trials", "4", "-t", "Team", "--use_eye", "off",
                               "-h", "127.0.0.1", "--port=" + std::to_string(server.port())},
                              dir.path()));
    EXPECT_EQ(std::string("(init (version 12))") + '\0', server.receive(5000));
    ASSERT_TRUE(trainer.wait(RUN_LIMIT_MSEC));
    // Nobody answered: never connected, after the wait the file set.
    EXPECT_EQ(1, trainer.exitCode());
    EXPECT_EQ(std::vector<std::string>({"trainer: send init",
                                        "trainer: ***ERROR*** no reply from 127.0.0.1:" +
                                            std::to_string(server.port()) + " within 0 seconds.",
                                        "trainer: finished."}),
              splitLines(trainer.err()));
    // Drill options were given: the run ends with its summary.
    EXPECT_NE(std::string::npos, trainer.out().find("\ndrill summary:\n")) << trainer.out();
}

TEST(OptionAcceptanceTest, HelpIsPrintedWithoutARefusal) {
    ChildProcess trainer;
    ASSERT_TRUE(trainer.start({TRAINER, "--port", "abc", "--help", "extra"}));
    ASSERT_TRUE(trainer.wait(RUN_LIMIT_MSEC));
    EXPECT_EQ(1, trainer.exitCode());
    EXPECT_EQ("", trainer.err());
    const std::vector<std::string> out = splitLines(trainer.out());
    ASSERT_FALSE(out.empty());
    EXPECT_EQ("System options:", out.front());
    EXPECT_EQ(drillHelpLines().back(), out.back());
}

}  // namespace
}  // namespace program_test
}  // namespace vesk
