/*
 * Checks wilsonInterval against known 95 % bounds, and the summary that tallies trial records by
 * outcome and prints a report. Records go in through add; print's output is compared byte for
 * byte, so line order, wording and the decimals shown are all held fixed here. TRIAL_NONE records
 * are ignored, unfinished ones are counted but enter no rate, and adaptive records add a fitted
 * threshold, slope and a table of speed bands.
 */
#include "vesk/trial/trial_summary.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace vesk {
namespace {

TEST(WilsonIntervalTest, KnownIntervals) {
    // Published 95 % Wilson intervals.
    struct Case {
        long k, n;
        double lower, upper;
    };
    // Cases include k = 0 and k = n, where one bound is exactly 0 or 1; the tolerance 5e-5 matches
    // bounds given to four decimals.
    const Case cases[] = {
        {12, 20, 0.3866, 0.7812}, {1, 5, 0.0362, 0.6245},    {0, 10, 0.0, 0.2775},
        {10, 10, 0.7225, 1.0},    {50, 100, 0.4038, 0.5962},
    };
    for (const Case & c : cases) {
        const WilsonInterval ci = wilsonInterval(c.k, c.n);
        EXPECT_NEAR(c.lower, ci.lower, 5e-5) << c.k << "/" << c.n;
        EXPECT_NEAR(c.upper, ci.upper, 5e-5) << c.k << "/" << c.n;
    }
    // With no trials the interval spans all of 0 to 1.
    const WilsonInterval none = wilsonInterval(0, 0);
    EXPECT_EQ(0.0, none.lower);
    EXPECT_EQ(1.0, none.upper);
}

TrialRecord record(TrialOutcome outcome, long cycles) {
    TrialRecord r;
    r.outcome = outcome;
    r.cycles = cycles;
    return r;
}

TEST(TrialSummaryTest, CountsSharesAndCyclesToReach) {
    TrialSummary summary;
    // The reached trials' cycles sort to 10, 20, 30, 41: median (20 + 30) / 2 = 25 and mean 101 /
    // 4 = 25.25, printed as 25.2 with one decimal. The cycles of the intercepted and timed-out
    // trials enter neither.
    for (long cycles : {30, 10, 20, 41}) summary.add(record(TRIAL_REACHED, cycles));
    summary.add(record(TRIAL_INTERCEPTED, 5));
    summary.add(record(TRIAL_TIMEOUT, 60));
    summary.add(record(TRIAL_UNFINISHED, 3));
    summary.add(record(TRIAL_NONE, 3));  // not a trial that ended: ignored

    // 6 = 4 reached + 1 intercepted + 1 timeout; the unfinished and TRIAL_NONE records are not
    // counted as ended, so the reach rate is 4 / 6, printed 66.7 %.
    EXPECT_EQ(6, summary.ended());
    EXPECT_EQ(4, summary.count(TRIAL_REACHED));
    EXPECT_EQ(1, summary.count(TRIAL_UNFINISHED));
    EXPECT_DOUBLE_EQ(4.0 / 6.0, summary.reachRate());
    EXPECT_DOUBLE_EQ(25.0, summary.medianCyclesToReach());
    EXPECT_DOUBLE_EQ(25.25, summary.meanCyclesToReach());

    std::ostringstream os;
    summary.print(os);
    EXPECT_EQ(
        "drill summary:\n"
        "  trials ended: 6\n"
        "  reached: 4 (66.7 %)\n"
        "  intercepted: 1 (16.7 %)\n"
        "  timeout: 1 (16.7 %)\n"
        "  out: 0 (0.0 %)\n"
        "  unfinished: 1 (in no rate)\n"
        "  reach rate of player 1: 66.7 % (95 % Wilson interval 30.0 % to 90.3 %)\n"
        "  cycles to reach: median 25.0, mean 25.2\n",
        os.str());
}

// With nothing ended every share prints 0.0 %, the interval is the 0-to-1 one of wilsonInterval(0,
// 0), and the cycles line says none reached.
TEST(TrialSummaryTest, NothingEnded) {
    TrialSummary summary;
    summary.add(record(TRIAL_UNFINISHED, 3));
    std::ostringstream os;
    summary.print(os);
    EXPECT_EQ(
        "drill summary:\n"
        "  trials ended: 0\n"
        "  reached: 0 (0.0 %)\n"
        "  intercepted: 0 (0.0 %)\n"
        "  timeout: 0 (0.0 %)\n"
        "  out: 0 (0.0 %)\n"
        "  unfinished: 1 (in no rate)\n"
        "  reach rate of player 1: 0.0 % (95 % Wilson interval 0.0 % to 100.0 %)\n"
        "  cycles to reach: none reached\n",
        os.str());
}

// The threshold printed is fitted over the adaptive trials, whatever the
// records' own estimates say.
TEST(TrialSummaryTest, AdaptiveRunEndsWithTheFitOverItsTrials) {
    TrialSummary summary;
    TrialRecord first = record(TRIAL_REACHED, 12);
    first.adaptive = true;
    first.adapt_speed = 2.3;
    first.shot_speed_min = 2.0;
    first.shot_speed_max = 3.0;
    first.threshold = 2.5;
    first.threshold_low = 2.0;
    first.threshold_high = 3.0;
    first.slope = 8.0;
    TrialRecord second = record(TRIAL_TIMEOUT, 40);
    second.adaptive = true;
    second.adapt_speed = 2.6;
    second.shot_speed_min = 2.0;
    second.shot_speed_max = 3.0;
    second.threshold = 2.4321;
    second.threshold_low = 2.3333;
    second.threshold_high = 2.5174;
    second.slope = 17.26;
    summary.add(first);
    summary.add(second);
    // latestAdaptive gives the last record added, with its own threshold 2.4321; the printed 2.51
    // matches neither record's estimate, being fitted over both trials.
    ASSERT_TRUE(summary.adaptive());
    EXPECT_EQ(2.4321, summary.latestAdaptive().threshold);

    std::ostringstream os;
    summary.print(os);
    // Each trial falls in a speed band by its adapt_speed: 2.3 in 2.20 to 2.40, reached, and 2.6
    // in 2.60 to 2.80, not reached, giving two bands with 1 of 1 and 0 of 1.
    EXPECT_EQ(
        "drill summary:\n"
        "  trials ended: 2\n"
        "  reached: 1 (50.0 %)\n"
        "  intercepted: 0 (0.0 %)\n"
        "  timeout: 1 (50.0 %)\n"
        "  out: 0 (0.0 %)\n"
        "  unfinished: 0 (in no rate)\n"
        "  reach rate of player 1: 50.0 % (95 % Wilson interval 9.5 % to 90.5 %)\n"
        "  cycles to reach: median 12.0, mean 12.0\n"
        "  shot speed range: 2.00 to 3.00 m/cycle\n"
        "  reach threshold of player 1: 2.51 m/cycle (95 % interval 2.08 to 2.96, width 0.88)\n"
        "  slope: 27.4 per m/cycle\n"
        "  reach of the slowest balls (ceiling): 77.6 %\n"
        "  warning: threshold above the tested range (2.00 to 3.00): widen it with "
        "--shot_speed_max\n"
        "  observed against predicted reach over 2 trials (deviance 1.57 on 2 speed bands, "
        "p = 0.46):\n"
        "    2.20 to 2.40: 1 of 1 reached (100.0 %), predicted 62.1 %\n"
        "    2.60 to 2.80: 0 of 1 reached (0.0 %), predicted 26.6 %\n",
        os.str());
}

// The type in force and the speed range come after the cycles to reach; a
// merged set that mixes them says so.
TEST(TrialSummaryTest, StatesTheTypeInForceAndTheSpeedRange) {
    struct Case {
        const char * second_source;
        double second_max;
        const char * lines;
    };
    // When source and range match, the type and range lines carry no note; with an estimated
    // source and a top speed of 2.5 on the second record, the type line adds that other types came
    // earlier and the range line says it differs, still printing 2.00 to 3.00. Kickable area
    // 1.13925 shows as 1.139.
    const Case cases[] = {
        {"set", 3.0,
         "  player type of player 1: 3 (set), kickable area 1.139 m\n"
         "  shot speed range: 2.00 to 3.00 m/cycle\n"},
        {"estimated", 2.5,
         "  player type of player 1: 3 (estimated), kickable area 1.139 m; other types in "
         "earlier trials\n"
         "  shot speed range: 2.00 to 3.00 m/cycle (differs between trials)\n"},
    };
    for (const Case & c : cases) {
        TrialSummary summary;
        TrialRecord first = record(TRIAL_REACHED, 12);
        first.player_type = 3;
        first.player_type_source = "set";
        first.kickable_area = 1.13925;
        first.shot_speed_min = 2.0;
        first.shot_speed_max = 3.0;
        // The second record copies the first except for outcome, type source and top speed, so any
        // note in the output comes from the last two.
        TrialRecord second = first;
        second.outcome = TRIAL_TIMEOUT;
        second.player_type_source = c.second_source;
        second.shot_speed_max = c.second_max;
        summary.add(first);
        summary.add(second);
        std::ostringstream os;
        summary.print(os);
        EXPECT_EQ(std::string("drill summary:\n"
                              "  trials ended: 2\n"
                              "  reached: 1 (50.0 %)\n"
                              "  intercepted: 0 (0.0 %)\n"
                              "  timeout: 1 (50.0 %)\n"
                              "  out: 0 (0.0 %)\n"
                              "  unfinished: 0 (in no rate)\n"
                              "  reach rate of player 1: 50.0 % (95 % Wilson interval 9.5 % to "
                              "90.5 %)\n"
                              "  cycles to reach: median 12.0, mean 12.0\n") +
                      c.lines,
                  os.str());
    }
}

}  // namespace
}  // namespace vesk
