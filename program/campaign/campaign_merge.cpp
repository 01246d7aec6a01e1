#include "program/campaign/campaign_merge.h"

#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>

#include "program/campaign/folder_lock.h"
#include "program/campaign/manifest.h"
#include "program/campaign/player_comparison.h"
#include "program/campaign/record_check.h"
#include "program/campaign/results_merger.h"
#include "program/campaign/run_plan.h"

namespace campaign {

namespace {

// The folders and the output folder of the command line; false with one
// line on err when they are not there.
bool readArgs(const std::vector<std::string> & args, std::vector<std::string> * dirs,
              std::string * out_dir, std::ostream & err) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--out" && i + 1 < args.size()) {
            *out_dir = args[++i];
        } else if (args[i].compare(0, 6, "--out=") == 0) {
            *out_dir = args[i].substr(6);
        } else if (args[i].compare(0, 2, "--") == 0) {
            err << "drill_campaign merge: unknown option " << args[i] << "\n";
            return false;
        } else {
            dirs->push_back(absolutePath(args[i]));
        }
    }
    if (dirs->empty() || out_dir->empty()) {
        err << "drill_campaign merge: give the campaign folders and --out DIR\n";
        return false;
    }
    return true;
}

// The runs of one player found in the folders, by run number.
using PlayerRuns = std::map<int, ResultsMerger::Run>;

// Adds the runs of the folder `dir` to `runs` (one map per player name);
// false with one line on err when a run of a player is there twice.
bool addRuns(const std::string & dir, const std::vector<RunEntry> & entries,
             std::map<std::string, PlayerRuns> * runs, std::ostream & err) {
    for (const RunEntry & e : entries) {
        char name[32];
        std::snprintf(name, sizeof(name), "/run-%03d", e.run);
        const std::string run_dir = dir + (e.player.empty() ? "" : "/" + e.player) + name;
        if (!(*runs)[e.player].emplace(e.run, ResultsMerger::runOf(e, run_dir)).second) {
            err << "drill_campaign merge: run " << e.run
                << (e.player.empty() ? "" : " of " + e.player) << " is in two folders\n";
            return false;
        }
    }
    return true;
}

// Holds every folder read, then the output folder, so that no campaign
// writes into them while they are merged; false with one line on err when
// one is in use (the output folder then not made).
bool lockFolders(const std::vector<std::string> & dirs, const std::string & target,
                 std::vector<std::unique_ptr<FolderLock>> * locks, std::ostream & err) {
    std::set<std::string> held;
    std::vector<std::string> all = dirs;
    all.push_back(target);
    for (const std::string & dir : all) {
        if (dir == target) ::mkdir(target.c_str(), 0755);
        // A folder named twice is held once; a folder that is not there is
        // said by the reading of its manifest.
        struct stat st;
        if (!held.insert(dir).second || ::stat(dir.c_str(), &st) != 0) continue;
        locks->push_back(std::make_unique<FolderLock>());
        std::string error;
        if (!locks->back()->acquire(dir, "drill_campaign merge", &error)) {
            err << "drill_campaign merge: " << error << "\n";
            return false;
        }
    }
    return true;
}

}  // namespace

int mergeCampaigns(const std::vector<std::string> & args, const std::string & program_dir,
                   std::ostream & out, std::ostream & err) {
    std::vector<std::string> dirs;
    std::string out_dir;
    if (!readArgs(args, &dirs, &out_dir, err)) return 1;
    const std::string target = absolutePath(out_dir);
    std::vector<std::unique_ptr<FolderLock>> locks;
    if (!lockFolders(dirs, target, &locks, err)) return 1;
    std::string settings;
    std::map<std::string, PlayerRuns> runs;
    for (const std::string & dir : dirs) {
        std::string these_settings;
        std::vector<RunEntry> entries;
        std::string error;
        if (!Manifest::read(dir + "/manifest.json", &these_settings, &entries, &error)) {
            err << "drill_campaign merge: " << error << "\n";
            return 1;
        }
        if (!settings.empty() && these_settings != settings) {
            err << "drill_campaign merge: " << dir << " holds a campaign of other settings\n";
            return 1;
        }
        settings = these_settings;
        if (!addRuns(dir, entries, &runs, err)) return 1;
    }
    int failed = 0;
    std::vector<PlayerComparison::Player> named;
    for (const std::string & name : Manifest::playerNamesOf(settings)) {
        const std::string player_dir = name.empty() ? target : target + "/" + name;
        ::mkdir(player_dir.c_str(), 0755);
        std::vector<ResultsMerger::Run> ordered;
        for (const auto & run : runs[name]) ordered.push_back(run.second);
        const ResultsMerger merger(player_dir, program_dir, RecordCheck::ofSettings(settings));
        if (!merger.write(ordered, err)) return 1;
        for (const ResultsMerger::Run & run : ordered) {
            failed += run.state == ResultsMerger::State::COMPLETED ? 0 : 1;
        }
        if (!name.empty()) out << "player " << name << "\n";
        merger.print(out);
        if (!name.empty()) named.push_back({name, merger.statsPath()});
    }
    const bool compared = PlayerComparison(target, program_dir).compare(named, out, err);
    return failed == 0 && compared ? 0 : 1;
}

}  // namespace campaign
