#ifndef VESK_FUZZ_RECORD_READER_ENTRY_H
#define VESK_FUZZ_RECORD_READER_ENTRY_H

#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "vesk/trial/trial_record.h"
#include "vesk/trial/trial_record_json.h"
#include "vesk/trial/trial_record_reader.h"

namespace vesk {
namespace fuzz {

// The lines of a statistics file that hold more than blanks, as the reader
// splits them.
inline size_t recordLines(const std::string & text) {
    size_t count = 0;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        count += line.find_first_not_of(" \t\r") != std::string::npos ? 1 : 0;
    }
    return count;
}

// A record the reader took is one the writer can write and the reader take
// again, unchanged.
inline void checkRoundTrip(const TrialRecord & record) {
    const std::string line = trialRecordToJson(record);
    TrialRecord again;
    std::string error;
    VESK_FUZZ_CHECK(trialRecordFromJson(line, &again, &error));
    VESK_FUZZ_CHECK(trialRecordToJson(again) == line);
}

// The input is a statistics file: read whole as a stream, every line a
// record or a report, then each record written and read back.
inline void recordReader(const uint8_t * data, size_t size) {
    const std::string text = bytes(data, size);
    std::ostringstream reports;
    TrialRecordReader reader(reports);
    std::istringstream in(text);
    std::vector<TrialRecord> records;
    const bool found = reader.read(in, "fuzz", &records);

    VESK_FUZZ_CHECK(found == !records.empty());
    const size_t lines = recordLines(text);
    VESK_FUZZ_CHECK(records.size() <= lines);
    // No line is lost without a word.
    VESK_FUZZ_CHECK(records.size() + static_cast<size_t>(reader.errorCount()) >= lines);
    for (const TrialRecord & record : records) {
        checkRoundTrip(record);
    }
}

}  // namespace fuzz
}  // namespace vesk

#endif
