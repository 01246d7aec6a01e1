// The trainer program given bad local input: configuration files that cannot
// be read, values that do not convert, very long arguments and lines. Each is
// reported in the system's words and the program stops in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "tests/reliability/live_helper.h"

namespace reliability {
namespace {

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
        // Each refusal is one line, and nothing is sent.
        {"MissingConfigurationFile",
         {"--trainer-config", "/nonexistent/vesk.conf"},
         "",
         {"trainer: config file \"/nonexistent/vesk.conf\": cannot be opened (No such file or "
          "directory)"},
         1},
        {"UnreadableConfigurationFile",
         {"--trainer-config", "@DIR"},
         "",
         {"trainer: config file \"@DIR\": cannot be read to its end"},
         1},
        {"ConfigurationValuesThatDoNotConvert",
         {"--trainer-config", "@CONF"},
         "port = abc\nserver_wait_seconds : x\nversion 1e999\nuse_eye maybe\n",
         {"trainer: config file \"@CONF\" line 1: option port: \"abc\" is not a whole number"},
         1},
        {"ArgumentsThatDoNotConvert",
         {"--port", "abc", "--version", "1e999", "--server_wait_seconds", "99999999999"},
         "",
         {"trainer: option --port: \"abc\" is not a whole number"},
         1},
        // The team name is longer than any the simulator holds: the start
        // stops once the options are read.
        {"VeryLongArguments",
         {"--team_name", longText(100000, 'A'), "--" + long_name, "--port", long_number},
         "",
         {"trainer: option --port: \"" + long_number +
          "\" is out of range (-2147483648 to 2147483647)"},
         1},
        {"VeryLongConfigurationLines",
         {"--trainer-config", "@CONF"},
         "team_name " + longText(1000000, 'x') + "\r\n" + longText(1000000, 'y') + "\nport " +
             long_number + std::string("\nhost\0local\n", 12) + longText(1000000, ' '),
         {"trainer: config file \"@CONF\" line 3: option port: \"" + long_number +
          "\" is out of range (-2147483648 to 2147483647)"},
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
        const std::string line = replaced(replaced(expected, "@DIR", dir.path()), "@CONF", conf);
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
