/*
 * Checks ServerParam in four parts: the defaults and derived values as the singleton offers them
 * during static initialization, the DEFAULT_ constants and fixed pitch geometry, and reading
 * parameter messages. Version below 8 reads the positional form, and 8 or above reads the named
 * form. The fixture builds a fresh set, reads the default messages in both forms and asserts that
 * its message form equals the default table. Tests then parse into it while capturing std::cerr.
 * Expected message forms come from data files joined by expectedText. Positional tests use a
 * message in which every value differs, so a value landing in the wrong member shows up.
 */
#include "vesk/param/server_param.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "tests/common/data_files.h"
#include "tests/common/diagnostics_capture.h"
#include "vesk/param/later_params.h"

namespace vesk {
namespace {

// Refusing a named value writes CAST_FAILURE, two spaces and the bracketed value, then a line that
// starts with UNKNOWN_HEAD and names the pair.
const std::string UNKNOWN_HEAD =
    "***ERROR*** RCSSParamParser. unknown parameter name or invalid value. ";
const std::string CAST_FAILURE =
    "bad lexical cast: source type value could not be interpreted as target";

using test_support::readDataText;

// The files of expected message forms hold one (name value) group a line.
std::string expectedText(const std::string & name) {
    // The lines are joined with nothing between them, so "(goal_width 14.02)" and "(inertia_moment
    // 5)" give "(server_param (goal_width 14.02)(inertia_moment 5))", the layout toStr is compared
    // against.
    std::istringstream in(readDataText(name));
    std::string text = "(server_param ";
    std::string line;
    while (std::getline(in, line)) {
        text += line;
    }
    return text + ")";
}

// Splitting on whitespace gives one word per positional value, so a test can replace a value by
// its index.
std::vector<std::string> splitWords(const std::string & text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    std::string word;
    while (in >> word) {
        words.push_back(word);
    }
    return words;
}

// The trainer's world model reads the singleton during static construction,
// so it has to be complete before main runs.
struct EarlyReading {
    std::string text;
    double kickable_area;
    double catchable_area;
    double control_radius_width;
    double real_speed_max;
    std::string landmark_file;

    // g_early is built during static initialization, before main and before any test, so these
    // calls reach ServerParam::i() while the order of initialization across source files is not
    // fixed; the tests below check what it offered then.
    EarlyReading()
        : text(ServerParam::i().toStr()),
          kickable_area(ServerParam::i().defaultKickableArea()),
          catchable_area(ServerParam::i().catchableArea()),
          control_radius_width(ServerParam::i().controlRadiusWidth()),
          real_speed_max(ServerParam::i().defaultRealSpeedMax()),
          landmark_file(ServerParam::DEFAULT_LANDMARK_FILE) {}
};

const EarlyReading g_early;

TEST(ServerParamDefaultsTest, MessageFormBeforeMainMatchesTheTable) {
    // The message form read before main must already equal the full default table.
    EXPECT_EQ(expectedText("param_server_defaults.txt"), g_early.text);
    EXPECT_EQ("~/.rcssserver-landmark.xml", g_early.landmark_file);
}

TEST(ServerParamDefaultsTest, DerivedValuesBeforeMain) {
    // Traced from the defaults: kickable area 0.7 + 0.085 + 0.3 = 1.085; catchable area √(2.0² +
    // (1.0 / 2)²) = √4.25; control radius width 2.0 − 0.3 = 1.7; real speed max 100 × 0.006 × 1.0
    // / (1 − 0.4) = 1.0, below player_speed_max 1.2.
    EXPECT_DOUBLE_EQ(1.085, g_early.kickable_area);
    EXPECT_DOUBLE_EQ(std::sqrt(4.25), g_early.catchable_area);
    EXPECT_DOUBLE_EQ(1.7, g_early.control_radius_width);
    EXPECT_DOUBLE_EQ(1.0, g_early.real_speed_max);
}

TEST(ServerParamDefaultsTest, ConstantsHaveTheirNamesAndValues) {
    // decltype gives each constant's declared type, so these fail to compile if send_comms stops
    // being a const int or the landmark file stops being a constant pointer to constant
    // characters.
    static_assert(std::is_same<decltype(ServerParam::DEFAULT_SEND_COMMS), const int>::value,
                  "send_comms has an int constant");
    static_assert(
        std::is_same<decltype(ServerParam::DEFAULT_LANDMARK_FILE), const char * const>::value,
        "string constants need no construction");

    // Exact comparison of doubles holds when a constant is the same literal, since both round to
    // the same double.
    EXPECT_EQ(14.02, ServerParam::DEFAULT_GOAL_WIDTH);
    EXPECT_EQ(5.0, ServerParam::DEFAULT_INERTIA_MOMENT);
    EXPECT_EQ(0.3, ServerParam::DEFAULT_PLAYER_SIZE);
    EXPECT_EQ(0.4, ServerParam::DEFAULT_PLAYER_DECAY);
    EXPECT_EQ(0.05, ServerParam::DEFAULT_PLAYER_RAND);
    EXPECT_EQ(60.0, ServerParam::DEFAULT_PLAYER_WEIGHT);
    EXPECT_EQ(1.2, ServerParam::DEFAULT_PLAYER_SPEED_MAX);
    EXPECT_EQ(1.0, ServerParam::DEFAULT_PLAYER_ACCEL_MAX);
    EXPECT_EQ(8000.0, ServerParam::DEFAULT_STAMINA_MAX);
    EXPECT_EQ(45.0, ServerParam::DEFAULT_STAMINA_INC_MAX);
    EXPECT_EQ(1.0, ServerParam::DEFAULT_RECOVER_INIT);
    EXPECT_EQ(0.3, ServerParam::DEFAULT_RECOVER_DEC_THR);
    EXPECT_EQ(0.5, ServerParam::DEFAULT_RECOVER_MIN);
    EXPECT_EQ(0.002, ServerParam::DEFAULT_RECOVER_DEC);
    EXPECT_EQ(1.0, ServerParam::DEFAULT_EFFORT_INIT);
    EXPECT_EQ(0.3, ServerParam::DEFAULT_EFFORT_DEC_THR);
    EXPECT_EQ(0.6, ServerParam::DEFAULT_EFFORT_MIN);
    EXPECT_EQ(0.005, ServerParam::DEFAULT_EFFORT_DEC);
    EXPECT_EQ(0.6, ServerParam::DEFAULT_EFFORT_INC_THR);
    EXPECT_EQ(0.01, ServerParam::DEFAULT_EFFORT_INC);
    EXPECT_EQ(0.0, ServerParam::DEFAULT_KICK_RAND);
    EXPECT_EQ(false, ServerParam::DEFAULT_TEAM_ACTUATOR_NOISE);
    EXPECT_EQ(1.0, ServerParam::DEFAULT_PLAYER_RAND_FACTOR_L);
    EXPECT_EQ(1.0, ServerParam::DEFAULT_PLAYER_RAND_FACTOR_R);
    EXPECT_EQ(1.0, ServerParam::DEFAULT_KICK_RAND_FACTOR_L);
    EXPECT_EQ(1.0, ServerParam::DEFAULT_KICK_RAND_FACTOR_R);
    EXPECT_EQ(0.085, ServerParam::DEFAULT_BALL_SIZE);
    EXPECT_EQ(0.94, ServerParam::DEFAULT_BALL_DECAY);
    EXPECT_EQ(0.05, ServerParam::DEFAULT_BALL_RAND);
    EXPECT_EQ(0.2, ServerParam::DEFAULT_BALL_WEIGHT);
    EXPECT_EQ(2.7, ServerParam::DEFAULT_BALL_SPEED_MAX);
    EXPECT_EQ(2.7, ServerParam::DEFAULT_BALL_ACCEL_MAX);
    EXPECT_EQ(0.006, ServerParam::DEFAULT_DASH_POWER_RATE);
    EXPECT_EQ(0.027, ServerParam::DEFAULT_KICK_POWER_RATE);
    EXPECT_EQ(0.7, ServerParam::DEFAULT_KICKABLE_MARGIN);
    EXPECT_EQ(2.0, ServerParam::DEFAULT_CONTROL_RADIUS);
    EXPECT_EQ(100.0, ServerParam::DEFAULT_MAX_POWER);
    EXPECT_EQ(-100.0, ServerParam::DEFAULT_MIN_POWER);
    EXPECT_EQ(180.0, ServerParam::DEFAULT_MAX_MOMENT);
    EXPECT_EQ(-180.0, ServerParam::DEFAULT_MIN_MOMENT);
    EXPECT_EQ(180.0, ServerParam::DEFAULT_MAX_NECK_MOMENT);
    EXPECT_EQ(-180.0, ServerParam::DEFAULT_MIN_NECK_MOMENT);
    EXPECT_EQ(90.0, ServerParam::DEFAULT_MAX_NECK_ANGLE);
    EXPECT_EQ(-90.0, ServerParam::DEFAULT_MIN_NECK_ANGLE);
    EXPECT_EQ(90.0, ServerParam::DEFAULT_VISIBLE_ANGLE);
    EXPECT_EQ(3.0, ServerParam::DEFAULT_VISIBLE_DISTANCE);
    EXPECT_EQ(0.0, ServerParam::DEFAULT_WIND_DIR);
    EXPECT_EQ(0.0, ServerParam::DEFAULT_WIND_FORCE);
    EXPECT_EQ(0.0, ServerParam::DEFAULT_WIND_ANGLE);
    EXPECT_EQ(0.0, ServerParam::DEFAULT_WIND_RAND);
    EXPECT_EQ(2.0, ServerParam::DEFAULT_CATCH_AREA_L);
    EXPECT_EQ(1.0, ServerParam::DEFAULT_CATCH_AREA_W);
    EXPECT_EQ(1.0, ServerParam::DEFAULT_CATCH_PROBABILITY);
    EXPECT_EQ(2, ServerParam::DEFAULT_GOALIE_MAX_MOVES);
    EXPECT_EQ(1.0, ServerParam::DEFAULT_CORNER_KICK_MARGIN);
    EXPECT_EQ(2.5, ServerParam::DEFAULT_OFFSIDE_ACTIVE_AREA_SIZE);
    EXPECT_EQ(false, ServerParam::DEFAULT_WIND_NONE);
    EXPECT_EQ(false, ServerParam::DEFAULT_USE_WIND_RANDOM);
    EXPECT_EQ(128, ServerParam::DEFAULT_COACH_SAY_COUNT_MAX);
    EXPECT_EQ(128, ServerParam::DEFAULT_COACH_SAY_MSG_SIZE);
    EXPECT_EQ(300, ServerParam::DEFAULT_CLANG_WIN_SIZE);
    EXPECT_EQ(1, ServerParam::DEFAULT_CLANG_DEFINE_WIN);
    EXPECT_EQ(1, ServerParam::DEFAULT_CLANG_META_WIN);
    EXPECT_EQ(1, ServerParam::DEFAULT_CLANG_ADVICE_WIN);
    EXPECT_EQ(1, ServerParam::DEFAULT_CLANG_INFO_WIN);
    EXPECT_EQ(50, ServerParam::DEFAULT_CLANG_MESS_DELAY);
    EXPECT_EQ(1, ServerParam::DEFAULT_CLANG_MESS_PER_CYCLE);
    EXPECT_EQ(300, ServerParam::DEFAULT_HALF_TIME);
    EXPECT_EQ(100, ServerParam::DEFAULT_SIMULATOR_STEP);
    EXPECT_EQ(150, ServerParam::DEFAULT_SEND_STEP);
    EXPECT_EQ(10, ServerParam::DEFAULT_RECV_STEP);
    EXPECT_EQ(100, ServerParam::DEFAULT_SENSE_BODY_STEP);
    EXPECT_EQ(10, ServerParam::DEFAULT_PLAYER_SAY_MSG_SIZE);
    EXPECT_EQ(1, ServerParam::DEFAULT_PLAYER_HEAR_MAX);
    EXPECT_EQ(1, ServerParam::DEFAULT_PLAYER_HEAR_INC);
    EXPECT_EQ(1, ServerParam::DEFAULT_PLAYER_HEAR_DECAY);
    EXPECT_EQ(5, ServerParam::DEFAULT_CATCH_BAN_CYCLE);
    EXPECT_EQ(1, ServerParam::DEFAULT_SLOW_DOWN_FACTOR);
    EXPECT_EQ(true, ServerParam::DEFAULT_USE_OFFSIDE);
    EXPECT_EQ(true, ServerParam::DEFAULT_KICKOFF_OFFSIDE);
    EXPECT_EQ(9.15, ServerParam::DEFAULT_OFFSIDE_KICK_MARGIN);
    EXPECT_EQ(50.0, ServerParam::DEFAULT_AUDIO_CUT_DIST);
    EXPECT_EQ(0.1, ServerParam::DEFAULT_DIST_QUANTIZE_STEP);
    EXPECT_EQ(0.01, ServerParam::DEFAULT_LANDMARK_DIST_QUANTIZE_STEP);
    EXPECT_EQ(false, ServerParam::DEFAULT_COACH_MODE);
    EXPECT_EQ(false, ServerParam::DEFAULT_COACH_WITH_REFEREE_MODE);
    EXPECT_EQ(false, ServerParam::DEFAULT_USE_OLD_COACH_HEAR);
    EXPECT_EQ(1.0, ServerParam::DEFAULT_SLOWNESS_ON_TOP_FOR_LEFT_TEAM);
    EXPECT_EQ(1.0, ServerParam::DEFAULT_SLOWNESS_ON_TOP_FOR_RIGHT_TEAM);
    EXPECT_EQ(0, ServerParam::DEFAULT_START_GOAL_L);
    EXPECT_EQ(0, ServerParam::DEFAULT_START_GOAL_R);
    EXPECT_EQ(false, ServerParam::DEFAULT_FULLSTATE_L);
    EXPECT_EQ(false, ServerParam::DEFAULT_FULLSTATE_R);
    EXPECT_EQ(200, ServerParam::DEFAULT_DROP_BALL_TIME);
    EXPECT_EQ(false, ServerParam::DEFAULT_SYNC_MODE);
    EXPECT_EQ(60, ServerParam::DEFAULT_SYNC_OFFSET);
    EXPECT_EQ(1, ServerParam::DEFAULT_SYNC_MICRO_SLEEP);
    EXPECT_EQ(5, ServerParam::DEFAULT_POINT_TO_BAN);
    EXPECT_EQ(20, ServerParam::DEFAULT_POINT_TO_DURATION);
    EXPECT_EQ(6000, ServerParam::DEFAULT_PLAYER_PORT);
    EXPECT_EQ(6001, ServerParam::DEFAULT_TRAINER_PORT);
    EXPECT_EQ(6002, ServerParam::DEFAULT_ONLINE_COACH_PORT);
    EXPECT_EQ(false, ServerParam::DEFAULT_VERBOSE_MODE);
    EXPECT_EQ(100, ServerParam::DEFAULT_COACH_SEND_VI_STEP);
    EXPECT_STREQ("", ServerParam::DEFAULT_REPLAY_FILE);
    EXPECT_STREQ("~/.rcssserver-landmark.xml", ServerParam::DEFAULT_LANDMARK_FILE);
    EXPECT_EQ(0, ServerParam::DEFAULT_SEND_COMMS);
    EXPECT_EQ(true, ServerParam::DEFAULT_TEXT_LOGGING);
    EXPECT_EQ(true, ServerParam::DEFAULT_GAME_LOGGING);
    EXPECT_EQ(3, ServerParam::DEFAULT_GAME_LOG_VERSION);
    EXPECT_STREQ("./", ServerParam::DEFAULT_TEXT_LOG_DIR);
    EXPECT_STREQ("./", ServerParam::DEFAULT_GAME_LOG_DIR);
    EXPECT_STREQ("rcssserver", ServerParam::DEFAULT_TEXT_LOG_FIXED_NAME);
    EXPECT_STREQ("rcssserver", ServerParam::DEFAULT_GAME_LOG_FIXED_NAME);
    EXPECT_EQ(false, ServerParam::DEFAULT_USE_TEXT_LOG_FIXED);
    EXPECT_EQ(false, ServerParam::DEFAULT_USE_GAME_LOG_FIXED);
    EXPECT_EQ(true, ServerParam::DEFAULT_USE_TEXT_LOG_DATED);
    EXPECT_EQ(true, ServerParam::DEFAULT_USE_GAME_LOG_DATED);
    EXPECT_STREQ("%Y%m%d%H%M-", ServerParam::DEFAULT_LOG_DATE_FORMAT);
    EXPECT_EQ(false, ServerParam::DEFAULT_LOG_TIMES);
    EXPECT_EQ(false, ServerParam::DEFAULT_RECORD_MESSAGES);
    EXPECT_EQ(0, ServerParam::DEFAULT_TEXT_LOG_COMPRESSION);
    EXPECT_EQ(0, ServerParam::DEFAULT_GAME_LOG_COMPRESSION);
    EXPECT_EQ(false, ServerParam::DEFAULT_USE_PROFILE);
    EXPECT_EQ(2.0, ServerParam::DEFAULT_TACKLE_DIST);
    EXPECT_EQ(0.5, ServerParam::DEFAULT_TACKLE_BACK_DIST);
    EXPECT_EQ(1.0, ServerParam::DEFAULT_TACKLE_WIDTH);
    EXPECT_EQ(6.0, ServerParam::DEFAULT_TACKLE_EXPONENT);
    EXPECT_EQ(10, ServerParam::DEFAULT_TACKLE_CYCLES);
    EXPECT_EQ(0.027, ServerParam::DEFAULT_TACKLE_POWER_RATE);
    EXPECT_EQ(600, ServerParam::DEFAULT_FREEFORM_WAIT_PERIOD);
    EXPECT_EQ(20, ServerParam::DEFAULT_FREEFORM_SEND_PERIOD);
    EXPECT_EQ(true, ServerParam::DEFAULT_FREE_KICK_FAULTS);
    EXPECT_EQ(true, ServerParam::DEFAULT_BACK_PASSES);
    EXPECT_EQ(false, ServerParam::DEFAULT_PROPER_GOAL_KICKS);
    EXPECT_EQ(0.01, ServerParam::DEFAULT_STOPPED_BALL_VEL);
    EXPECT_EQ(3, ServerParam::DEFAULT_MAX_GOAL_KICKS);
    EXPECT_EQ(1, ServerParam::DEFAULT_CLANG_DEL_WIN);
    EXPECT_EQ(1, ServerParam::DEFAULT_CLANG_RULE_WIN);
    EXPECT_EQ(false, ServerParam::DEFAULT_AUTO_MODE);
    EXPECT_EQ(100, ServerParam::DEFAULT_KICK_OFF_WAIT);
    EXPECT_EQ(300, ServerParam::DEFAULT_CONNECT_WAIT);
    EXPECT_EQ(100, ServerParam::DEFAULT_GAME_OVER_WAIT);
    EXPECT_STREQ("", ServerParam::DEFAULT_TEAM_L_START);
    EXPECT_STREQ("", ServerParam::DEFAULT_TEAM_R_START);
    EXPECT_EQ(false, ServerParam::DEFAULT_KEEPAWAY_MODE);
    EXPECT_EQ(20.0, ServerParam::DEFAULT_KEEPAWAY_LENGTH);
    EXPECT_EQ(20.0, ServerParam::DEFAULT_KEEPAWAY_WIDTH);
    EXPECT_EQ(true, ServerParam::DEFAULT_KEEPAWAY_LOGGING);
    EXPECT_STREQ("./", ServerParam::DEFAULT_KEEPAWAY_LOG_DIR);
    EXPECT_STREQ("rcssserver", ServerParam::DEFAULT_KEEPAWAY_LOG_FIXED_NAME);
    EXPECT_EQ(false, ServerParam::DEFAULT_KEEPAWAY_LOG_FIXED);
    EXPECT_EQ(true, ServerParam::DEFAULT_KEEPAWAY_LOG_DATED);
    EXPECT_EQ(-1, ServerParam::DEFAULT_KEEPAWAY_START);
    EXPECT_EQ(2, ServerParam::DEFAULT_NR_NORMAL_HALFS);
    EXPECT_EQ(2, ServerParam::DEFAULT_NR_EXTRA_HALFS);
    EXPECT_EQ(true, ServerParam::DEFAULT_PENALTY_SHOOT_OUTS);
    EXPECT_EQ(30, ServerParam::DEFAULT_PEN_BEFORE_SETUP_WAIT);
    EXPECT_EQ(100, ServerParam::DEFAULT_PEN_SETUP_WAIT);
    EXPECT_EQ(50, ServerParam::DEFAULT_PEN_READY_WAIT);
    EXPECT_EQ(200, ServerParam::DEFAULT_PEN_TAKEN_WAIT);
    EXPECT_EQ(5, ServerParam::DEFAULT_PEN_NR_KICKS);
    EXPECT_EQ(10, ServerParam::DEFAULT_PEN_MAX_EXTRA_KICKS);
    EXPECT_EQ(42.5, ServerParam::DEFAULT_PEN_DIST_X);
    EXPECT_EQ(false, ServerParam::DEFAULT_PEN_RANDOM_WINNER);
    EXPECT_EQ(true, ServerParam::DEFAULT_PEN_ALLOW_MULT_KICKS);
    EXPECT_EQ(14.0, ServerParam::DEFAULT_PEN_MAX_GOALIE_DIST_X);
    EXPECT_EQ(true, ServerParam::DEFAULT_PEN_COACH_MOVES_PLAYERS);
    EXPECT_STREQ("", ServerParam::DEFAULT_MODULE_DIR);
    EXPECT_EQ(3.0, ServerParam::DEFAULT_BALL_STUCK_AREA);
    EXPECT_EQ(100.0, ServerParam::DEFAULT_MAX_TACKLE_POWER);
    EXPECT_EQ(50.0, ServerParam::DEFAULT_MAX_BACK_TACKLE_POWER);
    EXPECT_EQ(0.8, ServerParam::DEFAULT_PLAYER_SPEED_MAX_MIN);
    EXPECT_EQ(0.0, ServerParam::DEFAULT_EXTRA_STAMINA);
    EXPECT_EQ(0.5, ServerParam::DEFAULT_BACK_DASH_RATE);
    EXPECT_EQ(90.0, ServerParam::DEFAULT_DASH_ANGLE_STEP);
    EXPECT_EQ(100.0, ServerParam::DEFAULT_EXTRA_HALF_TIME);
    EXPECT_EQ(180.0, ServerParam::DEFAULT_MAX_DASH_ANGLE);
    EXPECT_EQ(-180.0, ServerParam::DEFAULT_MIN_DASH_ANGLE);
    EXPECT_EQ(100.0, ServerParam::DEFAULT_MAX_DASH_POWER);
    EXPECT_EQ(-100.0, ServerParam::DEFAULT_MIN_DASH_POWER);
    EXPECT_EQ(0.25, ServerParam::DEFAULT_SIDE_DASH_RATE);
    EXPECT_EQ(148600.0, ServerParam::DEFAULT_STAMINA_CAPACITY);

    EXPECT_EQ(0.1, ServerParam::DEFAULT_DIR_QUANTIZE_STEP);
}

TEST(ServerParamDefaultsTest, FixedGeometry) {
    EXPECT_EQ(11, ServerParam::DEFAULT_MAX_PLAYER);
    EXPECT_EQ(105.0, ServerParam::DEFAULT_PITCH_LENGTH);
    EXPECT_EQ(68.0, ServerParam::DEFAULT_PITCH_WIDTH);
    EXPECT_EQ(5.0, ServerParam::DEFAULT_PITCH_MARGIN);
    EXPECT_EQ(9.15, ServerParam::DEFAULT_CENTER_CIRCLE_R);
    EXPECT_EQ(16.5, ServerParam::DEFAULT_PENALTY_AREA_LENGTH);
    EXPECT_EQ(40.32, ServerParam::DEFAULT_PENALTY_AREA_WIDTH);
    EXPECT_EQ(9.15, ServerParam::DEFAULT_PENALTY_CIRCLE_R);
    EXPECT_EQ(11.0, ServerParam::DEFAULT_PENALTY_SPOT_DIST);
    EXPECT_EQ(5.5, ServerParam::DEFAULT_GOAL_AREA_LENGTH);
    EXPECT_EQ(18.32, ServerParam::DEFAULT_GOAL_AREA_WIDTH);
    EXPECT_EQ(2.44, ServerParam::DEFAULT_GOAL_DEPTH);
    EXPECT_EQ(1.0, ServerParam::DEFAULT_CORNER_ARC_R);
    EXPECT_EQ(0.06, ServerParam::DEFAULT_GOAL_POST_RADIUS);
    EXPECT_EQ(10000.0, ServerParam::DEFAULT_WIND_WEIGHT);

    const ServerParam & param = ServerParam::i();
    // pitchLength and pitchWidth return references to the static constants themselves, so every
    // set shares these dimensions; the half values are derived, 105 / 2 = 52.5 and 68 / 2 = 34.
    EXPECT_EQ(&ServerParam::DEFAULT_PITCH_LENGTH, &param.pitchLength());
    EXPECT_EQ(&ServerParam::DEFAULT_PITCH_WIDTH, &param.pitchWidth());
    EXPECT_EQ(52.5, param.pitchHalfLength());
    EXPECT_EQ(34.0, param.pitchHalfWidth());
    EXPECT_EQ(16.5, param.penaltyAreaLength());
    EXPECT_EQ(40.32, param.penaltyAreaWidth());
    EXPECT_EQ(0.06, param.goalPostRadius());
}

// Every test reads into a set of its own, which the defaults read through
// both message forms leave as built: the positional form carries the members
// that have no name.
class ServerParamTest : public testing::Test {
  protected:
    // The positional message is read first and the named one second, and the final check pins the
    // set to the default table, so every test starts from a known state.
    void SetUp() override {
        ServerParam & param = M_param;
        vesk::test_support::captureErrors();
        const bool v7 = param.parse(readDataText("param_server_v7_defaults.txt").c_str(), 7.0);
        const bool v8 = param.parse(expectedText("param_server_defaults.txt").c_str(), 8.0);
        ASSERT_EQ("", vesk::test_support::capturedErrors());
        ASSERT_TRUE(v7);
        ASSERT_TRUE(v8);
        ASSERT_EQ(expectedText("param_server_defaults.txt"), param.toStr());
    }

    // Parses and returns what was written to std::cerr.
    std::string parse(const std::string & msg, double version, bool * result) {
        // Capturing restarts on each call, so the returned text holds only what this parse wrote.
        vesk::test_support::captureErrors();
        *result = M_param.parse(msg.c_str(), version);
        return vesk::test_support::capturedErrors();
    }

    const ServerParam & param() const { return M_param; }

    ServerParam M_param;
};

// A set built apart starts from the defaults, and what it reads leaves the
// process's set as it was.
TEST(ServerParamDefaultsTest, ASetBuiltApartHoldsTheDefaultsAndStaysApart) {
    // Built directly rather than through ServerParam::i(), this set starts from the defaults
    // without parsing anything.
    ServerParam own;
    EXPECT_EQ(expectedText("param_server_defaults.txt"), own.toStr());
    EXPECT_DOUBLE_EQ(1.085, own.defaultKickableArea());
    ASSERT_TRUE(own.parse("(server_param (goal_width 10)(kickable_margin 0.9))", 9.4));
    EXPECT_EQ(10.0, own.goalWidth());
    // The derived area follows the parse, 0.9 + 0.085 + 0.3 = 1.285, while the singleton keeps
    // 14.02 and 1.085.
    EXPECT_DOUBLE_EQ(1.285, own.defaultKickableArea());
    EXPECT_EQ(14.02, ServerParam::i().goalWidth());
    EXPECT_DOUBLE_EQ(1.085, ServerParam::i().defaultKickableArea());
}

TEST_F(ServerParamTest, AccessorsReadTheirParameters) {
    const ServerParam & p = param();
    EXPECT_EQ(14.02, p.goalWidth());
    // goalHalfWidth is derived: 14.02 / 2 = 7.01.
    EXPECT_EQ(7.01, p.goalHalfWidth());
    EXPECT_EQ(0.085, p.ballSize());
    EXPECT_EQ(0.94, p.ballDecay());
    EXPECT_EQ(0.05, p.ballRand());
    EXPECT_EQ(2.7, p.ballSpeedMax());
    EXPECT_EQ(5.0, p.defaultInertiaMoment());
    EXPECT_EQ(0.3, p.defaultPlayerSize());
    EXPECT_EQ(0.4, p.defaultPlayerDecay());
    EXPECT_EQ(1.2, p.defaultPlayerSpeedMax());
    EXPECT_EQ(0.05, p.playerRand());
    EXPECT_EQ(8000.0, p.staminaMax());
    EXPECT_EQ(45.0, p.defaultStaminaIncMax());
    EXPECT_EQ(0.0, p.defaultExtraStamina());
    EXPECT_EQ(1.0, p.recoverInit());
    EXPECT_EQ(0.3, p.recoverDecThr());
    EXPECT_EQ(0.5, p.recoverMin());
    EXPECT_EQ(0.002, p.recoverDec());
    EXPECT_EQ(1.0, p.defaultEffortMax());
    EXPECT_EQ(0.6, p.defaultEffortMin());
    EXPECT_EQ(0.3, p.effortDecThr());
    EXPECT_EQ(0.005, p.effortDec());
    EXPECT_EQ(0.6, p.effortIncThr());
    EXPECT_EQ(0.01, p.effortInc());
    // These are the threshold ratios times stamina_max: 0.3 × 8000 = 2400 for both decrease
    // thresholds and 0.6 × 8000 = 4800 for the increase one.
    EXPECT_DOUBLE_EQ(2400.0, p.recoverDecThrValue());
    EXPECT_DOUBLE_EQ(2400.0, p.effortDecThrValue());
    EXPECT_DOUBLE_EQ(4800.0, p.effortIncThrValue());
    EXPECT_EQ(0.0, p.defaultKickRand());
    EXPECT_EQ(0.006, p.defaultDashPowerRate());
    EXPECT_EQ(0.027, p.kickPowerRate());
    EXPECT_EQ(0.7, p.defaultKickableMargin());
    EXPECT_EQ(100.0, p.maxPower());
    EXPECT_EQ(2.0, p.catchAreaLength());
    EXPECT_EQ(1.0, p.catchAreaWidth());
    EXPECT_EQ(128, p.coachSayCountMax());
    EXPECT_EQ(300, p.halfTime());
    EXPECT_EQ(2, p.nrNormalHalfs());
    EXPECT_EQ(100, p.simulatorStep());
    EXPECT_EQ(1, p.slowDownFactor());
    EXPECT_FALSE(p.synchMode());
    EXPECT_EQ(600, p.freeformWaitPeriod());
    EXPECT_EQ(20, p.freeformSendPeriod());
    EXPECT_EQ(300, p.reservedStep());
    EXPECT_EQ(0.1, p.dirQuantizeStep());
    EXPECT_EQ(0.1, p.distQuantizeStepL());
    EXPECT_EQ(0.1, p.distQuantizeStepR());
    EXPECT_EQ(0.01, p.landmarkDistQuantizeStepL());
    EXPECT_EQ(0.01, p.landmarkDistQuantizeStepR());
    EXPECT_EQ(0.1, p.dirQuantizeStepL());
    EXPECT_EQ(0.1, p.dirQuantizeStepR());
}

struct DerivedCase {
    const char * msg;
    double kickable_area;
    double catchable_area;
    double control_radius_width;
    double real_speed_max;
};

TEST_F(ServerParamTest, DerivedValuesFollowTheMessage) {
    // Real speed max is max power × dash_power_rate × effort_init / (1 − player_decay), capped by
    // player_speed_max; in the fourth case 50 × 0.01 × 0.9 / 0.6 = 0.75.
    const DerivedCase cases[] = {
        // The formula gives 1.2; player_speed_max caps it.
        {"(server_param (player_decay 0.5)(player_speed_max 1.0))", 1.085, std::sqrt(4.25), 1.7,
         1.0},
        {"(server_param (player_decay 0.5)(player_speed_max 2))", 1.085, std::sqrt(4.25), 1.7, 1.2},
        {"(server_param (player_speed_max 1.0))", 1.085, std::sqrt(4.25), 1.7, 1.0},
        {"(server_param (maxpower 50)(dash_power_rate 0.01)(effort_init 0.9))", 1.085,
         std::sqrt(4.25), 1.7, 0.75},
        // A decay of 1 or more never bounds the speed.
        {"(server_param (player_decay 1))", 1.085, std::sqrt(4.25), 1.7, 1.2},
        {"(server_param (player_decay 1.5))", 1.085, std::sqrt(4.25), 1.7, 1.2},
        {"(server_param (kickable_margin 0.5)(ball_size 0.1)(player_size 0.4))", 1.0,
         std::sqrt(4.25), 1.6, 1.0},
        {"(server_param (catchable_area_l 1.2)(catchable_area_w 1))", 1.085, 1.3, 1.7, 1.0},
        {"(server_param (catchable_area_l 0)(catchable_area_w 3)(control_radius 1))", 1.085, 1.5,
         0.7, 1.0},
    };
    for (const DerivedCase & c : cases) {
        SCOPED_TRACE(c.msg);
        // SetUp runs again so each case starts from the defaults, not from the previous case's
        // values.
        SetUp();
        bool result = false;
        EXPECT_EQ("", parse(c.msg, 8.0, &result));
        EXPECT_TRUE(result);
        // In the size case 0.5 + 0.1 + 0.4 = 1.0, and control radius width becomes 2 − 0.4 = 1.6.
        EXPECT_DOUBLE_EQ(c.kickable_area, param().defaultKickableArea());
        // Catchable area is √(l² + (w / 2)²): √(1.2² + 0.5²) = 1.3 and √(0² + 1.5²) = 1.5.
        EXPECT_DOUBLE_EQ(c.catchable_area, param().catchableArea());
        // In the last case control_radius 1 − player_size 0.3 = 0.7.
        EXPECT_DOUBLE_EQ(c.control_radius_width, param().controlRadiusWidth());
        EXPECT_DOUBLE_EQ(c.real_speed_max, param().defaultRealSpeedMax());
    }
}

TEST_F(ServerParamTest, PositionalMessageSetsExactlyThePositionalMembers) {
    // Every value differs: a double at position p reads p.5, an int 1000 + p,
    // and a bool the opposite of its default.
    bool result = false;
    // Version 7.0 selects the positional form.
    EXPECT_EQ("", parse(readDataText("param_server_v7_distinct.txt"), 7.0, &result));
    EXPECT_TRUE(result);
    EXPECT_EQ(expectedText("param_server_v7_distinct_expected.txt"), param().toStr());

    // Integers read 1000 + position, so 1075 puts reserved_step at position 75; the quantize steps
    // read 88.5 to 94.5, positions 88 to 94 in order.
    EXPECT_EQ(1075, param().reservedStep());
    EXPECT_EQ(88.5, param().dirQuantizeStep());
    EXPECT_EQ(89.5, param().distQuantizeStepL());
    EXPECT_EQ(90.5, param().distQuantizeStepR());
    EXPECT_EQ(91.5, param().landmarkDistQuantizeStepL());
    EXPECT_EQ(92.5, param().landmarkDistQuantizeStepR());
    EXPECT_EQ(93.5, param().dirQuantizeStepL());
    EXPECT_EQ(94.5, param().dirQuantizeStepR());

    // Positions 37 and 52 are recomputed from the values read.
    EXPECT_DOUBLE_EQ(36.5 - 3.5, param().controlRadiusWidth());
    // control_radius 36.5 less player_size 3.5; kickable_margin 35.5 + ball_size 27.5 +
    // player_size 3.5; catchable_area_w 54.5 halved to 27.25 with catchable_area_l 53.5.
    EXPECT_DOUBLE_EQ(35.5 + 27.5 + 3.5, param().defaultKickableArea());
    EXPECT_DOUBLE_EQ(std::sqrt(27.25 * 27.25 + 53.5 * 53.5), param().catchableArea());
    EXPECT_DOUBLE_EQ(7.5, param().defaultRealSpeedMax());
}

struct FlagCase {
    int position;
    const char * name;
    const char * flipped;
};

// Flags have only two values, so a swap of two flags can hide in a message
// where both are set; flip one at a time instead.
TEST_F(ServerParamTest, EachPositionalFlagLandsInItsOwnMember) {
    const FlagCase cases[] = {
        {22, "team_actuator_noise", "true"},
        {59, "wind_none", "on"},
        {60, "wind_random", "on"},
        {82, "use_offside", "false"},
        {83, "forbid_kick_off_offside", "false"},
        {95, "coach", "on"},
        {96, "coach_w_referee", "on"},
        {97, "old_coach_hear", "on"},
        {101, "fullstate_l", "true"},
        {102, "fullstate_r", "true"},
    };
    // The count check keeps the positions in the cases pointing at the intended words of the
    // default message.
    const std::vector<std::string> words = splitWords(readDataText("param_server_v7_defaults.txt"));
    ASSERT_EQ(104u, words.size());
    const std::string defaults = expectedText("param_server_defaults.txt");
    for (const FlagCase & c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        std::string msg;
        for (std::size_t i = 0; i < words.size(); ++i) {
            const bool flip = static_cast<int>(i) == c.position;
            // Only the word at the case's position changes, "0" to "1" and anything else to "0";
            // every word gets a trailing space.
            msg += (flip ? (words[i] == "0" ? "1" : "0") : words[i]) + " ";
        }
        bool result = false;
        EXPECT_EQ("", parse(msg, 7.0, &result));
        EXPECT_TRUE(result);

        std::string expected = defaults;
        // The expected form is the default table with that one flag's printed value replaced;
        // flags print differently, team_actuator_noise as true and wind_none as on.
        const std::string head = "(" + std::string(c.name) + " ";
        const std::string::size_type begin = expected.find(head) + head.size();
        expected.replace(begin, expected.find(')', begin) - begin, c.flipped);
        EXPECT_EQ(expected, param().toStr());
    }
}

TEST_F(ServerParamTest, PositionalReadingStopsAtTheFirstBadValue) {
    std::vector<std::string> words = splitWords(readDataText("param_server_v7_distinct.txt"));
    ASSERT_EQ(104u, words.size());
    words[22] = "true";  // team_actuator_noise takes 0 or 1 only
    std::string msg;
    for (const std::string & word : words) {
        msg += word + " ";
    }

    bool result = true;
    // The reader stops without writing any error text and returns false.
    EXPECT_EQ("", parse(msg, 7.0, &result));
    EXPECT_FALSE(result);
    // Values before position 22 hold their distinct values, such as goal_width 1.5 at position 1
    // and kick_rand 21.5 at 21, while later ones keep their defaults.
    EXPECT_EQ(1.5, param().goalWidth());
    EXPECT_EQ(2.5, param().defaultInertiaMoment());
    EXPECT_EQ(20.5, param().effortInc());
    EXPECT_EQ(21.5, param().defaultKickRand());
    EXPECT_EQ(0.085, param().ballSize());
    EXPECT_EQ(0.7, param().defaultKickableMargin());
    EXPECT_EQ(2.7, param().ballSpeedMax());
    EXPECT_EQ(128, param().coachSayCountMax());
    EXPECT_EQ(300, param().halfTime());
    EXPECT_EQ(300, param().reservedStep());
    // The derived values are still recomputed, mixing the player_size 3.5 read before the stop
    // with defaults after it: 0.7 + 0.085 + 3.5 and 2.0 − 3.5 = −1.5.
    EXPECT_DOUBLE_EQ(0.7 + 0.085 + 3.5, param().defaultKickableArea());
    EXPECT_DOUBLE_EQ(2.0 - 3.5, param().controlRadiusWidth());
}

struct BadValueCase {
    int position;
    const char * word;
    std::function<double()> member;
    double member_default;
    std::function<double()> previous;
    double previous_value;
};

// A value that does not fit its member must neither change it nor anything
// after it.
TEST_F(ServerParamTest, PositionalValueOutOfRangeChangesNothing) {
    // The lambdas capture this and call param() when invoked, so each reads the set as it stands
    // after the case's SetUp and parse.
    const std::function<double()> ball_rand = [this] { return param().ballRand(); };
    const std::function<double()> ball_speed_max = [this] { return param().ballSpeedMax(); };
    const std::function<double()> catch_width = [this] { return param().catchAreaWidth(); };
    const std::function<double()> say_count = [this] { return param().coachSayCountMax(); };
    const std::function<double()> half_time = [this] { return param().halfTime(); };
    const std::function<double()> step = [this] { return param().simulatorStep(); };
    // Each case puts an unfit word at one position: 1e999 and -1e999 overflow a double, nan and
    // inf are not finite, and 99999999999 and -2147483649 lie outside a 32-bit int. member is the
    // parameter at that position, and previous is an earlier one with its distinct value.
    const BadValueCase cases[] = {
        {31, "1e999", ball_speed_max, 2.7, ball_rand, 29.5},
        {31, "-1e999", ball_speed_max, 2.7, ball_rand, 29.5},
        {31, "nan", ball_speed_max, 2.7, ball_rand, 29.5},
        {61, "99999999999", say_count, 128, catch_width, 54.5},
        {61, "-2147483649", say_count, 128, catch_width, 54.5},
        {70, "nan", half_time, 300, say_count, 1061},
        {71, "inf", step, 100, half_time, 1070},
    };
    const std::vector<std::string> words = splitWords(readDataText("param_server_v7_distinct.txt"));
    for (const BadValueCase & c : cases) {
        SCOPED_TRACE(std::string(c.word) + " at " + std::to_string(c.position));
        SetUp();
        std::string msg;
        for (std::size_t i = 0; i < words.size(); ++i) {
            msg += (static_cast<int>(i) == c.position ? std::string(c.word) : words[i]) + " ";
        }
        bool result = true;
        // Positional refusals write nothing to std::cerr; only the false result reports them.
        EXPECT_EQ("", parse(msg, 7.0, &result));
        EXPECT_FALSE(result);
        // The refused member keeps its default.
        EXPECT_EQ(c.member_default, c.member());
        // The earlier parameter holds its distinct value, which shows reading reached it;
        // effort_min 17.5 shows the same for position 17.
        EXPECT_EQ(c.previous_value, c.previous());
        EXPECT_EQ(17.5, param().defaultEffortMin());
    }
}

TEST_F(ServerParamTest, NamedValueOutOfRangeIsRefused) {
    bool result = false;
    const std::string err =
        parse("(server_param (half_time 99999999999)(simulator_step 20)(say_coach_cnt_max nan))",
              9.0, &result);
    // Each refused value writes the cast failure line and then the parser's line, in message
    // order; simulator_step between them is still set and the result stays true.
    EXPECT_EQ(CAST_FAILURE + "  [99999999999]\n" + UNKNOWN_HEAD +
                  "name=[half_time] value=[99999999999]\n" + CAST_FAILURE + "  [nan]\n" +
                  UNKNOWN_HEAD + "name=[say_coach_cnt_max] value=[nan]\n",
              err);
    EXPECT_TRUE(result);
    EXPECT_EQ(300, param().halfTime());
    EXPECT_EQ(20, param().simulatorStep());
    EXPECT_EQ(128, param().coachSayCountMax());
}

TEST_F(ServerParamTest, NonFiniteDoublesAreRefusedAndTheOldValueKept) {
    // Every spelling of an infinity or not-a-number is refused, while ball_decay after it still
    // takes 0.5.
    for (const char * text : {"inf", "-inf", "nan", "NAN", "infinity", "-Infinity", "+inf"}) {
        bool result = false;
        const std::string msg =
            std::string("(server_param (ball_speed_max ") + text + ")(ball_decay 0.5))";
        EXPECT_EQ(CAST_FAILURE + "  [" + text + "]\n" + UNKNOWN_HEAD +
                      "name=[ball_speed_max] value=[" + text + "]\n",
                  parse(msg, 9.4, &result))
            << text;
        EXPECT_TRUE(result);
        EXPECT_EQ(ServerParam::DEFAULT_BALL_SPEED_MAX, param().ballSpeedMax()) << text;
        EXPECT_EQ(0.5, param().ballDecay()) << text;
    }
}

TEST_F(ServerParamTest, RealProtocol19MessageIsReadWithoutAWord) {
    // The first line of the protocol-19 handshake.
    std::istringstream lines(readDataText("playertype_real_v19.txt"));
    std::string msg;
    ASSERT_TRUE(std::getline(lines, msg));
    bool result = false;
    // Version 19.0 reads the named form, and this message writes no error text at all.
    EXPECT_EQ("", parse(msg, 19.0, &result));
    EXPECT_TRUE(result);
    EXPECT_EQ(3.0, param().ballSpeedMax());
    EXPECT_EQ(300, param().halfTime());
    // Names without a member are kept as raw text by the class-wide laterParams, an empty value
    // included, rather than reported; a name outside that store is still reported, as a later test
    // shows.
    EXPECT_EQ("0.5", ServerParam::laterParams().value("foul_detect_probability"));
    EXPECT_EQ("40.32", ServerParam::laterParams().value("illegal_defense_width"));
    EXPECT_EQ("", ServerParam::laterParams().value("fixed_teamname_l"));
}

struct VersionCase {
    const char * msg;
    double version;
    bool result;
    double goal_width;
};

TEST_F(ServerParamTest, VersionSelectsTheMessageForm) {
    // Below 8 the positional form is read: at 7.99 the short numeric message sets goal_width 15
    // yet returns false, and the named message sets nothing. From 8.0 the numeric message has no
    // pairs and returns false.
    const VersionCase cases[] = {
        {"(server_param 15 5 0.3)", 7.99, false, 15.0},
        {"(server_param 15 5 0.3)", 8.0, false, 14.02},
        {"(server_param (goal_width 16))", 7.99, false, 14.02},
        {"(server_param (goal_width 16))", 8.0, true, 16.0},
        {"(server_param (goal_width 16))", 19.0, true, 16.0},
    };
    for (const VersionCase & c : cases) {
        SCOPED_TRACE(std::string(c.msg) + " version " + std::to_string(c.version));
        SetUp();
        // result starts opposite to the expected one, so the check shows that parse wrote it.
        bool result = !c.result;
        EXPECT_EQ("", parse(c.msg, c.version, &result));
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(c.goal_width, param().goalWidth());
    }
}

TEST_F(ServerParamTest, MalformedNamedMessageChangesNothing) {
    bool result = true;
    const std::string msg = "(server_param (goal_width 16)(ball_size 0.5)(half_time";
    // The last group has a name but no value or closing parenthesis, so the error concerns the
    // name and echoes the whole message.
    EXPECT_EQ("***ERROR*** RCSSParamParser. Failed to parse parameter name. " + msg + "\n",
              parse(msg, 8.0, &result));
    EXPECT_FALSE(result);
    // goal_width and ball_size before the fault are not applied; the set and its derived area stay
    // at the defaults.
    EXPECT_EQ(expectedText("param_server_defaults.txt"), param().toStr());
    EXPECT_DOUBLE_EQ(1.085, param().defaultKickableArea());
}

TEST_F(ServerParamTest, RealNamedMessageSetsEveryPair) {
    bool result = false;
    EXPECT_EQ("", parse(readDataText("param_real_server_param_v9.txt"), 9.4, &result));
    EXPECT_TRUE(result);
    EXPECT_EQ(expectedText("param_real_server_param_v9_expected.txt"), param().toStr());
    EXPECT_EQ(3.0, param().ballSpeedMax());
    // 1.3 is √(1.2² + 0.5²) from catchable_area_l 1.2, and player_speed_max 1.05 stays above the
    // computed speed 1.0, so no cap applies.
    EXPECT_DOUBLE_EQ(0.7 + 0.085 + 0.3, param().defaultKickableArea());
    EXPECT_DOUBLE_EQ(1.3, param().catchableArea());
    EXPECT_DOUBLE_EQ(1.0, param().defaultRealSpeedMax());
    EXPECT_EQ(1.05, param().defaultPlayerSpeedMax());
}

TEST_F(ServerParamTest, UnknownNameInARealMessageIsReportedAlone) {
    std::string msg = readDataText("param_real_server_param_v9.txt");
    ASSERT_EQ(')', msg.back());
    // One unknown group goes at the end and one before audio_cut_dist, earlier in the message; the
    // errors come out in message order, and the quoted value prints without its quotes.
    msg.insert(msg.size() - 1, "(catch_ban_cycles_new 7)");
    msg.insert(msg.find("(audio_cut_dist"), "(added_in_v99 \"x y\")");

    bool result = false;
    EXPECT_EQ(UNKNOWN_HEAD + "name=[added_in_v99] value=[x y]\n" + UNKNOWN_HEAD +
                  "name=[catch_ban_cycles_new] value=[7]\n",
              parse(msg, 19.0, &result));
    EXPECT_TRUE(result);
    // The unknown pairs change nothing else: the set matches the form expected without them.
    EXPECT_EQ(expectedText("param_real_server_param_v9_expected.txt"), param().toStr());
}

TEST_F(ServerParamTest, RealPositionalMessage) {
    bool result = false;
    EXPECT_EQ("", parse(readDataText("param_real_server_param_v7.txt"), 7.0, &result));
    EXPECT_TRUE(result);
    EXPECT_EQ(expectedText("param_real_server_param_v7_expected.txt"), param().toStr());
    // The real positional message carries half_time 3000 and negative quantize steps, which are
    // stored as they are.
    EXPECT_EQ(3000, param().halfTime());
    EXPECT_EQ(-1.0, param().dirQuantizeStep());
    EXPECT_EQ(-1.0, param().dirQuantizeStepR());
    EXPECT_EQ(300, param().reservedStep());
    EXPECT_DOUBLE_EQ(1.085, param().defaultKickableArea());
    // √(0.25 + 1.44) is √((w / 2)² + l²) with w 1 and l 1.2.
    EXPECT_DOUBLE_EQ(std::sqrt(0.25 + 1.44), param().catchableArea());
}

}  // namespace
}  // namespace vesk
