#include "vesk/trial/threshold_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/trial/simulated_player.h"
#include "vesk/trial/trial_summary.h"

namespace vesk {

namespace {

const double SPEED_MIN = 2.0;
const double SPEED_MAX = 3.0;

// One adaptive run of `trials` against `player`, its records written as the
// trainer writes them: the speed chosen, the outcome, the estimate after it.
std::vector<TrialRecord> adaptiveRun(SimulatedPlayer & player, int trials) {
    PsiEstimator psi(SPEED_MIN, SPEED_MAX);
    std::vector<TrialRecord> records;
    for (int t = 1; t <= trials; ++t) {
        TrialRecord r;
        r.trial = t;
        r.adapt_speed = psi.nextStimulus();
        r.shot_speed = r.adapt_speed;
        r.outcome = player.reaches(r.adapt_speed) ? TRIAL_REACHED : TRIAL_TIMEOUT;
        psi.update(r.adapt_speed, r.outcome == TRIAL_REACHED);
        ThresholdFit::writeEstimate(psi, &r);
        records.push_back(r);
    }
    return records;
}

TrialRecord adaptiveRecord(double speed, TrialOutcome outcome) {
    TrialRecord r;
    r.adaptive = true;
    r.adapt_speed = speed;
    r.shot_speed = speed;
    r.outcome = outcome;
    r.shot_speed_min = SPEED_MIN;
    r.shot_speed_max = SPEED_MAX;
    return r;
}

// The summary's lines from the one starting with `first` on.
std::string linesFrom(const TrialSummary & summary, const std::string & first) {
    std::ostringstream os;
    summary.print(os);
    const std::string text = os.str();
    const std::size_t at = text.find(first);
    return at == std::string::npos ? text : text.substr(at);
}

}  // namespace

TEST(ThresholdFitTest, NothingToFit) {
    ThresholdFit fit;
    fit.fit({});
    EXPECT_FALSE(fit.valid());
    EXPECT_EQ(0, fit.trials());
    EXPECT_TRUE(std::isnan(fit.reachProbability(2.5)));
    // Unfinished or not adaptive: nothing about the player.
    TrialRecord drawn = adaptiveRecord(2.5, TRIAL_REACHED);
    drawn.adaptive = false;
    fit.fit({adaptiveRecord(2.5, TRIAL_UNFINISHED), drawn});
    EXPECT_FALSE(fit.valid());
    EXPECT_TRUE(fit.bins().empty());
}

// Over one run's records the fit is that run's own last estimate, to the
// bit: same model, same range, same trials in the same order.
TEST(ThresholdFitTest, OneRunAgreesWithItsLastEstimate) {
    SimulatedPlayer player(2.45, 10.0, 31);
    const std::vector<TrialRecord> records = adaptiveRun(player, 40);
    const TrialRecord & last = records.back();
    ThresholdFit fit;
    fit.fit(records);
    ASSERT_TRUE(fit.valid());
    EXPECT_EQ(40, fit.trials());
    EXPECT_EQ(last.threshold, fit.threshold());
    EXPECT_EQ(last.threshold_low, fit.thresholdLow());
    EXPECT_EQ(last.threshold_high, fit.thresholdHigh());
    EXPECT_EQ(last.slope, fit.slope());
    EXPECT_EQ(last.ceiling, fit.ceiling());
    EXPECT_EQ(last.adapt_note, fit.note());
    EXPECT_EQ(SPEED_MIN, fit.speedMin());
    EXPECT_EQ(SPEED_MAX, fit.speedMax());
    EXPECT_EQ(SPEED_MIN, last.shot_speed_min);
    EXPECT_EQ(SPEED_MAX, last.shot_speed_max);
}

// The fit's posterior is the run's own estimator's, cell for cell.
TEST(ThresholdFitTest, PosteriorIsTheEstimators) {
    SimulatedPlayer player(2.6, 10.0, 33);
    const std::vector<TrialRecord> records = adaptiveRun(player, 30);
    PsiEstimator psi(SPEED_MIN, SPEED_MAX);
    for (const TrialRecord & r : records) psi.update(r.adapt_speed, r.outcome == TRIAL_REACHED);
    ThresholdFit fit;
    EXPECT_TRUE(fit.thresholdPosterior().empty());
    fit.fit(records);
    ASSERT_TRUE(fit.valid());
    EXPECT_EQ(psi.thresholdPosterior(), fit.thresholdPosterior());
    EXPECT_EQ(std::size_t(PsiGrid().thresholds), fit.thresholdPosterior().size());
}

// Two runs merged: one fit over all their trials, not the last record's
// estimate (which knows only the second run). Unfinished and drawn trials
// in between change nothing.
TEST(ThresholdFitTest, MergedRunsFitJointly) {
    SimulatedPlayer first_player(2.3, 10.0, 41);
    SimulatedPlayer second_player(2.3, 10.0, 42);
    std::vector<TrialRecord> merged = adaptiveRun(first_player, 30);
    TrialRecord drawn = adaptiveRecord(2.9, TRIAL_REACHED);
    drawn.adaptive = false;
    merged.push_back(drawn);
    merged.push_back(adaptiveRecord(2.9, TRIAL_UNFINISHED));
    const std::vector<TrialRecord> second = adaptiveRun(second_player, 30);
    merged.insert(merged.end(), second.begin(), second.end());

    PsiEstimator all(SPEED_MIN, SPEED_MAX);
    for (const TrialRecord & r : merged) {
        if (r.adaptive && r.outcome != TRIAL_UNFINISHED) {
            all.update(r.adapt_speed, r.outcome == TRIAL_REACHED);
        }
    }
    ThresholdFit fit;
    fit.fit(merged);
    ASSERT_TRUE(fit.valid());
    EXPECT_EQ(60, fit.trials());
    EXPECT_NE(second.back().threshold, fit.threshold());
    EXPECT_NE(second.back().threshold_high - second.back().threshold_low,
              fit.thresholdHigh() - fit.thresholdLow());
    EXPECT_EQ(all.thresholdEstimate(), fit.threshold());
    EXPECT_EQ(all.thresholdInterval().first, fit.thresholdLow());
    EXPECT_EQ(all.thresholdInterval().second, fit.thresholdHigh());
    EXPECT_EQ(all.slopeEstimate(), fit.slope());
    EXPECT_EQ(all.ceilingEstimate(), fit.ceiling());
    // Twice the trials of one player: narrower than either run alone.
    EXPECT_LT(fit.thresholdHigh() - fit.thresholdLow(),
              second.back().threshold_high - second.back().threshold_low);
}

// Older files hold no range: 2.0 up to 3.0, or up to a faster speed tested.
TEST(ThresholdFitTest, RangeOfOlderFiles) {
    TrialRecord slow = adaptiveRecord(2.2, TRIAL_REACHED);
    slow.shot_speed_min = -1.0;
    slow.shot_speed_max = -1.0;
    TrialRecord fast = slow;
    fast.adapt_speed = 3.4;
    fast.outcome = TRIAL_TIMEOUT;
    ThresholdFit fit;
    fit.fit({slow});
    EXPECT_EQ(2.0, fit.speedMin());
    EXPECT_EQ(3.0, fit.speedMax());
    fit.fit({slow, fast});
    EXPECT_EQ(3.4, fit.speedMax());
    EXPECT_EQ(2.2, fit.testedMin());
    EXPECT_EQ(3.4, fit.testedMax());
    // A maximum of 0 stands for "the server's": no range either.
    TrialRecord server_max = slow;
    server_max.shot_speed_min = 2.0;
    server_max.shot_speed_max = 0.0;
    fit.fit({server_max});
    EXPECT_EQ(3.0, fit.speedMax());
}

// Players whose threshold the range cannot show: the estimate says so in
// words, in every record and in the fit, and the precision stop never ends
// the run, however generous the precision.
TEST(ThresholdFitTest, PlayersBeyondTheRangeAreNamedAndNeverStop) {
    struct Case {
        const char * name;
        SimulatedPlayer player;
        const char * note;  // how the final note starts, or a part of it
    };
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        Case cases[] = {
            // Below the range or anywhere in it: either way a low ceiling.
            {"flat 5 %", SimulatedPlayer::flat(0.05, seed),
             "; reach below 50 % even of the slowest balls (ceiling "},
            {"flat 45 %", SimulatedPlayer::flat(0.45, seed),
             "threshold above the tested range (2.00 to 3.00): widen it with --shot_speed_max"},
            {"threshold 1.6", SimulatedPlayer(1.6, 10.0, seed),
             "threshold below the tested range (2.00 to 3.00): widen it with --shot_speed_min"},
            {"threshold 3.4", SimulatedPlayer(3.4, 10.0, seed),
             "threshold above the tested range (2.00 to 3.00): widen it with --shot_speed_max"},
        };
        for (Case & c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            PsiEstimator psi(SPEED_MIN, SPEED_MAX);
            TrialRecord r;
            for (int t = 0; t < 150; ++t) {
                const double speed = psi.nextStimulus();
                psi.update(speed, c.player.reaches(speed));
                EXPECT_FALSE(ThresholdFit::preciseEnough(psi, 1.0)) << "trial " << t + 1;
            }
            ThresholdFit::writeEstimate(psi, &r);
            const std::size_t at = r.adapt_note.find(c.note);
            EXPECT_TRUE(at == 0 || (c.note[0] == ';' && at != std::string::npos)) << r.adapt_note;
        }
    }
}

// A player the range does show: the precision stop comes once the interval
// is narrow enough, not before MIN_STOP_TRIALS, and the interval then holds
// the truth.
TEST(ThresholdFitTest, PlayerInsideTheRangeStopsOnPrecision) {
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        PsiEstimator psi(SPEED_MIN, SPEED_MAX);
        SimulatedPlayer player(2.45, 10.0, 60 + seed);
        int stop = 0;
        for (int t = 1; t <= 300 && stop == 0; ++t) {
            const double speed = psi.nextStimulus();
            psi.update(speed, player.reaches(speed));
            stop = ThresholdFit::preciseEnough(psi, 0.3) ? t : 0;
        }
        ASSERT_GE(stop, ThresholdFit::MIN_STOP_TRIALS) << seed;
        const auto interval = psi.thresholdInterval();
        EXPECT_LE(interval.second - interval.first, 0.3);
        EXPECT_LE(interval.first, 2.45) << seed;
        EXPECT_GE(interval.second, 2.45) << seed;
        EXPECT_EQ("", ThresholdFit::limitNote(psi));
    }
}

// A narrow interval is not enough: both outcomes must have been seen.
TEST(ThresholdFitTest, PrecisionStopNeedsBothOutcomes) {
    PsiGrid grid;
    PsiEstimator psi(SPEED_MIN, SPEED_MAX, grid);
    for (int t = 0; t < 40; ++t) psi.update(2.5, false);
    EXPECT_EQ(0, psi.successes());
    EXPECT_FALSE(ThresholdFit::preciseEnough(psi, 10.0));
    psi.update(2.0, true);
    EXPECT_EQ(1, psi.successes());
    EXPECT_EQ(40, psi.failures());
}

// Observed against predicted per band, counted from the records by hand,
// and the warning when the model cannot follow the player: one who reaches
// only the fast balls.
TEST(ThresholdFitTest, GoodnessOfFit) {
    struct Case {
        const char * name;
        bool reaches_slow;
        bool fits;
    };
    for (const Case & c :
         {Case{"reaches slow balls", true, true}, Case{"reaches fast balls only", false, false}}) {
        SCOPED_TRACE(c.name);
        std::vector<TrialRecord> records;
        long counted[ThresholdFit::FIT_BANDS] = {};
        long reached[ThresholdFit::FIT_BANDS] = {};
        for (int t = 0; t < 100; ++t) {
            const double speed = 2.005 + 0.01 * ((t * 37) % 100);
            const bool slow = speed < 2.5;
            const bool reach = (slow == c.reaches_slow) ? t % 10 != 0 : t % 10 == 0;
            records.push_back(adaptiveRecord(speed, reach ? TRIAL_REACHED : TRIAL_OUT));
            const int band = static_cast<int>((speed - 2.0) / 0.2);
            ++counted[band];
            reached[band] += reach ? 1 : 0;
        }
        ThresholdFit fit;
        fit.fit(records);
        ASSERT_EQ(5u, fit.bins().size());
        for (int b = 0; b < ThresholdFit::FIT_BANDS; ++b) {
            const ThresholdFit::Bin & bin = fit.bins()[b];
            EXPECT_NEAR(2.0 + 0.2 * b, bin.speed_low, 1e-12);
            EXPECT_NEAR(2.2 + 0.2 * b, bin.speed_high, 1e-12);
            EXPECT_EQ(counted[b], bin.trials) << b;
            EXPECT_EQ(reached[b], bin.reached) << b;
            EXPECT_GT(bin.predicted, 0.0);
            EXPECT_LT(bin.predicted, 1.0);
        }
        EXPECT_EQ(c.fits, fit.fitsData()) << fit.deviance() << ' ' << fit.fitChance();
    }
}

// The summary's adaptive lines come from the joint fit over the records,
// and say in words what the estimate cannot tell.
TEST(ThresholdFitTest, SummaryLines) {
    TrialSummary summary;
    const double speeds[] = {2.5, 2.27, 2.17, 2.3, 2.43, 2.63, 2.57, 2.7, 2.03, 2.13};
    const TrialOutcome outcomes[] = {TRIAL_TIMEOUT, TRIAL_TIMEOUT, TRIAL_REACHED, TRIAL_REACHED,
                                     TRIAL_REACHED, TRIAL_TIMEOUT, TRIAL_REACHED, TRIAL_TIMEOUT,
                                     TRIAL_REACHED, TRIAL_OUT};
    for (int i = 0; i < 10; ++i) {
        TrialRecord r = adaptiveRecord(speeds[i], outcomes[i]);
        // The last record's own estimate must not be what is printed.
        r.threshold = 2.9;
        summary.add(r);
    }
    EXPECT_EQ(
        "  reach threshold of player 1: 2.58 m/cycle (95 % interval 2.13 to 2.97, width 0.84)\n"
        "  slope: 17.4 per m/cycle\n"
        "  reach of the slowest balls (ceiling): 73.2 %\n"
        "  warning: threshold above the tested range (2.00 to 3.00): widen it with "
        "--shot_speed_max\n"
        "  observed against predicted reach over 10 trials (deviance 2.00 on 4 speed bands, "
        "p = 0.74):\n"
        "    2.00 to 2.20: 2 of 3 reached (66.7 %), predicted 63.0 %\n"
        "    2.20 to 2.40: 1 of 2 reached (50.0 %), predicted 57.8 %\n"
        "    2.40 to 2.60: 2 of 3 reached (66.7 %), predicted 45.7 %\n"
        "    2.60 to 2.80: 0 of 2 reached (0.0 %), predicted 29.5 %\n",
        linesFrom(summary, "  reach threshold"));

    // A player who never reaches anything: the limits in words.
    TrialSummary never;
    for (int i = 0; i < 30; ++i) {
        never.add(adaptiveRecord(2.0 + 0.1 * (i % 10), TRIAL_TIMEOUT));
    }
    const std::string lines = linesFrom(never, "  reach threshold");
    EXPECT_NE(std::string::npos,
              lines.find("\n  warning: threshold below the tested range (2.00 to 3.00): widen it "
                         "with --shot_speed_min; reach below 50 % even of the slowest balls "
                         "(ceiling "))
        << lines;

    TrialSummary unfinished;
    unfinished.add(adaptiveRecord(2.5, TRIAL_UNFINISHED));
    EXPECT_EQ("  reach threshold of player 1: not estimated (no adaptive trial ended)\n",
              linesFrom(unfinished, "  reach threshold"));
}

}  // namespace vesk
