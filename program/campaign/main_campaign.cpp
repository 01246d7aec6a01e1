// drill_campaign: runs the drill many times in parallel, each run against a
// simulator of its own, and merges the runs' records, summary and picture.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <iostream>

#include "program/campaign/campaign_merge.h"
#include "program/campaign/campaign_options.h"
#include "program/campaign/campaign_runner.h"
#include "program/campaign/command_words.h"
#include "program/campaign/folder_lock.h"
#include "program/campaign/manifest.h"
#include "program/campaign/player_comparison.h"
#include "program/campaign/progress_line.h"
#include "program/campaign/record_check.h"
#include "program/campaign/results_merger.h"
#include "program/campaign/run_execution.h"
#include "program/campaign/run_plan.h"

namespace {

using namespace campaign;

// 130 is the shell's usual status for a process ended by SIGINT (128 + 2).
const int EXIT_INTERRUPTED = 130;

// Set by the signal handler and read by the runner and runCampaign. Being atomic, it is the only
// thing the handler touches.
std::atomic<bool> g_stop(false);

// Only sets the flag. runCampaign still saves the manifest and merges the results after the runner
// returns.
void stopCampaign(int) {
    g_stop = true;
}

bool installStopHandler() {
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = &stopCampaign;
    sigemptyset(&action.sa_mask);
    // All of SIGINT, SIGTERM and SIGHUP must be caught, or runCampaign refuses to start the runs.
    return sigaction(SIGINT, &action, nullptr) == 0 && sigaction(SIGTERM, &action, nullptr) == 0 &&
           sigaction(SIGHUP, &action, nullptr) == 0;
}

// Makes `path` and its parents; false when it is not a folder afterwards.
bool makeFolders(const std::string & path) {
    // The search starts at index 1 so a leading '/' never makes "/". Each parent is made in turn
    // with errors ignored (an existing one is fine), and only the final stat decides; "/a/b" makes
    // "/a", then "/a/b".
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        ::mkdir(path.substr(0, slash).c_str(), 0755);
    }
    ::mkdir(path.c_str(), 0755);
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void printDryRun(const RunPlan & plan) {
    PortFinder ports;
    for (const RunUnit & unit : plan.units()) {
        PortTriple triple;
        ports.find(&triple);
        // The setup is built as for a real run, so the printed commands are those a run would be
        // started with.
        const RunSetup setup = plan.setup(unit, triple);
        std::cout << plan.prefixOf(unit.player) << "run " << unit.run << " (seed " << setup.seed
                  << ") in " << setup.dir << "\n"
                  << "  simulator: " << quotedCommandLine(setup.simulator) << "\n";
        if (!setup.player.empty()) {
            std::cout << "  player: " << quotedCommandLine(setup.player) << "\n";
        }
        std::cout << "  trainer: " << quotedCommandLine(setup.trainer) << "\n";
    }
}

// Merges the results of every run of `player` that left records; prints
// the summary, headed by the player's name when the players are named.
// False when a run is not completed, or its records are not whole.
bool mergeResults(const Manifest & manifest, const RunPlan & plan, const RecordCheck & check,
                  int player) {
    std::vector<ResultsMerger::Run> runs;
    for (const auto & entry : manifest.entries()) {
        // Only this player's runs are taken. Each run's state comes from its manifest entry and
        // its folder.
        if (entry.first.player != player) continue;
        runs.push_back(ResultsMerger::runOf(entry.second, plan.dirOf(entry.first)));
    }
    const ResultsMerger merger(plan.resultsDirOf(player), plan.programDir(), check);
    // write reports its own faults on stderr. A failure stops before any summary is printed.
    if (!merger.write(runs, std::cerr)) return false;
    if (plan.namedPlayers()) std::cout << "player " << plan.playerName(player) << "\n";
    merger.print(std::cout);
    // Checked after printing, so the summary is still shown when some run is not completed.
    for (const ResultsMerger::Run & run : runs) {
        if (run.state != ResultsMerger::State::COMPLETED) return false;
    }
    return true;
}

// A completed run whose records are no longer whole (deleted, cut, torn
// since) is pending again, said in one line naming the run and its file.
void reopenBrokenRuns(Manifest & manifest, const RunPlan & plan, const RecordCheck & check) {
    for (const auto & entry : manifest.entries()) {
        // Only completed runs are checked, since pending ones run again anyway.
        if (!entry.second.completed()) continue;
        const std::string stats_file = plan.dirOf(entry.first) + "/stats.jsonl";
        std::vector<vesk::TrialRecord> records;
        const std::string fault = check.read(stats_file, std::cerr, &records);
        if (fault.empty()) continue;
        RunEntry & e = manifest.entry(entry.first);
        std::cerr << "drill_campaign: run " << e.run << (e.player.empty() ? "" : " of " + e.player)
                  << " was completed, but " << stats_file << " " << fault << "; it runs again"
                  << std::endl;
        // PENDING puts the run back among those to run. The reason stays in the manifest.
        e.status = RunEntry::PENDING;
        e.reason = "its stats.jsonl " + fault;
    }
}

// Each named player after the first compared with the first, trial by
// trial.
bool comparePlayers(const RunPlan & plan, const std::string & out) {
    std::vector<PlayerComparison::Player> players;
    // With unnamed players the list stays empty, and compare is still called with it.
    for (int player = 0; plan.namedPlayers() && player < plan.playerCount(); ++player) {
        players.push_back({plan.playerName(player), plan.resultsDirOf(player) + "/stats.jsonl"});
    }
    return PlayerComparison(out, plan.programDir()).compare(players, std::cout, std::cerr);
}

int runCampaign(const CampaignOptions & options) {
    RunPlan plan;
    // prepare reports its own faults on stderr.
    if (!plan.prepare(options, programDirectory(), std::cerr)) return 1;
    const std::string out = absolutePath(options.out);
    FolderLock lock;
    std::string error;
    // A dry run neither makes nor locks the folder. If `out` cannot be made, the lock is not tried
    // and runCampaign goes on without it.
    if (!options.dry_run && makeFolders(out) && !lock.acquire(out, "drill_campaign", &error)) {
        std::cerr << "drill_campaign: " << error << std::endl;
        return 1;
    }
    std::cout << "simulator: " << (plan.realSimulator() ? "real" : "standin") << " ("
              << plan.simulatorPath() << ")"
              << (plan.simulatorChoice().empty() ? "" : ": " + plan.simulatorChoice()) << std::endl;
    // The dry run returns after the simulator line, before any results folder, manifest or signal
    // handler is touched.
    if (options.dry_run) {
        printDryRun(plan);
        return 0;
    }
    for (int player = 0; player < plan.playerCount(); ++player) {
        const std::string dir = plan.resultsDirOf(player);
        if (!makeFolders(dir)) {
            std::cerr << "drill_campaign: cannot make the folder " << dir << ": "
                      << std::strerror(errno) << std::endl;
            return 1;
        }
    }
    const std::string manifest_path = out + "/manifest.json";
    Manifest manifest(options, plan);
    std::vector<std::string> warnings;
    // --force skips reading the old manifest, so every run starts from the fresh entries and the
    // next save overwrites the file.
    const bool resumed = options.force || manifest.resume(manifest_path, &error, &warnings);
    for (const std::string & warning : warnings) std::cerr << "drill_campaign: " << warning << "\n";
    if (!resumed) {
        std::cerr << "drill_campaign: " << error << std::endl;
        return 1;
    }
    const RecordCheck check = RecordCheck::ofOptions(options);
    // Broken runs are reopened before the first save, so the saved manifest already shows them
    // pending.
    reopenBrokenRuns(manifest, plan, check);
    // The handler is installed only after a successful save. `error` is empty when only the
    // handler failed, and that picks the message.
    if (!manifest.save(manifest_path, &error) || !installStopHandler()) {
        std::cerr << "drill_campaign: " << (error.empty() ? "cannot catch signals" : error)
                  << std::endl;
        return 1;
    }
    std::vector<std::string> names;
    for (int player = 0; player < plan.playerCount(); ++player) {
        names.push_back(plan.playerName(player));
    }
    CampaignProgress progress(std::cout, ::isatty(STDOUT_FILENO) == 1, names,
                              static_cast<int>(plan.runs().size()), options.trials);
    // Runs completed in an earlier session count towards the progress from the start.
    for (const auto & entry : manifest.entries()) {
        if (!entry.second.completed()) continue;
        long reached = 0;
        long ended = 0;
        countReached(plan.dirOf(entry.first) + "/stats.jsonl", &reached, &ended, std::cerr);
        progress.alreadyDone(entry.first.player, entry.second.trials, reached, ended);
    }
    CampaignRunner runner(options, plan, manifest, progress, g_stop);
    bool saved = runner.run();
    progress.finish();
    // The whole manifest again, for whoever reads it and for a merge.
    if (!manifest.save(manifest_path, &error)) {
        std::cerr << "drill_campaign: " << error << std::endl;
        saved = false;
    }
    bool merged = true;
    for (int player = 0; player < plan.playerCount(); ++player) {
        // Every player is merged even after an earlier one failed; `merged` stays false once any
        // fails.
        merged = mergeResults(manifest, plan, check, player) && merged;
    }
    // Players are compared only when the campaign was not interrupted.
    if (!g_stop) merged = comparePlayers(plan, out) && merged;
    if (g_stop) {
        std::cerr << "drill_campaign: interrupted; run the same command again to finish"
                  << std::endl;
        return EXIT_INTERRUPTED;
    }
    for (const auto & entry : manifest.entries()) {
        // Any run not completed makes the exit status 1, even when saving and merging succeeded.
        if (!entry.second.completed()) return 1;
    }
    return saved && merged ? 0 : 1;
}

}  // namespace

int main(int argc, char ** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // "merge" as the first word switches to merging campaigns; the remaining words are its
    // arguments.
    if (!args.empty() && args[0] == "merge") {
        return mergeCampaigns(std::vector<std::string>(args.begin() + 1, args.end()),
                              programDirectory(), std::cout, std::cerr);
    }
    CampaignOptions options;
    // parse reports its own faults on stderr.
    if (!options.parse(args, std::cerr)) return 1;
    if (options.help) {
        CampaignOptions::printHelp(std::cout);
        return 0;
    }
    return runCampaign(options);
}
