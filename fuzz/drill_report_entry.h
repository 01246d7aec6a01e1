#ifndef VESK_FUZZ_DRILL_REPORT_ENTRY_H
#define VESK_FUZZ_DRILL_REPORT_ENTRY_H

#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "tools/drill_report/comparison_report.h"
#include "tools/drill_report/drill_report.h"
#include "tools/drill_report/paired_summary.h"
#include "tools/drill_report/paired_trials.h"
#include "tools/drill_report/record_set.h"
#include "tools/drill_report/run_settings.h"
#include "tools/drill_report/threshold_comparison.h"
#include "vesk/trial/trial_record_reader.h"
#include "vesk/trial/trial_summary.h"

namespace vesk {
namespace fuzz {

// What a picture may grow to: its charts, and a few dots, tooltips and
// points per trial.
const size_t REPORT_FIXED_BYTES = 200000;
const size_t REPORT_BYTES_PER_TRIAL = 2000;

// The input split at the first line end past its middle: A's statistics
// file before, B's after, compared as `drill_report --compare` does. Every
// record is paired or counted as left out, and the picture is a whole
// document of bounded size.
inline void drillCompare(const uint8_t * data, size_t size) {
    size_t half = size / 2;
    while (half < size && data[half] != '\n') ++half;
    half = half < size ? half + 1 : size;
    const MemFile file_a(data, half);
    const MemFile file_b(data + half, size - half);
    std::ostringstream errors;
    TrialRecordReader reader(errors);
    drill_report::RecordSet a;
    drill_report::RecordSet b;
    a.readFile(reader, file_a.path());
    b.readFile(reader, file_b.path());
    if (a.empty() || b.empty()) return;
    const drill_report::ComparisonReport::Names names{"A", "B"};
    std::ostringstream out;
    std::string svg;
    if (a.records().front().adaptive) {
        const drill_report::ThresholdComparison thresholds(a, b, "A", "B");
        thresholds.print(out);
        svg = drill_report::ComparisonReport(a, b, thresholds, names, {}).svg();
    } else {
        const drill_report::PairedTrials trials(a, b);
        const size_t met = trials.pairs().size() + trials.differing().size() +
                           static_cast<size_t>(trials.unfinished());
        VESK_FUZZ_CHECK(
            2 * met + static_cast<size_t>(trials.onlyA() + trials.onlyB() + trials.unknownSeed()) ==
            a.size() + b.size());
        const drill_report::PairedSummary summary(trials, "A", "B");
        summary.print(out);
        svg = drill_report::ComparisonReport(trials, summary, names, {}).svg();
    }
    VESK_FUZZ_CHECK(svg.compare(0, 5, "<?xml") == 0);
    VESK_FUZZ_CHECK(svg.size() >= 7 && svg.compare(svg.size() - 7, 7, "</svg>\n") == 0);
    VESK_FUZZ_CHECK(svg.size() <=
                    REPORT_FIXED_BYTES + REPORT_BYTES_PER_TRIAL * (a.size() + b.size()));
}

// The input is a statistics file, read twice as if named twice on the
// report's command line, summarised and drawn: whatever it holds, every
// record is kept or counted as a repeat, and the picture is a whole
// document of bounded size.
inline void drillReport(const uint8_t * data, size_t size) {
    const MemFile file(data, size);
    std::ostringstream errors;
    TrialRecordReader reader(errors);
    std::vector<TrialRecord> records;
    reader.readFile(file.path(), &records);

    drill_report::RecordSet set;
    set.readFile(reader, file.path());
    set.readFile(reader, file.path());
    VESK_FUZZ_CHECK(set.size() + set.duplicateCount() == 2 * records.size());
    VESK_FUZZ_CHECK(set.size() >= (records.empty() ? 0 : 1));
    if (set.empty()) return;

    TrialSummary summary;
    for (const TrialRecord & r : set.records()) summary.add(r);
    std::ostringstream out;
    summary.print(out);
    const drill_report::RunSettings settings(set);
    out << settings.line() << settings.warning() << set.duplicateWarning();

    const std::string svg = drill_report::DrillReport(set).svg();
    VESK_FUZZ_CHECK(svg.compare(0, 5, "<?xml") == 0);
    VESK_FUZZ_CHECK(svg.size() >= 7 && svg.compare(svg.size() - 7, 7, "</svg>\n") == 0);
    VESK_FUZZ_CHECK(svg.size() <= REPORT_FIXED_BYTES + REPORT_BYTES_PER_TRIAL * set.size());

    drillCompare(data, size);
}

}  // namespace fuzz
}  // namespace vesk

#endif
