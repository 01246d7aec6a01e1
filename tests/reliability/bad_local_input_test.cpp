// The trainer program given bad local input: configuration files that cannot
// be read, values that do not convert, very long arguments and lines. Each is
// reported in the system's words and the program goes on (or stops) in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "tests/reliability/live_helper.h"

namespace reliability {
namespace {

const std::string CAST_FAILED =
    "bad lexical cast: source type value could not be interpreted as target  [";

const std::string TEAM_NAME_RULE =
    ": the simulator accepts only 1 to 15 letters, digits, '-' and '_'";

struct BadInputCase {
    const char * name;
    // Arguments after the standard ones; "@CONF" is the written
    // configuration file and "@DIR" a directory.
    std::vector<std::string> args;
    std::string conf;
    // Lines expected on standard error, in this order (others may come between).
    std::vector<std::string> err_lines;
    // The simulator here never answers: a run that gets that far has never
    // connected and ends with status 1.
    int exit_code;
};

// Only the name: the arguments and the texts run to a million characters, and
// gtest would otherwise print every case as a long dump of its bytes.
void PrintTo(const BadInputCase & c, std::ostream * out) {
    *out << c.name;
}

std::string longText(size_t n, char c) {
    return std::string(n, c);
}

std::vector<BadInputCase> cases() {
    const std::string long_name = longText(100000, 'b');
    const std::string long_number = longText(100000, '9');
    return {
        {"MissingConfigurationFile",
         {"--trainer-config", "/nonexistent/vesk.conf"},
         "",
         {"***ERROR*** ConfFileParser. Failed to open config file [/nonexistent/vesk.conf]",
          "trainer: send init", "trainer: finished."},
         1},
        {"UnreadableConfigurationFile",
         {"--trainer-config", "@DIR"},
         "",
         {"***ERROR*** ConfFileParser. Parser did not reach the end of file. [@DIR]",
          "trainer: send init", "trainer: finished."},
         1},
        {"ConfigurationValuesThatDoNotConvert",
         {"--trainer-config", "@CONF"},
         "port = abc\nserver_wait_seconds : x\nversion 1e999\nuse_eye maybe\n",
         {CAST_FAILED + "abc]",
          "***ERROR*** ConfFileParser. Parse error at line 1 name=[port] value=[abc]",
          CAST_FAILED + "x]",
          "***ERROR*** ConfFileParser. Parse error at line 2 name=[server_wait_seconds] value=[x]",
          CAST_FAILED + "1e999]",
          "***ERROR*** ConfFileParser. Parse error at line 3 name=[version] value=[1e999]",
          "***ERROR*** ConfFileParser. Parse error at line 4 name=[use_eye] value=[maybe]",
          "trainer: finished."},
         1},
        {"ArgumentsThatDoNotConvert",
         {"--port", "abc", "--version", "1e999", "--server_wait_seconds", "99999999999"},
         "",
         {CAST_FAILED + "abc]",
          "***ERROR*** CmdLineParser. Invalid option. name=[port] value=[abc]",
          CAST_FAILED + "1e999]",
          "***ERROR*** CmdLineParser. Invalid option. name=[version] value=[1e999]",
          CAST_FAILED + "99999999999]",
          "***ERROR*** CmdLineParser. Invalid option. name=[server_wait_seconds] "
          "value=[99999999999]",
          "--port abc --version 1e999 --server_wait_seconds 99999999999 ", "trainer: finished."},
         1},
        // The team name is longer than any the simulator holds: the start
        // stops once the options are read.
        {"VeryLongArguments",
         {"--team_name", longText(100000, 'A'), "--" + long_name, "--port", long_number},
         "",
         {CAST_FAILED + long_number + "]",
          "***ERROR*** CmdLineParser. Invalid option. name=[port] value=[" + long_number + "]",
          "***ERROR*** TrainerConfig. --team_name is 100000 characters long" + TEAM_NAME_RULE},
         1},
        {"VeryLongConfigurationLines",
         {"--trainer-config", "@CONF"},
         "team_name " + longText(1000000, 'x') + "\r\n" + longText(1000000, 'y') + "\nport " +
             long_number + std::string("\nhost\0local\n", 12) + longText(1000000, ' '),
         {CAST_FAILED + long_number + "]",
          "***ERROR*** ConfFileParser. Parse error at line 3 name=[port] value=[" + long_number +
              "]",
          "***ERROR*** TrainerConfig. --team_name is 1000000 characters long" + TEAM_NAME_RULE},
         1},
        {"EmptyHostName",
         {"--host", ""},
         "",
         {"trainer: ***ERROR*** server host name is empty", "trainer: finished."},
         1},
        {"HelpAmongBadArguments",
         {"--port", "abc", "--help=maybe", longText(100000, 'z')},
         "",
         {},
         1},
    };
}

std::string replaced(std::string text, const std::string & from, const std::string & to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}

class BadLocalInputTest : public testing::TestWithParam<BadInputCase> {};

TEST_P(BadLocalInputTest, IsReportedAndNothingCrashes) {
    const BadInputCase & c = GetParam();
    TempDir dir;
    const std::string conf = dir.file("trainer.conf");
    ASSERT_TRUE(writeFile(conf, c.conf));
    // A simulator that never answers, and no wait for it.
    LoopbackPeer silent;
    std::vector<std::string> args = {
        trainerPath(),           "--host", "127.0.0.1", "--port", std::to_string(silent.port()),
        "--server_wait_seconds", "0"};
    for (const std::string & arg : c.args) {
        args.push_back(replaced(replaced(arg, "@CONF", conf), "@DIR", dir.path()));
    }
    ChildProcess trainer;
    ASSERT_TRUE(trainer.startWithFiles(args, "/dev/null", dir.file("err")));
    ASSERT_TRUE(trainer.wait(20000));
    EXPECT_EQ(c.exit_code, trainer.exitCode());

    const std::string err = readFile(dir.file("err"));
    EXPECT_EQ(std::string::npos, err.find("Sanitizer"));
    EXPECT_EQ(std::string::npos, err.find("runtime error"));
    const std::vector<std::string> got = splitLines(err);
    auto at = got.begin();
    for (const std::string & expected : c.err_lines) {
        const std::string line = replaced(expected, "@DIR", dir.path());
        at = std::find(at, got.end(), line);
        ASSERT_NE(got.end(), at) << "missing line: " << line.substr(0, 200);
        ++at;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadLocalInputTest, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<BadInputCase> & info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace reliability
