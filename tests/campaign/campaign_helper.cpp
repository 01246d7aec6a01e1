/*
 * Helpers for tests that start the drill_campaign binary as a child process and read back what it
 * writes to stdout and to its output directory. A test builds a command line for a short standin
 * run, waits for it to finish within a limit, and then parses the trial records, the manifest with
 * its journal of status changes, and the per-run summary lines. One helper also scans /proc for
 * processes whose environment ties them to a run directory under a given output directory.
 */
#include "tests/campaign/campaign_helper.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>

#include "tests/common/child_process.h"
#include "tests/common/data_files.h"
#include "vesk/trial/trial_record_json.h"

namespace campaign_test {

using nlohmann::json;
using vesk::TrialRecord;
using vesk::test_support::ChildProcess;
using vesk::test_support::readFile;
using vesk::test_support::splitLines;

std::string campaignPath() {
    return std::string(VESK_BINARY_DIR) + "/drill_campaign";
}

std::vector<std::string> standinArgs(const std::string & out, int runs,
                                     const std::vector<std::string> & more) {
    // Fixed settings for a short run: the standin simulator, STANDIN_TRIALS trials per run, two
    // jobs, a 10 ms simulator step and the command log off. The caller's options come last.
    std::vector<std::string> args = {campaignPath(),
                                     "--simulator",
                                     "standin",
                                     "--runs",
                                     std::to_string(runs),
                                     "--trials",
                                     std::to_string(STANDIN_TRIALS),
                                     "--jobs",
                                     "2",
                                     "--out",
                                     out,
                                     "--simulator_arg",
                                     "server::simulator_step=10",
                                     "--log_commands",
                                     "off"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

Finished runToEnd(const std::vector<std::string> & args, int limit_msec) {
    ChildProcess campaign;
    Finished finished;
    // If the child cannot start or does not end within limit_msec, the default-constructed
    // Finished is returned without a status.
    if (!campaign.start(args)) return finished;
    if (!campaign.wait(limit_msec)) return finished;
    finished.status = campaign.exitCode();
    finished.out = campaign.out();
    finished.err = campaign.err();
    return finished;
}

std::vector<TrialRecord> readRecords(const std::string & path) {
    std::vector<TrialRecord> records;
    for (const std::string & line : splitLines(readFile(path))) {
        TrialRecord r;
        std::string error;
        // A line that fails to parse is reported as a test failure but still pushed, so the count
        // matches the number of lines.
        EXPECT_TRUE(vesk::trialRecordFromJson(line, &r, &error)) << error << ": " << line;
        records.push_back(r);
    }
    return records;
}

json readManifest(const std::string & out) {
    std::ifstream in(out + "/manifest.json");
    // With exceptions off, a missing or malformed file gives a discarded value instead of
    // throwing; callers check is_discarded().
    return json::parse(in, nullptr, false);
}

std::map<int, std::string> liveStatuses(const std::string & out) {
    std::map<int, std::string> statuses;
    const json manifest = readManifest(out);
    if (manifest.is_discarded()) return statuses;
    // Statuses start from the manifest's runs. The journal is then replayed in file order, so the
    // last change for a run wins, and lines that are not objects or have no status are skipped.
    for (const json & run : manifest.at("runs")) statuses[run.at("run")] = run.at("status");
    std::ifstream journal(out + "/manifest-journal.jsonl");
    std::string line;
    while (std::getline(journal, line)) {
        const json change = json::parse(line, nullptr, false);
        if (change.is_object() && change.contains("status")) {
            statuses[change.at("run")] = change.at("status");
        }
    }
    return statuses;
}

std::vector<int> processesOf(const std::string & out) {
    std::vector<int> found;
    const std::string mark = "DRILL_CAMPAIGN_RUN_DIR=" + out + "/";
    DIR * proc = ::opendir("/proc");
    if (proc == nullptr) return found;
    while (const dirent * entry = ::readdir(proc)) {
        const std::string name = entry->d_name;
        // Only entries whose names are all digits are processes.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in("/proc/" + name + "/environ", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // environ is NUL-separated. With NULs as newlines and a newline put in front, the mark
        // matches only at the start of a variable, and its trailing "/" keeps an output directory
        // "x" from matching "x2".
        std::replace(text.begin(), text.end(), '\0', '\n');
        if (("\n" + text).find("\n" + mark) != std::string::npos) found.push_back(std::stoi(name));
    }
    ::closedir(proc);
    return found;
}

std::string runLine(const std::string & out, int run, long seed) {
    const std::string head =
        "run " + std::to_string(run) + " (seed " + std::to_string(seed) + "): ";
    for (const std::string & line : splitLines(out)) {
        // Returns the first stdout line that starts with "run 3 (seed 42): " for run 3 and seed
        // 42, or an empty string if there is none.
        if (line.compare(0, head.size(), head) == 0) return line;
    }
    return "";
}

bool endsAsARunLine(const std::string & line, const std::string & head) {
    // The rest after the head must match in full, e.g. "12 trials, reach 41.7 %; runs 3 done, 0
    // failed of 3", with "-" in place of the percentage when there is none.
    const std::regex tail(
        "[0-9]+ trials, reach (-|[0-9]+\\.[0-9] %); runs [0-9]+ done, [0-9]+ failed of [0-9]+");
    return line.compare(0, head.size(), head) == 0 &&
           std::regex_match(line.substr(head.size()), tail);
}

}  // namespace campaign_test
