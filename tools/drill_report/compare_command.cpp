/*
 * Reads two players' trial record files into two record sets and either refuses the comparison or
 * prints it and writes its SVG picture. A side is refused when it has no records, when a named
 * axis number appears in neither side, or when only one side adapted its shot speeds. Adaptive
 * sides go through ThresholdComparison and fixed ones through PairedTrials and PairedSummary, and
 * both paths end in ComparisonReport. The output path is checked against every input before
 * anything is read. After a successful write, the shared reader's error count chooses between exit
 * status 0 and 2.
 */
#include "tools/drill_report/compare_command.h"

#include <iostream>

#include "tools/drill_report/comparison_report.h"
#include "tools/drill_report/output_file.h"
#include "tools/drill_report/paired_summary.h"
#include "tools/drill_report/paired_trials.h"
#include "tools/drill_report/record_set.h"
#include "tools/drill_report/run_settings.h"
#include "tools/drill_report/threshold_comparison.h"
#include "vesk/trial/trial_record_reader.h"

namespace drill_report {

namespace {

const std::size_t MAX_NAME_LENGTH = 32;

// Accepts 1 to 32 bytes, each printable ASCII from 0x20 to 0x7e, and no comma, because the comma
// separates the two names in parseNames. Bytes above 0x7e are refused whether char is signed (they
// compare below 0x20) or unsigned.
bool goodName(const std::string & name) {
    if (name.empty() || name.size() > MAX_NAME_LENGTH) return false;
    for (char c : name) {
        if (c < 0x20 || c > 0x7e || c == ',') return false;
    }
    return true;
}

// Returns true on the first adaptive record, so a set that mixes adaptive and fixed records counts
// as adaptive.
bool anyAdaptive(const RecordSet & set) {
    for (const vesk::TrialRecord & r : set.records()) {
        if (r.adaptive) return true;
    }
    return false;
}

// The refusals found once both sides are read; empty when they compare.
std::string refusal(const RecordSet & a, const RecordSet & b, const CompareRequest & request) {
    // Refusals are checked in order (empty side, unknown axis name, adaptive mismatch), and the
    // first one found is the message.
    for (const RecordSet * set : {&a, &b}) {
        if (set->empty()) {
            return "no trial records of " + (set == &a ? request.name_a : request.name_b) +
                   " to compare";
        }
    }
    // A name given but met nowhere is a slip: drawn, it would be an empty chart.
    for (const std::string & name : {request.axes.x, request.axes.place_x, request.axes.place_y}) {
        // An empty name stands for the default axis and is skipped; a given name passes if at
        // least one record on either side carries it.
        if (!name.empty() && !RecordValue(name).anyOf(a.records()) &&
            !RecordValue(name).anyOf(b.records())) {
            return "no record has a number named \"" + name + '"';
        }
    }
    // Only a mismatch is refused; two adaptive sides go on to the threshold comparison.
    if (anyAdaptive(a) != anyAdaptive(b)) {
        const bool a_adapted = anyAdaptive(a);
        return (a_adapted ? request.name_a : request.name_b) +
               "'s runs adapted their shot speeds and " +
               (a_adapted ? request.name_b : request.name_a) +
               "'s did not: an adaptive run cannot be compared with a fixed one";
    }
    return "";
}

void warn(const RecordSet & set, const std::string & name) {
    // Called only after the refusal check, so a refused comparison prints nothing but its refusal.
    for (const std::string & warning : {RunSettings(set).warning(), set.duplicateWarning()}) {
        if (!warning.empty()) std::cerr << "drill_report: " << name << ": " << warning << std::endl;
    }
}

// Reports the path on standard output only after writeWhole succeeded; on failure, only the error
// goes to standard error.
bool writePicture(const std::string & output, const std::string & svg) {
    std::string error;
    if (!writeWhole(output, svg, &error)) {
        std::cerr << "drill_report: cannot write " << output << ": " << error << std::endl;
        return false;
    }
    std::cout << "report: " << output << std::endl;
    return true;
}

}  // namespace

bool parseNames(const std::string & text, std::string * a, std::string * b) {
    // Splits at the first comma, so "A,B,C" gives b = "B,C", which goodName then rejects.
    const std::string::size_type comma = text.find(',');
    if (comma == std::string::npos) return false;
    *a = text.substr(0, comma);
    *b = text.substr(comma + 1);
    // Equal names are refused: "x,x" gives false even though each half is a good name.
    return goodName(*a) && goodName(*b) && *a != *b;
}

int runComparison(const CompareRequest & request) {
    // Checked before anything is read or written: the picture must never
    // take the place of the records it shows.
    std::vector<std::string> inputs = request.files_a;
    inputs.insert(inputs.end(), request.files_b.begin(), request.files_b.end());
    // A non-empty result names the input that the output path would overwrite; it is checked
    // against both players' files at once.
    const std::string overwritten = inputAt(request.output, inputs);
    if (!overwritten.empty()) {
        std::cerr << "drill_report: the output " << request.output << " is the input "
                  << overwritten << "; choose another -o" << std::endl;
        return 1;
    }
    // One reader serves both sides, so errorCount at the end counts bad lines from every file of A
    // and B.
    vesk::TrialRecordReader reader(std::cerr, request.max_line);
    RecordSet a;
    RecordSet b;
    for (const std::string & path : request.files_a) a.readFile(reader, path);
    for (const std::string & path : request.files_b) b.readFile(reader, path);
    const std::string refused = refusal(a, b, request);
    if (!refused.empty()) {
        std::cerr << "drill_report: " << refused << std::endl;
        return 1;
    }
    warn(a, request.name_a);
    warn(b, request.name_b);

    std::cout << "compare: " << request.name_a << ' ' << a.sizeText() << ", " << request.name_b
              << ' ' << b.sizeText() << '\n';
    const ComparisonReport::Names names{request.name_a, request.name_b};
    bool written = false;
    // Testing A alone is enough, because refusal already ensured that both sides agree on being
    // adaptive.
    if (anyAdaptive(a)) {
        const ThresholdComparison thresholds(a, b, request.name_a, request.name_b);
        thresholds.print(std::cout);
        // An uncomparable result still has its summary printed but exits with 1 before any picture
        // is written.
        if (!thresholds.comparable()) return 1;
        written = writePicture(request.output,
                               ComparisonReport(a, b, thresholds, names, request.axes).svg());
    } else {
        const PairedTrials trials(a, b);
        const PairedSummary summary(trials, request.name_a, request.name_b);
        summary.print(std::cout);
        if (!summary.comparable()) return 1;
        written = writePicture(request.output,
                               ComparisonReport(trials, summary, names, request.axes).svg());
    }
    if (!written) return 1;
    // The 2 is only reached after the picture was written, so skipped bad lines never hide a
    // failed write.
    return reader.errorCount() == 0 ? 0 : 2;
}

}  // namespace drill_report
