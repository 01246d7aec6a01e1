// The report tool against input that tries to break it: lines the reader
// refuses, values at the very edge of what it accepts, an output that is one
// of the inputs, a picture that cannot be written, and files read twice.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/data_files.h"
#include "tests/common/temp_dir.h"
#include "tests/tools/drill_report_helper.h"
#include "vesk/trial/trial_record.h"
#include "vesk/trial/trial_record_json.h"

namespace {

// Far above any picture of a few thousand trials, far below the hundreds of
// megabytes an unbounded axis gave.
const std::size_t MAX_SVG_BYTES = 2000000;
// The frames, ticks, labels and notes of every chart (about 300), and a few
// for each run's estimate; each trial adds a dot on the placements and, when
// adaptive, one on the chosen speeds.
const std::size_t MAX_FIXED_ELEMENTS = 700;

using report_test::quote;
using report_test::runReport;
using report_test::ToolRun;
using vesk::test_support::readFile;
using vesk::test_support::TempDir;

vesk::TrialRecord trial(long number, double speed, vesk::TrialOutcome outcome) {
    vesk::TrialRecord r;
    r.trial = number;
    r.seed = 11;
    r.team = "ORVANE2007";
    r.shot_cycle = 40 * number;
    r.place_x = 20.0;
    r.shot_speed = speed;
    r.shot_dir = -12.5;
    r.angle_to_bearing = 15.0;
    r.outcome = outcome;
    r.cycles = 21;
    r.trial_cycles = 25;
    r.shot_speed_min = 2.0;
    r.shot_speed_max = 3.0;
    r.version = 19;
    return r;
}

vesk::TrialRecord adaptiveTrial(long number, double speed, vesk::TrialOutcome outcome) {
    vesk::TrialRecord r = trial(number, speed, outcome);
    r.adaptive = true;
    r.adapt_speed = speed;
    r.threshold = 2.5;
    r.threshold_low = 2.2;
    r.threshold_high = 2.8;
    r.slope = 9.0;
    r.ceiling = 0.9;
    return r;
}

std::string linesOf(const std::vector<vesk::TrialRecord> & records) {
    std::string text;
    for (const vesk::TrialRecord & r : records) text += vesk::trialRecordToJson(r) + "\n";
    return text;
}

void writeText(const std::string & path, const std::string & text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// `line` with the value of field `name` replaced by the text `value`.
std::string withField(std::string line, const std::string & name, const std::string & value) {
    const std::string key = "\"" + name + "\":";
    const std::string::size_type at = line.find(key);
    if (at == std::string::npos) return line.substr(0, line.rfind('}')) + "," + key + value + "}";
    const std::string::size_type from = at + key.size();
    line.replace(from, line.find_first_of(",}", from) - from, value);
    return line;
}

// The files in `dir` but the tool's captured output.
std::vector<std::string> filesIn(const std::string & dir) {
    const std::string list = dir + "/.list";
    std::system(("ls -A " + quote(dir) + " >" + quote(list)).c_str());
    std::vector<std::string> names;
    std::istringstream in(readFile(list));
    for (std::string name; std::getline(in, name);) {
        if (name != ".list" && name != "out" && name != "err") names.push_back(name);
    }
    return names;
}

// Every number of a list of points "x,y x,y".
std::vector<double> pointValues(const std::string & points) {
    std::vector<double> values;
    std::istringstream in(points);
    for (std::string pair; in >> pair;) {
        const std::string::size_type comma = pair.find(',');
        values.push_back(std::stod(pair.substr(0, comma)));
        values.push_back(std::stod(pair.substr(comma + 1)));
    }
    return values;
}

// The picture at `path` of `trials` trials: bounded in size and in the
// number of its elements, and nothing drawn beyond its edges.
void expectBoundedPicture(const std::string & path, std::size_t trials) {
    const std::string svg = readFile(path);
    ASSERT_LT(svg.size(), MAX_SVG_BYTES);
    boost::property_tree::ptree tree;
    std::istringstream in(svg);
    ASSERT_NO_THROW(boost::property_tree::read_xml(in, tree)) << svg.substr(0, 2000);
    const double width = tree.get<double>("svg.<xmlattr>.width");
    const double height = tree.get<double>("svg.<xmlattr>.height");
    std::size_t elements = 0;
    for (const auto & child : tree.get_child("svg")) {
        if (child.first == "<xmlattr>") continue;
        ++elements;
        const auto attributes = child.second.get_child_optional("<xmlattr>");
        if (!attributes) continue;
        for (const auto & a : *attributes) {
            const std::string & name = a.first;
            std::vector<double> xs;
            std::vector<double> ys;
            if (name == "x" || name == "cx" || name == "x1" || name == "x2") {
                xs.push_back(std::stod(a.second.data()));
            } else if (name == "y" || name == "cy" || name == "y1" || name == "y2") {
                ys.push_back(std::stod(a.second.data()));
            } else if (name == "points") {
                const std::vector<double> values = pointValues(a.second.data());
                for (std::size_t i = 0; i + 1 < values.size(); i += 2) {
                    xs.push_back(values[i]);
                    ys.push_back(values[i + 1]);
                }
            }
            for (double x : xs) EXPECT_TRUE(x >= 0.0 && x <= width) << child.first << ' ' << x;
            for (double y : ys) EXPECT_TRUE(y >= 0.0 && y <= height) << child.first << ' ' << y;
        }
    }
    EXPECT_LE(elements, MAX_FIXED_ELEMENTS + 2 * trials);
}

class DrillReportHostileTest : public ::testing::Test {
  protected:
    std::string path(const std::string & name) const { return M_dir.file(name); }

    TempDir M_dir;
};

// A line the reader refuses between two good ones: the audit's values that
// crashed or hung the report, and lines too long or too deep to parse.
struct RefusedLine {
    const char * label;
    const char * field;  // empty: `value` is the whole line
    std::string value;
    const char * reason;
};

class DrillReportRefusedLineTest : public DrillReportHostileTest,
                                   public ::testing::WithParamInterface<RefusedLine> {};

TEST_P(DrillReportRefusedLineTest, TheRestIsDrawnAndTheLineNamed) {
    const RefusedLine & c = GetParam();
    const std::string good = vesk::trialRecordToJson(adaptiveTrial(2, 2.4, vesk::TRIAL_REACHED));
    const std::string bad = *c.field ? withField(good, c.field, c.value) : c.value;
    writeText(path("a.jsonl"), linesOf({adaptiveTrial(1, 2.6, vesk::TRIAL_TIMEOUT)}) + bad + "\n" +
                                   linesOf({adaptiveTrial(3, 2.3, vesk::TRIAL_REACHED)}));
    const ToolRun run =
        runReport(quote(path("a.jsonl")) + " -o " + quote(path("r.svg")), M_dir, M_dir.path());
    EXPECT_EQ(2, run.status);
    EXPECT_EQ("***ERROR*** " + path("a.jsonl") + ":2: " + c.reason + "\n", run.err);
    EXPECT_NE(std::string::npos, run.out.find("  trials ended: 2\n  reached: 1 (50.0 %)\n"))
        << run.out;
    EXPECT_NE(std::string::npos, run.out.find("report: " + path("r.svg") + "\n"));
    expectBoundedPicture(path("r.svg"), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Audit, DrillReportRefusedLineTest,
    ::testing::Values(
        RefusedLine{"speed_1e16", "shot_speed", "1e16", "field \"shot_speed\" is outside [0, 100]"},
        RefusedLine{"speed_minus_1e20", "shot_speed", "-1e20",
                    "field \"shot_speed\" is outside [0, 100]"},
        RefusedLine{"speed_3e8", "shot_speed", "3e8", "field \"shot_speed\" is outside [0, 100]"},
        RefusedLine{"speed_1e300", "shot_speed", "1e300",
                    "field \"shot_speed\" is outside [0, 100]"},
        RefusedLine{"speed_minus_1e300", "shot_speed", "-1e300",
                    "field \"shot_speed\" is outside [0, 100]"},
        RefusedLine{"angle_1e18", "angle_to_bearing", "1e18",
                    "field \"angle_to_bearing\" is outside [-360, 360]"},
        RefusedLine{"threshold_high_1e5", "threshold_high", "1e5",
                    "field \"threshold_high\" is outside [0, 100]"},
        RefusedLine{"threshold_high_1e6", "threshold_high", "1e6",
                    "field \"threshold_high\" is outside [0, 100]"},
        RefusedLine{"threshold_high_beyond_range", "threshold_high", "50",
                    "field \"threshold_high\" is outside the speed range [2, 3]"},
        RefusedLine{"cycles_int64_max", "cycles", "9223372036854775807",
                    "field \"cycles\" is outside [0, 999999999]"},
        RefusedLine{"cycles_negative", "cycles", "-5",
                    "field \"cycles\" is outside [0, 999999999]"},
        RefusedLine{"trial_negative", "trial", "-1", "field \"trial\" is outside [1, 999999999]"},
        RefusedLine{"unum_uint64_max", "unum", "18446744073709551615",
                    "field \"unum\" is outside [1, 11]"},
        RefusedLine{"unum_2_to_40", "unum", "1099511627776", "field \"unum\" is outside [1, 11]"},
        RefusedLine{"line_of_a_megabyte", "", std::string(1 << 20, '['), "longer than 65536 bytes"},
        RefusedLine{"nested_brackets", "", std::string(1000, '['), "nested deeper than a record"}),
    [](const ::testing::TestParamInfo<RefusedLine> & info) { return info.param.label; });

// Records the reader accepts although no sane run writes them: the picture
// keeps every axis within its bounds and its size bounded.
struct EdgeCase {
    const char * label;
    std::vector<vesk::TrialRecord> (*records)();
    const char * summary_line;  // a line the summary must hold
};

class DrillReportEdgeTest : public DrillReportHostileTest,
                            public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(DrillReportEdgeTest, PictureStaysBounded) {
    const EdgeCase & c = GetParam();
    const std::vector<vesk::TrialRecord> records = c.records();
    writeText(path("a.jsonl"), linesOf(records));
    const ToolRun run = runReport(quote(path("a.jsonl")) + " -o " + quote(path("r.svg")), M_dir);
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_EQ("", run.err);
    EXPECT_NE(std::string::npos, run.out.find(std::string(c.summary_line) + "\n")) << run.out;
    expectBoundedPicture(path("r.svg"), records.size());

    // The same trials against a player who reached every one A did not:
    // the comparison's picture keeps within the same bounds.
    std::vector<vesk::TrialRecord> other = records;
    for (vesk::TrialRecord & r : other) {
        r.outcome = r.outcome == vesk::TRIAL_REACHED ? vesk::TRIAL_TIMEOUT : vesk::TRIAL_REACHED;
    }
    writeText(path("b.jsonl"), linesOf(other));
    const ToolRun compared = runReport("--compare " + quote(path("a.jsonl")) + " -- " +
                                           quote(path("b.jsonl")) + " -o " + quote(path("c.svg")),
                                       M_dir);
    EXPECT_EQ(0, compared.status) << compared.err;
    EXPECT_EQ("", compared.err);
    expectBoundedPicture(path("c.svg"), 2 * records.size());
}

std::vector<vesk::TrialRecord> fastestShots() {
    std::vector<vesk::TrialRecord> records;
    for (long k = 1; k <= 4; ++k) {
        vesk::TrialRecord r = trial(k, 100.0, k % 2 ? vesk::TRIAL_REACHED : vesk::TRIAL_OUT);
        r.seen_shot_speed = 100.0;
        r.shot_speed_max = 100.0;
        records.push_back(r);
    }
    return records;
}

std::vector<vesk::TrialRecord> farPlaces() {
    std::vector<vesk::TrialRecord> records;
    const double corners[][2] = {{1000, 1000}, {-1000, -1000}, {1000, -1000}, {-1000, 0}};
    for (long k = 0; k < 4; ++k) {
        vesk::TrialRecord r = trial(k + 1, 2.5, vesk::TRIAL_TIMEOUT);
        r.place_x = corners[k][0];
        r.place_y = corners[k][1];
        r.ball_x = -corners[k][0];
        r.ball_y = corners[k][1];
        r.angle_to_bearing = k % 2 ? 360.0 : -360.0;
        r.shot_dir = k % 2 ? -360.0 : 360.0;
        records.push_back(r);
    }
    return records;
}

std::vector<vesk::TrialRecord> longestReaches() {
    std::vector<vesk::TrialRecord> records;
    for (long k = 1; k <= 3; ++k) {
        vesk::TrialRecord r = trial(k, 2.5, vesk::TRIAL_REACHED);
        r.cycles = 999999999;
        r.trial_cycles = 0;
        r.shot_cycle = 999999999;
        records.push_back(r);
    }
    records.push_back(trial(4, 2.5, vesk::TRIAL_REACHED));
    records.back().cycles = 999999995;
    records.back().trial_cycles = 0;
    return records;
}

// An estimator over the widest range the reader takes, its threshold and
// interval at the range's ends.
std::vector<vesk::TrialRecord> thresholdsAtTheEnds() {
    std::vector<vesk::TrialRecord> records;
    for (long k = 1; k <= 6; ++k) {
        vesk::TrialRecord r = adaptiveTrial(k, k % 2 ? 100.0 : 0.0,
                                            k % 3 ? vesk::TRIAL_REACHED : vesk::TRIAL_TIMEOUT);
        r.shot_speed = r.adapt_speed;
        r.shot_speed_min = 0.0;
        r.shot_speed_max = 100.0;
        r.threshold = k % 2 ? 100.0 : 0.0;
        r.threshold_low = 0.0;
        r.threshold_high = 100.0;
        r.slope = 1e9;
        records.push_back(r);
    }
    return records;
}

// Many adaptive trials, all at one end of the range or the other.
std::vector<vesk::TrialRecord> manyExtremeAdaptive() {
    std::vector<vesk::TrialRecord> records;
    for (long k = 1; k <= 1500; ++k) {
        vesk::TrialRecord r = adaptiveTrial(k, k % 2 ? 100.0 : 0.0, vesk::TRIAL_TIMEOUT);
        r.shot_speed_min = 0.0;
        r.shot_speed_max = 100.0;
        r.threshold = k % 3 ? 100.0 : 0.0;
        r.threshold_low = 0.0;
        r.threshold_high = 100.0;
        // A new run (a new seed) every hundred trials.
        r.seed = k / 100;
        records.push_back(r);
    }
    return records;
}

INSTANTIATE_TEST_SUITE_P(
    ReaderBounds, DrillReportEdgeTest,
    ::testing::Values(
        EdgeCase{"speeds_100", &fastestShots, "  reached: 2 (50.0 %)"},
        EdgeCase{"positions_and_angles_at_bounds", &farPlaces, "  timeout: 4 (100.0 %)"},
        EdgeCase{"cycles_999999999", &longestReaches,
                 "  cycles to reach: median 999999999.0, mean 999999998.0"},
        EdgeCase{"thresholds_at_range_ends", &thresholdsAtTheEnds, "  trials ended: 6"},
        EdgeCase{"many_adaptive_at_extreme_speeds", &manyExtremeAdaptive, "  trials ended: 1500"}),
    [](const ::testing::TestParamInfo<EdgeCase> & info) { return info.param.label; });

TEST_F(DrillReportHostileTest, TrialsOffACappedAxisAreInNoBar) {
    std::vector<vesk::TrialRecord> records = {trial(1, 2.05, vesk::TRIAL_REACHED),
                                              trial(2, 50.0, vesk::TRIAL_TIMEOUT),
                                              trial(3, 100.0, vesk::TRIAL_REACHED)};
    records[1].angle_to_bearing = 270.0;
    writeText(path("a.jsonl"), linesOf(records));
    ASSERT_EQ(0, runReport(quote(path("a.jsonl")) + " -o " + quote(path("r.svg")), M_dir).status);
    const std::string svg = readFile(path("r.svg"));
    // The speed chart: only the trial on its axis in a bar, the others named.
    EXPECT_NE(std::string::npos, svg.find("<title>2 to 2.7 m/cycle: 1 of 1 reached (100.0 %)<"))
        << svg;
    EXPECT_EQ(std::string::npos, svg.find(" of 3 reached"));
    EXPECT_NE(std::string::npos,
              svg.find(">bars: share reached; lines: 95 % interval; 2 trials off the axis, in no "
                       "bar<"));
    // The angle chart: one trial beyond 180 degrees.
    EXPECT_NE(std::string::npos,
              svg.find(">bars: share reached; lines: 95 % interval; 1 trial off the axis, in no "
                       "bar<"));
}

// `-o` naming one of the inputs, by its own name or another path to it.
struct SameFile {
    const char * label;
    const char * output;  // in the directory of the input a.jsonl
    const char * named;   // how the tool names the output
};

class DrillReportSameFileTest : public DrillReportHostileTest,
                                public ::testing::WithParamInterface<SameFile> {};

TEST_P(DrillReportSameFileTest, OutputThatIsAnInputIsRefused) {
    const SameFile & c = GetParam();
    const std::string records = linesOf({trial(1, 2.3, vesk::TRIAL_REACHED)});
    writeText(path("a.jsonl"), records);
    ASSERT_EQ(0, ::symlink("a.jsonl", path("link.jsonl").c_str()));
    ASSERT_EQ(0, ::link(path("a.jsonl").c_str(), path("hard.jsonl").c_str()));
    ASSERT_EQ(0, ::mkdir(path("sub").c_str(), 0755));
    writeText(path("b.jsonl"), linesOf({trial(2, 2.4, vesk::TRIAL_TIMEOUT)}));
    const ToolRun run = runReport("b.jsonl a.jsonl -o " + quote(c.output), M_dir, M_dir.path());
    EXPECT_EQ(1, run.status);
    EXPECT_EQ(std::string("drill_report: the output ") + c.named +
                  " is the input a.jsonl; choose another -o\n",
              run.err);
    EXPECT_EQ("", run.out);
    EXPECT_EQ(records, readFile(path("a.jsonl")));
    EXPECT_TRUE(::access(path("link.jsonl").c_str(), F_OK) == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DrillReportSameFileTest,
    ::testing::Values(SameFile{"same_name", "a.jsonl", "a.jsonl"},
                      SameFile{"dot_slash", "./a.jsonl", "./a.jsonl"},
                      SameFile{"through_another_directory", "sub/../a.jsonl", "sub/../a.jsonl"},
                      SameFile{"symbolic_link", "link.jsonl", "link.jsonl"},
                      SameFile{"hard_link", "hard.jsonl", "hard.jsonl"}),
    [](const ::testing::TestParamInfo<SameFile> & info) { return info.param.label; });

TEST_F(DrillReportHostileTest, PictureReplacesTheOldOneWholeThroughALink) {
    writeText(path("a.jsonl"), linesOf({trial(1, 2.3, vesk::TRIAL_REACHED)}));
    writeText(path("old.svg"), "an older picture");
    ASSERT_EQ(0, ::chmod(path("old.svg").c_str(), 0640));
    ASSERT_EQ(0, ::symlink("old.svg", path("r.svg").c_str()));
    const ToolRun run = runReport(quote(path("a.jsonl")) + " -o " + quote(path("r.svg")), M_dir);
    EXPECT_EQ(0, run.status) << run.err;
    // The link stays a link; the file it names holds the new picture, with
    // the old one's permissions; no temporary file is left.
    struct stat st;
    ASSERT_EQ(0, ::lstat(path("r.svg").c_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(0, ::stat(path("old.svg").c_str(), &st));
    EXPECT_EQ(0640u, st.st_mode & 07777);
    const std::string svg = readFile(path("old.svg"));
    EXPECT_EQ(0u, svg.find("<?xml"));
    EXPECT_EQ("</svg>\n", svg.substr(svg.size() - 7));
    EXPECT_EQ(std::vector<std::string>({"a.jsonl", "old.svg", "r.svg"}), filesIn(M_dir.path()));
}

// Outputs that cannot take the picture: status 1, a line naming the output
// and why, the older picture kept and nothing left behind.
struct Unwritable {
    const char * label;
    const char * output;  // relative: in the test's directory
    const char * setup;   // shell commands before the run
    const char * reason;
};

class DrillReportUnwritableTest : public DrillReportHostileTest,
                                  public ::testing::WithParamInterface<Unwritable> {};

TEST_P(DrillReportUnwritableTest, FailedWriteLeavesNothingBehind) {
    const Unwritable & c = GetParam();
    writeText(path("a.jsonl"), linesOf({trial(1, 2.3, vesk::TRIAL_REACHED)}));
    // A directory where the picture should go: it is renamed onto in vain.
    ASSERT_EQ(0, ::mkdir(path("taken").c_str(), 0755));
    writeText(path("taken/kept"), "kept");
    // A directory nobody may write in (but the superuser).
    ASSERT_EQ(0, ::mkdir(path("locked").c_str(), 0755));
    writeText(path("locked/r.svg"), "an older picture");
    ASSERT_EQ(0, ::chmod(path("locked").c_str(), 0555));
    writeText(path("r.svg"), "an older picture");
    if (std::string(c.label) == "unwritable_directory" && ::geteuid() == 0) {
        ::chmod(path("locked").c_str(), 0755);
        GTEST_SKIP() << "the superuser writes in any directory";
    }
    const std::vector<std::string> before = filesIn(M_dir.path());
    const ToolRun run = runReport("a.jsonl -o " + quote(c.output), M_dir, M_dir.path(), c.setup);
    ::chmod(path("locked").c_str(), 0755);
    EXPECT_EQ(1, run.status);
    EXPECT_EQ(std::string("drill_report: cannot write ") + c.output + ": " + c.reason + "\n",
              run.err);
    EXPECT_EQ(before, filesIn(M_dir.path()));
    EXPECT_EQ(std::vector<std::string>({"kept"}), filesIn(path("taken")));
    EXPECT_EQ(std::vector<std::string>({"r.svg"}), filesIn(path("locked")));
    EXPECT_EQ("an older picture", readFile(path("locked/r.svg")));
    EXPECT_EQ("an older picture", readFile(path("r.svg")));
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, DrillReportUnwritableTest,
    ::testing::Values(
        Unwritable{"a_directory", "taken", "", "Is a directory"},
        Unwritable{"no_such_directory", "missing/r.svg", "", "No such file or directory"},
        Unwritable{"unwritable_directory", "locked/r.svg", "", "Permission denied"},
        // Files may grow to 4 KiB only: the picture breaks off midway.
        Unwritable{"file_size_limit", "r.svg", "trap '' XFSZ; ulimit -f 4; ", "File too large"},
        Unwritable{"full_device", "/dev/full", "", "No space left on device"}),
    [](const ::testing::TestParamInfo<Unwritable> & info) { return info.param.label; });

// The summary's lines without the last one, which names the picture.
std::string summaryPart(const std::string & out) {
    return out.substr(0, out.rfind("report: "));
}

// The line bound is the reader's, and --max-line moves it both ways.
TEST_F(DrillReportHostileTest, TheLineBoundIsAnOption) {
    const std::string line = vesk::trialRecordToJson(trial(1, 2.3, vesk::TRIAL_REACHED));
    writeText(path("a.jsonl"), line + "\n");
    const std::string bound = std::to_string(line.size() - 1);
    const ToolRun tight =
        runReport("a.jsonl --max-line " + bound + " -o r.svg", M_dir, M_dir.path());
    EXPECT_EQ(1, tight.status);
    EXPECT_EQ("***ERROR*** a.jsonl:1: longer than " + bound +
                  " bytes\ndrill_report: no trial records to report\n",
              tight.err);
    const ToolRun roomy = runReport(
        "a.jsonl --max-line " + std::to_string(line.size()) + " -o r.svg", M_dir, M_dir.path());
    EXPECT_EQ(0, roomy.status) << roomy.err;
    for (const char * bad : {"0", "abc", "1073741825", ""}) {
        const ToolRun refused =
            runReport(std::string("a.jsonl -o r.svg --max-line ") + bad, M_dir, M_dir.path());
        EXPECT_EQ(1, refused.status) << bad;
        EXPECT_EQ("drill_report: --max-line needs a number of bytes from 1 to 1073741824\n",
                  refused.err)
            << bad;
    }
}

TEST_F(DrillReportHostileTest, AFileReadTwiceCountsOnceWithAWarning) {
    writeText(path("a.jsonl"),
              linesOf({trial(1, 2.3, vesk::TRIAL_REACHED), trial(2, 2.5, vesk::TRIAL_TIMEOUT),
                       trial(3, 2.2, vesk::TRIAL_REACHED)}));
    const ToolRun once = runReport("a.jsonl -o one.svg", M_dir, M_dir.path());
    const ToolRun twice = runReport("a.jsonl a.jsonl -o two.svg", M_dir, M_dir.path());
    ASSERT_EQ(0, once.status) << once.err;
    EXPECT_EQ(0, twice.status);
    EXPECT_EQ("", once.err);
    const std::string warning =
        "warning: 3 records repeat a (seed, trial) already read; the first of each counts";
    EXPECT_EQ("drill_report: " + warning + "\n", twice.err);
    EXPECT_NE(std::string::npos, once.out.find("  trials ended: 3\n"));
    EXPECT_EQ(summaryPart(once.out), summaryPart(twice.out));
    const std::string svg = readFile(path("two.svg"));
    EXPECT_NE(std::string::npos, svg.find(">" + warning + "<"));
    EXPECT_EQ(std::string::npos, readFile(path("one.svg")).find("repeat"));
}

TEST_F(DrillReportHostileTest, TheFirstCopyOfATrialCountsAndDotsKeepTheirFiles) {
    writeText(path("a.jsonl"),
              linesOf({trial(1, 2.3, vesk::TRIAL_REACHED), trial(2, 2.5, vesk::TRIAL_TIMEOUT)}));
    // b repeats trial 2 with another outcome, and holds a trial of its own;
    // a record of an unknown seed cannot be told apart and is kept twice.
    vesk::TrialRecord unknown = trial(9, 2.4, vesk::TRIAL_INTERCEPTED);
    unknown.seed = -1;
    writeText(path("b.jsonl"), linesOf({trial(2, 2.5, vesk::TRIAL_OUT),
                                        trial(4, 2.1, vesk::TRIAL_REACHED), unknown, unknown}));
    const ToolRun run = runReport("a.jsonl b.jsonl -o r.svg", M_dir, M_dir.path());
    EXPECT_EQ(0, run.status);
    EXPECT_EQ(
        "drill_report: warning: 1 record repeats a (seed, trial) already read; the first of each "
        "counts\n",
        run.err);
    EXPECT_NE(std::string::npos,
              run.out.find("  trials ended: 5\n  reached: 2 (40.0 %)\n  intercepted: 2 (40.0 %)\n"
                           "  timeout: 1 (20.0 %)\n  out: 0 (0.0 %)\n"))
        << run.out;
    // Each dot names the file its record came from.
    const std::string svg = readFile(path("r.svg"));
    for (const char * title : {"<title>a.jsonl: trial 2, seed 11: speed 2.50 m/cycle",
                               "<title>b.jsonl: trial 4, seed 11: speed 2.10 m/cycle",
                               "<title>b.jsonl: trial 9: speed 2.40 m/cycle"}) {
        EXPECT_NE(std::string::npos, svg.find(title)) << title;
    }
    EXPECT_EQ(std::string::npos, svg.find("trial 2, seed 11: speed 2.50 m/cycle, direction -12.5 "
                                          "degrees, out"));
}

// A bad line on either side is named and skipped, and the rest compared.
TEST_F(DrillReportHostileTest, AComparisonSkipsBadLinesOnEitherSide) {
    const std::string good = linesOf({trial(1, 2.3, vesk::TRIAL_REACHED)});
    writeText(path("a.jsonl"), good + linesOf({trial(2, 2.4, vesk::TRIAL_TIMEOUT)}));
    writeText(path("b.jsonl"),
              good + std::string(1000, '[') + "\n" + linesOf({trial(2, 2.4, vesk::TRIAL_REACHED)}));
    const ToolRun run = runReport("--compare a.jsonl -- b.jsonl -o c.svg", M_dir, M_dir.path());
    EXPECT_EQ(2, run.status);
    EXPECT_EQ("***ERROR*** b.jsonl:2: nested deeper than a record\n", run.err);
    EXPECT_NE(std::string::npos,
              run.out.find("\npaired counts: both reached 1, only A 0, only B 1, neither 0\n"))
        << run.out;
    expectBoundedPicture(path("c.svg"), 4);
}

}  // namespace
