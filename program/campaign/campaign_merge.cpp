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

// How many missing runs are named; the rest are counted.
const std::size_t MISSING_NAMED = 10;

struct MergeArgs {
    std::vector<std::string> dirs;
    std::string out_dir;
    bool partial = false;
};

// The folders, the output folder and --partial of the command line; false
// with one line on err when they are not there.
bool readArgs(const std::vector<std::string> & args, MergeArgs * merge, std::ostream & err) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--out" && i + 1 < args.size()) {
            merge->out_dir = args[++i];
        } else if (args[i].compare(0, 6, "--out=") == 0) {
            merge->out_dir = args[i].substr(6);
        } else if (args[i] == "--partial") {
            merge->partial = true;
        } else if (args[i].compare(0, 2, "--") == 0) {
            err << "drill_campaign merge: unknown option " << args[i] << "\n";
            return false;
        } else {
            merge->dirs.push_back(absolutePath(args[i]));
        }
    }
    if (merge->dirs.empty() || merge->out_dir.empty()) {
        err << "drill_campaign merge: give the campaign folders and --out DIR\n";
        return false;
    }
    return true;
}

// The runs of one player found in the folders, by run number, each with its
// folder.
using PlayerRuns = std::map<int, RunEntry>;

// Adds the runs of the folder `dir` that were tried to their end to `runs`
// (one map per player name); false with one line on err when a run of a
// player is there twice.
bool addRuns(const std::string & dir, const std::vector<RunEntry> & entries,
             std::map<std::string, PlayerRuns> * runs, std::ostream & err) {
    for (RunEntry e : entries) {
        if (!e.finished()) continue;
        char name[32];
        std::snprintf(name, sizeof(name), "/run-%03d", e.run);
        if (e.dir.empty()) e.dir = dir + (e.player.empty() ? "" : "/" + e.player) + name;
        if (!(*runs)[e.player].emplace(e.run, e).second) {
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

// Reads the folders' manifests into `whole` (their settings and runs count)
// and `runs`; false with one line on err when one cannot be read or holds
// another campaign than the first.
bool readFolders(const std::vector<std::string> & dirs, ManifestFile * whole,
                 std::map<std::string, PlayerRuns> * runs, std::ostream & err) {
    for (const std::string & dir : dirs) {
        ManifestFile file;
        std::string error;
        std::vector<std::string> warnings;
        const bool read = Manifest::read(dir + "/manifest.json", &file, &error, &warnings);
        for (const std::string & warning : warnings) {
            err << "drill_campaign merge: " << warning << "\n";
        }
        if (!read) {
            err << "drill_campaign merge: " << error << "\n";
            return false;
        }
        if (file.runs == 0) {
            err << "drill_campaign merge: " << dir << "/manifest.json records no --runs (an older "
                << "drill_campaign wrote it): run its campaign's command again in it first\n";
            return false;
        }
        if (whole->runs == 0) {
            whole->settings = file.settings;
            whole->runs = file.runs;
        } else if (file.settings != whole->settings) {
            err << "drill_campaign merge: " << dir << " holds a campaign of other settings than "
                << dirs.front() << " (" << Manifest::differenceOf(file.settings, whole->settings)
                << ")\n";
            return false;
        } else if (file.runs != whole->runs) {
            err << "drill_campaign merge: " << dir << " holds a campaign of --runs " << file.runs
                << ", " << dirs.front() << " one of --runs " << whole->runs << "\n";
            return false;
        }
        if (!addRuns(dir, file.entries, runs, err)) return false;
    }
    return true;
}

// The runs not in any folder, as "3" or, when the players are named,
// "fast 3"; in the order of their numbers.
std::vector<std::string> missingRuns(const ManifestFile & whole,
                                     std::map<std::string, PlayerRuns> & runs) {
    std::vector<std::string> missing;
    const std::vector<std::string> names = Manifest::playerNamesOf(whole.settings);
    for (int run = 0; run < whole.runs; ++run) {
        for (const std::string & name : names) {
            if (runs[name].count(run) > 0) continue;
            missing.push_back((name.empty() ? "" : name + " ") + std::to_string(run));
        }
    }
    return missing;
}

// "missing 2 of 8 runs: 1, 3", the first ten named.
std::string describeMissing(const std::vector<std::string> & missing, std::size_t units) {
    std::string text =
        "missing " + std::to_string(missing.size()) + " of " + std::to_string(units) + " runs: ";
    for (std::size_t i = 0; i < missing.size() && i < MISSING_NAMED; ++i) {
        text += (i == 0 ? "" : ", ") + missing[i];
    }
    if (missing.size() > MISSING_NAMED) {
        text += " and " + std::to_string(missing.size() - MISSING_NAMED) + " more";
    }
    return text;
}

// The manifest of the merged folder: what a later merge needs to take its
// runs again, each from the folder it lies in.
bool writeManifest(const std::string & target, const MergeArgs & merge, ManifestFile whole,
                   const std::map<std::string, PlayerRuns> & runs, std::ostream & err) {
    whole.merged_from = merge.dirs;
    for (const auto & player : runs) {
        for (const auto & run : player.second) whole.entries.push_back(run.second);
    }
    std::string error;
    if (!Manifest::writeMerged(target + "/manifest.json", whole, &error)) {
        err << "drill_campaign merge: " << error << "\n";
        return false;
    }
    return true;
}

}  // namespace

int mergeCampaigns(const std::vector<std::string> & args, const std::string & program_dir,
                   std::ostream & out, std::ostream & err) {
    MergeArgs merge;
    if (!readArgs(args, &merge, err)) return 1;
    const std::string target = absolutePath(merge.out_dir);
    std::vector<std::unique_ptr<FolderLock>> locks;
    if (!lockFolders(merge.dirs, target, &locks, err)) return 1;
    ManifestFile whole;
    std::map<std::string, PlayerRuns> runs;
    if (!readFolders(merge.dirs, &whole, &runs, err)) return 1;
    const std::vector<std::string> names = Manifest::playerNamesOf(whole.settings);
    const std::vector<std::string> missing = missingRuns(whole, runs);
    const std::string missing_text =
        describeMissing(missing, static_cast<std::size_t>(whole.runs) * names.size());
    if (!missing.empty() && !merge.partial) {
        err << "drill_campaign merge: " << missing_text
            << "; merge their folders too, or give --partial to merge without them\n";
        return 1;
    }
    if (!missing.empty()) out << "partial merge: " << missing_text << "\n";
    if (!writeManifest(target, merge, whole, runs, err)) return 1;
    int failed = 0;
    std::vector<PlayerComparison::Player> named;
    for (const std::string & name : names) {
        const std::string player_dir = name.empty() ? target : target + "/" + name;
        ::mkdir(player_dir.c_str(), 0755);
        std::vector<ResultsMerger::Run> ordered;
        for (const auto & run : runs[name]) {
            ordered.push_back(ResultsMerger::runOf(run.second, run.second.dir));
        }
        const ResultsMerger merger(player_dir, program_dir,
                                   RecordCheck::ofSettings(whole.settings));
        const int absent = whole.runs - static_cast<int>(ordered.size());
        if (!merger.write(ordered, err, absent)) return 1;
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
