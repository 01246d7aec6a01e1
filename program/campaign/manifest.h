#ifndef VESK_PROGRAM_CAMPAIGN_MANIFEST_H
#define VESK_PROGRAM_CAMPAIGN_MANIFEST_H

#include <map>
#include <string>
#include <vector>

#include "program/campaign/campaign_options.h"
#include "program/campaign/manifest_journal.h"
#include "program/campaign/run_plan.h"

namespace campaign {

// A failed attempt at a run; its files are in the run's attempt-N folder
// once the run was tried again.
struct AttemptFailure {
    int attempt = 0;
    std::string reason;
};

// What one run of one player was and how it went, as the manifest keeps it.
struct RunEntry {
    static constexpr const char * PENDING = "pending";
    static constexpr const char * RUNNING = "running";
    static constexpr const char * COMPLETED = "completed";
    static constexpr const char * FAILED = "failed";
    // The reason of a pending run that a stopped campaign cut short.
    static constexpr const char * INTERRUPTED = "interrupted";

    std::string player;  // the player's name; empty when the players are unnamed
    int run = 0;
    long seed = 0;
    PortTriple ports;
    std::string simulator_command;
    std::string player_command;
    std::string trainer_command;
    std::string status = PENDING;
    std::string reason;    // why it failed
    std::string log_tail;  // the failing program's last log lines
    int attempts = 0;
    std::string started;  // UTC, ISO 8601; empty: not yet
    std::string ended;
    long trials = 0;                       // the records its statistics file holds
    std::vector<AttemptFailure> failures;  // every failed attempt, the first first
    // The run's folder when it is not below the manifest's own (the runs a
    // merge took from other folders); empty: below it.
    std::string dir;

    bool completed() const { return status == COMPLETED; }
    // Whether the run was tried to its end, well or not.
    bool finished() const { return status == COMPLETED || status == FAILED; }
};

// What a manifest file and its journal hold.
struct ManifestFile {
    std::string settings;  // JSON text of the settings that decide the results
    int runs = 0;          // the campaign's --runs; 0: not recorded (an older manifest)
    std::string shard;     // its --shard, I/N; empty when not recorded or merged
    // The folders a merge took the runs from; empty for a campaign's own folder.
    std::vector<std::string> merged_from;
    std::vector<RunEntry> entries;
};

// The campaign folder's manifest.json: the settings that decide the
// results (the players among them), the runs count and shard, and one entry
// per run of each player. Written whole (through a temporary file renamed
// over the old one) only at the start and the end of a campaign, since a
// campaign of many runs would spend its time rewriting it; every change of
// a run's state in between is one line appended to its journal
// (ManifestJournal), and reading the manifest replays the journal. A
// campaign killed at any point leaves a manifest and journal that read.
class Manifest {
  public:
    // A fresh manifest of the runs of every player of `plan`, all pending.
    Manifest(const CampaignOptions & options, const RunPlan & plan);

    // Takes over the runs of the manifest at `path` (and its journal) when
    // it was written for the same settings and shard and no more runs; a
    // run still "running" there was cut short and is pending again. True
    // when there is no manifest there. False, with one line in `error`,
    // when it cannot be read or holds another campaign. What the journal
    // had to leave out is said in `warnings`.
    bool resume(const std::string & path, std::string * error, std::vector<std::string> * warnings);

    // Writes the manifest whole to `path` and starts its journal afresh;
    // false, with the reason in `error`, when they could not be written.
    bool save(const std::string & path, std::string * error);

    // Appends the state of `unit` to the journal started by save(); false,
    // with the reason in `error`, when it could not be written.
    bool record(const RunUnit & unit, std::string * error);

    // What the manifest at `path` and its journal hold; false, with one line
    // in `error`, when the manifest cannot be read. What the journal had to
    // leave out is said in `warnings`.
    static bool read(const std::string & path, ManifestFile * file, std::string * error,
                     std::vector<std::string> * warnings);

    // Writes `file` to `path` as the manifest of a folder of merged results.
    static bool writeMerged(const std::string & path, const ManifestFile & file,
                            std::string * error);

    // The first setting in which `settings` and `other` (as read() gives
    // them) differ, as "trials 5 against 10".
    static std::string differenceOf(const std::string & settings, const std::string & other);

    // The names of the players of `settings` (as read() gives them), in
    // their order; one empty name when they are unnamed.
    static std::vector<std::string> playerNamesOf(const std::string & settings);

    RunEntry & entry(const RunUnit & unit) { return M_entries.at(unit); }
    const std::map<RunUnit, RunEntry> & entries() const { return M_entries; }

    // Every trial counted in the campaign's total.
    long trialsPerRun() const { return M_trials; }

  private:
    std::string M_settings;  // JSON text of the settings that decide the results
    long M_trials;
    int M_runs;
    std::string M_shard;
    std::vector<std::string> M_player_names;
    std::map<RunUnit, RunEntry> M_entries;
    ManifestJournal M_journal;
};

// The current time, UTC, as 2026-12-17T00:03:20Z.
std::string utcNow();

}  // namespace campaign

#endif
