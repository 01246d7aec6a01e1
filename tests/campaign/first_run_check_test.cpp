// What the first-run check says of a trainer log and a records file, as the
// trainer writes them.
#include "program/campaign/first_run_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/temp_dir.h"
#include "vesk/trial/trial_record_json.h"

namespace {

using campaign::FirstRunCheck;
using vesk::test_support::TempDir;

// One trial's record, as the trainer writes it.
std::string record() {
    vesk::TrialRecord r;
    r.trial = 0;
    r.outcome = vesk::TRIAL_REACHED;
    r.team = "ORVANE2007";
    return vesk::trialRecordToJson(r) + "\n";
}

struct Look {
    std::string log;   // the trainer's log so far
    bool record;       // a trial was recorded
    double seconds;    // since the trainer started
    bool over;         // the trainer has ended
    std::string said;  // empty: too early to tell
};

// Each case is looked at once, on a check of its own.
TEST(FirstRunCheckTest, SaysWhatTheLogAndTheRecordsShow) {
    const std::string seen = "trainer [0, 3] team name = ORVANE2007\n";
    const std::string alpha = "trainer [0, 2] team on the left: Alpha (awaited: ORVANE2007 1)\n";
    // The trainer's command log is no word of its own.
    const std::string logged = "trainer: [0, 2] recv (ok team_names (team l Beta))\n";
    const Look looks[] = {
        {"", false, 1.0, false, ""},
        {seen, false, 1.0, false, ""},
        {alpha, false, 1.0, false, ""},
        {seen, true, 0.5, false,
         "first run: the trained player ORVANE2007 1 is on the field and play began"},
        {seen, false, 15.0, false,
         "first run: the trained player ORVANE2007 1 is on the field but play did not begin "
         "within 15 s"},
        {seen, false, 2.0, true,
         "first run: the trained player ORVANE2007 1 is on the field but play did not begin"},
        {alpha, false, 5.0, false,
         "first run: the team that connected is Alpha, not ORVANE2007: give --team_name Alpha"},
        {alpha, false, 1.0, true,
         "first run: the team that connected is Alpha, not ORVANE2007: give --team_name Alpha"},
        {logged, false, 5.0, false, "first run: no player connected as ORVANE2007 1 within 5 s"},
        {"", false, 1.0, true, "first run: no player connected as ORVANE2007 1"},
    };
    for (const Look & look : looks) {
        SCOPED_TRACE(look.log + " " + std::to_string(look.seconds));
        TempDir dir;
        ASSERT_TRUE(dir.write("trainer.log", look.log));
        ASSERT_TRUE(dir.write("stats.jsonl", look.record ? record() : ""));
        std::vector<std::string> said;
        FirstRunCheck check("ORVANE2007",
                            [&said](const std::string & line) { said.push_back(line); });
        check.attempt(dir.file("trainer.log"), dir.file("stats.jsonl"));
        check.look(look.seconds, look.over);
        EXPECT_EQ(look.said.empty() ? 0u : 1u, said.size());
        EXPECT_EQ(look.said, said.empty() ? "" : said.front());
        EXPECT_EQ(!look.said.empty(), check.said());
    }
}

// The log is read as it grows, a half-written line only once it ends; the
// line is said once, whatever follows.
TEST(FirstRunCheckTest, ReadsTheGrowingLogAndSaysItsLineOnce) {
    TempDir dir;
    const std::string log = dir.file("trainer.log");
    ASSERT_TRUE(dir.write("trainer.log", "trainer [0, 1] team na"));
    ASSERT_TRUE(dir.write("stats.jsonl", ""));
    std::vector<std::string> said;
    FirstRunCheck check("Team", [&said](const std::string & line) { said.push_back(line); });
    check.attempt(log, dir.file("stats.jsonl"));
    check.look(1.0, false);
    ASSERT_TRUE(dir.write("trainer.log", "trainer [0, 1] team name = Team\n"));
    check.look(20.0, false);
    ASSERT_EQ(1u, said.size());
    EXPECT_EQ(
        "first run: the trained player Team 1 is on the field but play did not begin within "
        "15 s",
        said.front());
    ASSERT_TRUE(dir.write("stats.jsonl", record()));
    check.look(21.0, true);
    EXPECT_EQ(1u, said.size());
}

}  // namespace
