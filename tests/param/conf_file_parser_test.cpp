/*
 * Tests ConfFileParser, which reads a configuration file line by line and passes name and value
 * pairs to a ParamMap. Each test writes a temporary file through ConfFile, registers Options,
 * parses, and then checks the variables along with the captured error and info text. Lenient
 * parses report problems on the error stream and keep going; in these tests they return false only
 * when the file cannot be opened. Strict parses write nothing and keep the first failure and the
 * first unknown name instead. Line numbers in messages count every line, blank and comment lines
 * included.
 */
#include "vesk/param/conf_file_parser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/common/diagnostics_capture.h"
#include "vesk/param/param_map.h"

namespace vesk {
namespace {

const std::string BAD_CAST =
    "bad lexical cast: source type value could not be interpreted as target";

// A configuration file in the test's temporary directory, removed afterwards.
class ConfFile {
  public:
    // The path joins the suite name, the test name and a running counter, so several files in one
    // test never share a path. Binary mode keeps "\r\n" bytes exactly as written.
    explicit ConfFile(const std::string & contents) {
        const testing::TestInfo * info = testing::UnitTest::GetInstance()->current_test_info();
        M_path = testing::TempDir() + "vesk_conf_" + info->test_suite_name() + "_" + info->name() +
                 "_" + std::to_string(S_count++) + ".conf";
        std::ofstream out(M_path.c_str(), std::ios::binary);
        out << contents;
    }
    // The file is deleted when the object goes out of scope, so path() is usable only while it
    // lives.
    ~ConfFile() { std::remove(M_path.c_str()); }

    const std::string & path() const { return M_path; }

  private:
    static int S_count;
    std::string M_path;
};

int ConfFile::S_count = 0;

struct Options {
    bool use_eye = false;
    bool quiet = false;
    int port = 6000;
    double speed = 1.0;
    std::string host = "localhost";
    std::string team = "none";

    // use_eye is a plain bool that needs a value, while quiet is a BoolSwitch. The short names "u"
    // and "p" are not used for file lines, as "-p 1" and "p 1" show.
    void registerTo(ParamMap & map) {
        map.add()("use_eye", "u", &use_eye, "")("quiet", "", BoolSwitch(&quiet), "")(
            "port", "p", &port, "")("speed", "", &speed, "")("host", "", &host, "")("team", "",
                                                                                    &team, "");
    }
};

struct ParseResult {
    bool ok;
    std::string err;
    std::string out;
};

// The parser is built before capture starts, so only what parse writes is captured.
ParseResult parseFile(const std::string & path, ParamMap & map,
                      const std::string & delimiters = ":=", const std::string & scope = "") {
    ConfFileParser parser(path, delimiters, scope);
    vesk::test_support::captureErrors();
    vesk::test_support::captureInfo();
    const bool ok = parser.parse(map);
    const std::string out = vesk::test_support::capturedInfo();
    return ParseResult{ok, vesk::test_support::capturedErrors(), out};
}

// Masks a line number in the same way as the command-line test. For example, "param_map:42 ***"
// becomes "param_map:N ***"; text without the prefix comes back unchanged.
std::string maskLine(std::string text) {
    const std::string prefix = "param_map:";
    const std::string::size_type pos = text.find(prefix);
    if (pos != std::string::npos) {
        const std::string::size_type end = text.find(' ', pos);
        text.replace(pos + prefix.size(), end - pos - prefix.size(), "N");
    }
    return text;
}

}  // namespace

// The first delimiter character in a line becomes a blank, the first word is the name and the next
// word is the value; later words and a trailing CR are ignored. So "port 60:01" becomes "port 60
// 01" and port gets 60. A bad value is reported, but the parse still returns true. Unknown, short
// or differently-cased names, and lines made only of delimiters, pass silently.
TEST(ConfFileParserTest, DelimiterForms) {
    struct Case {
        const char * line;
        int port;
        std::string err;
    };
    const Case cases[] = {
        {"port : 6001", 6001, ""},
        {"port:6001", 6001, ""},
        {"port = 6001", 6001, ""},
        {"port=6001", 6001, ""},
        {"port 6001", 6001, ""},
        {"\t port\t6001  trailing words", 6001, ""},
        {"port 6001\r", 6001, ""},
        // Only the first delimiter is replaced, so '=' becomes the value.
        {"port := 6001", 6000,
         BAD_CAST + "  [=]\n"
                    "***ERROR*** ConfFileParser. Parse error at line 1 name=[port] value=[=]\n"},
        {"port 60:01", 60, ""},
        {"port", 6000,
         BAD_CAST + "  []\n"
                    "***ERROR*** ConfFileParser. Parse error at line 1 name=[port] value=[]\n"},
        {":=", 6000, ""},
        {"-p 1", 6000, ""},
        {"p 1", 6000, ""},
        {"unknown 1", 6000, ""},
        {"Port 1", 6000, ""},
    };
    for (const Case & c : cases) {
        ConfFile file(std::string(c.line) + "\n");
        Options o;
        ParamMap map("Trainer options");
        o.registerTo(map);
        const ParseResult r = parseFile(file.path(), map);
        EXPECT_TRUE(r.ok) << c.line;
        EXPECT_EQ(c.port, o.port) << c.line;
        EXPECT_EQ(c.err, r.err) << c.line;
        EXPECT_EQ("", r.out);
    }
}

TEST(ConfFileParserTest, ReadsAWholeFileSkippingComments) {
    ConfFile file(
        "# a comment\n"
        "\n"
        "   \t \n"
        "  ; port 1\n"
        "\t// port 2\n"
        "port: 6001\n"
        "host local:host\n"
        "speed=bad\n"
        "team \"blue team\"\n"
        "use_eye\n"
        "quiet\n"
        "port 6002\n"
        "speed = 2.5e-1");
    Options o;
    ParamMap map("Trainer options");
    o.registerTo(map);
    const ParseResult r = parseFile(file.path(), map);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(6002, o.port);
    EXPECT_EQ("local", o.host);
    EXPECT_DOUBLE_EQ(0.25, o.speed);
    EXPECT_EQ("\"blue", o.team);
    EXPECT_FALSE(o.use_eye);
    EXPECT_TRUE(o.quiet);
    EXPECT_EQ(BAD_CAST +
                  "  [bad]\n"
                  "***ERROR*** ConfFileParser. Parse error at line 8 name=[speed] value=[bad]\n"
                  "***ERROR*** ConfFileParser. Parse error at line 10 name=[use_eye] value=[]\n",
              r.err);
}

TEST(ConfFileParserTest, WindowsLineEnds) {
    ConfFile file(
        "# settings\r\n"
        "\r\n"
        "port = 6003\r\n"
        "host:example\r\n"
        "use_eye on\r\n"
        "use_eye=bad\r\n");
    Options o;
    ParamMap map("Trainer options");
    o.registerTo(map);
    const ParseResult r = parseFile(file.path(), map);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(6003, o.port);
    EXPECT_EQ("example", o.host);
    EXPECT_TRUE(o.use_eye);
    EXPECT_EQ(
        "param_map:N ***ERROR*** Unexpected value string: type bool. [bad]\n"
        "***ERROR*** ConfFileParser. Parse error at line 6 name=[use_eye] value=[bad]\n",
        maskLine(r.err));
}

// With scope "trainer", the spaced "trainer :: host" line applies. Lines split by a tab, a single
// colon, "trainers::", another scope, or no scope (such as "speed 8") are skipped, and a bare
// "trainer::" passes silently.
TEST(ConfFileParserTest, ScopeSelectsLines) {
    ConfFile file(
        "trainer::port 6001\n"
        "  trainer :: host : remote\n"
        "player::speed 9\n"
        "speed 8\n"
        "trainer:port 7\n"
        "trainer\t::team x\n"
        "trainers::team y\n"
        "trainer::\n"
        "# trainer::port 1\n");
    Options o;
    ParamMap map("Trainer options");
    o.registerTo(map);
    const ParseResult r = parseFile(file.path(), map, ":=", "trainer");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ("", r.err);
    EXPECT_EQ(6001, o.port);
    EXPECT_EQ("remote", o.host);
    EXPECT_DOUBLE_EQ(1.0, o.speed);
    EXPECT_EQ("none", o.team);
}

// A scope word of 255 characters still matches, but one of 256 matches nothing and the parse still
// succeeds. The same map and Options serve both parses, so port keeps 6001 from the first.
TEST(ConfFileParserTest, ScopeWordIsBounded) {
    const std::string at_limit(255, 's');
    const std::string too_long(256, 's');
    ConfFile file(at_limit + "::port 6001\n" + too_long + "::host far\n");
    Options o;
    ParamMap map("Trainer options");
    o.registerTo(map);
    EXPECT_TRUE(parseFile(file.path(), map, ":=", at_limit).ok);
    EXPECT_EQ(6001, o.port);
    EXPECT_TRUE(parseFile(file.path(), map, ":=", too_long).ok);
    EXPECT_EQ("localhost", o.host);
}

// The delimiters argument replaces the default ":=". With "|" or with none, '=' is no longer a
// delimiter, so "host=a=b" never sets host.
TEST(ConfFileParserTest, OtherDelimiters) {
    ConfFile file("port|6004\nhost=a=b\n");
    Options o;
    ParamMap map("Trainer options");
    o.registerTo(map);
    EXPECT_TRUE(parseFile(file.path(), map, "|", "").ok);
    EXPECT_EQ(6004, o.port);
    EXPECT_EQ("localhost", o.host);
    EXPECT_TRUE(parseFile(file.path(), map, "", "").ok);
    EXPECT_EQ("localhost", o.host);
}

// The directory does not exist, so opening fails: parse returns false and writes one error line,
// but no info.
TEST(ConfFileParserTest, MissingFile) {
    Options o;
    ParamMap map("Trainer options");
    o.registerTo(map);
    const std::string path = testing::TempDir() + "vesk_no_such_dir/none.conf";
    const ParseResult r = parseFile(path, map);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ("***ERROR*** ConfFileParser. Failed to open config file [" + path + "]\n", r.err);
    EXPECT_EQ("", r.out);
}

TEST(ConfFileParserTest, ReadErrorIsReported) {
    // A directory opens but cannot be read.
    Options o;
    ParamMap map("Trainer options");
    o.registerTo(map);
    const std::string path = testing::TempDir();
    const ParseResult r = parseFile(path, map);
    // Unlike a missing file, a directory that cannot be read still returns true and only reports
    // the problem.
    EXPECT_TRUE(r.ok);
    EXPECT_EQ("***ERROR*** ConfFileParser. Parser did not reach the end of file. [" + path + "]\n",
              r.err);
}

TEST(ConfFileParserStrictTest, KeepsTheFirstFailureAndWritesNothing) {
    struct Case {
        const char * text;
        // After the file's quoted path.
        std::string failure;
        std::string unknown;
        int port;
    };
    // A failure names the option as written in the file, after its line number. A failing line
    // never writes, so port stays 6000, and only the first failure is kept. Unknown names go to
    // firstUnknown() and do not stop later lines, as "port 8" shows.
    const Case cases[] = {
        {"port abc\n", " line 1: option port: \"abc\" is not a whole number", "", 6000},
        {"# c\n\nport = 1e9\n", " line 3: option port: \"1e9\" is not a whole number", "", 6000},
        {"speed inf\n", " line 1: option speed: \"inf\" is not a finite number", "", 6000},
        {"use_eye maybe\n",
         " line 1: option use_eye: \"maybe\" is not one of on, off, true, false, yes, no, 1, 0", "",
         6000},
        {"port\n", " line 1: option port: needs a value", "", 6000},
        {"host\n", " line 1: option host: needs a value", "", 6000},
        // A switch named alone turns on, as on the command line.
        {"quiet\nport 7\n", "", "", 7},
        // Unknown names are kept apart: the caller may read the file into
        // other maps too.
        {"prot 7\nport 8\nother 1\n", "", " line 1: option prot: no such option", 8},
        {"port x\nport y\n", " line 1: option port: \"x\" is not a whole number", "", 6000},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.text);
        ConfFile file(c.text);
        Options o;
        ParamMap map("Trainer options");
        o.registerTo(map);
        ConfFileParser parser(file.path(), ":=", "");
        parser.setStrict(true);
        vesk::test_support::captureErrors();
        // A strict file parse returns true even while a failure is kept, so callers must check
        // firstFailure() as well.
        EXPECT_TRUE(parser.parse(map));
        EXPECT_EQ("", vesk::test_support::capturedErrors());
        // Both kinds of message start with the quoted file path.
        const std::string where = "config file \"" + file.path() + "\"";
        EXPECT_EQ(c.failure.empty() ? "" : where + c.failure, parser.firstFailure());
        EXPECT_EQ(c.unknown.empty() ? "" : where + c.unknown, parser.firstUnknown());
        EXPECT_EQ(c.port, o.port);
    }
}

TEST(ConfFileParserStrictTest, UnreadableFilesAreFailures) {
    Options o;
    ParamMap map("Trainer options");
    o.registerTo(map);
    const std::string missing = testing::TempDir() + "vesk_no_such_dir/none.conf";
    ConfFileParser absent(missing, ":=", "");
    absent.setStrict(true);
    vesk::test_support::captureErrors();
    // A missing file still makes parse return false in strict mode, and its failure adds the
    // system's reason in parentheses. Errors captured across both parses must stay empty.
    EXPECT_FALSE(absent.parse(map));
    // A directory opens but cannot be read.
    ConfFileParser directory(testing::TempDir(), ":=", "");
    directory.setStrict(true);
    EXPECT_TRUE(directory.parse(map));
    EXPECT_EQ("", vesk::test_support::capturedErrors());
    EXPECT_EQ("config file \"" + missing + "\": cannot be opened (No such file or directory)",
              absent.firstFailure());
    EXPECT_EQ("config file \"" + testing::TempDir() + "\": cannot be read to its end",
              directory.firstFailure());
}

// A lenient parse also records the first unknown name without writing it to the error stream, and
// firstFailure() stays empty.
TEST(ConfFileParserTest, UnknownNamesAreNotedButSkippedQuietly) {
    ConfFile file("port 6010\nprot 6011\n");
    Options o;
    ParamMap map("Trainer options");
    o.registerTo(map);
    ConfFileParser parser(file.path(), ":=", "");
    vesk::test_support::captureErrors();
    EXPECT_TRUE(parser.parse(map));
    EXPECT_EQ("", vesk::test_support::capturedErrors());
    EXPECT_EQ(6010, o.port);
    EXPECT_EQ("config file \"" + file.path() + "\" line 2: option prot: no such option",
              parser.firstUnknown());
    EXPECT_EQ("", parser.firstFailure());
}

}  // namespace vesk
