#include "vesk/common/diagnostics.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "tests/common/diagnostics_capture.h"

namespace vesk {
namespace {

TEST(DiagnosticsTest, StartsOnTheStandardStreamsWithTheCommandLogOn) {
    // Another test may have left it set: reset() is what a new process has.
    Diagnostics::i().reset();
    EXPECT_EQ(&std::cerr, &Diagnostics::i().error());
    EXPECT_EQ(&std::cout, &Diagnostics::i().info());
    EXPECT_TRUE(Diagnostics::i().commandLog());
    EXPECT_EQ(&std::cout, &Diagnostics::i().commands());
}

// Each kind of line reaches its stream; the switch silences the command log
// alone, and the log comes back when switched on again.
TEST(DiagnosticsTest, TheCommandLogSwitchSilencesOnlyTheCommandLog) {
    test_support::DiagnosticsCapture capture;
    Diagnostics & d = Diagnostics::i();
    d.error() << "error 1" << std::endl;
    d.info() << "notice 1" << std::endl;
    d.commands() << "command 1" << std::endl;
    d.setCommandLog(false);
    EXPECT_FALSE(d.commandLog());
    d.error() << "error 2" << std::endl;
    d.info() << "notice 2" << std::endl;
    d.commands() << "command 2" << std::endl;
    d.setCommandLog(true);
    d.commands() << "command 3" << std::endl;
    EXPECT_EQ("error 1\nerror 2\n", capture.err());
    EXPECT_EQ("notice 1\ncommand 1\nnotice 2\ncommand 3\n", capture.info());
}

// A stream set later is used from the next line on; the capture puts back
// what it found.
TEST(DiagnosticsTest, StreamsAreLookedUpAtEveryLine) {
    std::ostringstream before;
    std::ostringstream after;
    Diagnostics::i().setErrorStream(before);
    {
        test_support::DiagnosticsCapture capture;
        Diagnostics::i().error() << "captured" << std::endl;
        Diagnostics::i().setCommandLog(false);
        EXPECT_EQ("captured\n", capture.err());
    }
    EXPECT_EQ(&before, &Diagnostics::i().error());
    EXPECT_TRUE(Diagnostics::i().commandLog());
    Diagnostics::i().error() << "one" << std::endl;
    Diagnostics::i().setErrorStream(after);
    Diagnostics::i().error() << "two" << std::endl;
    Diagnostics::i().reset();
    EXPECT_EQ("one\n", before.str());
    EXPECT_EQ("two\n", after.str());
}

TEST(DiagnosticsTest, BaseNameIsThePartAfterTheLastSlash) {
    const struct {
        const char * path;
        const char * name;
    } cases[] = {
        {"/work/vesk/world/global_world_model.cpp", "global_world_model.cpp"},
        {"vesk/a.cpp", "a.cpp"},
        {"a.cpp", "a.cpp"},
        {"/a.cpp", "a.cpp"},
        {"dir/", ""},
        {"", ""},
    };
    for (const auto & c : cases) {
        EXPECT_EQ(std::string(c.name), baseName(c.path)) << c.path;
    }
    EXPECT_EQ(std::string("diagnostics_test.cpp"), baseName(__FILE__));
}

}  // namespace
}  // namespace vesk
