// What counts as a whole run's records.
#include "program/campaign/record_check.h"

#include <gtest/gtest.h>

#include <sstream>

namespace campaign {
namespace {

// Each fault as the file's one line says it; a trainer that may end early
// (adaptive and precise enough) leaves fewer records, never none or more.
TEST(CampaignRecordCheckTest, SaysWhatIsWrongWithTheRecords) {
    struct Case {
        bool may_end_early;
        long records;
        long bad_lines;
        std::string fault;
    };
    const Case cases[] = {
        {false, 300, 0, ""},
        {false, 150, 0, "holds 150 of 300 records"},
        {false, 0, 0, "holds no record"},
        {false, 301, 0, "holds 301 records, more than the 300 trials"},
        {false, 300, 1, "has 1 line that does not read"},
        {false, 299, 2, "holds 299 of 300 records and 2 lines that do not read"},
        {true, 120, 0, ""},
        {true, 300, 0, ""},
        {true, 0, 0, "holds no record"},
        {true, 301, 0, "holds 301 records, more than the 300 trials"},
        {true, 120, 1, "has 1 line that does not read"},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(std::to_string(c.records) + (c.may_end_early ? " early" : ""));
        EXPECT_EQ(c.fault, RecordCheck(300, c.may_end_early).fault(c.records, c.bad_lines));
    }
}

// The campaign's options and the settings its manifest keeps tell the same
// check: only an adaptive speed with a precision may end early.
TEST(CampaignRecordCheckTest, OptionsAndSettingsAgree) {
    struct Case {
        std::vector<std::string> args;
        std::string settings;
        std::string fault_of_two;  // with 2 records of 6
    };
    const Case cases[] = {
        {{}, R"({"trials":6,"drill":[]})", "holds 2 of 6 records"},
        {{"--adapt", "speed"},
         R"({"trials":6,"drill":[["adapt","speed"]]})",
         "holds 2 of 6 records"},
        {{"--adapt", "speed", "--adapt_precision", "0.2"},
         R"({"trials":6,"drill":[["adapt","speed"],["adapt_precision","0.2"]]})",
         ""},
        {{"--adapt", "off", "--adapt_precision", "0.2"},
         R"({"trials":6,"drill":[["adapt","off"],["adapt_precision","0.2"]]})",
         "holds 2 of 6 records"},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.settings);
        CampaignOptions options;
        std::ostringstream err;
        std::vector<std::string> args = {"--trials", "6"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ASSERT_TRUE(options.parse(args, err)) << err.str();
        EXPECT_EQ(c.fault_of_two, RecordCheck::ofOptions(options).fault(2, 0));
        EXPECT_EQ(c.fault_of_two, RecordCheck::ofSettings(c.settings).fault(2, 0));
    }
}

}  // namespace
}  // namespace campaign
