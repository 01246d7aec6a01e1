#ifndef VESK_PROGRAM_CAMPAIGN_MANIFEST_H
#define VESK_PROGRAM_CAMPAIGN_MANIFEST_H

#include <map>
#include <string>
#include <vector>

#include "program/campaign/campaign_options.h"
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

    bool completed() const { return status == COMPLETED; }
};

// The campaign folder's manifest.json: the settings that decide the
// results (the players among them), and one entry per run of each player. Saved whole after every
// change of a run's state, through a temporary file renamed over the old one, so that a campaign
// killed at any point leaves a manifest that reads.
class Manifest {
  public:
    // A fresh manifest of the runs of every player of `plan`, all pending.
    Manifest(const CampaignOptions & options, const RunPlan & plan);

    // Takes over the runs of the manifest at `path` when it was written for
    // the same settings; a run still "running" there was cut short and is
    // pending again. True when there is no manifest there. False, with one
    // line in `error`, when it cannot be read or holds other settings.
    bool resume(const std::string & path, std::string * error);

    // False, with the reason in `error`, when the file could not be written.
    bool save(const std::string & path, std::string * error) const;

    // The settings (as JSON text) and the runs of the manifest at `path`;
    // false, with one line in `error`, when it cannot be read.
    static bool read(const std::string & path, std::string * settings, std::vector<RunEntry> * runs,
                     std::string * error);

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
    std::vector<std::string> M_player_names;
    std::map<RunUnit, RunEntry> M_entries;
};

// The current time, UTC, as 2026-12-17T00:03:20Z.
std::string utcNow();

}  // namespace campaign

#endif
