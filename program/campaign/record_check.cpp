/*
 * Decides whether a run's statistics file is whole. A RecordCheck holds the expected trial count
 * and whether the trainer may stop early, built either from campaign options or from a manifest's
 * JSON settings. fault() turns a count of good records and of unreadable lines into a phrase about
 * the file, empty when nothing is wrong, and read() feeds it the counts of a file read with the
 * trial record reader.
 */
#include "program/campaign/record_check.h"

#include <sys/stat.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "vesk/trial/trial_record_reader.h"

namespace campaign {

namespace {

using nlohmann::json;

// Whether the trainer of these drill options may end its run before its
// last trial: only an adaptive speed can become precise enough.
bool mayEndEarly(const std::string & adapt, const std::string & precision) {
    // strtod gives 0 for empty or unparsable text, so a precision that does not read means no
    // early end; "speed" with "0.05" allows one.
    return adapt == "speed" && std::strtod(precision.c_str(), nullptr) > 0.0;
}

// 1 gives "1 line that does not read", 3 gives "3 lines that do not read".
std::string lines(long count) {
    return std::to_string(count) + (count == 1 ? " line that does not" : " lines that do not") +
           " read";
}

}  // namespace

RecordCheck::RecordCheck(long trials, bool may_end_early)
    : M_trials(trials), M_may_end_early(may_end_early) {}

RecordCheck RecordCheck::ofOptions(const CampaignOptions & options) {
    return RecordCheck(options.trials, mayEndEarly(options.drillValue("adapt", ""),
                                                   options.drillValue("adapt_precision", "")));
}

RecordCheck RecordCheck::ofSettings(const std::string & settings) {
    const json j = json::parse(settings, nullptr, false);
    if (!j.is_object() || !j.contains("trials") || !j.at("trials").is_number_integer()) {
        // A trials value of -1 makes any file with records exceed it, and one with none holds no
        // record, so nothing counts as whole.
        return RecordCheck(-1, false);
    }
    // The last value of a drill option given twice is the trainer's.
    std::string adapt;
    std::string precision;
    if (j.contains("drill") && j.at("drill").is_array()) {
        for (const json & option : j.at("drill")) {
            // Each drill option is a [name, value] pair; other shapes and non-string values are
            // skipped.
            if (!option.is_array() || option.size() != 2 || !option[1].is_string()) continue;
            if (option[0] == "adapt") adapt = option[1].get<std::string>();
            if (option[0] == "adapt_precision") precision = option[1].get<std::string>();
        }
    }
    return RecordCheck(j.at("trials").get<long>(), mayEndEarly(adapt, precision));
}

std::string RecordCheck::fault(long records, long bad_lines) const {
    std::string count;
    // With 300 trials and no early end, 150 records give "holds 150 of 300 records"; with an early
    // end allowed, any count from 1 to 300 is whole.
    if (records == 0) {
        count = "holds no record";
    } else if (records > M_trials) {
        count = "holds " + std::to_string(records) + " records, more than the " +
                std::to_string(M_trials) + " trials";
    } else if (records < M_trials && !M_may_end_early) {
        count = "holds " + std::to_string(records) + " of " + std::to_string(M_trials) + " records";
    }
    if (bad_lines == 0) return count;
    // Bad lines are joined to a count fault ("holds no record and 2 lines that do not read") or
    // stand alone ("has 1 line that does not read").
    return count.empty() ? "has " + lines(bad_lines) : count + " and " + lines(bad_lines);
}

std::string RecordCheck::read(const std::string & path, std::ostream & err,
                              std::vector<vesk::TrialRecord> * records) const {
    struct stat st;
    // Any stat failure counts as missing, and `records` is then left as it was, not cleared.
    if (::stat(path.c_str(), &st) != 0) return "is missing";
    records->clear();
    vesk::TrialRecordReader reader(err);
    // An empty file holds no line to report: the fault says it.
    if (st.st_size > 0) reader.readFile(path, records);
    return fault(static_cast<long>(records->size()), reader.errorCount());
}

}  // namespace campaign
