#include "program/campaign/results_merger.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "program/campaign/child_process_group.h"
#include "program/campaign/run_plan.h"
#include "vesk/trial/trial_record_json.h"
#include "vesk/trial/trial_record_reader.h"
#include "vesk/trial/trial_summary.h"

namespace campaign {

namespace {

const char * const RUN_VAR = "run";
const char * const GAME_LOG_VAR = "game_log";
const int REPORT_LIMIT_MSEC = 120000;

bool exists(const std::string & path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Writes `text` whole to `path` through a temporary file.
bool writeWhole(const std::string & path, const std::string & text) {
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
    return path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : path;
}

ResultsMerger::ResultsMerger(const std::string & out_dir, const std::string & program_dir)
    : M_out_dir(out_dir), M_program_dir(program_dir) {}

bool ResultsMerger::write(const std::vector<Run> & runs, std::ostream & err) const {
    std::ostringstream bad_lines;
    vesk::TrialRecordReader reader(bad_lines);
    std::ostringstream merged;
    vesk::TrialSummary summary;
    std::vector<std::string> files;
    int completed = 0;
    for (const Run & run : runs) {
        completed += run.ok ? 1 : 0;
        if (!exists(run.stats_file)) continue;
        std::vector<vesk::TrialRecord> records;
        if (!reader.readFile(run.stats_file, &records)) continue;
        files.push_back(run.stats_file);
        for (vesk::TrialRecord & record : records) {
            summary.add(record);
            record.vars.set(RUN_VAR, run.run);
            if (!run.game_log.empty()) record.vars.set(GAME_LOG_VAR, relative(run.game_log));
            merged << vesk::trialRecordToJson(record) << '\n';
        }
    }
    std::ostringstream text;
    if (!files.empty()) summary.print(text);
    text << "campaign: " << runs.size() << " runs, " << completed << " completed, "
         << runs.size() - completed << " failed\n";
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
    std::remove(reportPath().c_str());
    ChildProcessGroup report;
    std::string error;
    const std::string log = M_out_dir + "/report.log";
    if (!report.runToEnd({args, "", log, {}}, REPORT_LIMIT_MSEC, &error)) {
        err << "drill_campaign: no report.svg: " << error << "\n";
        return false;
    }
    // Status 2: some lines were bad, but the picture was drawn.
    if (!exists(reportPath())) {
        err << "drill_campaign: no report.svg: drill_report " << report.endDescription() << ": "
            << logTail(log, 1) << "\n";
        return false;
    }
    return true;
}

}  // namespace campaign
