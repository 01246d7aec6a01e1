/*
 * Checks how `TrainerConfig` registers its options and loads them through `CmdLineParser`. Sources
 * are the command line and an optional file named by `--trainer-config`. `--help` is looked at
 * first: it prints the system and trainer groups, makes loading return false and leaves the
 * members unchanged. The file is read next, and then command-line values override it wherever they
 * appear. Options the trainer does not know stay in `parser.args()` for the caller. In strict mode
 * a fault makes loading fail silently, with the message available from `firstFailure()`. The team
 * name is checked only afterwards, by `checkTeamName`.
 */
#include "vesk/agent/trainer_config.h"

#include <gtest/gtest.h>

#include <list>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/stream_capture.h"
#include "tests/common/temp_dir.h"
#include "vesk/param/cmd_line_parser.h"
#include "vesk/param/param_map.h"

namespace vesk {
namespace {

// The tests expect this file to set team "FileTeam", version 12, server wait 9, host
// "file.example", compression 3 and `use_ear` on.
const std::string CONFIG_FILE = std::string(VESK_TEST_DATA_DIR) + "/agent_trainer.conf";

// A command-line parser built the way the program builds it, from argv.
CmdLineParser makeParser(const std::vector<std::string> & args) {
    // The program name is put first, as in a real argv, so the parser sees only the listed words
    // as arguments.
    std::vector<const char *> argv;
    argv.push_back("trainer");
    for (const std::string & a : args) {
        argv.push_back(a.c_str());
    }
    bool offline = false;
    return CmdLineParser(static_cast<int>(argv.size()), argv.data(), offline, "");
}

struct LoadResult {
    bool ok;
    std::string out;
    std::string err;
};

// Both streams are captured around `loadOptions` and read back afterwards. This lets a test check
// that loading printed nothing, or printed exactly the help text or one error line. `ok` is false
// when help was asked for.
LoadResult load(TrainerConfig & config, CmdLineParser & parser) {
    vesk::test_support::captureStdout();
    vesk::test_support::captureStderr();
    LoadResult r;
    r.ok = config.loadOptions(parser);
    r.err = vesk::test_support::capturedStderr();
    r.out = vesk::test_support::capturedStdout();
    return r;
}

// The default values in one place. Tests call this to show that loading, or `setDefaultParam`,
// left every member at its default.
void expectDefaults(const TrainerConfig & config) {
    EXPECT_EQ("ORVANE2007", config.teamName());
    EXPECT_EQ(9.4, config.version());
    EXPECT_EQ(5, config.serverWaitSeconds());
    EXPECT_EQ("localhost", config.host());
    EXPECT_EQ(6001, config.port());
    EXPECT_EQ(-1, config.compression());
    EXPECT_TRUE(config.useEye());
    EXPECT_FALSE(config.useEar());
}

// The exact help text for the trainer group. The entries appear in registration order, each
// showing its default. The help tests expect it right after the system options group.
const char TRAINER_OPTIONS_HELP[] =
    "Trainer options:\n"
    "  --team_name [ -t ] <Value> : (DefaultValue=\"ORVANE2007\")\n"
    "  --version [ -v ] <Value> : (DefaultValue=\"9.4\")\n"
    "  --server_wait_seconds <Value> : (DefaultValue=\"5\")\n"
    "  --host [ -h ] <Value> : (DefaultValue=\"localhost\")\n"
    "  --port [ -p ] <Value> : (DefaultValue=\"6001\")\n"
    "  --compression <Value> : (DefaultValue=\"-1\")\n"
    "  --use_eye <Value> : (DefaultValue=\"true\")\n"
    "  --use_ear <Value> : (DefaultValue=\"false\")\n";

TEST(TrainerConfigTest, StartsWithDefaults) {
    TrainerConfig config;
    expectDefaults(config);
}

// Loading the file and a command-line port first moves the members away from their defaults. This
// shows that `setDefaultParam` resets values that were actually loaded.
TEST(TrainerConfigTest, SetDefaultParamRestoresEveryMember) {
    TrainerConfig config;
    CmdLineParser parser = makeParser({"--trainer-config", CONFIG_FILE, "--port", "7000"});
    ASSERT_TRUE(load(config, parser).ok);
    ASSERT_EQ(7000, config.port());
    ASSERT_EQ("FileTeam", config.teamName());

    config.setDefaultParam();
    expectDefaults(config);
}

// None of the entries is a switch, so every one needs a value. Only `team_name` and `host` are
// strings, and no entry carries a description.
TEST(TrainerConfigTest, RegistersTrainerOptionsInOrder) {
    TrainerConfig config;
    ParamMap param_map("Trainer options");
    config.createParamMap(param_map);

    std::ostringstream os;
    param_map.printHelp(os, true);
    EXPECT_EQ(TRAINER_OPTIONS_HELP, os.str());

    for (const ParamPtr & p : param_map.parameters()) {
        EXPECT_FALSE(p->isSwitch()) << p->longName();
        EXPECT_EQ(p->longName() == "team_name" || p->longName() == "host", p->isString())
            << p->longName();
        EXPECT_EQ("", p->description()) << p->longName();
    }
}

// This parser is built from a bare word list, not from argv, so only the trainer entries are
// parsed. Short names `-t`, `-v`, `-h` and `-p` reach their members. The flags take words such as
// "off" and "yes".
TEST(TrainerConfigTest, EntriesWriteTheMembers) {
    TrainerConfig config;
    ParamMap param_map("Trainer options");
    config.createParamMap(param_map);

    CmdLineParser parser(
        std::list<std::string>{"-t", "Alpha", "-v", "7.5", "--server_wait_seconds", "2", "-h",
                               "127.0.0.1", "-p", "6100", "--compression", "9", "--use_eye", "off",
                               "--use_ear", "yes"},
        "");
    vesk::test_support::captureStderr();
    EXPECT_TRUE(parser.parse(param_map));
    EXPECT_EQ("", vesk::test_support::capturedStderr());

    EXPECT_EQ("Alpha", config.teamName());
    EXPECT_EQ(7.5, config.version());
    EXPECT_EQ(2, config.serverWaitSeconds());
    EXPECT_EQ("127.0.0.1", config.host());
    EXPECT_EQ(6100, config.port());
    EXPECT_EQ(9, config.compression());
    EXPECT_FALSE(config.useEye());
    EXPECT_TRUE(config.useEar());
}

// A refused value leaves its member as it was, so port and compression keep 6001 and -1. The
// double entry for `version` accepts "1e1" and stores 10.0, while the int entries refuse both a
// fraction and an exponent.
TEST(TrainerConfigTest, TypedEntriesRefuseWrongValues) {
    TrainerConfig config;
    ParamMap param_map("Trainer options");
    config.createParamMap(param_map);

    // port and compression are ints, the eye and ear flags need a value.
    EXPECT_FALSE(param_map.findLongName("port")->analyze("6001.5"));
    EXPECT_FALSE(param_map.findLongName("compression")->analyze("1e3"));
    EXPECT_TRUE(param_map.findLongName("version")->analyze("1e1"));
    EXPECT_FALSE(param_map.findLongName("use_eye")->analyze(""));
    EXPECT_EQ(6001, config.port());
    EXPECT_EQ(-1, config.compression());
    EXPECT_EQ(10.0, config.version());
    EXPECT_TRUE(config.useEye());
}

// Without arguments loading succeeds, prints nothing and keeps every default.
TEST(TrainerConfigTest, NoOptionsKeepTheDefaults) {
    TrainerConfig config;
    CmdLineParser parser = makeParser({});
    const LoadResult r = load(config, parser);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ("", r.out);
    EXPECT_EQ("", r.err);
    expectDefaults(config);
}

// Help makes loading return false, prints the system options followed by the trainer group, and
// writes no member.
TEST(TrainerConfigTest, HelpPrintsBothGroupsAndStops) {
    TrainerConfig config;
    CmdLineParser parser = makeParser({"--help"});
    const LoadResult r = load(config, parser);
    EXPECT_FALSE(r.ok);
    // The help shows the values at the time of the call, so the switch that
    // asked for it shows as on.
    EXPECT_EQ(std::string("System options:\n"
                          "  --help : (DefaultValue=\"on\")\n"
                          "      print help message.\n"
                          "  --trainer-config <Value> : (DefaultValue=\"\")\n"
                          "      specifies trainer config file.\n") +
                  TRAINER_OPTIONS_HELP,
              r.out);
    EXPECT_EQ("", r.err);
    expectDefaults(config);
}

// Once help is seen, neither the named file nor the trainer options are read. The help still shows
// the file name, and the trainer words stay in `parser.args()` in their original order.
TEST(TrainerConfigTest, HelpWithOtherOptionsReadsNothingFurther) {
    TrainerConfig config;
    CmdLineParser parser =
        makeParser({"--port", "7000", "--trainer-config", CONFIG_FILE, "--help", "-t", "Alpha"});
    const LoadResult r = load(config, parser);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(std::string("System options:\n"
                          "  --help : (DefaultValue=\"on\")\n"
                          "      print help message.\n"
                          "  --trainer-config <Value> : (DefaultValue=\"") +
                  CONFIG_FILE +
                  "\")\n"
                  "      specifies trainer config file.\n" +
                  TRAINER_OPTIONS_HELP,
              r.out);
    EXPECT_EQ("", r.err);
    expectDefaults(config);
    const std::list<std::string> left = {"--port", "7000", "-t", "Alpha"};
    EXPECT_EQ(left, parser.args());
}

// The command line wins even where it comes before `--trainer-config`: port 6200 is given first
// and still overrides the file. Both "--name=value" and "--name value" forms are accepted. Every
// argument is consumed, so nothing is left to the caller.
TEST(TrainerConfigTest, CommandLineOverridesConfigFile) {
    TrainerConfig config;
    CmdLineParser parser = makeParser(
        {"--port", "6200", "--trainer-config=" + CONFIG_FILE, "-t", "CmdTeam", "--use_eye=on"});
    const LoadResult r = load(config, parser);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ("", r.out);
    EXPECT_EQ("", r.err);

    // From the command line, over the file's values.
    EXPECT_EQ("CmdTeam", config.teamName());
    EXPECT_EQ(6200, config.port());
    EXPECT_TRUE(config.useEye());
    // From the file.
    EXPECT_EQ(12.0, config.version());
    EXPECT_EQ(9, config.serverWaitSeconds());
    EXPECT_EQ("file.example", config.host());
    EXPECT_EQ(3, config.compression());
    EXPECT_TRUE(config.useEar());
    EXPECT_TRUE(parser.args().empty());
}

// An unopenable file prints one error line but does not fail the load in non-strict mode. The
// command-line values are still applied.
TEST(TrainerConfigTest, MissingConfigFileStillReadsCommandLine) {
    TrainerConfig config;
    const std::string missing = std::string(VESK_TEST_DATA_DIR) + "/agent_no_such.conf";
    CmdLineParser parser = makeParser({"--trainer-config", missing, "--compression", "1"});
    const LoadResult r = load(config, parser);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ("***ERROR*** ConfFileParser. Failed to open config file [" + missing + "]\n", r.err);
    EXPECT_EQ(1, config.compression());
    EXPECT_EQ(6001, config.port());
}

// Unknown options, their values and stray words stay in `parser.args()` in their original order,
// while `-p 6002` is consumed.
TEST(TrainerConfigTest, LeavesUnknownArgumentsToTheCaller) {
    TrainerConfig config;
    CmdLineParser parser = makeParser({"--unknown", "5", "-p", "6002", "extra"});
    const LoadResult r = load(config, parser);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ("", r.err);
    EXPECT_EQ(6002, config.port());
    const std::list<std::string> left = {"--unknown", "5", "extra"};
    EXPECT_EQ(left, parser.args());
}

// ------------------------------------------------------------ strict loading

struct StrictCase {
    // Each "@CONF" word is replaced with the path of the file written for the case.
    std::vector<std::string> args;  // "@CONF" is the written configuration file
    std::string conf;
    std::string failure;  // "@CONF" as above; empty: loaded
};

// In strict mode each fault below makes `loadOptions` return false and print nothing. The exact
// message is available from `firstFailure()`. Messages name the option as it was written, such as
// `-p` or `--port`, or name the file and line for faults in the file.
TEST(TrainerConfigStrictTest, RefusesFaultsInWordsAndWritesNothing) {
    const std::string missing = std::string(VESK_TEST_DATA_DIR) + "/agent_no_such.conf";
    const StrictCase cases[] = {
        {{"--port", "abc"}, "", "option --port: \"abc\" is not a whole number"},
        {{"-p", "99999999999"},
         "",
         "option -p: \"99999999999\" is out of range (-2147483648 to 2147483647)"},
        {{"--version=inf"}, "", "option --version: \"inf\" is not a finite number"},
        {{"--port", "6002", "-h"}, "", "option -h: needs a value"},
        {{"--use_ear", "maybe"},
         "",
         "option --use_ear: \"maybe\" is not one of on, off, true, false, yes, no, 1, 0"},
        {{"--trainer-config"}, "", "option --trainer-config: needs a value"},
        // A fault among the options that steer the loading wins over help.
        {{"--help", "--trainer-config"}, "", "option --trainer-config: needs a value"},
        {{"--trainer-config", missing},
         "",
         "config file \"" + missing + "\": cannot be opened (No such file or directory)"},
        {{"--trainer-config", "@CONF"},
         "port 6100\nversion : nan\n",
         "config file \"@CONF\" line 2: option version: \"nan\" is not a finite number"},
        {{"--trainer-config", "@CONF"},
         "host\n",
         "config file \"@CONF\" line 1: option host: needs a value"},
        // A bad value in the file is refused even when the command line
        // would set the option.
        {{"--trainer-config", "@CONF", "--port", "6200"},
         "port = x\n",
         "config file \"@CONF\" line 1: option port: \"x\" is not a whole number"},
    };
    // A fresh temporary directory per case keeps files apart. The file is written even when the
    // case does not name it.
    for (const StrictCase & c : cases) {
        test_support::TempDir dir;
        ASSERT_TRUE(dir.write("trainer.conf", c.conf));
        std::vector<std::string> args;
        for (const std::string & arg : c.args) {
            args.push_back(arg == "@CONF" ? dir.file("trainer.conf") : arg);
        }
        std::string failure = c.failure;
        // A failure holds at most one "@CONF", so a single replacement is enough. The 5 is the
        // placeholder's length.
        const std::string::size_type at = failure.find("@CONF");
        if (at != std::string::npos) {
            failure.replace(at, 5, dir.file("trainer.conf"));
        }
        SCOPED_TRACE(failure);
        TrainerConfig config;
        CmdLineParser parser = makeParser(args);
        parser.setStrict(true);
        const LoadResult r = load(config, parser);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ("", r.out);
        EXPECT_EQ("", r.err);
        EXPECT_EQ(failure, parser.firstFailure());
    }
}

// Help wins over a bad `--port` because it is looked at before the trainer options are read. A
// fault in `--trainer-config` still wins over help, as the strict table shows.
TEST(TrainerConfigStrictTest, HelpAndTheAcceptedFormsStillWork) {
    {
        // Help is looked at before the trainer options are read.
        TrainerConfig config;
        CmdLineParser parser = makeParser({"--port", "abc", "--help"});
        parser.setStrict(true);
        const LoadResult r = load(config, parser);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ("", parser.firstFailure());
        EXPECT_NE(std::string::npos, r.out.find(TRAINER_OPTIONS_HELP));
        EXPECT_EQ("", r.err);
    }
    test_support::TempDir dir;
    // The file mixes three forms, "name value", "name=value" and "name : value". Its "trials"
    // entry is unknown to the trainer and must not count as a fault.
    ASSERT_TRUE(dir.write("trainer.conf",
                          "# names of other groups are left to the caller\n"
                          "trials 3\nversion=12\nhost : file.example\n"));
    TrainerConfig config;
    CmdLineParser parser = makeParser({"--trainer-config=" + dir.file("trainer.conf"), "-p=6100",
                                       "--use_eye", "off", "--port", "6200", "--drill", "x"});
    parser.setStrict(true);
    const LoadResult r = load(config, parser);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ("", r.err);
    EXPECT_EQ("", parser.firstFailure());
    // The later of two values wins; the command line wins over the file.
    EXPECT_EQ(6200, config.port());
    EXPECT_FALSE(config.useEye());
    EXPECT_EQ(12.0, config.version());
    EXPECT_EQ("file.example", config.host());
    // Unknown command-line words survive strict loading for the caller.
    EXPECT_EQ(std::list<std::string>({"--drill", "x"}), parser.args());
}

// The loaded name, from the command line or the file, is checked after
// loading: loading itself takes any text.
TEST(TrainerConfigTest, TeamNameCheckNamesTheOptionAndTheFault) {
    // The shared ending of every team-name error line.
    const std::string rule = ": the simulator accepts only 1 to 15 letters, digits, '-' and '_'\n";
    const struct {
        std::vector<std::string> args;
        std::string err;  // empty: accepted
    } cases[] = {
        {{}, ""},
        {{"--trainer-config", CONFIG_FILE}, ""},
        {{"-t", "Opp-team_2007AB"}, ""},
        {{"--team_name", ""}, "***ERROR*** TrainerConfig. --team_name is empty" + rule},
        {{"--team_name", "A) 0 0) (change_mode play_on"},
         "***ERROR*** TrainerConfig. --team_name holds ')' at character 2" + rule},
        {{"-t", "Line\nbreak"},
         "***ERROR*** TrainerConfig. --team_name holds \\x0a at character 5" + rule},
        {{"-t", "ABCDEFGHIJKLMNOPQ"},
         "***ERROR*** TrainerConfig. --team_name is 17 characters long" + rule},
    };
    // Loading itself must succeed for every case. `checkTeamName` then returns true only for a
    // legal name and writes one error line otherwise. Positions count from 1: ')' in "A) 0 0)..."
    // is at character 2, and the newline in "Line\nbreak" is at character 5, printed as \x0a. The
    // 17-character name reports its length.
    for (const auto & c : cases) {
        TrainerConfig config;
        CmdLineParser parser = makeParser(c.args);
        ASSERT_TRUE(load(config, parser).ok);
        std::ostringstream err;
        EXPECT_EQ(c.err.empty(), config.checkTeamName(err)) << config.teamName();
        EXPECT_EQ(c.err, err.str());
    }
}

}  // namespace
}  // namespace vesk
