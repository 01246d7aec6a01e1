// The report tool on small statistics files: the summary, the picture and
// the errors for bad lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/data_files.h"
#include "tests/common/temp_dir.h"
#include "tests/tools/drill_report_helper.h"
#include "tests/trial/simulated_player.h"
#include "tools/drill_report/svg_canvas.h"
#include "vesk/trial/psi_estimator.h"
#include "vesk/trial/threshold_fit.h"
#include "vesk/trial/trial_record.h"
#include "vesk/trial/trial_record_json.h"
#include "vesk/trial/trial_record_reader.h"
#include "vesk/trial/trial_summary.h"

namespace {

const std::string DATA_DIR = VESK_TEST_DATA_DIR;

using report_test::Element;
using report_test::elementsOf;
using report_test::runReport;
using report_test::ToolRun;
using vesk::test_support::readFile;
using vesk::test_support::TempDir;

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

// The records of a statistics file, read by the trainer's own reader.
std::vector<vesk::TrialRecord> readRecords(const std::string & path) {
    std::ostringstream errors;
    vesk::TrialRecordReader reader(errors);
    std::vector<vesk::TrialRecord> records;
    reader.readFile(path, &records);
    return records;
}

void writeRecords(const std::string & path, const std::vector<vesk::TrialRecord> & records) {
    std::ofstream out(path);
    for (const vesk::TrialRecord & r : records) out << vesk::trialRecordToJson(r) << '\n';
}

// The trainer's summary lines for `records`.
std::string summaryOf(const std::vector<vesk::TrialRecord> & records) {
    vesk::TrialSummary summary;
    for (const vesk::TrialRecord & r : records) summary.add(r);
    std::ostringstream os;
    summary.print(os);
    return os.str();
}

// The line under the fitted curve: the joint fit over `records`.
std::string jointFitLine(const std::vector<vesk::TrialRecord> & records, int runs) {
    vesk::ThresholdFit fit;
    fit.fit(records);
    char line[200];
    std::snprintf(line, sizeof line,
                  "joint fit over %ld trials of %d run%s: threshold %.2f (95 %% interval %.2f to "
                  "%.2f)",
                  fit.trials(), runs, runs == 1 ? "" : "s", fit.threshold(), fit.thresholdLow(),
                  fit.thresholdHigh());
    return line;
}

// A trial of a run with every setting recorded.
vesk::TrialRecord trial(long number, double speed, vesk::TrialOutcome outcome, double x, double y) {
    vesk::TrialRecord r;
    r.trial = number;
    r.seed = 11;
    r.team = "ORVANE2007";
    r.shot_cycle = 40 * number;
    r.place_x = x;
    r.place_y = y;
    r.shot_speed = speed;
    r.shot_dir = -12.34;
    r.outcome = outcome;
    r.cycles = 25;
    r.player_type = 3;
    r.player_type_source = "set";
    r.kickable_area = 1.139;
    r.trial_cycles = 25;
    r.shot_speed_min = 2.0;
    r.shot_speed_max = 3.0;
    r.version = 19;
    return r;
}

// An adaptive trial: the speed the estimator chose, with an estimate.
vesk::TrialRecord adaptiveTrial(long number, double speed, vesk::TrialOutcome outcome) {
    vesk::TrialRecord r = trial(number, speed, outcome, 20, 0);
    r.adaptive = true;
    r.adapt_speed = speed;
    r.threshold = 2.9;
    r.threshold_low = 2.8;
    r.threshold_high = 2.95;
    r.slope = 9.0;
    r.ceiling = 0.9;
    return r;
}

// The charts' frames, in the order they are drawn.
std::vector<Element> framesOf(const std::vector<Element> & elements) {
    std::vector<Element> frames;
    for (const Element & e : elements) {
        if (e.name == "rect" && e.attributes.count("stroke") &&
            e.attributes.at("stroke") == "#333333") {
            frames.push_back(e);
        }
    }
    return frames;
}

// The first chart's frame and its trials' dots, keyed by the first seven
// characters of their titles ("trial 3"). Every dot must lie inside the
// frame, at least inset from its edges.
struct FirstChart {
    double left = 0, right = 0, top = 0, bottom = 0;
    std::map<std::string, Element> dots;
};

FirstChart firstChartOf(const std::vector<Element> & elements, double inset) {
    FirstChart chart;
    const Element frame = framesOf(elements).at(0);
    chart.left = frame.at("x");
    chart.right = chart.left + frame.at("width");
    chart.top = frame.at("y");
    chart.bottom = chart.top + frame.at("height");
    for (const Element & e : elements) {
        if (e.name != "circle" || e.title.empty()) continue;
        EXPECT_GE(e.at("cx"), chart.left + inset) << e.title;
        EXPECT_LE(e.at("cx"), chart.right - inset) << e.title;
        EXPECT_GE(e.at("cy"), chart.top + inset) << e.title;
        EXPECT_LE(e.at("cy"), chart.bottom - inset) << e.title;
        chart.dots[e.title.substr(0, 7)] = e;
    }
    return chart;
}

// The warning lines of a picture (bold, in the warning colour), joined by
// single spaces as they were broken.
std::string warningOf(const std::vector<Element> & elements) {
    std::string joined;
    for (const Element & e : elements) {
        if (e.name != "text" || e.attributes.count("font-weight") == 0 ||
            e.attributes.count("fill") == 0 || e.attributes.at("fill") != "#b00000") {
            continue;
        }
        joined += (joined.empty() ? "" : " ") + e.text;
    }
    return joined;
}

TEST_F(DrillReportTest, TwoFilesMergeIntoOneSummary) {
    const ToolRun run = runReport("'" + DATA_DIR + "/trial_stats_small.jsonl' '" + DATA_DIR +
                                      "/trial_stats_second.jsonl' -o /dev/null",
                                  M_dir);
    // Bad lines are skipped with their file and line; the rest is reported.
    EXPECT_EQ(2, run.status);
    // The two runs' players were of different types.
    EXPECT_EQ(
        "***ERROR*** " + DATA_DIR + "/trial_stats_small.jsonl:4: not valid JSON\n" +
            "***ERROR*** " + DATA_DIR + "/trial_stats_second.jsonl:2: unknown field \"wind\"\n" +
            "drill_report: warning: the runs' settings differ: player type 0 in " + DATA_DIR +
            "/trial_stats_small.jsonl versus 3 in " + DATA_DIR + "/trial_stats_second.jsonl\n",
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
          "trial (in file order)", "shot speed (m/cycle)"}) {
        EXPECT_NE(std::string::npos, svg.find(std::string(">") + text + "<")) << text;
    }
    // The fit is the joint one over the file's trials.
    EXPECT_NE(
        std::string::npos,
        svg.find(">" + jointFitLine(readRecords(DATA_DIR + "/trial_stats_adaptive.jsonl"), 1) +
                 "<"))
        << svg;
    // One dot of radius 3 per chosen speed, and the shot point.
    EXPECT_EQ(9, countOf(svg, "r=\"3\""));
    // The threshold's line over the trials and the fitted curve, each with
    // its band (the curve's: the threshold's interval).
    EXPECT_EQ(2, countOf(svg, "<polyline "));
    EXPECT_EQ(2, countOf(svg, "<polygon "));
}

TEST_F(DrillReportTest, RunsWithoutAdaptationGetNoAdaptiveCharts) {
    const std::string svg_path = M_dir.file("r.svg");
    runReport("'" + DATA_DIR + "/trial_stats_second.jsonl' -o '" + svg_path + "'", M_dir);
    const std::string svg = readFile(svg_path);
    EXPECT_NE(std::string::npos, svg.find("height=\"870\"")) << svg;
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

TEST_F(DrillReportTest, EveryDotNamesItsTrialAndRareOutcomesComeLast) {
    std::vector<vesk::TrialRecord> records = {
        trial(1, 2.5, vesk::TRIAL_TIMEOUT, 20, 0), trial(2, 2.1, vesk::TRIAL_REACHED, 0, 20),
        trial(3, 2.2, vesk::TRIAL_REACHED, -20, 0), trial(4, 2.35, vesk::TRIAL_INTERCEPTED, 0, -20),
        trial(5, 2.3, vesk::TRIAL_REACHED, 14, 14)};
    records[3].kicker_side = vesk::RIGHT;
    records[3].kicker_unum = 4;
    records[3].cycles = 7;
    // The ball as first seen: the simulator's noise moved it.
    records[3].seen_shot_speed = 2.3123;
    records[3].seen_shot_dir = -13.04;
    writeRecords(M_dir.file("a.jsonl"), records);
    const ToolRun run =
        runReport("'" + M_dir.file("a.jsonl") + "' -o '" + M_dir.file("r.svg") + "'", M_dir);
    ASSERT_EQ(0, run.status) << run.err;

    std::vector<std::string> titles;
    for (const Element & e : elementsOf(readFile(M_dir.file("r.svg")))) {
        if (e.name != "circle" || e.title.empty()) continue;
        titles.push_back(e.title);
        // See-through, so that a dot under it still shows.
        EXPECT_LT(e.at("fill-opacity"), 1.0) << e.title;
    }
    // Reached (3) first, then timeout and intercepted (1 each) in the
    // legend's order, each in file order.
    EXPECT_EQ(std::vector<std::string>(
                  {"trial 2, seed 11: speed 2.10 m/cycle, direction -12.3 degrees, reached, 25 "
                   "cycles",
                   "trial 3, seed 11: speed 2.20 m/cycle, direction -12.3 degrees, reached, 25 "
                   "cycles",
                   "trial 5, seed 11: speed 2.30 m/cycle, direction -12.3 degrees, reached, 25 "
                   "cycles",
                   "trial 4, seed 11: speed 2.35 m/cycle (seen 2.31), direction -12.3 degrees "
                   "(seen -13.0), intercepted, 7 cycles",
                   "trial 1, seed 11: speed 2.50 m/cycle, direction -12.3 degrees, timeout, 25 "
                   "cycles"}),
              titles);
}

TEST_F(DrillReportTest, ABinWithNoTrialReachedIsAVisibleBarOfZero) {
    // 2.0 to 2.1: one of one reached; 2.5 to 2.6: none of two.
    writeRecords(M_dir.file("a.jsonl"), {trial(1, 2.05, vesk::TRIAL_REACHED, 20, 0),
                                         trial(2, 2.55, vesk::TRIAL_TIMEOUT, 0, 20),
                                         trial(3, 2.56, vesk::TRIAL_TIMEOUT, -20, 0)});
    runReport("'" + M_dir.file("a.jsonl") + "' -o '" + M_dir.file("r.svg") + "'", M_dir);
    std::map<std::string, Element> bars;
    for (const Element & e : elementsOf(readFile(M_dir.file("r.svg")))) {
        if (e.name == "rect" && !e.title.empty()) bars[e.title] = e;
    }
    ASSERT_EQ(1u, bars.count("2 to 2.1 m/cycle: 1 of 1 reached (100.0 %)"));
    ASSERT_EQ(1u, bars.count("2.5 to 2.6 m/cycle: 0 of 2 reached (0.0 %)"));
    const Element & full = bars["2 to 2.1 m/cycle: 1 of 1 reached (100.0 %)"];
    const Element & zero = bars["2.5 to 2.6 m/cycle: 0 of 2 reached (0.0 %)"];
    // A bar standing on the same baseline as the full one, seen as a bar.
    EXPECT_GE(zero.at("height"), 1.5);
    EXPECT_GE(zero.at("width"), 10.0);
    EXPECT_DOUBLE_EQ(full.at("y") + full.at("height"), zero.at("y") + zero.at("height"));
    EXPECT_LT(zero.at("height"), full.at("height") / 20);
}

TEST_F(DrillReportTest, PlacementsFarOutStayInsideTheirChart) {
    // Two placements the chart grows to hold, and one beyond any pitch that
    // it does not: that one is drawn on the edge.
    writeRecords(
        M_dir.file("a.jsonl"),
        {trial(1, 2.2, vesk::TRIAL_REACHED, 35, -3), trial(2, 2.3, vesk::TRIAL_REACHED, 52, 10),
         trial(3, 2.4, vesk::TRIAL_OUT, -400, 90), trial(4, 2.5, vesk::TRIAL_TIMEOUT, 0, 20)});
    runReport("'" + M_dir.file("a.jsonl") + "' -o '" + M_dir.file("r.svg") + "'", M_dir);
    FirstChart chart = firstChartOf(elementsOf(readFile(M_dir.file("r.svg"))), 0.0);
    std::map<std::string, Element> & dots = chart.dots;
    const double left = chart.left;
    const double right = chart.right;
    const double bottom = chart.bottom;
    ASSERT_EQ(4u, dots.size());
    // The ones within bounds keep their places, strictly inside and apart;
    // x grows to the right and y down the screen.
    EXPECT_GT(dots["trial 1"].at("cx"), dots["trial 4"].at("cx"));
    EXPECT_GT(dots["trial 2"].at("cx"), dots["trial 1"].at("cx") + 10);
    EXPECT_LT(dots["trial 2"].at("cx"), right);
    EXPECT_GT(dots["trial 2"].at("cy"), dots["trial 1"].at("cy"));
    EXPECT_DOUBLE_EQ(left, dots["trial 3"].at("cx"));
    EXPECT_DOUBLE_EQ(bottom, dots["trial 3"].at("cy"));
}

// Two runs' files whose settings may differ: the settings line names every
// value, the warning every difference, on the picture and standard error.
struct SettingsCase {
    int second_cycles;
    double second_reach;
    const char * settings;
    const char * differences;  // empty: no warning
};

class DrillReportSettingsTest : public DrillReportTest,
                                public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(DrillReportSettingsTest, SettingsAreOnThePictureAndDifferencesNamed) {
    const SettingsCase & c = GetParam();
    std::vector<vesk::TrialRecord> second = {trial(1, 2.2, vesk::TRIAL_REACHED, 20, 0),
                                             trial(2, 2.6, vesk::TRIAL_TIMEOUT, 0, 20)};
    for (vesk::TrialRecord & r : second) {
        r.seed = 12;
        r.trial_cycles = c.second_cycles;
        r.kickable_area = c.second_reach;
    }
    writeRecords(M_dir.file("a.jsonl"), {trial(1, 2.3, vesk::TRIAL_REACHED, 20, 0)});
    writeRecords(M_dir.file("b.jsonl"), second);
    const ToolRun run = runReport("'" + M_dir.file("a.jsonl") + "' '" + M_dir.file("b.jsonl") +
                                      "' -o '" + M_dir.file("r.svg") + "'",
                                  M_dir);
    EXPECT_EQ(0, run.status);
    const std::string svg = readFile(M_dir.file("r.svg"));
    EXPECT_NE(std::string::npos, svg.find(std::string(">") + c.settings + "<")) << svg;

    std::string warning = c.differences;
    for (const char * name : {"a.jsonl", "b.jsonl"}) {
        for (std::string::size_type at = warning.find(name); at != std::string::npos;
             at = warning.find(name, at + M_dir.file(name).size())) {
            warning.replace(at, std::string(name).size(), M_dir.file(name));
        }
    }
    if (warning.empty()) {
        EXPECT_EQ("", run.err);
        EXPECT_EQ(std::string::npos, svg.find("warning"));
    } else {
        warning = "warning: the runs' settings differ: " + warning;
        EXPECT_EQ("drill_report: " + warning + "\n", run.err);
        EXPECT_EQ(warning, warningOf(elementsOf(svg))) << svg;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, DrillReportSettingsTest,
    ::testing::Values(
        SettingsCase{25, 1.139,
                     "settings: seed 11, 12; trial cycles 25; shot speed 2.00 to 3.00 m/cycle; "
                     "player type 3 (set, kickable area 1.139 m); protocol 19",
                     ""},
        SettingsCase{0, 1.139,
                     "settings: seed 11, 12; trial cycles 25, 0 (no limit); shot speed 2.00 to "
                     "3.00 m/cycle; player type 3 (set, kickable area 1.139 m); protocol 19",
                     "trial cycles 25 in a.jsonl versus 0 (no limit) in b.jsonl"},
        // The same type id in another game: another player.
        SettingsCase{40, 1.029,
                     "settings: seed 11, 12; trial cycles 25, 40; shot speed 2.00 to 3.00 "
                     "m/cycle; player type 3 (set, kickable area 1.139 m), 3 (set, kickable area "
                     "1.029 m); protocol 19",
                     "trial cycles 25 in a.jsonl versus 40 in b.jsonl; player type 3 (set, "
                     "kickable area 1.139 m) in a.jsonl versus 3 (set, kickable area 1.029 m) in "
                     "b.jsonl"}));

// One merged file holding runs of different settings, beside a file of one
// setting: each file is named once, with the first value it holds, never
// again with every other value.
TEST_F(DrillReportTest, DifferingSettingsNameEachFileOnce) {
    std::vector<vesk::TrialRecord> merged;
    for (const int cycles : {25, 40, 60}) {
        merged.push_back(trial(merged.size() + 1, 2.2, vesk::TRIAL_REACHED, 20, 0));
        merged.back().trial_cycles = cycles;
    }
    std::vector<vesk::TrialRecord> alone = {trial(1, 2.4, vesk::TRIAL_REACHED, 20, 0)};
    alone.back().trial_cycles = 40;
    alone.back().seed = 12;
    writeRecords(M_dir.file("m.jsonl"), merged);
    writeRecords(M_dir.file("b.jsonl"), alone);
    const ToolRun run = runReport(
        "'" + M_dir.file("m.jsonl") + "' '" + M_dir.file("b.jsonl") + "' -o /dev/null", M_dir);
    EXPECT_EQ(0, run.status);
    EXPECT_EQ("drill_report: warning: the runs' settings differ: trial cycles 25 in " +
                  M_dir.file("m.jsonl") + " versus 40 in " + M_dir.file("b.jsonl") + " versus 60\n",
              run.err);
}

// Runs of many long-named files: the warning is drawn at the body's size in
// lines each inside the picture by the canvas's own estimate of their width,
// whole or, when too long for its lines, cut with "...", and the charts move
// down below it.
TEST_F(DrillReportTest, LongWarningIsWrappedInsideThePicture) {
    for (const int files : {3, 9}) {
        std::string args;
        for (int k = 0; k < files; ++k) {
            const std::string name =
                M_dir.file("a_run_with_a_rather_long_name_" + std::to_string(k) + ".jsonl");
            vesk::TrialRecord r = trial(1, 2.3, vesk::TRIAL_REACHED, 20, 0);
            r.seed = 20 + k;
            r.trial_cycles = 25 + k;
            writeRecords(name, {r});
            args += "'" + name + "' ";
        }
        const ToolRun run = runReport(args + "-o '" + M_dir.file("r.svg") + "'", M_dir);
        EXPECT_EQ(0, run.status);
        const std::string prefix = "drill_report: ";
        ASSERT_EQ(0u, run.err.find(prefix)) << run.err;
        const std::string warning =
            run.err.substr(prefix.size(), run.err.size() - prefix.size() - 1);
        const std::vector<Element> elements = elementsOf(readFile(M_dir.file("r.svg")));
        double lowest = 0.0;
        for (const Element & e : elements) {
            if (e.name != "text" || !e.attributes.count("fill") ||
                e.attributes.at("fill") != "#b00000") {
                continue;
            }
            const double half =
                drill_report::SvgCanvas::estimatedWidth(e.text, e.at("font-size")) / 2;
            EXPECT_GE(e.at("x") - half, 0.0) << e.text;
            EXPECT_LE(e.at("x") + half, 1000.0) << e.text;
            EXPECT_GE(e.at("font-size"), drill_report::SvgCanvas::BODY_SIZE) << e.text;
            lowest = std::max(lowest, e.at("y"));
        }
        const std::string drawn = warningOf(elements);
        if (files == 3) {
            EXPECT_EQ(warning, drawn);
        } else {
            ASSERT_GE(drawn.size(), 3u);
            EXPECT_EQ("...", drawn.substr(drawn.size() - 3));
            EXPECT_EQ(0u, warning.find(drawn.substr(0, drawn.size() - 3))) << drawn;
        }
        // Every chart's title lies below the warning.
        for (const Element & frame : framesOf(elements)) {
            EXPECT_GT(frame.at("y") - 30, lowest) << files;
        }
    }
}

// Runs that each got a player type at random: no warning, but each type's
// trials and reach rate in the summary and on the picture. A type recorded
// otherwise than set by the trainer still warns.
TEST_F(DrillReportTest, RandomPlayerTypesGetATableNotAWarning) {
    std::vector<vesk::TrialRecord> second = {trial(1, 2.2, vesk::TRIAL_REACHED, 20, 0),
                                             trial(2, 2.6, vesk::TRIAL_TIMEOUT, 0, 20)};
    for (vesk::TrialRecord & r : second) {
        r.seed = 12;
        r.player_type = 5;
        r.kickable_area = 1.021;
    }
    writeRecords(M_dir.file("a.jsonl"), {trial(1, 2.3, vesk::TRIAL_REACHED, 20, 0)});
    writeRecords(M_dir.file("b.jsonl"), second);
    const std::string args = "'" + M_dir.file("a.jsonl") + "' '" + M_dir.file("b.jsonl") +
                             "' -o '" + M_dir.file("r.svg") + "'";
    const ToolRun run = runReport(args, M_dir);
    EXPECT_EQ(0, run.status);
    EXPECT_EQ("", run.err);
    const std::string type3 =
        "player type 3: 1 trial, reach rate 100.0 % (95 % Wilson interval 20.7 % to 100.0 %), "
        "kickable area 1.139 m";
    const std::string type5 =
        "player type 5: 2 trials, reach rate 50.0 % (95 % Wilson interval 9.5 % to 90.5 %), "
        "kickable area 1.021 m";
    EXPECT_EQ(
        "drill summary:\n"
        "  trials ended: 3\n"
        "  reached: 2 (66.7 %)\n"
        "  intercepted: 0 (0.0 %)\n"
        "  timeout: 1 (33.3 %)\n"
        "  out: 0 (0.0 %)\n"
        "  unfinished: 0 (in no rate)\n"
        "  reach rate of player 1: 66.7 % (95 % Wilson interval 20.8 % to 93.9 %)\n"
        "  cycles to reach: median 25.0, mean 25.0\n"
        "  player type of player 1: 5 (set), kickable area 1.021 m; other types in earlier "
        "trials\n"
        "  shot speed range: 2.00 to 3.00 m/cycle\n"
        "  by player type (chosen at random for each run):\n"
        "    " +
            type3 +
            "\n"
            "    " +
            type5 +
            "\n"
            "report: " +
            M_dir.file("r.svg") + "\n",
        run.out);
    const std::string svg = readFile(M_dir.file("r.svg"));
    EXPECT_EQ(std::string::npos, svg.find("warning")) << svg;
    for (const std::string & line : {type3, type5}) {
        EXPECT_NE(std::string::npos, svg.find(">" + line + "</text>")) << line;
    }

    for (vesk::TrialRecord & r : second) r.player_type_source = "estimated";
    writeRecords(M_dir.file("b.jsonl"), second);
    const ToolRun estimated = runReport(args, M_dir);
    EXPECT_EQ(
        "drill_report: warning: the runs' settings differ: player type 3 (set, kickable "
        "area 1.139 m) in " +
            M_dir.file("a.jsonl") +
            " versus 5 (estimated, kickable area "
            "1.021 m) in " +
            M_dir.file("b.jsonl") + "\n",
        estimated.err);
    EXPECT_EQ(std::string::npos, estimated.out.find("by player type"));
}

TEST_F(DrillReportTest, FittedCurveSpansTheTestedSpeedsOnly) {
    // Speeds tested from 2.25 to 2.65 of the range 2.0 to 3.0.
    const double speeds[] = {2.45, 2.25, 2.65, 2.35, 2.55, 2.4, 2.5, 2.3};
    std::vector<vesk::TrialRecord> records;
    for (long k = 0; k < 8; ++k) {
        const double v = speeds[k];
        records.push_back(
            adaptiveTrial(k + 1, v, v < 2.42 ? vesk::TRIAL_REACHED : vesk::TRIAL_TIMEOUT));
    }
    writeRecords(M_dir.file("a.jsonl"), records);
    runReport("'" + M_dir.file("a.jsonl") + "' -o '" + M_dir.file("r.svg") + "'", M_dir);
    const std::vector<Element> elements = elementsOf(readFile(M_dir.file("r.svg")));

    // The curve's chart is the last one drawn; its axis from its ticks.
    const Element frame = framesOf(elements).back();
    const double bottom = frame.at("y") + frame.at("height");
    std::map<double, double> ticks;  // speed -> pixel
    std::string curve;
    for (const Element & e : elements) {
        if (e.name == "text" && e.at("y") == bottom + 18 && e.at("x") >= frame.at("x")) {
            ticks[std::stod(e.text)] = e.at("x");
        }
        if (e.name == "polyline" && e.attributes.at("stroke-width") == "2") {
            curve = e.attributes.at("points");
        }
    }
    ASSERT_GE(ticks.size(), 2u);
    ASSERT_FALSE(curve.empty());
    // The axis shows the whole range; the curve only the tested part.
    EXPECT_DOUBLE_EQ(2.0, ticks.begin()->first);
    EXPECT_DOUBLE_EQ(3.0, ticks.rbegin()->first);
    const double per_speed = ticks.rbegin()->second - ticks.begin()->second;
    double lowest = INFINITY;
    double highest = -INFINITY;
    std::istringstream points(curve);
    double x = 0.0;
    double y = 0.0;
    char comma = 0;
    while (points >> x >> comma >> y) {
        const double speed = 2.0 + (x - ticks.begin()->second) / per_speed;
        lowest = std::min(lowest, speed);
        highest = std::max(highest, speed);
    }
    EXPECT_NEAR(2.25, lowest, 0.005);
    EXPECT_NEAR(2.65, highest, 0.005);
}

TEST_F(DrillReportTest, MergedAdaptiveRunsGetOneJointFit) {
    std::vector<vesk::TrialRecord> first;
    std::vector<vesk::TrialRecord> second;
    for (long k = 0; k < 6; ++k) {
        first.push_back(adaptiveTrial(k + 1, 2.2 + 0.05 * k,
                                      k < 3 ? vesk::TRIAL_REACHED : vesk::TRIAL_TIMEOUT));
        vesk::TrialRecord r =
            adaptiveTrial(k + 1, 2.3 + 0.1 * k, k % 2 == 0 ? vesk::TRIAL_REACHED : vesk::TRIAL_OUT);
        r.seed = 12;
        second.push_back(r);
    }
    writeRecords(M_dir.file("a.jsonl"), first);
    writeRecords(M_dir.file("b.jsonl"), second);
    const ToolRun run = runReport("'" + M_dir.file("a.jsonl") + "' '" + M_dir.file("b.jsonl") +
                                      "' -o '" + M_dir.file("r.svg") + "'",
                                  M_dir);
    EXPECT_EQ(0, run.status) << run.err;
    const std::string svg = readFile(M_dir.file("r.svg"));
    std::vector<vesk::TrialRecord> all = first;
    all.insert(all.end(), second.begin(), second.end());
    // The summary of both runs together, and their joint fit on the picture.
    EXPECT_EQ(summaryOf(all) + "report: " + M_dir.file("r.svg") + "\n", run.out);
    EXPECT_NE(std::string::npos, svg.find(">" + jointFitLine(all, 2) + "<")) << svg;
    // Not the last record's own estimate.
    EXPECT_EQ(std::string::npos, svg.find("threshold 2.90")) << svg;
    // Each run's estimate is drawn apart, a dashed line between them.
    EXPECT_EQ(3, countOf(svg, "<polygon "));
    EXPECT_NE(std::string::npos, svg.find(">dashed lines: where a new run begins<"));
}

// One adaptive run of `trials` against `player`, written as the trainer
// writes it: each record with the speed chosen, the outcome and the run's
// estimate after it.
std::vector<vesk::TrialRecord> estimatedRun(vesk::SimulatedPlayer & player, long seed, int trials) {
    vesk::PsiEstimator psi(2.0, 3.0);
    std::vector<vesk::TrialRecord> records;
    for (int t = 1; t <= trials; ++t) {
        const double speed = psi.nextStimulus();
        const bool reached = player.reaches(speed);
        vesk::TrialRecord r =
            trial(t, speed, reached ? vesk::TRIAL_REACHED : vesk::TRIAL_TIMEOUT, 20, 0);
        r.seed = seed;
        r.adaptive = true;
        r.adapt_speed = speed;
        psi.update(speed, reached);
        r.threshold = psi.thresholdEstimate();
        r.threshold_low = psi.thresholdInterval().first;
        r.threshold_high = psi.thresholdInterval().second;
        r.slope = psi.slopeEstimate();
        r.ceiling = psi.ceilingEstimate();
        records.push_back(r);
    }
    return records;
}

std::string twoDecimals(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Two adaptive runs of different players in two files: the threshold of
// the summary and of the picture is the posterior over the (speed, outcome)
// pairs of both runs one after the other, fed to an estimator here, and not
// the last file's own estimate.
TEST_F(DrillReportTest, MergedAdaptiveFilesGetTheFitOfAllTheirTrials) {
    vesk::SimulatedPlayer slow(2.3, 12.0, 71);
    vesk::SimulatedPlayer quick(2.75, 12.0, 72);
    const std::vector<vesk::TrialRecord> first = estimatedRun(slow, 21, 30);
    const std::vector<vesk::TrialRecord> second = estimatedRun(quick, 22, 30);
    writeRecords(M_dir.file("a.jsonl"), first);
    writeRecords(M_dir.file("b.jsonl"), second);

    vesk::PsiEstimator joint(2.0, 3.0);
    for (const std::vector<vesk::TrialRecord> * run : {&first, &second}) {
        for (const vesk::TrialRecord & r : *run) {
            joint.update(r.adapt_speed, r.outcome == vesk::TRIAL_REACHED);
        }
    }
    const double low = joint.thresholdInterval().first;
    const double high = joint.thresholdInterval().second;
    const std::string threshold = twoDecimals(joint.thresholdEstimate());
    const vesk::TrialRecord & last = second.back();
    // The fixture shows the difference: the last run alone says otherwise.
    ASSERT_NE(twoDecimals(last.threshold), threshold);

    const ToolRun run = runReport("'" + M_dir.file("a.jsonl") + "' '" + M_dir.file("b.jsonl") +
                                      "' -o '" + M_dir.file("r.svg") + "'",
                                  M_dir);
    ASSERT_EQ(0, run.status) << run.err;
    const std::string summary_line = "  reach threshold of player 1: " + threshold +
                                     " m/cycle (95 % interval " + twoDecimals(low) + " to " +
                                     twoDecimals(high) + ", width " + twoDecimals(high - low) +
                                     ")\n";
    EXPECT_NE(std::string::npos, run.out.find(summary_line)) << run.out;
    EXPECT_NE(std::string::npos, run.out.find("  observed against predicted reach over 60 trials"))
        << run.out;
    const std::string picture_line = ">joint fit over 60 trials of 2 runs: threshold " + threshold +
                                     " (95 % interval " + twoDecimals(low) + " to " +
                                     twoDecimals(high) + ")<";
    EXPECT_NE(std::string::npos, readFile(M_dir.file("r.svg")).find(picture_line));

    // Either file alone is its own run's estimate.
    const ToolRun alone =
        runReport("'" + M_dir.file("b.jsonl") + "' -o '" + M_dir.file("b.svg") + "'", M_dir);
    ASSERT_EQ(0, alone.status) << alone.err;
    EXPECT_NE(std::string::npos,
              alone.out.find("  reach threshold of player 1: " + twoDecimals(last.threshold) +
                             " m/cycle (95 % interval " + twoDecimals(last.threshold_low) + " to " +
                             twoDecimals(last.threshold_high) + ", width "))
        << alone.out;
}

TEST_F(DrillReportTest, WhyTheFitIsDoubtfulIsOnThePicture) {
    // A player who never reaches the ball: the threshold lies below the range.
    std::vector<vesk::TrialRecord> records;
    for (long k = 0; k < 30; ++k) {
        records.push_back(adaptiveTrial(k + 1, 2.0 + 0.03 * k, vesk::TRIAL_TIMEOUT));
    }
    vesk::ThresholdFit fit;
    fit.fit(records);
    if (fit.note().empty()) GTEST_SKIP() << "the fit gives no note for a player who never reaches";
    writeRecords(M_dir.file("a.jsonl"), records);
    runReport("'" + M_dir.file("a.jsonl") + "' -o '" + M_dir.file("r.svg") + "'", M_dir);
    EXPECT_NE(std::string::npos, readFile(M_dir.file("r.svg")).find(">" + fit.note() + "<"));
}

// A trial of a drill that shoots no ball: the ball put at `x, y`, the
// distance it was put at among the drill's own values.
vesk::TrialRecord ownTrial(long number, double distance, double x, double y,
                           vesk::TrialOutcome outcome) {
    vesk::TrialRecord r;
    r.shot = false;
    r.trial = number;
    r.seed = 11;
    r.team = "ORVANE2007";
    r.start_cycle = 60 * number;
    r.ball_start_x = x;
    r.ball_start_y = y;
    r.outcome = outcome;
    r.cycles = outcome == vesk::TRIAL_REACHED ? 9 : 50;
    r.trial_cycles = 50;
    r.version = 19;
    r.vars.set("distance", distance);
    r.vars.set("zone", y < 0 ? "left" : "right");
    return r;
}

// The reach rate by a var of the drill's own: the default when no record is
// a shot's, or named with --x. The chart names it, its axis spans the
// distances met, and each bar holds the trials of its own distances.
TEST_F(DrillReportTest, TheRateIsDrawnAgainstADrillsOwnVar) {
    const double distances[] = {8.0, 9.5, 11.0, 12.5, 14.0, 16.0, 9.0, 15.5};
    std::vector<vesk::TrialRecord> records;
    for (long k = 0; k < 8; ++k) {
        const double d = distances[k];
        records.push_back(ownTrial(k + 1, d, 52.5 - d, k % 2 ? 3.0 : -3.0,
                                   d < 12 ? vesk::TRIAL_REACHED : vesk::TRIAL_TIMEOUT));
    }
    writeRecords(M_dir.file("a.jsonl"), records);
    for (const char * option : {"", " --x distance"}) {
        const ToolRun run = runReport(
            "'" + M_dir.file("a.jsonl") + "' -o '" + M_dir.file("r.svg") + "'" + option, M_dir);
        ASSERT_EQ(0, run.status) << run.err;
        EXPECT_EQ(summaryOf(records) + "report: " + M_dir.file("r.svg") + "\n", run.out);
        const std::vector<Element> elements = elementsOf(readFile(M_dir.file("r.svg")));
        const Element frame = framesOf(elements).at(1);  // the rate chart
        const double bottom = frame.at("y") + frame.at("height");
        std::vector<double> ticks;
        long counted = 0;
        bool titled = false;
        bool labelled = false;
        for (const Element & e : elements) {
            titled = titled || (e.name == "text" && e.text == "Reach rate by distance");
            labelled =
                labelled || (e.name == "text" && e.text == "distance" && e.at("y") == bottom + 38);
            if (e.name == "text" && e.at("y") == bottom + 18 && e.at("x") >= frame.at("x") &&
                e.at("x") <= frame.at("x") + frame.at("width")) {
                ticks.push_back(std::stod(e.text));
            }
            double low = 0.0, high = 0.0;
            long reached = 0, of = 0;
            if (e.name == "rect" &&
                std::sscanf(e.title.c_str(), "distance %lf to %lf: %ld of %ld reached", &low, &high,
                            &reached, &of) == 4) {
                // The fixture's own account of the bar's trials.
                long mine = 0, mine_reached = 0;
                for (double d : distances) {
                    if (d >= low - 1e-9 && d < high - 1e-9) {
                        ++mine;
                        mine_reached += d < 12 ? 1 : 0;
                    }
                }
                EXPECT_EQ(mine, of) << e.title;
                EXPECT_EQ(mine_reached, reached) << e.title;
                counted += of;
            }
        }
        EXPECT_TRUE(titled);
        EXPECT_TRUE(labelled);
        EXPECT_EQ(8, counted);
        ASSERT_GE(ticks.size(), 2u);
        EXPECT_LE(*std::min_element(ticks.begin(), ticks.end()), 8.0);
        EXPECT_GE(*std::max_element(ticks.begin(), ticks.end()), 16.0);
        EXPECT_LE(*std::max_element(ticks.begin(), ticks.end()) -
                      *std::min_element(ticks.begin(), ticks.end()),
                  12.0);
        EXPECT_EQ(std::string::npos, readFile(M_dir.file("r.svg")).find("off the axis"));
    }
}

// Placements at x 35 to 52 (where a penalty drill puts the ball): every dot
// strictly inside its chart, in its place, and its tooltip names the
// drill's own values.
TEST_F(DrillReportTest, PlacementsOfAnyPairStayInsideTheirChart) {
    writeRecords(M_dir.file("a.jsonl"), {ownTrial(1, 17.5, 35.0, -20.0, vesk::TRIAL_REACHED),
                                         ownTrial(2, 0.5, 52.0, 20.0, vesk::TRIAL_TIMEOUT),
                                         ownTrial(3, 8.0, 44.5, 0.0, vesk::TRIAL_REACHED)});
    for (const char * option : {"", " --place ball_start_x,ball_start_y"}) {
        const ToolRun run = runReport(
            "'" + M_dir.file("a.jsonl") + "' -o '" + M_dir.file("r.svg") + "'" + option, M_dir);
        ASSERT_EQ(0, run.status) << run.err;
        // Whole dots (radius 4) inside, not only their centres.
        FirstChart chart = firstChartOf(elementsOf(readFile(M_dir.file("r.svg"))), 4.0);
        std::map<std::string, Element> & dots = chart.dots;
        ASSERT_EQ(3u, dots.size());
        EXPECT_LT(dots["trial 1"].at("cx"), dots["trial 3"].at("cx"));
        EXPECT_LT(dots["trial 3"].at("cx"), dots["trial 2"].at("cx"));
        // y down the screen, as the simulator's.
        EXPECT_LT(dots["trial 1"].at("cy"), dots["trial 3"].at("cy"));
        EXPECT_LT(dots["trial 3"].at("cy"), dots["trial 2"].at("cy"));
        EXPECT_EQ("trial 1, seed 11: distance 17.5, zone left, reached, 9 cycles",
                  dots["trial 1"].title);
        EXPECT_NE(std::string::npos,
                  readFile(M_dir.file("r.svg"))
                      .find(">Placements (ball_start_x, ball_start_y), by outcome<"));
    }
}

TEST_F(DrillReportTest, ANameNoRecordHasIsRefused) {
    writeRecords(M_dir.file("a.jsonl"), {ownTrial(1, 8.0, 44.5, 0.0, vesk::TRIAL_REACHED)});
    const std::string input = "'" + M_dir.file("a.jsonl") + "' -o '" + M_dir.file("r.svg") + "'";
    struct Case {
        const char * options;
        const char * error;
    };
    for (const Case & c :
         {Case{" --x speed", "drill_report: no record has a number named \"speed\"\n"},
          Case{" --x zone", "drill_report: no record has a number named \"zone\"\n"},
          Case{" --x shot_speed", "drill_report: no record has a number named \"shot_speed\"\n"},
          Case{" --place distance", "drill_report: --place needs two names X,Y\n"},
          Case{" --place distance,", "drill_report: --place needs two names X,Y\n"},
          Case{" --place distance,ball_y,x", "drill_report: --place needs two names X,Y\n"},
          Case{" --x", "drill_report: --x needs the name of a number\n"}}) {
        const ToolRun run = runReport(input + c.options, M_dir);
        EXPECT_EQ(1, run.status) << c.options;
        EXPECT_EQ(c.error, run.err) << c.options;
        EXPECT_EQ("", run.out) << c.options;
    }
}

}  // namespace
