#include "program/campaign/run_execution.h"

#include <sys/stat.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>
#include <vector>

#include "program/campaign/child_process_group.h"
#include "program/campaign/manifest.h"
#include "vesk/trial/trial_record_reader.h"
#include "vesk/trial/trial_summary.h"

namespace campaign {

namespace {

using Clock = std::chrono::steady_clock;

const int POLL_MSEC = 20;
const int TAIL_LINES = 8;
// How far back a failed trainer's own reason is looked for.
const int REASON_SEARCH_LINES = 40;

void pause() {
    std::this_thread::sleep_for(std::chrono::milliseconds(POLL_MSEC));
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

RunResult failed(const std::string & reason, const std::string & log_path) {
    RunResult result;
    result.reason = reason;
    result.log_tail = logTail(log_path, TAIL_LINES);
    return result;
}

// Cut short by the campaign's stop: the run is neither done nor failed.
RunResult interrupted() {
    RunResult result;
    result.interrupted = true;
    result.reason = RunEntry::INTERRUPTED;
    return result;
}

// Both simulators say so when a port they bind is taken ("Error initializing
// sockets: port=N. Address already in use", "cannot bind ...: Address
// already in use").
bool saysPortTaken(const std::string & log_path) {
    return logTail(log_path, TAIL_LINES).find("Address already in use") != std::string::npos;
}

// The last `count` lines of `text`.
std::string lastLines(const std::string & text, int count) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    std::string kept;
    const std::size_t first =
        lines.size() > static_cast<std::size_t>(count) ? lines.size() - count : 0;
    for (std::size_t i = first; i < lines.size(); ++i) kept += lines[i] + "\n";
    return kept;
}

// The line in which a simulator that ended said why ("Waiting too long for
// clients! Exiting"), from the end of its log: the last one that tells of an
// end or an error, not its closing words ("Quit Server. Exiting..." and the
// game's results after it). Empty when there is none.
std::string simulatorOwnReason(const std::string & log_path) {
    static const char * const TELLING[] = {"Exiting",  "exiting", "rror",
                                           "too long", "ailed",   "annot"};
    std::istringstream tail(logTail(log_path, REASON_SEARCH_LINES));
    std::string line;
    std::string reason;
    while (std::getline(tail, line)) {
        if (line.compare(0, 11, "Quit Server") == 0) continue;
        for (const char * word : TELLING) {
            if (line.find(word) != std::string::npos) {
                reason = line.substr(0, line.find_last_not_of(" \t\r") + 1);
                break;
            }
        }
    }
    return reason;
}

// A simulator that ended: failed, or a port clash to try again.
RunResult simulatorEnded(const std::string & when, const ChildProcessGroup & simulator,
                         const std::string & log_path) {
    const std::string own = simulatorOwnReason(log_path);
    RunResult result = failed(
        "the simulator " + simulator.endDescription() + when + (own.empty() ? "" : ": " + own),
        log_path);
    // What led to its reason tells more than the results it printed after.
    std::string before = logTail(log_path, REASON_SEARCH_LINES);
    const std::size_t at = own.empty() ? std::string::npos : before.rfind(own);
    if (at != std::string::npos)
        result.log_tail = lastLines(before.erase(at + own.size()), TAIL_LINES);
    result.port_clash = saysPortTaken(log_path);
    return result;
}

// The line in which a failed trainer said why it ended, from the end of its
// log: its error lines ("***ERROR*** ...", "trainer: ***ERROR*** ...") and its
// own sentences ("trainer: the trained player ... did not appear ..."), but
// not its command log ("trainer: [12, 0] recv ..."), nor the closing line.
// Empty when there is none.
std::string trainerOwnReason(const std::string & log_path) {
    std::istringstream tail(logTail(log_path, REASON_SEARCH_LINES));
    std::string line;
    std::string reason;
    const std::string head = "trainer: ";
    while (std::getline(tail, line)) {
        if (line.compare(0, 11, "***ERROR***") == 0) {
            reason = line;
        } else if (line.compare(0, head.size(), head) == 0 && line.size() > head.size() &&
                   line[head.size()] != '[' && !std::isdigit(line[head.size()] & 0xff) &&
                   line != "trainer: finished." && line != "trainer: send init") {
            reason = line;
        }
    }
    return reason;
}

}  // namespace

const char * const RUN_DIR_VARIABLE = "DRILL_CAMPAIGN_RUN_DIR";

long countRecords(const std::string & path) {
    std::ostringstream half_written;
    vesk::TrialRecordReader reader(half_written);
    std::vector<vesk::TrialRecord> records;
    reader.readFile(path, &records);
    return static_cast<long>(records.size());
}

void countReached(const std::string & path, long * reached, long * ended, std::ostream & err) {
    vesk::TrialRecordReader reader(err);
    std::vector<vesk::TrialRecord> records;
    reader.readFile(path, &records);
    vesk::TrialSummary summary;
    for (const vesk::TrialRecord & record : records) summary.add(record);
    *reached = summary.count(vesk::TRIAL_REACHED);
    *ended = summary.ended();
}

RunExecution::RunExecution(const RunSetup & setup, int timeout_seconds,
                           const std::atomic<bool> & stop)
    : M_setup(setup), M_timeout_seconds(timeout_seconds), M_stop(stop) {}

std::string RunExecution::logPath(const std::string & program) const {
    return M_setup.dir + "/" + program + ".log";
}

RunResult RunExecution::execute() {
    ::mkdir(M_setup.dir.c_str(), 0755);
    // A new attempt starts from no records: the trainer appends.
    std::remove(M_setup.stats_file.c_str());
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline = M_timeout_seconds > 0
                                           ? start + std::chrono::seconds(M_timeout_seconds)
                                           : Clock::time_point::max();
    // Stopped in the reverse order of their start when they go out of scope.
    ChildProcessGroup simulator;
    ChildProcessGroup player;
    ChildProcessGroup trainer;
    // Every program of the run, and whatever they start, carries its folder:
    // a player script may use it, and a search of the process table finds
    // them all.
    const std::string mark = std::string(RUN_DIR_VARIABLE) + "=" + M_setup.dir;
    std::vector<std::string> simulator_env = M_setup.simulator_env;
    simulator_env.push_back(mark);
    std::string error;
    if (!simulator.start({M_setup.simulator, M_setup.dir, logPath("simulator"), simulator_env},
                         &error)) {
        return failed("the simulator did not start: " + error, logPath("simulator"));
    }
    const Clock::time_point listen_limit =
        start + std::chrono::milliseconds(DEFAULT_LISTEN_WAIT_MSEC);
    while (!PortFinder::inUse(M_setup.ports.trainer)) {
        if (!simulator.running()) {
            return simulatorEnded(" before it listened", simulator, logPath("simulator"));
        }
        if (M_stop) return interrupted();
        if (Clock::now() > listen_limit) {
            return failed("the simulator did not listen on its trainer port " +
                              std::to_string(M_setup.ports.trainer),
                          logPath("simulator"));
        }
        pause();
    }
    // A port taken by another campaign's simulator looks just as bound: the
    // trainer and the player would join a stranger's game.
    if (!PortFinder::boundByGroup(M_setup.ports.trainer, simulator.pid())) {
        RunResult clash =
            failed("the simulator's trainer port " + std::to_string(M_setup.ports.trainer) +
                       " is held by another program",
                   logPath("simulator"));
        clash.port_clash = true;
        return clash;
    }
    if (!M_setup.player.empty() &&
        !player.start({M_setup.player, "", logPath("player"), {mark}}, &error)) {
        return failed("the player did not start: " + error, logPath("player"));
    }
    if (!trainer.start({M_setup.trainer, M_setup.dir, logPath("trainer"), {mark}}, &error)) {
        return failed("the trainer did not start: " + error, logPath("trainer"));
    }
    if (M_check) M_check->attempt(logPath("trainer"), M_setup.stats_file);
    const Clock::time_point trainer_start = Clock::now();
    RunResult result;
    while (trainer.running()) {
        if (M_stop) return interrupted();
        if (M_check) M_check->look(secondsSince(trainer_start), false);
        if (!simulator.running()) {
            result = simulatorEnded(" before the trainer", simulator, logPath("simulator"));
            break;
        }
        if (player.started() && !player.running()) {
            result = failed("the player " + player.endDescription() + " before the trainer",
                            logPath("player"));
            break;
        }
        if (Clock::now() > deadline) {
            result = failed("the run took longer than --run_timeout " +
                                std::to_string(M_timeout_seconds) + " s",
                            logPath("trainer"));
            break;
        }
        pause();
    }
    if (result.reason.empty() && player.started() && !player.running()) {
        // A player ends when his simulator does, not before.
        result = failed("the player " + player.endDescription() + " before the trainer",
                        logPath("player"));
    }
    if (result.reason.empty()) {
        result.ok = trainer.exitedWithZero();
        if (!result.ok) {
            const std::string own = trainerOwnReason(logPath("trainer"));
            result =
                failed("the trainer " + trainer.endDescription() + (own.empty() ? "" : ": " + own),
                       logPath("trainer"));
        }
    }
    if (M_check && !trainer.running()) M_check->look(secondsSince(trainer_start), true);
    trainer.stop(DEFAULT_STOP_GRACE_MSEC);
    player.stop(DEFAULT_STOP_GRACE_MSEC);
    simulator.stop(DEFAULT_STOP_GRACE_MSEC);
    result.trials = countRecords(M_setup.stats_file);
    return result;
}

}  // namespace campaign
