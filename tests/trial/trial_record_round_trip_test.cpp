// Random records, absurd and non-finite measurements among them, written and
// read back: every line the writer makes is one the reader takes, and every
// field comes back as written or is named as left out.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "vesk/trial/trial_record_json.h"

namespace vesk {
namespace {

// Whether a drawn value is one a real run could measure; the test's own
// account, not the library's.
enum Draw { ABSENT, SOUND, ABSURD };

// Every helper draws from the one engine, seeded once, so a given seed always yields the same
// records; the order of the test's calls decides which draw lands in which field, and adding or
// moving a call changes every record after it.
class RandomRecord {
  public:
    explicit RandomRecord(unsigned seed) : M_engine(seed) {}

    double uniform(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(M_engine);
    }
    long long whole(long long low, long long high) {
        return std::uniform_int_distribution<long long>(low, high)(M_engine);
    }
    bool chance(double p) { return uniform(0.0, 1.0) < p; }

    // Mostly sound, sometimes absurd; `sign` -1 allows negative absurd values.
    Draw real(double low, double high, double * value, int sign = -1) {
        // Four draws in five are sound, taken from the field's own half-open range [low, high);
        // the fifth picks an absurd value instead.
        if (!chance(0.2)) {
            *value = uniform(low, high);
            return SOUND;
        }
        // Six entries, picked by whole(0, 5), among them infinity and NaN, which JSON has no
        // number for.
        static const double ABSURD_VALUES[] = {1e200,
                                               1e16,
                                               3e10,
                                               std::numeric_limits<double>::infinity(),
                                               std::numeric_limits<double>::quiet_NaN(),
                                               std::numeric_limits<double>::max()};
        *value = ABSURD_VALUES[whole(0, 5)];
        // With the default sign of -1, half the absurd values turn negative, giving -infinity and
        // -max; negating NaN still leaves NaN.
        if (sign < 0 && chance(0.5)) *value = -*value;
        return ABSURD;
    }
    // A field that may not apply: its mark is any negative value.
    Draw optionalReal(double low, double high, double * value) {
        // One in five is left out with -1.0; the rest go through real with sign 1, so an absurd
        // value is never negative and can't be taken for the left-out mark. Of all draws about 64
        // % are sound (0.8 × 0.8) and 16 % absurd.
        if (chance(0.2)) {
            *value = -1.0;
            return ABSENT;
        }
        return real(low, high, value, 1);
    }
    // Same four-in-five split as real; the absurd set holds both ends of long long, -1 and two
    // large counts, picked by whole(0, 4).
    Draw count(long long low, long long high, long long * value) {
        if (!chance(0.2)) {
            *value = whole(low, high);
            return SOUND;
        }
        static const long long ABSURD_VALUES[] = {LLONG_MAX, LLONG_MIN, -1, 1000000000LL,
                                                  1LL << 40};
        *value = ABSURD_VALUES[whole(0, 4)];
        return ABSURD;
    }

    // A name the trainer accepts: 1 to 15 letters, digits, '-' or '_'.
    std::string teamName() {
        static const std::string CHARS =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
        // Length 1 to 15, then each character is drawn with an inclusive index from 0 to
        // CHARS.size() - 1, so every one of the 64 characters can appear.
        std::string name(static_cast<std::size_t>(whole(1, 15)), 'x');
        for (char & c : name) c = CHARS[static_cast<std::size_t>(whole(0, CHARS.size() - 1))];
        return name;
    }

  private:
    std::mt19937 M_engine;
};

// One field to check: its JSON key, how it was drawn, and the written and read values as double,
// so counts and reals share one check.
struct Expectation {
    const char * name;
    Draw draw;
    double written;
    double read;
};

// ABSENT only requires the quoted key to be missing from the line; SOUND requires the reader to
// keep the field and return the written value with exact equality, no tolerance; ABSURD only
// requires the reader to report the field omitted, so its value is never compared.
void expectField(const Expectation & e, const TrialRecord & back, const std::string & line) {
    SCOPED_TRACE(std::string(e.name) + " in " + line);
    switch (e.draw) {
        case ABSENT:
            EXPECT_EQ(std::string::npos, line.find(std::string("\"") + e.name + "\""));
            break;
        case SOUND:
            EXPECT_FALSE(back.omits(e.name));
            EXPECT_EQ(e.written, e.read);
            break;
        case ABSURD:
            EXPECT_TRUE(back.omits(e.name));
            break;
    }
}

TEST(TrialRecordRoundTripTest, EveryWrittenLineReadsBack) {
    RandomRecord random(20240611);
    for (int i = 0; i < 3000; ++i) {
        TrialRecord w;
        // Scratch for count, which draws into long long; each result is copied into its long field
        // right away, before n is reused.
        long long n = 0;
        w.team = random.teamName();
        w.trial = random.whole(1, 100000);
        w.unum = static_cast<int>(random.whole(1, 11));
        // Seed, like team, trial, unum and outcome, is never made absurd and must come back
        // exactly.
        w.seed = random.whole(-1, 4294967295LL);
        w.outcome = TRIAL_OUTCOMES[random.whole(0, 4)];
        const Draw shot_cycle = random.count(0, 6000, &n);
        w.shot_cycle = static_cast<long>(n);
        const Draw cycles = random.count(0, 300, &n);
        w.cycles = static_cast<long>(n);
        const Draw place_x = random.real(-30, 30, &w.place_x);
        const Draw place_y = random.real(-30, 30, &w.place_y);
        const Draw shot_speed = random.real(0, 3, &w.shot_speed);
        const Draw shot_dir = random.real(-180, 180, &w.shot_dir);
        const Draw angle = random.real(-180, 180, &w.angle_to_bearing);
        const Draw ball_x = random.real(-60, 60, &w.ball_x);
        const Draw ball_y = random.real(-40, 40, &w.ball_y);
        const Draw player_dist = random.optionalReal(0, 150, &w.player_dist);
        const Draw kickable = random.optionalReal(0.5, 1.5, &w.kickable_area);
        const Draw seen_speed = random.optionalReal(0, 3, &w.seen_shot_speed);
        const Draw speed_min = random.optionalReal(0, 2, &w.shot_speed_min);
        const Draw speed_max = random.optionalReal(2.5, 3, &w.shot_speed_max);
        w.adaptive = random.chance(0.5);
        // Thresholds within the speed range (or a range left out).
        const Draw threshold = random.real(2, 2.5, &w.threshold, 1);
        const Draw slope = random.real(0, 50, &w.slope, 1);
        const Draw ceiling = random.real(0, 1, &w.ceiling, 1);
        w.threshold_low = 2.0;
        w.threshold_high = 2.5;
        w.adapt_speed = 2.25;
        w.adapt_note = random.chance(0.5) ? "" : random.teamName();

        const std::string line = trialRecordToJson(w);
        // One record per line, so a newline inside would split it; no "null" either, so non-finite
        // values must be left out rather than written as null.
        ASSERT_EQ(std::string::npos, line.find('\n'));
        EXPECT_EQ(std::string::npos, line.find("null")) << line;
        TrialRecord r;
        std::string error;
        ASSERT_TRUE(trialRecordFromJson(line, &r, &error)) << error << ": " << line;
        EXPECT_EQ(w.team, r.team);
        EXPECT_EQ(w.trial, r.trial);
        EXPECT_EQ(w.unum, r.unum);
        EXPECT_EQ(w.seed, r.seed);
        EXPECT_EQ(w.outcome, r.outcome);
        EXPECT_EQ(w.adaptive, r.adaptive);
        const Expectation fields[] = {
            {"shot_cycle", shot_cycle, static_cast<double>(w.shot_cycle),
             static_cast<double>(r.shot_cycle)},
            {"cycles", cycles, static_cast<double>(w.cycles), static_cast<double>(r.cycles)},
            {"place_x", place_x, w.place_x, r.place_x},
            {"place_y", place_y, w.place_y, r.place_y},
            {"shot_speed", shot_speed, w.shot_speed, r.shot_speed},
            {"shot_dir", shot_dir, w.shot_dir, r.shot_dir},
            {"angle_to_bearing", angle, w.angle_to_bearing, r.angle_to_bearing},
            {"ball_x", ball_x, w.ball_x, r.ball_x},
            {"ball_y", ball_y, w.ball_y, r.ball_y},
            {"player_dist", player_dist, w.player_dist, r.player_dist},
            {"kickable_area", kickable, w.kickable_area, r.kickable_area},
            {"seen_shot_speed", seen_speed, w.seen_shot_speed, r.seen_shot_speed},
            {"shot_speed_min", speed_min, w.shot_speed_min, r.shot_speed_min},
            {"shot_speed_max", speed_max, w.shot_speed_max, r.shot_speed_max},
        };
        for (const Expectation & e : fields) expectField(e, r, line);
        // The adaptive fields and the note are checked only for adaptive records; for the rest
        // nothing is asked of them.
        if (w.adaptive) {
            const Expectation adaptive[] = {
                {"threshold", threshold, w.threshold, r.threshold},
                {"slope", slope, w.slope, r.slope},
                {"ceiling", ceiling, w.ceiling, r.ceiling},
                {"adapt_speed", SOUND, w.adapt_speed, r.adapt_speed},
            };
            for (const Expectation & e : adaptive) expectField(e, r, line);
            EXPECT_EQ(w.adapt_note, r.adapt_note);
        }
        // What was read, written again, gives the same line.
        EXPECT_EQ(line, trialRecordToJson(r));
        // HasFailure covers every check so far in this test, so the loop stops after the first bad
        // record instead of repeating failures for up to 3000 records.
        if (::testing::Test::HasFailure()) break;
    }
}

}  // namespace
}  // namespace vesk
