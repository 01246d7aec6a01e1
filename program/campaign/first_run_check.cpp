/*
 * Tells once what a campaign's first run shows of the trained player, judged from the trainer's
 * log and the run's record file. attempt() resets the per-attempt state; look() is then polled
 * with the time since the trainer started. Each look reads only the bytes added since the last one
 * and turns complete lines into two facts: the player was seen, or a stranger team connected.
 * verdict() stays silent until a record appears, a deadline passes or the trainer has ended.
 * M_said is not reset by attempt(), so the line is said at most once over all attempts.
 */
#include "program/campaign/first_run_check.h"

#include <fstream>
#include <utility>

#include "program/campaign/run_execution.h"

namespace campaign {

namespace {

// The trainer of a measured run names the team it changes the type of only
// once the trained player is on the field.
const char * const SEEN_MARK = "] team name = ";
// The text after this mark, up to " (", is the name of the team that connected instead.
const char * const STRANGER_MARK = "] team on the left: ";
const std::size_t READ_CHUNK = 4096;
// The run's own loop polls far more often: the records need not be read as
// often.
const double LOOK_INTERVAL_SECONDS = 0.2;

// Adds " within N s" only when the trainer is still running, that is when the deadline passing is
// what produced the line.
std::string within(double limit, bool over) {
    return over ? "" : " within " + std::to_string(static_cast<int>(limit)) + " s";
}

}  // namespace

FirstRunCheck::FirstRunCheck(const std::string & team, std::function<void(const std::string &)> say)
    : M_team(team), M_say(std::move(say)) {}

void FirstRunCheck::attempt(const std::string & trainer_log, const std::string & stats_file) {
    M_trainer_log = trainer_log;
    M_stats_file = stats_file;
    M_offset = 0;
    M_partial.clear();
    M_seen = false;
    M_stranger.clear();
    M_next_look = 0.0;
}

void FirstRunCheck::look(double seconds, bool over) {
    // Between intervals the log is not reopened. A look with `over` set is never skipped, so the
    // final state is always judged.
    if (M_said || (!over && seconds < M_next_look)) return;
    M_next_look = seconds + LOOK_INTERVAL_SECONDS;
    readNewLines();
    const std::string line = verdict(seconds, over);
    if (line.empty()) return;
    M_said = true;
    M_say(line);
}

void FirstRunCheck::readNewLines() {
    std::ifstream in(M_trainer_log, std::ios::binary);
    if (!in) return;
    // Reading resumes at M_offset, so each byte of the log is taken once across looks.
    in.seekg(M_offset);
    char buffer[READ_CHUNK];
    // A short last read fails the stream but still leaves gcount() bytes to take.
    while (in.read(buffer, sizeof(buffer)) || in.gcount() > 0) {
        const std::streamsize got = in.gcount();
        M_offset += static_cast<long>(got);
        for (std::streamsize i = 0; i < got; ++i) {
            if (buffer[i] != '\n') {
                // The lines looked for are short: a longer one is kept in part.
                if (M_partial.size() < READ_CHUNK) M_partial += buffer[i];
                continue;
            }
            // Only a line ended by '\n' is taken. A trailing unfinished line waits in M_partial
            // for the next look.
            takeLine(M_partial);
            M_partial.clear();
        }
    }
}

void FirstRunCheck::takeLine(const std::string & line) {
    // Any line not starting with "trainer [" is ignored.
    if (line.compare(0, 9, "trainer [") != 0) return;
    if (line.find(SEEN_MARK) != std::string::npos) {
        M_seen = true;
        return;
    }
    const std::size_t at = line.find(STRANGER_MARK);
    if (at == std::string::npos) return;
    const std::size_t begin = at + std::string(STRANGER_MARK).size();
    // With no " (" after the name, find gives npos and substr takes the rest of the line.
    M_stranger = line.substr(begin, line.find(" (", begin) - begin);
}

std::string FirstRunCheck::verdict(double seconds, bool over) const {
    const std::string player = "the trained player " + M_team + " 1";
    // A recorded trial settles the check at once, before any deadline.
    if (countRecords(M_stats_file) > 0) {
        return "first run: " + player + " is on the field and play began";
    }
    if (M_seen) {
        // Seen but nothing recorded: silent until DEFAULT_PLAY_SECONDS, so at 8 s nothing is said
        // and at 15 s the line is.
        if (!over && seconds < DEFAULT_PLAY_SECONDS) return "";
        return "first run: " + player + " is on the field but play did not begin" +
               within(DEFAULT_PLAY_SECONDS, over);
    }
    if (!over && seconds < DEFAULT_PRESENCE_SECONDS) return "";
    if (!M_stranger.empty()) {
        return "first run: the team that connected is " + M_stranger + ", not " + M_team +
               ": give --team_name " + M_stranger;
    }
    return "first run: no player connected as " + M_team + " 1" +
           within(DEFAULT_PRESENCE_SECONDS, over);
}

}  // namespace campaign
