#include "program/campaign/manifest.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace campaign {

namespace {

using nlohmann::json;

// The options a finished run's records depend on. The number of runs, the
// jobs, the retries and the time limit are left out: a campaign may be
// widened or resumed with other limits and its finished runs still count.
json settingsOf(const CampaignOptions & options, const RunPlan & plan) {
    json drill = json::array();
    for (const auto & option : options.drill) drill.push_back({option.first, option.second});
    json settings = {{"trials", options.trials},
                     {"random_seed", options.random_seed},
                     {"simulator", plan.realSimulator() ? "real" : "standin"},
                     {"simulator_args", options.simulator_args},
                     {"synch", options.synch},
                     {"game_logs", options.game_logs},
                     {"drill", drill}};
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
    if (!e.player.empty()) j["player"] = e.player;
    json failures = json::array();
    for (const AttemptFailure & f : e.failures) {
        failures.push_back({{"attempt", f.attempt}, {"reason", f.reason}});
    }
    j["failures"] = failures;
    return j;
}

RunEntry fromJson(const json & j) {
    RunEntry e;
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
    return e;
}

// The first setting whose value differs, as "trials 5, now 10".
std::string firstDifference(const json & old_settings, const json & new_settings) {
    for (auto it = new_settings.begin(); it != new_settings.end(); ++it) {
        const json old_value = old_settings.value(it.key(), json());
        if (old_value != it.value()) {
            return it.key() + " " + old_value.dump() + ", now " + it.value().dump();
        }
    }
    return "the settings differ";
}

}  // namespace

std::string utcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

Manifest::Manifest(const CampaignOptions & options, const RunPlan & plan)
    : M_settings(settingsOf(options, plan).dump()), M_trials(options.trials) {
    for (int player = 0; player < plan.playerCount(); ++player) {
        M_player_names.push_back(plan.playerName(player));
    }
    for (const RunUnit & unit : plan.units()) {
        RunEntry e;
        e.player = plan.playerName(unit.player);
        e.run = unit.run;
        e.seed = plan.seedOf(unit.run);
        M_entries[unit] = e;
    }
}

bool Manifest::read(const std::string & path, std::string * settings, std::vector<RunEntry> * runs,
                    std::string * error) {
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    try {
        const json whole = json::parse(in);
        *settings = whole.at("settings").dump();
        runs->clear();
        for (const json & j : whole.at("runs")) runs->push_back(fromJson(j));
    } catch (const json::exception & e) {
        *error = path + " does not read as a campaign manifest: " + e.what();
        return false;
    }
    return true;
}

std::vector<std::string> Manifest::playerNamesOf(const std::string & settings) {
    std::vector<std::string> names;
    const json j = json::parse(settings, nullptr, false);
    if (j.is_object() && j.contains("players") && j.at("players").is_array()) {
        for (const json & player : j.at("players")) names.push_back(player.value("name", ""));
    }
    if (names.empty()) names.emplace_back();
    return names;
}

bool Manifest::resume(const std::string & path, std::string * error) {
    if (!std::ifstream(path)) return true;
    std::string old_settings;
    std::vector<RunEntry> runs;
    if (!read(path, &old_settings, &runs, error)) return false;
    if (old_settings != M_settings) {
        *error = path + " holds a campaign of other settings (" +
                 firstDifference(json::parse(old_settings), json::parse(M_settings)) +
                 "): give another --out, or --force to start over";
        return false;
    }
    for (RunEntry & e : runs) {
        // The same settings name the same players, in the same order.
        const auto name = std::find(M_player_names.begin(), M_player_names.end(), e.player);
        const RunUnit unit{static_cast<int>(name - M_player_names.begin()), e.run};
        if (name == M_player_names.end() || M_entries.count(unit) == 0) continue;
        if (e.status == RunEntry::RUNNING) e.status = RunEntry::PENDING;
        M_entries[unit] = e;
    }
    return true;
}

bool Manifest::save(const std::string & path, std::string * error) const {
    json runs = json::array();
    for (const auto & entry : M_entries) runs.push_back(toJson(entry.second));
    const json whole = {{"settings", json::parse(M_settings)}, {"runs", runs}};
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << whole.dump(2) << '\n';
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

}  // namespace campaign
