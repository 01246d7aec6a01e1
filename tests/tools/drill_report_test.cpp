// The report tool on small statistics files: the summary, the picture and
// the errors for bad lines.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/common/data_files.h"
#include "tests/common/temp_dir.h"

namespace {

const std::string REPORT = VESK_BINARY_DIR "/drill_report";
const std::string DATA_DIR = VESK_TEST_DATA_DIR;

using vesk::test_support::readFile;
using vesk::test_support::TempDir;

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// Runs the tool with `args` (already quoted), its output into files of a
// fresh directory.
ToolRun runReport(const std::string & args, const TempDir & dir) {
    const std::string cmd =
        "'" + REPORT + "' " + args + " >'" + dir.file("out") + "' 2>'" + dir.file("err") + "'";
    const int raw = std::system(cmd.c_str());
    return ToolRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(dir.file("out")),
                   readFile(dir.file("err"))};
}

class DrillReportTest : public ::testing::Test {
  protected:
    TempDir M_dir;
};

int countOf(const std::string & text, const std::string & what) {
    int n = 0;
    for (std::string::size_type at = text.find(what); at != std::string::npos;
         at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

TEST_F(DrillReportTest, TwoFilesMergeIntoOneSummary) {
    const ToolRun run = runReport("'" + DATA_DIR + "/trial_stats_small.jsonl' '" + DATA_DIR +
                                      "/trial_stats_second.jsonl' -o /dev/null",
                                  M_dir);
    // Bad lines are skipped with their file and line; the rest is reported.
    EXPECT_EQ(2, run.status);
    EXPECT_EQ("***ERROR*** " + DATA_DIR + "/trial_stats_small.jsonl:4: not valid JSON\n" +
                  "***ERROR*** " + DATA_DIR +
                  "/trial_stats_second.jsonl:2: unknown field \"wind\"\n",
              run.err);
    // small: reached 2, timeout 1, intercepted 1, unfinished 1; second: reached 1.
    EXPECT_EQ(
        "drill summary:\n"
        "  trials ended: 5\n"
        "  reached: 3 (60.0 %)\n"
        "  intercepted: 1 (20.0 %)\n"
        "  timeout: 1 (20.0 %)\n"
        "  out: 0 (0.0 %)\n"
        "  unfinished: 1 (in no rate)\n"
        "  reach rate of player 1: 60.0 % (95 % Wilson interval 23.1 % to 88.2 %)\n"
        "  cycles to reach: median 21.0, mean 20.3\n"
        "report: /dev/null\n",
        run.out);
}

TEST_F(DrillReportTest, PictureIsWellFormedSvgWithEveryPlacement) {
    const std::string svg_path = M_dir.file("r.svg");
    const ToolRun run =
        runReport("'" + DATA_DIR + "/trial_stats_small.jsonl' -o '" + svg_path + "'", M_dir);
    EXPECT_EQ(2, run.status);
    const std::string svg = readFile(svg_path);

    boost::property_tree::ptree tree;
    std::istringstream in(svg);
    ASSERT_NO_THROW(boost::property_tree::read_xml(in, tree)) << svg;
    EXPECT_EQ("http://www.w3.org/2000/svg", tree.get<std::string>("svg.<xmlattr>.xmlns"));
    // One dot of radius 4 per placement: the five good records.
    EXPECT_EQ(5, countOf(svg, "r=\"4\""));
    for (const char * title :
         {"Placements on the 20 m circle, by outcome", "Reach rate by shot speed",
          "Reach rate by angle between shot and bearing", "Cycles from shot to reach",
          "shot speed (m/cycle)", "reach rate (%)", "x (m)", "y (m)", "cycles"}) {
        EXPECT_NE(std::string::npos, svg.find(std::string(">") + title + "<")) << title;
    }
    for (const char * legend :
         {">reached (2)<", ">intercepted (1)<", ">timeout (1)<", ">out (0)<", ">unfinished (1)<"}) {
        EXPECT_NE(std::string::npos, svg.find(legend)) << legend;
    }
}

TEST_F(DrillReportTest, AdaptiveRunGetsItsThresholdAndCharts) {
    const std::string svg_path = M_dir.file("r.svg");
    const ToolRun run =
        runReport("'" + DATA_DIR + "/trial_stats_adaptive.jsonl' -o '" + svg_path + "'", M_dir);
    const std::string svg = readFile(svg_path);
    EXPECT_EQ(0, run.status) << run.err;
    // Eight trials of a seeded run against the stand-in; the summary's
    // estimate is fitted anew over them (an older file: range 2.0 to 3.0).
    EXPECT_EQ(
        "drill summary:\n"
        "  trials ended: 8\n"
        "  reached: 4 (50.0 %)\n"
        "  intercepted: 0 (0.0 %)\n"
        "  timeout: 4 (50.0 %)\n"
        "  out: 0 (0.0 %)\n"
        "  unfinished: 0 (in no rate)\n"
        "  reach rate of player 1: 50.0 % (95 % Wilson interval 21.5 % to 78.5 %)\n"
        "  cycles to reach: median 22.5, mean 18.5\n"
        "  reach threshold of player 1: 2.58 m/cycle (95 % interval 2.15 to 2.96, width 0.82)\n"
        "  slope: 17.4 per m/cycle\n"
        "  reach of the slowest balls (ceiling): 75.4 %\n"
        "  warning: threshold above the tested range (2.00 to 3.00): widen it with "
        "--shot_speed_max\n"
        "  observed against predicted reach over 8 trials (deviance 2.44 on 4 speed bands, "
        "p = 0.65):\n"
        "    2.00 to 2.20: 1 of 1 reached (100.0 %), predicted 65.0 %\n"
        "    2.20 to 2.40: 2 of 3 reached (66.7 %), predicted 59.0 %\n"
        "    2.40 to 2.60: 1 of 2 reached (50.0 %), predicted 43.4 %\n"
        "    2.60 to 2.80: 0 of 2 reached (0.0 %), predicted 30.8 %\n"
        "report: " +
            svg_path + "\n",
        run.out);

    boost::property_tree::ptree tree;
    std::istringstream in(svg);
    ASSERT_NO_THROW(boost::property_tree::read_xml(in, tree)) << svg;
    for (const char * text :
         {"Chosen shot speeds, trial by trial", "Fitted reach curve over the observed reach rates",
          "trial (in file order)", "shot speed (m/cycle)",
          "fit after 8 trials: threshold 2.45 (95 % interval 2.07 to 2.88), slope 6.2"}) {
        EXPECT_NE(std::string::npos, svg.find(std::string(">") + text + "<")) << text;
    }
    // One dot of radius 3 per chosen speed, and the shot point.
    EXPECT_EQ(9, countOf(svg, "r=\"3\""));
    // The threshold's line over the trials and the fitted curve, each with its band.
    EXPECT_EQ(2, countOf(svg, "<polyline "));
    EXPECT_EQ(2, countOf(svg, "<polygon "));
}

TEST_F(DrillReportTest, RunsWithoutAdaptationGetNoAdaptiveCharts) {
    const std::string svg_path = M_dir.file("r.svg");
    runReport("'" + DATA_DIR + "/trial_stats_second.jsonl' -o '" + svg_path + "'", M_dir);
    const std::string svg = readFile(svg_path);
    EXPECT_NE(std::string::npos, svg.find("height=\"840\"")) << svg;
    EXPECT_EQ(std::string::npos, svg.find("Chosen shot speeds"));
    EXPECT_EQ(0, countOf(svg, "<polyline "));
}

TEST_F(DrillReportTest, NothingToReport) {
    const ToolRun run = runReport("/nonexistent-dir/s.jsonl -o /dev/null", M_dir);
    EXPECT_EQ(1, run.status);
    EXPECT_EQ(
        "***ERROR*** /nonexistent-dir/s.jsonl:0: cannot open: No such file or directory\n"
        "drill_report: no trial records to report\n",
        run.err);
    EXPECT_EQ("", run.out);
}

}  // namespace
