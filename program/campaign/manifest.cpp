/*
 * Keeps a campaign's per-run state in a manifest file, plus a journal of run changes between
 * saves. The constructor makes one entry per planned run; resume() reads an old manifest and
 * replays its journal over it. resume() then requires the same settings and shard and no fewer
 * runs, and adopts the old entries. save() rewrites the whole file under a fresh id, through a
 * temporary file and a rename, and restarts the journal with that id; record() appends one run's
 * whole state to the journal. read() and writeMerged() also serve merges, which write a manifest
 * with no journal.
 */
#include "program/campaign/manifest.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

namespace campaign {

namespace {

using nlohmann::json;

// The options a finished run's records depend on. The number of runs, the
// jobs, the retries and the time limit are left out: a campaign may be
// widened or resumed with other limits and its finished runs still count.
json settingsOf(const CampaignOptions & options, const RunPlan & plan) {
    json drill = json::array();
    // Each drill option becomes a two-element array, so their order is kept.
    for (const auto & option : options.drill) drill.push_back({option.first, option.second});
    json settings = {{"trials", options.trials},
                     {"random_seed", options.random_seed},
                     {"simulator", plan.realSimulator() ? "real" : "standin"},
                     {"simulator_args", options.simulator_args},
                     {"synch", options.synch},
                     {"game_logs", options.game_logs},
                     {"drill", drill}};
    // One unnamed player is stored as a plain "player" command. Named players give a "players"
    // list instead, so the two forms never compare equal.
    if (!options.namedPlayers()) {
        settings["player"] = options.players.front().command;
        return settings;
    }
    json players = json::array();
    for (const PlayerOption & player : options.players) {
        players.push_back({{"name", player.name},
                           {"command", player.command},
                           {"simulator_args", player.simulator_args}});
    }
    settings["players"] = players;
    return settings;
}

json toJson(const RunEntry & e) {
    json j = {
        {"run", e.run},
        {"seed", e.seed},
        {"ports",
         {{"player", e.ports.player}, {"trainer", e.ports.trainer}, {"coach", e.ports.coach}}},
        {"commands",
         {{"simulator", e.simulator_command},
          {"player", e.player_command},
          {"trainer", e.trainer_command}}},
        {"status", e.status},
        {"reason", e.reason},
        {"log_tail", e.log_tail},
        {"attempts", e.attempts},
        {"started", e.started},
        {"ended", e.ended},
        {"trials", e.trials}};
    // player and dir are written only when set, so single-player entries carry neither.
    if (!e.player.empty()) j["player"] = e.player;
    json failures = json::array();
    for (const AttemptFailure & f : e.failures) {
        failures.push_back({{"attempt", f.attempt}, {"reason", f.reason}});
    }
    j["failures"] = failures;
    if (!e.dir.empty()) j["dir"] = e.dir;
    return j;
}

RunEntry fromJson(const json & j) {
    RunEntry e;
    // player, failures and dir may be absent on reading. Every other field must be present with
    // the right type, or the json library throws.
    e.player = j.value("player", "");
    e.run = j.at("run").get<int>();
    e.seed = j.at("seed").get<long>();
    e.ports.player = j.at("ports").at("player").get<int>();
    e.ports.trainer = j.at("ports").at("trainer").get<int>();
    e.ports.coach = j.at("ports").at("coach").get<int>();
    e.simulator_command = j.at("commands").at("simulator").get<std::string>();
    e.player_command = j.at("commands").at("player").get<std::string>();
    e.trainer_command = j.at("commands").at("trainer").get<std::string>();
    e.status = j.at("status").get<std::string>();
    e.reason = j.at("reason").get<std::string>();
    e.log_tail = j.at("log_tail").get<std::string>();
    e.attempts = j.at("attempts").get<int>();
    e.started = j.at("started").get<std::string>();
    e.ended = j.at("ended").get<std::string>();
    e.trials = j.at("trials").get<long>();
    // Manifests written before failures were kept have none.
    for (const json & f : j.value("failures", json::array())) {
        e.failures.push_back({f.at("attempt").get<int>(), f.at("reason").get<std::string>()});
    }
    e.dir = j.value("dir", "");
    return e;
}

// A name for one writing of a manifest, which its journal repeats.
std::string freshId() {
    // Nanoseconds since the epoch joined with the pid tell one save from another and one process
    // from another.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) + "-" +
           std::to_string(::getpid());
}

std::string shardOf(const CampaignOptions & options) {
    return std::to_string(options.shard_index) + "/" + std::to_string(options.shard_count);
}

// `value` as dump(2) writes it, every line after the first indented by
// `indent` more.
std::string indented(const json & value, const std::string & indent) {
    // dump(2) starts nested lines at column zero. Inserting `indent` after each newline places the
    // value inside the hand-written outer object.
    std::string text = value.dump(2);
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        text.insert(at + 1, indent);
    }
    return text;
}

// Writes the manifest `head` with the runs `entries`, one after another: a
// manifest of many runs is never held as one JSON document.
bool writeFile(const std::string & path, const json & head,
               const std::vector<const RunEntry *> & entries, std::string * error) {
    // Writing path.tmp and then renaming it over path replaces the manifest in one step, so a
    // reader sees the old file or the new one, never a half-written one.
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << "{\n";
        for (auto it = head.begin(); it != head.end(); ++it) {
            // Every head key is followed by a comma, which is valid because "runs" is always
            // written last.
            out << "  " << json(it.key()).dump() << ": " << indented(it.value(), "  ") << ",\n";
        }
        out << "  \"runs\": [";
        const char * separator = "\n";
        for (const RunEntry * entry : entries) {
            out << separator << "    " << indented(toJson(*entry), "    ");
            separator = ",\n";
        }
        // An empty run list is written as [].
        out << (entries.empty() ? "]\n}\n" : "\n  ]\n}\n");
        // The one write check: a failed open or an earlier failed write leaves the stream's
        // failure state set, so flush() reports it here.
        if (!out.flush()) {
            *error = "cannot write " + temp;
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        *error = "cannot rename " + temp + " to " + path;
        return false;
    }
    return true;
}

// Replays the journal's changes over the manifest's runs: each change is a
// run's whole state.
void applyJournal(const std::vector<json> & changes, const std::string & journal_path,
                  std::vector<RunEntry> * entries, std::vector<std::string> * warnings) {
    // Keyed by (player name, run), the same pair each journal line carries.
    std::map<std::pair<std::string, int>, std::size_t> index;
    for (std::size_t i = 0; i < entries->size(); ++i) {
        index[{(*entries)[i].player, (*entries)[i].run}] = i;
    }
    for (const json & change : changes) {
        RunEntry e;
        try {
            e = fromJson(change);
        } catch (const json::exception &) {
            // A change lacking a run's fields is skipped with a warning, so the changes after it
            // still apply.
            warnings->push_back(journal_path + ": a line holds no run and is ignored");
            continue;
        }
        const auto found = index.find({e.player, e.run});
        // A later change for the same run replaces the earlier one, so the last wins. A run
        // unknown to the manifest is appended.
        if (found != index.end()) {
            (*entries)[found->second] = e;
        } else {
            index[{e.player, e.run}] = entries->size();
            entries->push_back(e);
        }
    }
}

// The first setting whose value differs, as "trials 5, now 10" (`between`
// ", now ").
std::string firstDifference(const json & old_settings, const json & new_settings,
                            const std::string & between) {
    for (auto it = new_settings.begin(); it != new_settings.end(); ++it) {
        // A key missing from the old settings compares as null, giving for example "game_logs
        // null, now true".
        const json old_value = old_settings.value(it.key(), json());
        if (old_value != it.value()) {
            return it.key() + " " + old_value.dump() + between + it.value().dump();
        }
    }
    // Reached when only the old settings hold an extra key, since only the new settings' keys are
    // walked.
    return "the settings differ";
}

}  // namespace

std::string utcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // gmtime_r fills a local struct, so concurrent calls do not share one.
    gmtime_r(&now, &utc);
    char text[32];
    // ISO 8601 UTC with a trailing Z; its 20 characters fit the 32-byte buffer.
    std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

Manifest::Manifest(const CampaignOptions & options, const RunPlan & plan)
    : M_settings(settingsOf(options, plan).dump()),
      M_trials(options.trials),
      M_runs(options.runs),
      M_shard(shardOf(options)) {
    for (int player = 0; player < plan.playerCount(); ++player) {
        M_player_names.push_back(plan.playerName(player));
    }
    for (const RunUnit & unit : plan.units()) {
        RunEntry e;
        e.player = plan.playerName(unit.player);
        e.run = unit.run;
        e.seed = plan.seedOf(unit.run);
        // Each planned unit starts as a fresh entry with only its player, run and seed set.
        M_entries[unit] = e;
    }
}

bool Manifest::read(const std::string & path, ManifestFile * file, std::string * error,
                    std::vector<std::string> * warnings) {
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    std::string id;
    try {
        const json whole = json::parse(in);
        *file = ManifestFile();
        file->settings = whole.at("settings").dump();
        const json campaign = whole.value("campaign", json::object());
        // Older manifests have no "campaign" object. A runs value of 0 and an empty shard then
        // mean unrecorded.
        file->runs = campaign.value("runs", 0);
        file->shard = campaign.value("shard", "");
        file->merged_from = campaign.value("merged_from", std::vector<std::string>());
        id = whole.value("journal", "");
        for (const json & j : whole.at("runs")) file->entries.push_back(fromJson(j));
    } catch (const json::exception & e) {
        *error = path + " does not read as a campaign manifest: " + e.what();
        return false;
    }
    const std::string journal = ManifestJournal::pathOf(path);
    // Journal changes are applied after the file's runs, so they take precedence over them.
    applyJournal(ManifestJournal::read(journal, id, warnings), journal, &file->entries, warnings);
    return true;
}

std::string Manifest::differenceOf(const std::string & settings, const std::string & other) {
    return firstDifference(json::parse(settings), json::parse(other), " against ");
}

std::vector<std::string> Manifest::playerNamesOf(const std::string & settings) {
    std::vector<std::string> names;
    // Parsed without exceptions. Bad text gives a discarded value, which is no object, so no names
    // are found.
    const json j = json::parse(settings, nullptr, false);
    if (j.is_object() && j.contains("players") && j.at("players").is_array()) {
        for (const json & player : j.at("players")) names.push_back(player.value("name", ""));
    }
    // With no players list, one empty name stands for the single unnamed player, matching the
    // empty player of its entries.
    if (names.empty()) names.emplace_back();
    return names;
}

bool Manifest::resume(const std::string & path, std::string * error,
                      std::vector<std::string> * warnings) {
    // With no manifest at `path` the campaign is new and there is nothing to check.
    if (!std::ifstream(path)) return true;
    ManifestFile old;
    if (!read(path, &old, error, warnings)) return false;
    const std::string advice = ": give another --out, or --force to start over";
    if (!old.merged_from.empty()) {
        *error = path + " holds merged results, not a campaign to go on with" + advice;
        return false;
    }
    // The settings differ as text; firstDifference names the first changed key for the message.
    if (old.settings != M_settings) {
        *error = path + " holds a campaign of other settings (" +
                 firstDifference(json::parse(old.settings), json::parse(M_settings), ", now ") +
                 ")" + advice;
        return false;
    }
    // An older manifest recorded neither: its runs are taken as they are.
    if (old.runs > 0 && old.shard != M_shard) {
        *error = path + " holds --shard " + old.shard + ", now " + M_shard + advice;
        return false;
    }
    // A campaign may grow but not shrink: old 10 with now 20 keeps the 10 old runs and adds 10,
    // while old 20 with now 10 is refused.
    if (old.runs > M_runs) {
        *error = path + " holds --runs " + std::to_string(old.runs) + ", now " +
                 std::to_string(M_runs) + " (a campaign grows, it does not shrink)" + advice;
        return false;
    }
    for (RunEntry & e : old.entries) {
        // The same settings name the same players, in the same order.
        const auto name = std::find(M_player_names.begin(), M_player_names.end(), e.player);
        // Built before the end check below; when the name is not found, this unit is not used.
        const RunUnit unit{static_cast<int>(name - M_player_names.begin()), e.run};
        // Entries of unknown players, or of runs outside this plan, are dropped.
        if (name == M_player_names.end() || M_entries.count(unit) == 0) continue;
        // A run left RUNNING by a campaign that ended without finishing it is run again.
        if (e.status == RunEntry::RUNNING) e.status = RunEntry::PENDING;
        M_entries[unit] = e;
    }
    return true;
}

bool Manifest::save(const std::string & path, std::string * error) {
    std::vector<const RunEntry *> entries;
    entries.reserve(M_entries.size());
    for (const auto & entry : M_entries) entries.push_back(&entry.second);
    // Each save gets a fresh id, which the journal started below repeats, tying the journal to
    // this writing.
    const std::string id = freshId();
    const json head = {{"campaign", {{"runs", M_runs}, {"shard", M_shard}}},
                       {"journal", id},
                       {"settings", json::parse(M_settings)}};
    // The journal is restarted only after the manifest is in place, so its changes always follow
    // that file.
    return writeFile(path, head, entries, error) &&
           M_journal.start(ManifestJournal::pathOf(path), id, error);
}

bool Manifest::record(const RunUnit & unit, std::string * error) {
    // at() throws for a unit not in the plan. The entry's whole state is appended, which is what
    // applyJournal replays.
    return M_journal.append(toJson(M_entries.at(unit)), error);
}

bool Manifest::writeMerged(const std::string & path, const ManifestFile & file,
                           std::string * error) {
    std::vector<const RunEntry *> entries;
    for (const RunEntry & entry : file.entries) entries.push_back(&entry);
    // A merged manifest carries merged_from instead of a shard, and no journal id; resume refuses
    // to continue it.
    const json head = {{"campaign", {{"runs", file.runs}, {"merged_from", file.merged_from}}},
                       {"settings", json::parse(file.settings)}};
    return writeFile(path, head, entries, error);
}

}  // namespace campaign
