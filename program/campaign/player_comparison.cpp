/*
 * Compares each named player after the first with the first by running drill_report once per pair,
 * with a time limit. Each run's text output lands in a .txt file that is then printed to `out`,
 * and success is judged by whether its .svg picture now exists, not by the exit status alone.
 */
#include "program/campaign/player_comparison.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "program/campaign/child_process_group.h"
#include "program/campaign/run_plan.h"

namespace campaign {

namespace {

// The longest one drill_report run may take, in milliseconds: two minutes.
const int COMPARE_LIMIT_MSEC = 120000;

bool exists(const std::string & path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

PlayerComparison::PlayerComparison(const std::string & out_dir, const std::string & program_dir)
    : M_out_dir(out_dir), M_program_dir(program_dir) {}

bool PlayerComparison::compare(const std::vector<Player> & players, std::ostream & out,
                               std::ostream & err) const {
    bool ok = true;
    for (std::size_t i = 1; i < players.size(); ++i) {
        // compareTwo is called before "&& ok" so that every pair is compared even after one fails.
        ok = compareTwo(players[0], players[i], out, err) && ok;
    }
    return ok;
}

bool PlayerComparison::compareTwo(const Player & a, const Player & b, std::ostream & out,
                                  std::ostream & err) const {
    const std::string base = M_out_dir + "/compare-" + a.name + "-" + b.name;
    const std::string text = base + ".txt";
    const std::string picture = base + ".svg";
    // An old picture is removed first so that one left by an earlier campaign is not taken as this
    // comparison's success.
    std::remove(picture.c_str());
    const std::vector<std::string> args = {siblingProgram(M_program_dir, "drill_report"),
                                           "--compare",
                                           "--names",
                                           a.name + "," + b.name,
                                           a.stats_file,
                                           "--",
                                           b.stats_file,
                                           "-o",
                                           picture};
    ChildProcessGroup report;
    std::string error;
    if (!report.runToEnd({args, "", text, {}}, COMPARE_LIMIT_MSEC, &error)) {
        err << "drill_campaign: no comparison of " << a.name << " and " << b.name << ": " << error
            << "\n";
        return false;
    }
    // The text is printed even when no picture follows, so the reason drill_report gave is seen.
    std::ifstream said(text);
    out << "compare " << a.name << " with " << b.name << "\n"
        << std::string(std::istreambuf_iterator<char>(said), std::istreambuf_iterator<char>())
        << std::flush;
    // Status 2: some lines were bad, but the comparison was made.
    if (!exists(picture)) {
        // The message ends with the last line of drill_report's text file.
        err << "drill_campaign: no comparison of " << a.name << " and " << b.name
            << ": drill_report " << report.endDescription() << ": " << logTail(text, 1) << "\n";
        return false;
    }
    return true;
}

}  // namespace campaign
