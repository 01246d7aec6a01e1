#include "vesk/trial/trial_record_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "vesk/trial/trial_record_json.h"

namespace vesk {
namespace {

std::string recordLine(long trial, TrialOutcome outcome) {
    TrialRecord r;
    r.trial = trial;
    r.outcome = outcome;
    r.team = "T";
    return trialRecordToJson(r);
}

TEST(TrialRecordReaderTest, BadLinesAreReportedAndGoodOnesCount) {
    std::istringstream in(recordLine(1, TRIAL_REACHED) + "\n" +   // 1
                          "{\"trial\":\n" +                       // 2 broken
                          "\n" +                                  // 3 blank
                          recordLine(2, TRIAL_OUT) + "\n" +       // 4
                          "{\"trial\":3,\"colour\":\"red\"}\n" +  // 5 unknown
                          recordLine(3, TRIAL_TIMEOUT));          // 6, no newline
    std::ostringstream err;
    TrialRecordReader reader(err);
    std::vector<TrialRecord> records;
    EXPECT_TRUE(reader.read(in, "runs/a.jsonl", &records));
    ASSERT_EQ(3u, records.size());
    EXPECT_EQ(TRIAL_REACHED, records[0].outcome);
    EXPECT_EQ(TRIAL_OUT, records[1].outcome);
    EXPECT_EQ(3, records[2].trial);
    EXPECT_EQ(2, reader.errorCount());
    EXPECT_EQ(
        "***ERROR*** runs/a.jsonl:2: not valid JSON\n"
        "***ERROR*** runs/a.jsonl:5: unknown field \"colour\"\n",
        err.str());
}

TEST(TrialRecordReaderTest, EmptyAndMissingFilesAreErrors) {
    std::ostringstream err;
    TrialRecordReader reader(err);
    std::vector<TrialRecord> records;
    std::istringstream empty("");
    std::istringstream blank("\n  \n");
    EXPECT_FALSE(reader.read(empty, "empty.jsonl", &records));
    EXPECT_FALSE(reader.read(blank, "blank.jsonl", &records));
    EXPECT_FALSE(reader.readFile("/nonexistent-dir/s.jsonl", &records));
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(3, reader.errorCount());
    EXPECT_EQ(
        "***ERROR*** empty.jsonl:0: empty file\n"
        "***ERROR*** blank.jsonl:0: empty file\n"
        "***ERROR*** /nonexistent-dir/s.jsonl:0: cannot open: No such file or directory\n",
        err.str());
}

}  // namespace
}  // namespace vesk
