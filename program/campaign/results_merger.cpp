/*
 * Merges a set of runs' statistics files into one results folder. write() reads each run through
 * RecordCheck, turning a completed run with faulty records into a failed one, tags every record
 * with its run number and game log, and writes stats.jsonl and summary.txt, each through a
 * temporary file renamed into place. It then has drill_report draw report.svg from the runs' own
 * files. countLine() tallies runs and records by State, whose enumerator order indexes its arrays,
 * and print() repeats the summary and names the result files that exist.
 */
#include "program/campaign/results_merger.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "program/campaign/child_process_group.h"
#include "program/campaign/run_plan.h"
#include "vesk/trial/trial_record_json.h"
#include "vesk/trial/trial_summary.h"
#include "vesk/trial/trial_type_breakdown.h"

namespace campaign {

namespace {

const char * const RUN_VAR = "run";
const char * const GAME_LOG_VAR = "game_log";
const int REPORT_LIMIT_MSEC = 120000;
// One slot per State value, in enumerator order; State is cast to int to index the counts, the
// trials and the names.
const int STATE_COUNT = 4;

bool exists(const std::string & path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Writes `text` whole to `path` through a temporary file.
bool writeWhole(const std::string & path, const std::string & text) {
    // The target is replaced only after the whole text has flushed, so it never holds half a text;
    // on a failure the temporary file stays.
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc | std::ios::binary);
        out << text;
        if (!out.flush()) return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

}  // namespace

std::string ResultsMerger::gameLogIn(const std::string & run_dir) {
    // truth.jsonl comes first; otherwise the first entry readdir gives that ends in ".rcg" or
    // ".rcg.gz" (for "g.rcg.gz", rfind finds ".rcg" seven characters from the end). The result is
    // empty when the folder cannot be opened.
    if (exists(run_dir + "/truth.jsonl")) return run_dir + "/truth.jsonl";
    std::string found;
    if (DIR * dir = ::opendir(run_dir.c_str())) {
        while (const dirent * entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            const std::size_t rcg = name.rfind(".rcg");
            if (rcg != std::string::npos &&
                (rcg + 4 == name.size() || name.substr(rcg) == ".rcg.gz")) {
                found = run_dir + "/" + name;
                break;
            }
        }
        ::closedir(dir);
    }
    return found;
}

std::string ResultsMerger::relative(const std::string & path) const {
    const std::string prefix = M_out_dir + "/";
    // With out_dir "/a", "/a/r1/g.rcg" becomes "r1/g.rcg"; a path outside it is returned whole.
    return path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : path;
}

ResultsMerger::ResultsMerger(const std::string & out_dir, const std::string & program_dir,
                             const RecordCheck & check)
    : M_out_dir(out_dir), M_program_dir(program_dir), M_check(check) {}

ResultsMerger::Run ResultsMerger::runOf(const RunEntry & entry, const std::string & run_dir) {
    Run run;
    run.run = entry.run;
    run.name =
        "run " + std::to_string(entry.run) + (entry.player.empty() ? "" : " of " + entry.player);
    run.stats_file = run_dir + "/stats.jsonl";
    run.game_log = gameLogIn(run_dir);
    // Statuses other than these, with a reason other than interrupted, leave the run pending.
    if (entry.status == RunEntry::COMPLETED) {
        run.state = State::COMPLETED;
    } else if (entry.status == RunEntry::FAILED) {
        run.state = State::FAILED;
    } else if (entry.status == RunEntry::RUNNING || entry.reason == RunEntry::INTERRUPTED) {
        run.state = State::INTERRUPTED;
    }
    return run;
}

std::vector<vesk::TrialRecord> ResultsMerger::recordsOf(Run * run, std::ostream & err) const {
    std::vector<vesk::TrialRecord> records;
    const std::string fault = M_check.read(run->stats_file, err, &records);
    // Only completed runs change state; the records of failed or interrupted runs are still
    // merged.
    if (run->state == State::COMPLETED && !fault.empty()) {
        err << "drill_campaign: " << run->name << " was completed, but " << run->stats_file << " "
            << fault << "; it counts as failed\n";
        run->state = State::FAILED;
    }
    return records;
}

std::string ResultsMerger::countLine(const std::vector<Run> & runs,
                                     const std::vector<long> & trials, int missing) {
    const char * const names[STATE_COUNT] = {"completed", "failed", "interrupted", "pending"};
    std::vector<long> counts(STATE_COUNT, 0);
    for (const Run & run : runs) ++counts[static_cast<int>(run.state)];
    std::string line = "campaign: " + std::to_string(runs.size()) + " runs, " +
                       std::to_string(counts[0]) + " completed, " + std::to_string(counts[1]) +
                       " failed";
    // Completed and failed are always named; interrupted and pending only when there are any.
    for (int state = 2; state < STATE_COUNT; ++state) {
        if (counts[state] > 0) line += ", " + std::to_string(counts[state]) + " " + names[state];
    }
    if (missing > 0) line += ", " + std::to_string(missing) + " missing (partial merge)";
    long total = 0;
    for (long count : trials) total += count;
    bool first = true;
    // Records of runs not completed are named: trials {250, 40, 10, 0} give "; 40 of the 300
    // trials come from failed runs, 10 from interrupted runs".
    for (int state = 1; state < STATE_COUNT; ++state) {
        if (trials[state] == 0) continue;
        line += (first ? "; " : ", ") + std::to_string(trials[state]) +
                (first ? " of the " + std::to_string(total) + " trials come" : "") + " from " +
                names[state] + " runs";
        first = false;
    }
    return line;
}

bool ResultsMerger::write(std::vector<Run> & runs, std::ostream & err, int missing) const {
    std::ostringstream merged;
    vesk::TrialSummary summary;
    std::vector<vesk::TrialRecord> all;
    std::vector<std::string> files;
    std::vector<long> trials(STATE_COUNT, 0);
    for (Run & run : runs) {
        std::vector<vesk::TrialRecord> records = recordsOf(&run, err);
        // A run without records adds no file and no trials, yet still counts in the last line.
        if (records.empty()) continue;
        files.push_back(run.stats_file);
        trials[static_cast<int>(run.state)] += static_cast<long>(records.size());
        for (vesk::TrialRecord & record : records) {
            summary.add(record);
            // The summary and `all` take each record before the run and game log vars are set, so
            // only stats.jsonl carries them.
            all.push_back(record);
            record.vars.set(RUN_VAR, run.run);
            if (!run.game_log.empty()) record.vars.set(GAME_LOG_VAR, relative(run.game_log));
            merged << vesk::trialRecordToJson(record) << '\n';
        }
    }
    std::ostringstream text;
    if (!files.empty()) {
        summary.print(text);
        // drill_report's own summary of the same records ends the same way.
        vesk::TrialTypeBreakdown(all).print(text);
    }
    text << countLine(runs, trials, missing) << "\n";
    // Short-circuit: when stats.jsonl cannot be written, summary.txt is not attempted.
    if (!writeWhole(statsPath(), merged.str()) || !writeWhole(summaryPath(), text.str())) {
        err << "drill_campaign: cannot write the results in " << M_out_dir << "\n";
        return false;
    }
    // A picture left by an earlier campaign in this folder is of other records.
    if (files.empty()) std::remove(reportPath().c_str());
    return files.empty() || drawReport(files, err);
}

void ResultsMerger::print(std::ostream & out) const {
    out << std::ifstream(summaryPath()).rdbuf();
    std::string named;
    // Only existing files are named, always in the order stats, summary, report.
    for (const std::string & path : {statsPath(), summaryPath(), reportPath()}) {
        if (exists(path)) named += (named.empty() ? "" : ", ") + path;
    }
    if (!named.empty()) out << "results: " << named << std::endl;
}

bool ResultsMerger::drawReport(const std::vector<std::string> & files, std::ostream & err) const {
    std::vector<std::string> args = {siblingProgram(M_program_dir, "drill_report")};
    args.insert(args.end(), files.begin(), files.end());
    args.push_back("-o");
    args.push_back(reportPath());
    // The old picture is removed first, so a picture found afterwards was drawn by this call.
    std::remove(reportPath().c_str());
    ChildProcessGroup report;
    std::string error;
    const std::string log = M_out_dir + "/report.log";
    // drill_report gets up to REPORT_LIMIT_MSEC (two minutes) and writes its output to report.log.
    if (!report.runToEnd({args, "", log, {}}, REPORT_LIMIT_MSEC, &error)) {
        err << "drill_campaign: no report.svg: " << error << "\n";
        return false;
    }
    // Status 2: some lines were bad, but the picture was drawn.
    if (!exists(reportPath())) {
        // The last line of report.log usually tells why no picture came.
        err << "drill_campaign: no report.svg: drill_report " << report.endDescription() << ": "
            << logTail(log, 1) << "\n";
        return false;
    }
    return true;
}

}  // namespace campaign
