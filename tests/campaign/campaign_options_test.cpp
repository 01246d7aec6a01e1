#include "program/campaign/campaign_options.h"

#include <gtest/gtest.h>

#include <sstream>

namespace campaign {
namespace {

struct RefusalCase {
    std::vector<std::string> args;
    std::string line;
};

const RefusalCase REFUSALS[] = {
    {{"--bogus", "1"}, "drill_campaign: unknown option --bogus\n"},
    {{"--runs", "x"}, "drill_campaign: option --runs: \"x\" is not a good value\n"},
    {{"--runs", "0"}, "drill_campaign: option --runs: \"0\" is not a good value\n"},
    {{"--jobs"}, "drill_campaign: option --jobs needs a value\n"},
    {{"--simulator", "fast"}, "drill_campaign: option --simulator: \"fast\" is not a good value\n"},
    {{"--shard", "2/2"}, "drill_campaign: option --shard: \"2/2\" is not a good value\n"},
    {{"--shard=1"}, "drill_campaign: option --shard: \"1\" is not a good value\n"},
    {{"--synch", "maybe"}, "drill_campaign: option --synch: \"maybe\" is not a good value\n"},
    {{"extra"}, "drill_campaign: argument \"extra\": no option takes it\n"},
};

TEST(CampaignOptionsTest, RefusesWithOneLine) {
    for (const RefusalCase & c : REFUSALS) {
        SCOPED_TRACE(c.args[0]);
        CampaignOptions options;
        std::ostringstream err;
        EXPECT_FALSE(options.parse(c.args, err));
        EXPECT_EQ(c.line, err.str());
    }
}

TEST(CampaignOptionsTest, ReadsValuesAndPassesDrillOptionsOn) {
    CampaignOptions options;
    std::ostringstream err;
    ASSERT_TRUE(options.parse({"--runs", "8", "--trials=50", "--jobs", "2", "--shard", "1/3",
                               "--adapt", "speed", "--team_name", "My Team", "--dry_run"},
                              err))
        << err.str();
    EXPECT_EQ(8, options.runs);
    EXPECT_EQ(50, options.trials);
    EXPECT_EQ(2, options.jobs);
    EXPECT_TRUE(options.dry_run);
    const std::vector<std::pair<std::string, std::string>> drill = {{"adapt", "speed"},
                                                                    {"team_name", "My Team"}};
    EXPECT_EQ(drill, options.drill);
    // Runs 1, 4, 7 of 8.
    std::vector<int> shard;
    for (int run = 0; run < options.runs; ++run) {
        if (options.inShard(run)) shard.push_back(run);
    }
    EXPECT_EQ((std::vector<int>{1, 4, 7}), shard);
}

}  // namespace
}  // namespace campaign
