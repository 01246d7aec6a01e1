/*
 * Checks how CampaignOptions reads drill_campaign's command line. A refused list makes parse
 * return false and write exactly one line to the error stream, and an accepted list fills runs,
 * trials, jobs, dry_run, the drill pairs, the shard and the players. The printed help is checked
 * too: it must name only options the parser accepts, or, in its merge part, only options
 * mergeCampaigns accepts. Each case builds a fresh CampaignOptions and writes errors into an
 * ostringstream, so the whole error text can be compared.
 */
#include "program/campaign/campaign_options.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "program/campaign/campaign_merge.h"

namespace campaign {
namespace {

// One refused command line: the arguments given to parse and the full text expected on the error
// stream, trailing newline included.
struct RefusalCase {
    std::vector<std::string> args;
    std::string line;
};

// Covers both value forms ("--runs x" and "--shard=1"), a shard index not below its count, and the
// player-name rule. The name is the text before the first "=" and must be 1 to 32 letters, digits,
// - or _. With two or more players, every one must be named and no name may repeat.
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
    {{"--player", ""}, "drill_campaign: option --player: \"\" is not a good value\n"},
    // One word before the first "=" is a name, never quietly part of a command.
    {{"--player", "../evil=python3 x.py"},
     "drill_campaign: option --player: \"../evil\" is not a player name: a name is 1 to 32 "
     "letters, digits, - or _\n"},
    {{"--player", "a.b=p"},
     "drill_campaign: option --player: \"a.b\" is not a player name: a name is 1 to 32 "
     "letters, digits, - or _\n"},
    {{"--player", "=p"},
     "drill_campaign: option --player: \"\" is not a player name: a name is 1 to 32 letters, "
     "digits, - or _\n"},
    {{"--player", std::string(33, 'a') + "=p"},
     "drill_campaign: option --player: \"" + std::string(33, 'a') +
         "\" is not a player name: a name is 1 to 32 letters, digits, - or _\n"},
    // Two or more players: each named, each name once.
    {{"--player", "A=./a", "--player", "./b"},
     "drill_campaign: with two or more --player, each is named: --player NAME=COMMAND\n"},
    {{"--player", "./a", "--player", "B=./b"},
     "drill_campaign: with two or more --player, each is named: --player NAME=COMMAND\n"},
    {{"--player", "A=./a", "--player", "A=./b"}, "drill_campaign: two players are named A\n"},
    {{"--player", "A=./a", "--player_simulator_arg", "B=--chaser-speed=0.5"},
     "drill_campaign: option --player_simulator_arg: no --player is named B\n"},
    {{"--player", "./a", "--player_simulator_arg", "a=--x"},
     "drill_campaign: option --player_simulator_arg: no --player is named a\n"},
    {{"--player_simulator_arg", "A"},
     "drill_campaign: option --player_simulator_arg: \"A\" is not a good value\n"},
    {{"--player_simulator_arg", "A="},
     "drill_campaign: option --player_simulator_arg: \"A=\" is not a good value\n"},
};

// The first argument only labels the trace, so cases that share it are told apart by the failing
// expectation.
TEST(CampaignOptionsTest, RefusesWithOneLine) {
    for (const RefusalCase & c : REFUSALS) {
        SCOPED_TRACE(c.args[0]);
        CampaignOptions options;
        std::ostringstream err;
        EXPECT_FALSE(options.parse(c.args, err));
        // Comparing the whole stream checks that a refusal writes this one line and nothing before
        // or after it.
        EXPECT_EQ(c.line, err.str());
    }
}

TEST(CampaignOptionsTest, ReadsValuesAndPassesDrillOptionsOn) {
    CampaignOptions options;
    std::ostringstream err;
    // Both "--trials=50" and "--trials 50" forms are taken. --dry_run takes no value.
    ASSERT_TRUE(options.parse({"--runs", "8", "--trials=50", "--jobs", "2", "--shard", "1/3",
                               "--adapt", "speed", "--team_name", "My Team", "--dry_run"},
                              err))
        << err.str();
    EXPECT_EQ(8, options.runs);
    EXPECT_EQ(50, options.trials);
    EXPECT_EQ(2, options.jobs);
    EXPECT_TRUE(options.dry_run);
    // Options the campaign does not handle itself reach drill as (name without "--", value) pairs,
    // in the order given.
    const std::vector<std::pair<std::string, std::string>> drill = {{"adapt", "speed"},
                                                                    {"team_name", "My Team"}};
    EXPECT_EQ(drill, options.drill);
    // Runs 1, 4, 7 of 8.
    std::vector<int> shard;
    // Shard 1/3 of 8 runs keeps the runs whose index leaves 1 when divided by 3: 1, 4, 7.
    for (int run = 0; run < options.runs; ++run) {
        if (options.inShard(run)) shard.push_back(run);
    }
    EXPECT_EQ((std::vector<int>{1, 4, 7}), shard);
}

// A value is a named player when it starts with a name and "="; anything
// else is an unnamed command, as it always was.
TEST(CampaignOptionsTest, TellsNamedPlayersFromCommands) {
    // A value is named only when the text before its first "=" is a valid name. "./player
    // --speed=2" and "sh -c 'A=1 ./p'" fail that test and stay whole commands. A leading digit or
    // underscore is allowed, and 32 characters is the longest name taken.
    const struct {
        std::string value;
        std::string name;
        std::string command;
    } cases[] = {
        {"A=./player {port}", "A", "./player {port}"},
        {"new_build-2=", "new_build-2", ""},
        {"fast=sh -c 'x=1'", "fast", "sh -c 'x=1'"},
        {std::string(32, 'a') + "=p", std::string(32, 'a'), "p"},
        {"./player {port}", "", "./player {port}"},
        {"sh -c 'A=1 ./p'", "", "sh -c 'A=1 ./p'"},
        {"./player --speed=2", "", "./player --speed=2"},
        {"2fast=p", "2fast", "p"},
        {"_a=p", "_a", "p"},
    };
    for (const auto & c : cases) {
        SCOPED_TRACE(c.value);
        PlayerOption player;
        std::string error;
        // parse reports success through its return value and fills the player and the error
        // through the pointers.
        EXPECT_TRUE(PlayerOption::parse(c.value, &player, &error));
        EXPECT_EQ(c.name, player.name);
        EXPECT_EQ(c.command, player.command);
    }
}

TEST(CampaignOptionsTest, GivesEachPlayerHisOwnSimulatorArguments) {
    CampaignOptions options;
    std::ostringstream err;
    // B's --player_simulator_arg comes before B's --player and still reaches him, so arguments are
    // matched to names once all options are read. Only the first "=" splits a value, so
    // "server::x=1" stays whole.
    ASSERT_TRUE(options.parse(
        {"--player_simulator_arg", "B=--chaser-speed=0.5", "--player", "A=./a {port}",
         "--simulator_arg", "--ball-rand=0", "--player", "B=", "--player_simulator_arg",
         "B=--chaser-stop=0.2", "--player_simulator_arg", "A=server::x=1"},
        err))
        << err.str();
    ASSERT_TRUE(options.namedPlayers());
    ASSERT_EQ(2u, options.players.size());
    EXPECT_EQ("A", options.players[0].name);
    EXPECT_EQ("./a {port}", options.players[0].command);
    EXPECT_EQ(std::vector<std::string>{"server::x=1"}, options.players[0].simulator_args);
    EXPECT_EQ("B", options.players[1].name);
    EXPECT_EQ("", options.players[1].command);
    // Each player's arguments keep the order they were given in. --simulator_arg goes to the
    // shared list, never to a player's.
    EXPECT_EQ((std::vector<std::string>{"--chaser-speed=0.5", "--chaser-stop=0.2"}),
              options.players[1].simulator_args);
    EXPECT_EQ(std::vector<std::string>{"--ball-rand=0"}, options.simulator_args);

    // Without --player: one unnamed player of no command, as before.
    CampaignOptions plain;
    // With no --player there is still one player, unnamed and with an empty command, so later code
    // can always take players[0].
    ASSERT_TRUE(plain.parse({"--runs", "2"}, err)) << err.str();
    EXPECT_FALSE(plain.namedPlayers());
    ASSERT_EQ(1u, plain.players.size());
    EXPECT_EQ("", plain.players[0].command);
}

// The options named in `text`.
std::set<std::string> optionsIn(const std::string & text) {
    // For each "--", takes the lowercase letters and underscores after it. A "--" followed by none
    // of them is skipped, and an uppercase placeholder such as NAME ends the name ("--player NAME"
    // gives "--player").
    std::set<std::string> named;
    for (std::size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at + 2)) {
        // When the option ends the text, find_first_not_of gives npos and substr then takes the
        // rest of the text.
        const std::size_t end = text.find_first_not_of("abcdefghijklmnopqrstuvwxyz_", at + 2);
        if (end > at + 2) named.insert(text.substr(at, end - at));
    }
    return named;
}

// Every option the help names is one the campaign (or, in the merge's
// part, the merge) takes, and the named players' entries read as they
// stand.
TEST(CampaignOptionsTest, HelpNamesOptionsItTakes) {
    std::ostringstream help;
    CampaignOptions::printHelp(help);
    const std::string text = help.str();
    const std::size_t campaign_part = text.find("\nCampaign options");
    const std::size_t merge_part = text.find("\nMerge options");
    // The campaign part is the text from its heading up to the merge heading, and the merge part
    // runs from there to the end.
    ASSERT_LT(campaign_part, merge_part);
    const std::set<std::string> named =
        optionsIn(text.substr(campaign_part, merge_part - campaign_part));
    // More than 20 names guards against a scan that quietly finds none.
    EXPECT_GT(named.size(), 20u);
    for (const std::string & option : named) {
        CampaignOptions options;
        std::ostringstream err;
        // The value "1" may be refused as a bad value. Only "unknown option" counts as a failure,
        // so parse's result is ignored.
        options.parse({option, "1"}, err);
        EXPECT_EQ(std::string::npos, err.str().find("unknown option")) << option;
    }
    const std::set<std::string> merge_named = optionsIn(text.substr(merge_part));
    EXPECT_EQ((std::set<std::string>{"--out", "--partial"}), merge_named);
    for (const std::string & option : merge_named) {
        std::ostringstream out;
        std::ostringstream err;
        // With no campaign folders given, each merge option must lead to the usage line asking for
        // folders and --out, and not to a complaint about the option itself.
        EXPECT_EQ(1, mergeCampaigns({option, "1"}, ".", out, err));
        EXPECT_EQ("drill_campaign merge: give the campaign folders and --out DIR\n", err.str())
            << option;
    }
    // The help's wording and its wrapping at the 23rd column are pinned word for word, so any
    // change to the help text must change these strings too.
    EXPECT_NE(
        std::string::npos,
        text.find("  --partial            merge though runs of the campaign are missing (they\n"
                  "                       are named, and counted in summary.txt); without it a\n"
                  "                       missing run refuses the merge\n"))
        << text;
    EXPECT_NE(std::string::npos,
              text.find("  --player NAME=CMD    a named player (may be repeated; NAME: 1 to 32\n"
                        "                       letters, digits, - or _): every run is run\n"
                        "                       once per player with the same seed, in DIR/NAME;\n"
                        "                       two or more players must each be named; CMD is\n"
                        "                       empty with the stand-in. The campaign ends by\n"
                        "                       comparing each player with the first, trial by\n"
                        "                       trial: DIR/compare-FIRST-NAME.txt and .svg\n"
                        "  --player_simulator_arg NAME=A\n"
                        "                       one more argument for the simulators of player\n"
                        "                       NAME's runs, after every --simulator_arg (may be\n"
                        "                       repeated)\n"))
        << text;
    // The explanation after the option list is matched with its blank lines, so a paragraph
    // reflowed in the help fails here.
    EXPECT_NE(
        std::string::npos,
        text.find("\nA run completes only when its trainer ended well and its stats.jsonl holds\n"
                  "one readable record per trial (fewer when --adapt speed with\n"
                  "--adapt_precision ended it). The same command again runs anew a completed\n"
                  "run whose records went missing, short or torn since; merge counts it failed.\n"
                  "\n"
                  "The first run says in one line, within seconds, whether the trained player\n"
                  "(--team_name, number 1) came and play began, or what went wrong: \"first\n"
                  "run: the team that connected is Alpha, not ORVANE2007: give --team_name\n"
                  "Alpha\", no player connected, or play did not begin.\n"
                  "\n"))
        << text;
    EXPECT_NE(
        std::string::npos,
        text.find("  --out DIR            the campaign's folder (default campaign); while one\n"
                  "                       campaign or merge uses it, another is refused\n"))
        << text;
    EXPECT_NE(std::string::npos,
              text.find("  --retries K          run a failed run again up to K times (default 0);\n"
                        "                       each attempt starts in an emptied run folder, the\n"
                        "                       last one's files kept in its attempt-N/\n"))
        << text;
    EXPECT_NE(std::string::npos,
              text.find("Exit status: 0 when every run succeeded, 1 on a bad option, a folder in\n"
                        "use or when a run failed (a merge: or is missing, without --partial).\n"))
        << text;
}

}  // namespace
}  // namespace campaign
