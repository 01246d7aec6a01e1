/*
 * Tests CmdLineParser in its lenient and strict modes against small ParamMap registries. Building
 * from an argument vector drops the program name, removes an exact "--offline" while setting the
 * caller's flag and printing a notice, and splits "-name=value" words in two; building from a list
 * keeps the words as given. Each parse call consumes the words that the given map recognises and
 * leaves the rest in args(); the leftover words not taken as option names are also listed in
 * positionalArgs(). In these tests a parse returns false whenever a word remains or a value is
 * refused. Strict mode writes nothing to the error stream and keeps its diagnostics in
 * firstFailure() and leftoverFailure().
 */
#include "vesk/param/cmd_line_parser.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/diagnostics_capture.h"
#include "vesk/param/param_map.h"

namespace vesk {
namespace {

typedef std::list<std::string> Args;
typedef std::vector<std::string> Strings;

// Expected conversion error text that comes before CmdLineParser's own message when a value cannot
// be converted; the refused value follows it in brackets.
const std::string BAD_CAST =
    "bad lexical cast: source type value could not be interpreted as target";

// Builds the parser from a program's argument vector; "trainer" is prepended
// as the program name.
class ArgvParser {
  public:
    // The argv pointers point into args, so args must stay alive while the parser is built. argc
    // leaves out the trailing nullptr, so {"--port", "6002"} gives argc 3.
    ArgvParser(const Strings & args, const std::string & scope_name = "") {
        std::vector<const char *> argv;
        argv.push_back("trainer");
        for (const std::string & arg : args) {
            argv.push_back(arg.c_str());
        }
        argv.push_back(nullptr);
        // Capture starts before construction because the constructor itself prints the offline
        // notice; capturedInfo() then holds only what construction wrote.
        vesk::test_support::captureInfo();
        M_parser.reset(new CmdLineParser(static_cast<int>(argv.size()) - 1, argv.data(), M_offline,
                                         scope_name));
        M_info = vesk::test_support::capturedInfo();
    }

    CmdLineParser & parser() { return *M_parser; }
    bool offline() const { return M_offline; }
    const std::string & out() const { return M_info; }

  private:
    // Set by CmdLineParser's constructor through the reference passed to it, and stays false
    // unless "--offline" appears as an exact word.
    bool M_offline = false;
    std::string M_info;
    std::unique_ptr<CmdLineParser> M_parser;
};

// The options the tests register.
struct Options {
    bool help = false;
    bool verbose = false;
    int port = 6000;
    int version = 0;
    double speed = 1.0;
    std::string name = "none";

    // help is a BoolSwitch that takes no value, while verbose is a plain bool that needs one. Only
    // help, port and version have short names, so "-p" reaches port while "--p" and "-port" reach
    // nothing.
    void registerTo(ParamMap & map) {
        map.add()("help", "h", BoolSwitch(&help), "")("verbose", "", &verbose, "")(
            "port", "p", &port, "")("version", "v", &version, "")("speed", "", &speed, "")(
            "name", "", &name, "");
    }
};

struct ParseResult {
    bool ok;
    std::string err;
};

// Capture starts just before parse, so err holds only what this parse wrote and nothing from
// building the parser.
ParseResult parseCapturing(CmdLineParser & parser, ParamMap & map) {
    vesk::test_support::captureErrors();
    const bool ok = parser.parse(map);
    return ParseResult{ok, vesk::test_support::capturedErrors()};
}

}  // namespace

// ------------------------------------------------------------ construction

TEST(CmdLineParserBuildTest, OfflineIsConsumedAndReported) {
    // "--offline" is removed from args, and the remaining words keep their order.
    ArgvParser p({"--offline", "--port", "6002"});
    EXPECT_TRUE(p.offline());
    EXPECT_EQ("Playing in offline mode.\n", p.out());
    EXPECT_EQ(Args({"--port", "6002"}), p.parser().args());

    ArgvParser q({"--port", "6002"});
    EXPECT_FALSE(q.offline());
    EXPECT_EQ("", q.out());

    // Only the exact word counts; "--offline=1" is split like any option.
    ArgvParser r({"--offline=1", "-offline"});
    EXPECT_FALSE(r.offline());
    EXPECT_EQ(Args({"--offline", "1", "-offline"}), r.parser().args());
}

// A word is split at its first '=' only when it starts with a dash, the name part holds no quote
// and the value part is not empty; otherwise it is kept whole. A lone "=" is dropped: it yields no
// word at all.
TEST(CmdLineParserBuildTest, SplitsNameValueArguments) {
    struct Case {
        Strings argv;
        Args args;
    };
    const Case cases[] = {
        {{"--port=6001"}, {"--port", "6001"}},
        {{"-p=6001"}, {"-p", "6001"}},
        {{"--name=a=b"}, {"--name", "a=b"}},
        {{"--name=\"a b\""}, {"--name", "\"a b\""}},
        {{"--name='x'=y"}, {"--name", "'x'=y"}},
        {{"--na\"me=x"}, {"--na\"me=x"}},
        {{"-'p=1"}, {"-'p=1"}},
        {{"--name="}, {"--name="}},
        {{"name=value"}, {"name=value"}},
        {{"=x"}, {"=x"}},
        {{"="}, {}},
        {{"-=1"}, {"-", "1"}},
        {{"--=1"}, {"--", "1"}},
        {{"plain", "-", "--"}, {"plain", "-", "--"}},
    };
    for (const Case & c : cases) {
        ArgvParser p(c.argv);
        EXPECT_EQ(c.args, p.parser().args()) << c.argv.front();
        // positionalArgs() stays empty until parse runs.
        EXPECT_TRUE(p.parser().positionalArgs().empty());
    }
}

// The list constructor applies neither the offline handling nor the '=' splitting, so "--offline",
// "--port=1" and "=" all survive.
TEST(CmdLineParserBuildTest, ListIsTakenUnchanged) {
    const Args args = {"--offline", "--port=1", "=", "x"};
    CmdLineParser parser(args, "");
    EXPECT_EQ(args, parser.args());
}

// argc counts the program name, so argc 1 leaves nothing after it. argc 0 with a null argv is
// accepted and also yields no words.
TEST(CmdLineParserBuildTest, SkipsOnlyTheProgramName) {
    const char * const argv[] = {"trainer", nullptr};
    bool offline = false;
    CmdLineParser parser(1, argv, offline, "");
    EXPECT_TRUE(parser.args().empty());
    CmdLineParser none(0, nullptr, offline, "");
    EXPECT_TRUE(none.args().empty());
}

// ------------------------------------------------------------------- parse

TEST(CmdLineParserParseTest, SetsOptionsAndConsumesArguments) {
    // An option that takes a value takes the next word whatever it looks like: "-1.5e2" goes to
    // speed, "--other" to name and "on" to the plain bool verbose.
    ArgvParser p({"--port=6002", "-v", "9", "--speed", "-1.5e2", "--help", "--name", "--other",
                  "--verbose", "on"});
    Options o;
    ParamMap map("Test");
    o.registerTo(map);
    const ParseResult r = parseCapturing(p.parser(), map);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ("", r.err);
    EXPECT_EQ(6002, o.port);
    EXPECT_EQ(9, o.version);
    EXPECT_DOUBLE_EQ(-150.0, o.speed);
    EXPECT_TRUE(o.help);
    EXPECT_EQ("--other", o.name);
    EXPECT_TRUE(o.verbose);
    EXPECT_TRUE(p.parser().args().empty());
    EXPECT_TRUE(p.parser().positionalArgs().empty());
}

// "--port" and "-p" are the same option, so the later word overwrites the earlier value.
TEST(CmdLineParserParseTest, LaterValueWins) {
    CmdLineParser parser(Args{"--port", "1", "-p", "2"}, "");
    Options o;
    ParamMap map("Test");
    o.registerTo(map);
    EXPECT_TRUE(parser.parse(map));
    EXPECT_EQ(2, o.port);
}

// Each case lists the words left over, which of them count as positional, and the captured error
// text. Unknown names and stray words produce no error text, only leftovers. Every case leaves
// port, version and verbose at their defaults, so a refused value never writes to its variable.
TEST(CmdLineParserParseTest, LeavesWhatItCannotUse) {
    struct Case {
        Args args;
        bool ok;
        Args left;
        Strings positional;
        std::string err;
    };
    // Messages print the map's name after "--", so the short "-v" appears as "[--v]". "--" is
    // reported as an empty name, while "-" and "x" count as positional.
    const Case cases[] = {
        // A switch takes no value: 'off' stays behind.
        {{"--help", "off"}, false, {"off"}, {"off"}, ""},
        {{"--foo", "5"}, false, {"--foo", "5"}, {"5"}, ""},
        {{"--", "-", "x"},
         false,
         {"--", "-", "x"},
         {"-", "x"},
         "***ERROR*** CmdLineParser. Empty parameter name\n"},
        {{"-v"},
         false,
         {"-v"},
         {},
         "***ERROR*** CmdLineParser. Value must be specified for [--v]\n"},
        {{"--port"},
         false,
         {"--port"},
         {},
         "***ERROR*** CmdLineParser. Value must be specified for [--port]\n"},
        {{"--port", "abc"},
         false,
         {"--port", "abc"},
         {"abc"},
         BAD_CAST +
             "  [abc]\n***ERROR*** CmdLineParser. Invalid option. name=[port] value=[abc]\n"},
        // The refused value is examined as an argument of its own: here a
        // switch, which is consumed.
        {{"--port", "--help"},
         false,
         {"--port"},
         {},
         BAD_CAST + "  [--help]\n"
                    "***ERROR*** CmdLineParser. Invalid option. name=[port] value=[--help]\n"},
        {{"--verbose", "Yes", "x"},
         false,
         {"--verbose", "Yes", "x"},
         {"Yes", "x"},
         "param_map:LINE ***ERROR*** Unexpected value string: type bool. [Yes]\n"
         "***ERROR*** CmdLineParser. Invalid option. name=[verbose] value=[Yes]\n"},
        // Short names are looked up among short names only, long among long.
        {{"-port", "1", "--p", "2"}, false, {"-port", "1", "--p", "2"}, {"1", "2"}, ""},
        {{}, true, {}, {}, ""},
    };
    for (const Case & c : cases) {
        CmdLineParser parser(c.args, "");
        Options o;
        ParamMap map("Test");
        o.registerTo(map);
        ParseResult r = parseCapturing(parser, map);
        // The registry's location prefix carries a line number of its own.
        const std::string::size_type colon = r.err.find("param_map:");
        if (colon != std::string::npos) {
            const std::string::size_type end = r.err.find(' ', colon);
            // The offset 10 is the length of "param_map:". For example, "param_map:123
            // ***ERROR***" becomes "param_map:LINE ***ERROR***". Messages without the prefix are
            // compared unchanged.
            r.err.replace(colon + 10, end - colon - 10, "LINE");
        }
        EXPECT_EQ(c.ok, r.ok) << c.err;
        EXPECT_EQ(c.left, parser.args()) << c.err;
        EXPECT_EQ(c.positional, parser.positionalArgs()) << c.err;
        EXPECT_EQ(c.err, r.err);
        EXPECT_EQ(6000, o.port);
        EXPECT_EQ(0, o.version);
        EXPECT_FALSE(o.verbose);
    }
}

// Construction splits "--help=off" into "--help" and "off". The switch ignores "off" and turns on,
// and "off" stays behind, so the parse fails yet prints nothing.
TEST(CmdLineParserParseTest, HelpEqualsOffTurnsTheSwitchOn) {
    ArgvParser p({"--help=off"});
    Options o;
    ParamMap map("Test");
    o.registerTo(map);
    const ParseResult r = parseCapturing(p.parser(), map);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ("", r.err);
    EXPECT_TRUE(o.help);
    EXPECT_EQ(Args({"off"}), p.parser().args());
    EXPECT_EQ(Strings({"off"}), p.parser().positionalArgs());
}

// "--offline" is already consumed at construction, so only "--help" belongs to the system map.
// Each parse takes just its own map's options and keeps the other words in order.
TEST(CmdLineParserParseTest, MapsTakeTheirOwnOptionsInTurn) {
    ArgvParser p({"--offline", "--help", "--port=7000", "--gain", "2.5", "rest"});
    bool help = false;
    ParamMap system("System options");
    system.add()("help", "", BoolSwitch(&help), "");
    int port = 0;
    double gain = 0.0;
    ParamMap trainer("Trainer options");
    trainer.add()("port", "", &port, "")("gain", "g", &gain, "");

    // Returns false because the trainer options are still left over.
    EXPECT_FALSE(p.parser().parse(system));
    EXPECT_TRUE(help);
    EXPECT_EQ(Args({"--port", "7000", "--gain", "2.5", "rest"}), p.parser().args());
    EXPECT_EQ(Strings({"7000", "2.5", "rest"}), p.parser().positionalArgs());

    // positionalArgs() shows only the words still left after the latest parse: "7000" and "2.5"
    // drop out once the trainer map takes them.
    EXPECT_FALSE(p.parser().parse(trainer));
    EXPECT_EQ(7000, port);
    EXPECT_DOUBLE_EQ(2.5, gain);
    EXPECT_EQ(Args({"rest"}), p.parser().args());
    EXPECT_EQ(Strings({"rest"}), p.parser().positionalArgs());

    // print writes the words still left, each followed by a blank.
    std::ostringstream os;
    p.parser().print(os);
    EXPECT_EQ("rest ", os.str());
}

// With scope "trainer", "trainer::port" is read as the long option port, and a bare "--speed"
// still works. "trainer::" gives the empty-name error and "other::p" matches nothing; both stay,
// and both count as positional along with "1".
TEST(CmdLineParserParseTest, ScopePrefixNamesLongOptions) {
    CmdLineParser parser(
        Args{"trainer::port", "6100", "--speed", "3", "trainer::", "other::p", "1"}, "trainer");
    Options o;
    ParamMap map("Test");
    o.registerTo(map);
    const ParseResult r = parseCapturing(parser, map);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ("***ERROR*** CmdLineParser. Empty parameter name\n", r.err);
    EXPECT_EQ(6100, o.port);
    EXPECT_DOUBLE_EQ(3.0, o.speed);
    EXPECT_EQ(Args({"trainer::", "other::p", "1"}), parser.args());
    EXPECT_EQ(Strings({"trainer::", "other::p", "1"}), parser.positionalArgs());
}

// A word that holds a blank is printed as it is, without quotes, so "c d" looks like two words. An
// empty list prints nothing.
TEST(CmdLineParserParseTest, PrintWritesEachArgumentWithABlank) {
    CmdLineParser parser(Args{"a", "--b", "c d"}, "");
    std::ostringstream os;
    parser.print(os);
    EXPECT_EQ("a --b c d ", os.str());
    CmdLineParser empty(Args{}, "");
    std::ostringstream none;
    empty.print(none);
    EXPECT_EQ("", none.str());
}

// ------------------------------------------------------------ strict mode

TEST(CmdLineParserStrictTest, KeepsTheFirstFailureAndWritesNothing) {
    struct Case {
        Args args;
        // The first failure a parse keeps, and why the first argument left
        // over was left (asked only when nothing failed: the option of a
        // refused value is left over too).
        std::string failure;
        std::string leftover;
    };
    // Failures name the option as it was written ("-p" or "--port"), quote the refused value and
    // say why. Ints are checked for whole-number form and range, doubles for being finite, and
    // bools against the listed words. A case with neither a failure nor a leftover must parse
    // successfully.
    const Case cases[] = {
        {{"--port", "abc"}, "option --port: \"abc\" is not a whole number", ""},
        {{"-p", "1e9"}, "option -p: \"1e9\" is not a whole number", ""},
        {{"--port", "99999999999"},
         "option --port: \"99999999999\" is out of range (-2147483648 to 2147483647)",
         ""},
        {{"--speed", "inf"}, "option --speed: \"inf\" is not a finite number", ""},
        {{"--speed", "1e999"}, "option --speed: \"1e999\" is not a finite number", ""},
        {{"--speed", "2.5x"}, "option --speed: \"2.5x\" is not a number", ""},
        {{"--verbose", "Yes"},
         "option --verbose: \"Yes\" is not one of on, off, true, false, yes, no, 1, 0",
         ""},
        {{"--port", "1", "-v"}, "option -v: needs a value", ""},
        // The first failure is kept; later ones do not replace it.
        {{"--port", "x", "--version", "y"}, "option --port: \"x\" is not a whole number", ""},
        {{"--trail_cycles", "40"}, "", "option --trail_cycles: no such option"},
        {{"--port", "1", "extra"}, "", "argument \"extra\": no option takes it"},
        {{"-"}, "", "argument \"-\": no option takes it"},
        {{"--"}, "", "option --: the name is missing"},
        {{"--port", "1", "--name", "--other"}, "", ""},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.failure + " | " + c.leftover);
        CmdLineParser parser(c.args, "");
        // Strict mode is switched on before parse, so problems go to firstFailure() and
        // leftoverFailure() instead of the error stream; the check below expects that stream to
        // stay empty.
        parser.setStrict(true);
        Options o;
        ParamMap map("Test");
        o.registerTo(map);
        const ParseResult r = parseCapturing(parser, map);
        EXPECT_EQ("", r.err);
        EXPECT_EQ(c.failure, parser.firstFailure());
        if (c.failure.empty()) {
            EXPECT_EQ(c.leftover, parser.leftoverFailure());
            // When nothing failed, the parse succeeds exactly when no leftover was noted.
            EXPECT_EQ(c.leftover.empty(), r.ok);
        } else {
            EXPECT_FALSE(r.ok);
        }
        // A refused value leaves the variable as it was.
        EXPECT_DOUBLE_EQ(1.0, o.speed);
        EXPECT_EQ(0, o.version);
        EXPECT_FALSE(o.verbose);
    }
}

// Strict mode changes only how problems are reported: the same words as in the lenient test, plus
// "--verbose=on", set the same values.
TEST(CmdLineParserStrictTest, AcceptsWhatTheLenientParserAccepts) {
    ArgvParser p({"--port=7000", "-v", "3", "--speed", "-1.5e2", "--verbose=on", "--help", "--name",
                  "--other"});
    p.parser().setStrict(true);
    Options o;
    ParamMap map("Test");
    o.registerTo(map);
    const ParseResult r = parseCapturing(p.parser(), map);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ("", r.err);
    EXPECT_EQ("", p.parser().firstFailure());
    EXPECT_EQ(7000, o.port);
    EXPECT_EQ(3, o.version);
    EXPECT_DOUBLE_EQ(-150.0, o.speed);
    EXPECT_TRUE(o.verbose);
    EXPECT_TRUE(o.help);
    EXPECT_EQ("--other", o.name);
}

TEST(CmdLineParserStrictTest, ScopedNamesAndTheFirstKeptFailure) {
    CmdLineParser parser(Args{"trainer::port", "x", "trainer::"}, "trainer");
    parser.setStrict(true);
    // An empty message is ignored, so it does not take the first-failure slot before the parse
    // runs.
    parser.addFailure("");
    EXPECT_EQ("", parser.firstFailure());
    Options o;
    ParamMap map("Test");
    o.registerTo(map);
    EXPECT_EQ("", parseCapturing(parser, map).err);
    EXPECT_EQ("option trainer::port: \"x\" is not a whole number", parser.firstFailure());
    // A later addFailure does not replace the failure already kept, and kept messages use the
    // scoped name as written.
    parser.addFailure("later");
    EXPECT_EQ("option trainer::port: \"x\" is not a whole number", parser.firstFailure());
    // The refused "x" leaves "trainer::port" itself over as the first leftover, so it is reported
    // as unknown even though port is registered.
    EXPECT_EQ("option trainer::port: no such option", parser.leftoverFailure());
}

}  // namespace vesk
