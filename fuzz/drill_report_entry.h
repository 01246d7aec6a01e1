#ifndef VESK_FUZZ_DRILL_REPORT_ENTRY_H
#define VESK_FUZZ_DRILL_REPORT_ENTRY_H

#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "tools/drill_report/drill_report.h"
#include "vesk/trial/trial_record.h"
#include "vesk/trial/trial_record_reader.h"
#include "vesk/trial/trial_summary.h"

namespace vesk {
namespace fuzz {

// The input is a statistics file; what the reader takes from it goes through
// the report tool's path: the summary, then the picture. The timeout and the
// memory limit of the fuzzer catch a picture that grows with the values.
inline void drillReport(const uint8_t * data, size_t size) {
    std::ostringstream reports;
    TrialRecordReader reader(reports);
    std::istringstream in(bytes(data, size));
    std::vector<TrialRecord> records;
    if (!reader.read(in, "fuzz", &records)) {
        return;
    }
    TrialSummary summary;
    for (const TrialRecord & record : records) {
        summary.add(record);
    }
    std::ostringstream printed;
    summary.print(printed);

    const std::string svg = drill_report::DrillReport(records, 1).svg();
    const std::string end = "</svg>\n";
    VESK_FUZZ_CHECK(svg.size() > end.size());
    VESK_FUZZ_CHECK(svg.compare(svg.size() - end.size(), end.size(), end) == 0);
}

}  // namespace fuzz
}  // namespace vesk

#endif
