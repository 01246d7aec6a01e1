// drill_report --compare on small statistics files whose paired counts are
// known by construction: the printed lines, what is left out of the pairs,
// the verdict's shapes, adaptive runs, refusals and the picture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
#include "vesk/trial/trial_record_writer.h"

namespace {

using report_test::Element;
using report_test::elementsOf;
using report_test::runReport;
using report_test::ToolRun;
using vesk::test_support::readFile;
using vesk::test_support::TempDir;

// A trial of the shooting drill of seed `seed`: the placement and shot
// follow from the trial's number, as a seeded run draws them, so that two
// players' records of the same trial agree.
vesk::TrialRecord shot(long long seed, long number, vesk::TrialOutcome outcome, long cycles) {
    // Only the shot's seed, number, outcome and cycles come from the arguments; every other field
    // is fixed here or derived from the number, so two calls with the same seed and number differ
    // at most in outcome and cycles.
    vesk::TrialRecord r;
    r.seed = seed;
    r.trial = number;
    r.team = "ORVANE2007";
    // No value below depends on the seed or the outcome, so A's and B's records of one number
    // describe the same shot and can pair. Trial 1 is placed at 20·cos 0.7 ≈ 15.30, 20·sin 0.7 ≈
    // 12.88 on a circle of radius 20. Speed rises in steps of 0.02 from 2.00 to 2.98 and repeats
    // every 50 trials, inside the limits of 2 and 3 set below. Direction rises in steps of 7
    // degrees from -170 and repeats every 48 trials.
    r.shot_cycle = 40 * number;
    r.place_x = 20.0 * std::cos(number * 0.7);
    r.place_y = 20.0 * std::sin(number * 0.7);
    r.shot_speed = 2.0 + 0.02 * (number % 50);
    r.shot_dir = -170.0 + 7.0 * (number % 48);
    r.angle_to_bearing = -90.0 + 11.0 * (number % 17);
    r.outcome = outcome;
    r.cycles = cycles;
    r.trial_cycles = 25;
    r.shot_speed_min = 2.0;
    r.shot_speed_max = 3.0;
    r.version = 19;
    return r;
}

// Reached in `cycles`, or not reached when the whole trial ran out.
vesk::TrialRecord shotOf(long long seed, long number, bool reached, long cycles) {
    // A timeout records 25 cycles, the trial_cycles that shot sets, so it reads as the whole trial
    // having run out; the cycles argument counts only for a reach.
    return shot(seed, number, reached ? vesk::TRIAL_REACHED : vesk::TRIAL_TIMEOUT,
                reached ? cycles : 25);
}

// As pairsOf builds it, index k of a and of b hold the same trial number.
struct TwoPlayers {
    std::vector<vesk::TrialRecord> a;
    std::vector<vesk::TrialRecord> b;
};

// Pairs of seed 3 in this order: both reached (A in 20 cycles, B in 18),
// only A, only B, neither.
TwoPlayers pairsOf(long both, long only_a, long only_b, long neither) {
    // Numbering runs on across the four kinds, so each trial number is used once. For pairsOf(36,
    // 2, 12, 0), trials 1 to 36 are both, 37 and 38 only A, and 39 to 50 only B. Every pair where
    // both reached differs by 18 - 20 = -2 cycles, which is why the published example's cycles
    // median and both interval ends read -2.0.
    TwoPlayers p;
    long number = 0;
    const long counts[4] = {both, only_a, only_b, neither};
    for (int kind = 0; kind < 4; ++kind) {
        for (long k = 0; k < counts[kind]; ++k) {
            ++number;
            // A reaches in kinds 0 and 1, B in kinds 0 and 2; the other side times out.
            p.a.push_back(shotOf(3, number, kind == 0 || kind == 1, 20));
            p.b.push_back(shotOf(3, number, kind == 0 || kind == 2, 18));
        }
    }
    return p;
}

// Written by the trainer's own writer.
void writeRecords(const std::string & path, const std::vector<vesk::TrialRecord> & records) {
    // An ASSERT inside a void helper returns only from the helper: the failure is recorded,
    // writing stops, and the calling test carries on. The writer's messages go into the failure
    // text.
    std::ostringstream errors;
    vesk::TrialRecordWriter writer(errors);
    ASSERT_TRUE(writer.open(path)) << errors.str();
    for (const vesk::TrialRecord & r : records) ASSERT_TRUE(writer.write(r)) << errors.str();
}

// Splits on '\n'. A final newline adds no empty line, and empty text gives no lines.
std::vector<std::string> linesOf(const std::string & text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Whole-line equality, not a substring match, so a line with extra words after it does not count.
bool hasLine(const std::string & text, const std::string & line) {
    for (const std::string & l : linesOf(text)) {
        if (l == line) return true;
    }
    return false;
}

// The first line with the prefix, or "" when there is none. Tests compare the result with a full
// expected line, so a missing line fails the comparison instead of crashing.
std::string lineStarting(const std::string & text, const std::string & start) {
    for (const std::string & l : linesOf(text)) {
        if (l.compare(0, start.size(), start) == 0) return l;
    }
    return "";
}

// Each test gets its own TempDir, so the fixed names a.jsonl, b.jsonl and c.svg never clash
// between tests.
class CompareReportTest : public ::testing::Test {
  protected:
    std::string path(const std::string & name) const { return M_dir.file(name); }

    // Runs the tool in the test's directory with `args` (already quoted).
    ToolRun run(const std::string & args) const { return runReport(args, M_dir, M_dir.path()); }

    // A's records in a.jsonl, B's in b.jsonl, compared into c.svg.
    ToolRun compare(const TwoPlayers & players, const std::string & options = "") {
        // The options go between --compare and A's files. The arguments pass through a shell,
        // which the $(printf) case below relies on, so an empty options string only leaves an
        // extra space.
        writeRecords(path("a.jsonl"), players.a);
        writeRecords(path("b.jsonl"), players.b);
        return run("--compare " + options + " a.jsonl -- b.jsonl -o c.svg");
    }

    TempDir M_dir;
};

// 36 pairs both, 2 only A, 12 only B, 0 neither: difference 0.2 with
// Tango's score interval 0.0611 to 0.3447 (solved apart from this code, by
// the score equation with the discordant rates fitted under each
// difference), and McNemar's exact p 2 * (1 + 14 + 91) / 2^14 = 0.0129.
// B's half of the files in two parts.
TEST_F(CompareReportTest, PublishedExampleGivesEveryLine) {
    // A reaches in 36 + 2 = 38 of 50 trials (76.0 %), B in 36 + 12 = 48 (96.0 %). That gives +20.0
    // points with 14 discordant pairs. B's 50 records are split 20 and 30 over two files to check
    // that one side gathers records from several files.
    const TwoPlayers p = pairsOf(36, 2, 12, 0);
    writeRecords(path("a.jsonl"), p.a);
    writeRecords(path("b1.jsonl"), std::vector<vesk::TrialRecord>(p.b.begin(), p.b.begin() + 20));
    writeRecords(path("b2.jsonl"), std::vector<vesk::TrialRecord>(p.b.begin() + 20, p.b.end()));
    const ToolRun r = run("--compare a.jsonl -- b1.jsonl b2.jsonl -o c.svg");
    // Standard error stays empty: every record shares the same cycle limit and speed limits, so
    // nothing is warned about.
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ("", r.err);
    EXPECT_EQ(
        "compare: A 50 records from 1 file, B 50 records from 2 files\n"
        "pairs: 50 by seed and trial; left out: 0 whose shot differs, 0 only in A, 0 only in B, 0 "
        "unfinished\n"
        "paired counts: both reached 36, only A 2, only B 12, neither 0\n"
        "reach rate: A 76.0 % (38 of 50), B 96.0 % (48 of 50)\n"
        "difference B - A: +20.0 points, 95 % interval +6.1 to +34.5 (Tango score)\n"
        "McNemar exact p = 0.013 (14 discordant pairs)\n"
        "cycles to reach B - A over 36 pairs both reached: median -2.0, 95 % interval -2.0 to "
        "-2.0 (bootstrap, 2000 resamples, seed 1)\n"
        "verdict: B reaches 20.0 points more often than A (95 % interval 6.1 to 34.5), p = 0.013, "
        "50 pairs\n"
        "report: c.svg\n",
        r.out);
}

TEST_F(CompareReportTest, TheNamesGivenStandForAAndB) {
    // The given names replace A and B on every line, but the order is unchanged: the difference is
    // still the second name minus the first.
    const ToolRun r = compare(pairsOf(36, 2, 12, 0), "--names old,new");
    ASSERT_EQ(0, r.status) << r.err;
    for (const char * line :
         {"compare: old 50 records from 1 file, new 50 records from 1 file",
          "pairs: 50 by seed and trial; left out: 0 whose shot differs, 0 only in old, 0 only in "
          "new, 0 unfinished",
          "paired counts: both reached 36, only old 2, only new 12, neither 0",
          "reach rate: old 76.0 % (38 of 50), new 96.0 % (48 of 50)",
          "difference new - old: +20.0 points, 95 % interval +6.1 to +34.5 (Tango score)",
          "verdict: new reaches 20.0 points more often than old (95 % interval 6.1 to 34.5), p = "
          "0.013, 50 pairs"}) {
        EXPECT_TRUE(hasLine(r.out, line)) << line << "\n" << r.out;
    }
}

// The verdict claims a difference only when the interval excludes 0.
struct Verdict {
    // label names the test instance through the lambda below; the four counts go to pairsOf; line
    // is the whole expected verdict line.
    const char * label;
    long both, only_a, only_b, neither;
    const char * line;
};

class CompareVerdictTest : public CompareReportTest,
                           public ::testing::WithParamInterface<Verdict> {};

TEST_P(CompareVerdictTest, VerdictSaysWhatTheIntervalSupports) {
    // lineStarting returns "" when no verdict is printed, so a missing verdict fails here with the
    // whole output shown.
    const Verdict & v = GetParam();
    const ToolRun r = compare(pairsOf(v.both, v.only_a, v.only_b, v.neither));
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ(v.line, lineStarting(r.out, "verdict: ")) << r.out;
}

// In the mirror case the verdict prints the interval as magnitudes, 6.1 to 34.5, with "less often"
// carrying the sign. In the third case 10 + 3 + 3 + 10 = 26 pairs, the difference is 0 and the
// exact p is 1.000.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CompareVerdictTest,
    ::testing::Values(
        Verdict{"more_often", 36, 2, 12, 0,
                "verdict: B reaches 20.0 points more often than A (95 % interval 6.1 to 34.5), p "
                "= 0.013, 50 pairs"},
        // The mirror: the same interval, negated.
        Verdict{"less_often", 36, 12, 2, 0,
                "verdict: B reaches 20.0 points less often than A (95 % interval 6.1 to 34.5), p "
                "= 0.013, 50 pairs"},
        // 3 discordant pairs each way in 26: the score equation, solved apart
        // from this code, accepts +-20.6 points.
        Verdict{"no_clear_difference", 10, 3, 3, 10,
                "verdict: no clear difference: B - A is +0.0 points (95 % interval -20.6 to "
                "+20.6), p = 1.000, 26 pairs"}),
    [](const ::testing::TestParamInfo<Verdict> & info) { return info.param.label; });

// A pair whose shot differs, records without a partner, an unfinished pair
// and records of unknown seed: each counted on the pairs line, none in the
// paired counts. Had the differing pair counted, B would have one more
// reach; had the unpaired ones, A two more.
TEST_F(CompareReportTest, WhatDoesNotPairIsCountedAndLeftOut) {
    // Trials 1 to 10 pair cleanly. Trial 11 pairs by number but B's speed differs. Trials 12 and
    // 13 are only in A and trial 14 only in B. A's trial 15 is unfinished. Trial 16 has seed -1 on
    // both sides, counted as 2 records of unknown seed. Totals: A 10 + 5 = 15 records, B 10 + 4 =
    // 14.
    TwoPlayers p = pairsOf(5, 0, 0, 5);
    // A timeout, so the cycles argument of 0 gives way to 25; the placement and shot fields are
    // then overwritten to make the listed values easy to read.
    vesk::TrialRecord a11 = shotOf(3, 11, false, 0);
    a11.place_x = 10.0;
    a11.place_y = 5.0;
    a11.shot_speed = 2.1;
    a11.shot_dir = 30.0;
    vesk::TrialRecord b11 = a11;
    b11.shot_speed = 2.4;
    b11.outcome = vesk::TRIAL_REACHED;
    p.a.push_back(a11);
    p.b.push_back(b11);
    p.a.push_back(shotOf(3, 12, true, 10));
    p.a.push_back(shotOf(3, 13, true, 10));
    p.b.push_back(shotOf(3, 14, true, 10));
    p.a.push_back(shot(3, 15, vesk::TRIAL_UNFINISHED, 7));
    p.b.push_back(shotOf(3, 15, true, 10));
    p.a.push_back(shotOf(-1, 16, true, 10));
    p.b.push_back(shotOf(-1, 16, false, 10));
    const ToolRun r = compare(p);
    EXPECT_EQ(0, r.status) << r.err;
    const std::vector<std::string> lines = linesOf(r.out);
    ASSERT_LE(4u, lines.size()) << r.out;
    EXPECT_EQ("compare: A 15 records from 1 file, B 14 records from 1 file", lines[0]);
    EXPECT_EQ(
        "pairs: 10 by seed and trial; left out: 1 whose shot differs, 2 only in A, 1 only in B, 1 "
        "unfinished, 2 of unknown seed",
        lines[1]);
    // Place and speed are printed with two decimals and direction with one, for each side.
    EXPECT_EQ(
        "not paired: seed 3 trial 11: the shot differs (A: place 10.00,5.00 speed 2.10 dir 30.0; "
        "B: place 10.00,5.00 speed 2.40 dir 30.0)",
        lines[2]);
    EXPECT_EQ("paired counts: both reached 5, only A 0, only B 0, neither 5", lines[3]);
}

// A shot that differs by a hair less than the tolerance still pairs; one
// that differs by more does not, whichever number differs.
TEST_F(CompareReportTest, EveryNumberOfTheShotMustAgree) {
    // The four trials pair as built. A change of 5e-7 in speed still pairs, while 2e-6 in place_x,
    // place_y or shot_dir does not, so the tolerance lies between these two sizes.
    TwoPlayers p = pairsOf(2, 0, 0, 2);
    p.b[0].shot_speed += 5e-7;
    p.b[1].place_x += 2e-6;
    p.b[2].place_y -= 2e-6;
    p.b[3].shot_dir += 2e-6;
    const ToolRun r = compare(p);
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_TRUE(
        hasLine(r.out,
                "pairs: 1 by seed and trial; left out: 3 whose shot differs, 0 only in A, 0 "
                "only in B, 0 unfinished"))
        << r.out;
    std::size_t listed = 0;
    // "not paired: " is 12 characters; the bool from the comparison adds 0 or 1.
    for (const std::string & l : linesOf(r.out)) listed += l.compare(0, 12, "not paired: ") == 0;
    EXPECT_EQ(3u, listed) << r.out;
}

TEST_F(CompareReportTest, TenDifferingPairsAreListedAndTheRestCounted) {
    TwoPlayers p = pairsOf(10, 0, 0, 13);
    for (std::size_t k = 10; k < p.b.size(); ++k) p.b[k].shot_speed += 0.5;
    const ToolRun r = compare(p);
    EXPECT_EQ(0, r.status) << r.err;
    const std::vector<std::string> lines = linesOf(r.out);
    ASSERT_LE(13u, lines.size()) << r.out;
    for (std::size_t k = 2; k < 12; ++k) {
        EXPECT_EQ(0u, lines[k].find("not paired: seed 3 trial " + std::to_string(k + 9) + ": "))
            << lines[k];
    }
    EXPECT_EQ("not paired: 3 more", lines[12]);
    EXPECT_EQ("paired counts: both reached 10, only A 0, only B 0, neither 0", lines[13]);
}

// Another drill's trials pair by where and how the ball started.
TEST_F(CompareReportTest, TrialsThatAreNotShotsPairByTheirStart) {
    // shot = false makes the tool pair by the ball's start instead of the shot, and the pairs line
    // says "start" where it would say "shot".
    TwoPlayers p;
    for (long k = 1; k <= 3; ++k) {
        vesk::TrialRecord r;
        r.shot = false;
        r.seed = 5;
        r.trial = k;
        // Trial 2 reached on both sides and trial 1 timed out on both; trial 3 drops out through
        // the velocity changed below. That leaves one pair both reached and one neither.
        r.outcome = k == 2 ? vesk::TRIAL_REACHED : vesk::TRIAL_TIMEOUT;
        r.cycles = 12;
        r.ball_start_x = 1.0;
        r.ball_start_y = 2.0;
        r.ball_start_vx = 0.5;
        p.a.push_back(r);
        p.b.push_back(r);
    }
    p.b[2].ball_start_vx = 0.6;
    const ToolRun r = compare(p);
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_TRUE(hasLine(r.out,
                        "pairs: 2 by seed and trial; left out: 1 whose start differs, 0 only in A, "
                        "0 only in B, 0 unfinished"))
        << r.out;
    EXPECT_TRUE(hasLine(r.out,
                        "not paired: seed 5 trial 3: the start differs (A: ball 1.00,2.00 velocity "
                        "0.50,0.00; B: ball 1.00,2.00 velocity 0.60,0.00)"))
        << r.out;
    EXPECT_TRUE(hasLine(r.out, "paired counts: both reached 1, only A 0, only B 0, neither 1"));
}

// The help ends with how to compare, as it stands.
TEST_F(CompareReportTest, HelpSaysHowToCompare) {
    // Only the tail of the help is compared, so the text above it can change without breaking this
    // test.
    const ToolRun r = run("--help");
    EXPECT_EQ(0, r.status);
    const std::string tail =
        "Usage: drill_report --compare [--names A,B] FILE... -- FILE... [-o OUTPUT.svg]\n"
        "Compares two players over the same seeded trials: A's files before --, B's\n"
        "after it (default names A and B, picture drill_compare.svg); --max-line, --x and\n"
        "--place as above.\n";
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(tail, r.out.substr(r.out.size() - tail.size()));
}

TEST_F(CompareReportTest, NoPairIsNothingToCompare) {
    // All of B's records get seed 4, so no record of A finds a partner. The run exits with status
    // 1 and writes no picture; access returns non-zero when the file is missing.
    TwoPlayers p = pairsOf(2, 1, 1, 1);
    for (vesk::TrialRecord & r : p.b) r.seed = 4;
    const ToolRun r = compare(p);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(
        "compare: A 5 records from 1 file, B 5 records from 1 file\n"
        "pairs: 0 by seed and trial; left out: 0 whose shot differs, 5 only in A, 5 only in B, 0 "
        "unfinished\n"
        "verdict: nothing to compare: no trial of A faced the same shot as one of B\n",
        r.out);
    EXPECT_NE(0, ::access(path("c.svg").c_str(), F_OK));
}

TEST_F(CompareReportTest, ASideWithoutRecordsIsRefusedInOneLine) {
    TwoPlayers p = pairsOf(2, 0, 0, 0);
    p.b.clear();
    const ToolRun r = compare(p, "--names old,new");
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(
        "***ERROR*** b.jsonl:0: empty file\ndrill_report: no trial records of new to compare\n",
        r.err);
    EXPECT_EQ("", r.out);
}

// One adaptive run of `trials` against `player`, as the trainer writes it.
std::vector<vesk::TrialRecord> adaptiveRun(vesk::SimulatedPlayer & player, long long seed,
                                           int trials) {
    // The estimator's range of 2 to 3 matches the shot limits that shotOf writes. Each trial takes
    // its speed from the estimator and its outcome from the simulated player, then updates the
    // estimator before the next speed is chosen. writeEstimate runs after the update, so each
    // record carries an estimate that includes its own outcome.
    vesk::PsiEstimator psi(2.0, 3.0);
    std::vector<vesk::TrialRecord> records;
    for (int t = 1; t <= trials; ++t) {
        const double speed = psi.nextStimulus();
        const bool reached = player.reaches(speed);
        // Both players in a test share a seed and trial numbers, so their placements agree. Their
        // speeds still follow their own outcomes, which is why the tool must not pair them.
        vesk::TrialRecord r = shotOf(seed, t, reached, 12);
        r.shot_speed = speed;
        r.adaptive = true;
        r.adapt_speed = speed;
        psi.update(speed, reached);
        vesk::ThresholdFit::writeEstimate(psi, &r);
        records.push_back(r);
    }
    return records;
}

std::string twoDecimals(double value) {
    char text[32];
    // Same %.2f rounding as printf uses; 32 bytes is ample for the thresholds written here.
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Refits the run with the same ThresholdFit, so the test checks that the tool prints that fit
// rather than fixed numbers that depend on the simulated players' draws.
std::string thresholdLine(const std::string & name, const std::vector<vesk::TrialRecord> & run) {
    vesk::ThresholdFit fit;
    fit.fit(run);
    return "threshold " + name + ": " + twoDecimals(fit.threshold()) + " (95 % interval " +
           twoDecimals(fit.thresholdLow()) + " to " + twoDecimals(fit.thresholdHigh()) + ") over " +
           std::to_string(fit.trials()) + " trials";
}

// A player whose true threshold is 2.3 against one whose is 2.7: B's is the
// higher, and with A and B swapped, the lower.
TEST_F(CompareReportTest, AdaptiveRunsCompareTheirThresholds) {
    vesk::SimulatedPlayer slow(2.3, 12.0, 81);
    vesk::SimulatedPlayer quick(2.7, 12.0, 82);
    TwoPlayers p;
    p.a = adaptiveRun(slow, 31, 60);
    p.b = adaptiveRun(quick, 31, 60);
    const ToolRun r = compare(p, "--names slow,quick");
    ASSERT_EQ(0, r.status) << r.err;
    const std::vector<std::string> lines = linesOf(r.out);
    ASSERT_LE(6u, lines.size()) << r.out;
    EXPECT_EQ(
        "adaptive runs: trials are not paired (each run chose its speeds from its own outcomes)",
        lines[1]);
    EXPECT_EQ(thresholdLine("slow", p.a), lines[2]);
    EXPECT_EQ(thresholdLine("quick", p.b), lines[3]);
    // "+0." bounds the printed difference between 0 and 1; the true thresholds differ by 0.4.
    EXPECT_EQ(0u, lines[4].find("difference quick - slow: +0.")) << lines[4];
    EXPECT_NE(std::string::npos, lines[4].find("; P(quick higher) > 0.99")) << lines[4];
    const std::string verdict = lineStarting(r.out, "verdict: ");
    EXPECT_EQ(0u, verdict.find("verdict: quick's reach threshold is 0.")) << verdict;
    EXPECT_NE(std::string::npos, verdict.find(" higher than slow's (95 % interval 0.")) << verdict;
    EXPECT_NE(std::string::npos, verdict.find(", 60 and 60 trials")) << verdict;

    // Reuses the files written by compare above, with the sides and names swapped, and writes to
    // d.svg so c.svg is left as it is.
    const ToolRun swapped = run("--compare --names quick,slow b.jsonl -- a.jsonl -o d.svg");
    ASSERT_EQ(0, swapped.status) << swapped.err;
    const std::string mirror = lineStarting(swapped.out, "verdict: ");
    EXPECT_EQ(0u, mirror.find("verdict: slow's reach threshold is 0.")) << mirror;
    EXPECT_NE(std::string::npos, mirror.find(" lower than quick's (95 % interval 0.")) << mirror;
    EXPECT_NE("", lineStarting(swapped.out, "difference slow - quick: -0."));
}

TEST_F(CompareReportTest, AdaptiveRunsAgainstFixedOnesAreRefused) {
    vesk::SimulatedPlayer player(2.5, 12.0, 83);
    TwoPlayers p;
    p.a = pairsOf(3, 0, 0, 3).a;
    // A's records come from fixed speeds and B's from an adaptive run; the refusal comes before
    // any picture is written.
    p.b = adaptiveRun(player, 3, 6);
    const ToolRun r = compare(p);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(
        "drill_report: B's runs adapted their shot speeds and A's did not: an adaptive run cannot "
        "be compared with a fixed one\n",
        r.err);
    EXPECT_EQ("", r.out);
    EXPECT_NE(0, ::access(path("c.svg").c_str(), F_OK));
}

TEST_F(CompareReportTest, AnOutputThatIsAnInputIsRefusedBeforeReading) {
    const TwoPlayers p = pairsOf(3, 1, 1, 3);
    writeRecords(path("a.jsonl"), p.a);
    writeRecords(path("b.jsonl"), p.b);
    const std::string before = readFile(path("b.jsonl"));
    // "./b.jsonl" and "b.jsonl" are different strings for the same file, so a plain string
    // comparison would miss the clash. The file must come out byte for byte unchanged.
    const ToolRun r = run("--compare a.jsonl -- b.jsonl -o ./b.jsonl");
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("drill_report: the output ./b.jsonl is the input b.jsonl; choose another -o\n",
              r.err);
    EXPECT_EQ("", r.out);
    EXPECT_EQ(before, readFile(path("b.jsonl")));
}

// Counts elements of the given name whose title begins with title_start; each bool adds 0 or 1.
int countStarting(const std::vector<Element> & elements, const std::string & name,
                  const std::string & title_start) {
    int n = 0;
    for (const Element & e : elements) {
        n += e.name == name && e.title.compare(0, title_start.size(), title_start) == 0;
    }
    return n;
}

// Names with markup in them, and the default picture's name: the document
// parses, names both players, draws both players' bars, and puts each
// discordant pair on the placement circle in its player's colour, inside
// the chart, named by seed and trial.
TEST_F(CompareReportTest, PictureDrawsBothPlayersSideBySide) {
    // 6 both, 2 only A, 5 only B and 4 neither give 17 trials; trial 7 is the first only-A pair.
    // Without -o the picture goes to drill_compare.svg.
    const TwoPlayers p = pairsOf(6, 2, 5, 4);
    writeRecords(path("a.jsonl"), p.a);
    writeRecords(path("b.jsonl"), p.b);
    // The shell's single quotes pass <, & and " through unchanged. The parsed title must show them
    // unescaped, so they were escaped in the file.
    const ToolRun r = run("--compare --names 'old<1>,new&\"2\"' a.jsonl -- b.jsonl");
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_TRUE(hasLine(r.out, "report: drill_compare.svg")) << r.out;
    std::vector<Element> elements;
    ASSERT_NO_THROW(elements = elementsOf(readFile(path("drill_compare.svg"))));

    bool titled = false;
    for (const Element & e : elements) {
        titled = titled || (e.name == "text" && e.text == "Comparison: old<1> against new&\"2\"");
    }
    EXPECT_TRUE(titled);
    EXPECT_LT(0, countStarting(elements, "rect", "old<1>, 2"));
    EXPECT_LT(0, countStarting(elements, "rect", "new&\"2\", 2"));

    // The placement chart is the first frame drawn.
    const Element * frame = nullptr;
    // Only the first matching rect is kept.
    for (const Element & e : elements) {
        if (!frame && e.name == "rect" && e.attributes.count("stroke") &&
            e.attributes.at("stroke") == "#333333") {
            frame = &e;
        }
    }
    ASSERT_NE(nullptr, frame);
    std::map<std::string, int> dots;
    for (const Element & e : elements) {
        // Only dots titled by seed and trial count; each must lie within the frame's rectangle.
        if (e.name != "circle" || e.title.compare(0, 7, "seed 3,") != 0) continue;
        EXPECT_GE(e.at("cx"), frame->at("x"));
        EXPECT_LE(e.at("cx"), frame->at("x") + frame->at("width"));
        EXPECT_GE(e.at("cy"), frame->at("y"));
        EXPECT_LE(e.at("cy"), frame->at("y") + frame->at("height"));
        // A title reads "seed 3, trial 7: only old<1> reached; ...". The text after the first ": "
        // and up to the ';' is the pair's kind, and it is keyed together with the fill colour.
        const std::string who = e.title.substr(e.title.find(": ") + 2);
        ++dots[who.substr(0, who.find(';')) + " " + e.attributes.at("fill")];
    }
    // A's colour marks only-A pairs, B's colour only-B pairs, and each count matches pairsOf's.
    EXPECT_EQ(2, (dots["only old<1> reached #1f77b4"]));
    EXPECT_EQ(5, (dots["only new&\"2\" reached #ff7f0e"]));
    EXPECT_EQ(6, (dots["both reached #2ca02c"]));
    EXPECT_EQ(4, (dots["neither reached #7f7f7f"]));
    EXPECT_EQ(1, countStarting(elements, "circle",
                               "seed 3, trial 7: only old<1> reached; old<1>: reached after 20 "
                               "cycles; new&\"2\": timeout after 25 cycles"));
}

// B's runs differ in their cycle limit and have long file names: the
// warning, as on standard error after B's name, is drawn at the body's size
// in lines inside the picture, above the charts.
TEST_F(CompareReportTest, ALongWarningIsWrappedAboveTheCharts) {
    // Of B's 17 records, the last 9 (from index 8) get a cycle limit of 40 against 25, which is
    // what triggers B's warning.
    TwoPlayers p = pairsOf(6, 2, 5, 4);
    const std::string first =
        "b_the_first_half_of_the_runs_of_the_new_player_with_a_long_name.jsonl";
    const std::string second =
        "b_the_second_half_of_the_runs_of_the_new_player_with_a_long_name.jsonl";
    const std::size_t half = p.b.size() / 2;
    for (std::size_t i = half; i < p.b.size(); ++i) p.b[i].trial_cycles = 40;
    writeRecords(path("a.jsonl"), p.a);
    writeRecords(path(first), {p.b.begin(), p.b.begin() + half});
    writeRecords(path(second), {p.b.begin() + half, p.b.end()});
    const ToolRun r = run("--compare a.jsonl -- " + first + " " + second + " -o c.svg");
    ASSERT_EQ(0, r.status) << r.err;
    const std::string warning = lineStarting(r.err, "drill_report: B: warning: ");
    ASSERT_FALSE(warning.empty()) << r.err;
    const std::vector<Element> elements = elementsOf(readFile(path("c.svg")));
    std::string drawn;
    double lowest = 0.0;
    std::size_t lines = 0;
    for (const Element & e : elements) {
        // The warning lines are the text elements filled #b00000 that carry a font weight.
        if (e.name != "text" || !e.attributes.count("fill") ||
            e.attributes.at("fill") != "#b00000" || !e.attributes.count("font-weight")) {
            continue;
        }
        // The check treats x as the line's centre. With the estimated width, each line must fit
        // within 0 to 1000 and be at least body size.
        const double half_width =
            drill_report::SvgCanvas::estimatedWidth(e.text, e.at("font-size")) / 2;
        EXPECT_GE(e.at("x") - half_width, 0.0) << e.text;
        EXPECT_LE(e.at("x") + half_width, 1000.0) << e.text;
        EXPECT_GE(e.at("font-size"), drill_report::SvgCanvas::BODY_SIZE) << e.text;
        drawn += (drawn.empty() ? "" : " ") + e.text;
        lowest = std::max(lowest, e.at("y"));
        ++lines;
    }
    EXPECT_LE(2u, lines);
    // Joining the drawn lines with single spaces must give back the warning without its
    // "drill_report: " prefix, so the wrapping loses and adds no words.
    EXPECT_EQ(warning.substr(std::string("drill_report: ").size()), drawn);
    for (const Element & e : elements) {
        if (e.name == "rect" && e.attributes.count("stroke") &&
            e.attributes.at("stroke") == "#333333") {
            // Every frame's top must lie more than 30 below the lowest warning line.
            EXPECT_GT(e.at("y") - 30, lowest);
        }
    }
}

TEST_F(CompareReportTest, AdaptivePictureDrawsBothFittedCurves) {
    vesk::SimulatedPlayer slow(2.3, 12.0, 84);
    vesk::SimulatedPlayer quick(2.7, 12.0, 85);
    TwoPlayers p;
    p.a = adaptiveRun(slow, 41, 40);
    p.b = adaptiveRun(quick, 41, 40);
    ASSERT_EQ(0, compare(p).status);
    std::vector<Element> elements;
    ASSERT_NO_THROW(elements = elementsOf(readFile(path("c.svg"))));
    std::map<std::string, int> curves;
    // Each player's fitted curve is a polyline stroked in its colour, and its band a polygon
    // filled with it; exactly one of each is expected per colour.
    for (const Element & e : elements) {
        if (e.name == "polyline") ++curves[e.attributes.at("stroke")];
        if (e.name == "polygon") ++curves["band " + e.attributes.at("fill")];
    }
    EXPECT_EQ(1, curves["#1f77b4"]);
    EXPECT_EQ(1, curves["#ff7f0e"]);
    EXPECT_EQ(1, curves["band #1f77b4"]);
    EXPECT_EQ(1, curves["band #ff7f0e"]);
}

// What the command line refuses, each in one line with status 1.
struct Refused {
    const char * label;
    const char * args;
    const char * error;
};

class CompareRefusedTest : public CompareReportTest,
                           public ::testing::WithParamInterface<Refused> {};

TEST_P(CompareRefusedTest, RefusedInOneLine) {
    // Both files exist and hold records, so each refusal here comes from the arguments.
    const TwoPlayers p = pairsOf(1, 1, 1, 1);
    writeRecords(path("a.jsonl"), p.a);
    writeRecords(path("b.jsonl"), p.b);
    const Refused & c = GetParam();
    const ToolRun r = run(c.args);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(std::string("drill_report: ") + c.error + "\n", r.err);
    EXPECT_EQ("", r.out);
}

// Shared by five cases below: three names, an empty name, the same name twice, a name of 26 + 7 =
// 33 characters, and a tab put into the first name by the shell's printf.
const char * const BAD_NAMES =
    "--names needs two different names A,B of 1 to 32 printable characters, no comma";

INSTANTIATE_TEST_SUITE_P(
    CommandLine, CompareRefusedTest,
    ::testing::Values(
        Refused{"no_separator", "--compare a.jsonl b.jsonl",
                "--compare needs A's files, then --, then B's files"},
        Refused{"nothing_after_separator", "--compare a.jsonl --",
                "--compare needs A's files, then --, then B's files"},
        Refused{"nothing_before_separator", "--compare -- b.jsonl",
                "--compare needs A's files, then --, then B's files"},
        Refused{"names_without_compare", "--names x,y a.jsonl", "--names goes with --compare"},
        Refused{"three_names", "--compare --names x,y,z a.jsonl -- b.jsonl", BAD_NAMES},
        Refused{"empty_name", "--compare --names x, a.jsonl -- b.jsonl", BAD_NAMES},
        Refused{"same_names", "--compare --names x,x a.jsonl -- b.jsonl", BAD_NAMES},
        Refused{"name_of_33",
                "--compare --names x,abcdefghijklmnopqrstuvwxyzabcdefg a.jsonl -- "
                "b.jsonl",
                BAD_NAMES},
        Refused{"control_character", "--compare --names \"$(printf 'x\\ty,z')\" a.jsonl -- b.jsonl",
                BAD_NAMES},
        Refused{"unknown_number", "--compare --x nothing a.jsonl -- b.jsonl",
                "no record has a number named \"nothing\""}),
    [](const ::testing::TestParamInfo<Refused> & info) { return info.param.label; });

}  // namespace
