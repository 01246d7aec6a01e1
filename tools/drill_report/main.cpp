// drill_report: reads the statistics files of one or more drill runs, prints
// their summary (the trainer's own lines) and draws them as one SVG picture.
//
//   drill_report FILE... [-o report.svg] [--max-line BYTES] [--x NAME]
//                [--place X,Y]
//   drill_report --compare [--names A,B] FILE... -- FILE... [-o compare.svg]
//
// --x names the number the reach rate is drawn against, --place the pair of
// numbers the placements are drawn at: each a var of the drill's own or a
// number field of the records (see record_value.h). --compare compares two
// players' files, A's before "--" and B's after it (compare_command.h).
//
// Runs whose settings differ are named in one warning line on standard error
// and on the picture, except runs that each got a player type at random:
// they get a table of each type's reach rate instead. So are records that repeat a trial already
// read (each trial counts once). The output is never one of the inputs, and it is replaced whole or
// not at all. Exit status: 0 when every line was good, 2 when bad lines were skipped but the rest
// was reported, 1 when nothing could be reported or the picture could not be written.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "tools/drill_report/compare_command.h"
#include "tools/drill_report/drill_report.h"
#include "tools/drill_report/output_file.h"
#include "tools/drill_report/record_set.h"
#include "tools/drill_report/record_value.h"
#include "tools/drill_report/run_settings.h"
#include "tools/drill_report/type_table.h"
#include "vesk/trial/trial_record_reader.h"
#include "vesk/trial/trial_summary.h"
#include "vesk/trial/trial_type_breakdown.h"

namespace {

const char * const DEFAULT_OUTPUT = "drill_report.svg";

void usage(std::ostream & os) {
    os << "Usage: drill_report FILE... [-o OUTPUT.svg] [--max-line BYTES]\n"
       << "Reads trial records (one JSON object a line, as the trainer's --stats_file\n"
       << "writes them), prints their summary and writes a picture of them\n"
       << "(default " << DEFAULT_OUTPUT << "). Lines longer than BYTES (default "
       << vesk::TrialRecordReader::DEFAULT_MAX_LINE_LENGTH << ") are refused unread.\n"
       << "  --x NAME     draw the reach rate against the number NAME: a var of the\n"
       << "               records or a number field (default: shot_speed when a record\n"
       << "               is a shot's, else the first numeric var, else trial)\n"
       << "  --place X,Y  draw the placements at the numbers X and Y (default:\n"
       << "               place_x,place_y when the records have them, else\n"
       << "               ball_start_x,ball_start_y)\n"
       << "Usage: drill_report --compare [--names A,B] FILE... -- FILE... [-o OUTPUT.svg]\n"
       << "Compares two players over the same seeded trials: A's files before --, B's\n"
       << "after it (default names A and B, picture "
       << drill_report::CompareRequest::DEFAULT_OUTPUT << "); --max-line, --x and\n"
       << "--place as above.\n";
}

// The comparison asked for by the command line: `inputs` split at `split`
// (the first "--"), the names checked.
int compare(drill_report::CompareRequest request, bool asked, const std::string & names,
            const std::vector<std::string> & inputs, std::size_t split) {
    if (!asked) {
        std::cerr << "drill_report: --names goes with --compare" << std::endl;
        return 1;
    }
    if (!names.empty() && !drill_report::parseNames(names, &request.name_a, &request.name_b)) {
        std::cerr << "drill_report: --names needs two different names A,B of 1 to 32 printable "
                     "characters, no comma"
                  << std::endl;
        return 1;
    }
    if (split == std::string::npos || split == 0 || split + 1 >= inputs.size()) {
        std::cerr << "drill_report: --compare needs " << request.name_a
                  << "'s files, then --, then " << request.name_b << "'s files" << std::endl;
        return 1;
    }
    request.files_a.assign(inputs.begin(), inputs.begin() + split);
    request.files_b.assign(inputs.begin() + split + 1, inputs.end());
    return drill_report::runComparison(request);
}

// "X,Y" as two names; false when it is not two non-empty names.
bool namePair(const std::string & text, std::string * x, std::string * y) {
    const std::string::size_type comma = text.find(',');
    if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos) {
        return false;
    }
    *x = text.substr(0, comma);
    *y = text.substr(comma + 1);
    return !x->empty() && !y->empty();
}

// The name of the first of `names` that no record has as a number; empty
// when every one is found. Empty names (not asked for) are not looked up.
std::string missingName(const drill_report::RecordSet & set,
                        const std::vector<std::string> & names) {
    for (const std::string & name : names) {
        if (!name.empty() && !drill_report::RecordValue(name).anyOf(set.records())) return name;
    }
    return "";
}

// A whole number of bytes from 1 to 1 GiB; 0 when the text is not one.
std::size_t lineBound(const std::string & text) {
    const unsigned long long MAX_BOUND = 1ull << 30;
    if (text.empty() || text.size() > 10 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    return value >= 1 && value <= MAX_BOUND ? static_cast<std::size_t>(value) : 0;
}

}  // namespace

int main(int argc, char ** argv) {
    std::vector<std::string> inputs;
    std::string output = DEFAULT_OUTPUT;
    std::size_t max_line = vesk::TrialRecordReader::DEFAULT_MAX_LINE_LENGTH;
    drill_report::DrillReport::Axes asked;
    bool comparing = false;
    bool output_given = false;
    std::string names;
    std::size_t split = std::string::npos;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            usage(std::cout);
            return 0;
        }
        if (arg == "-o" || arg == "--output") {
            if (i + 1 >= argc) {
                std::cerr << "drill_report: " << arg << " needs a file name" << std::endl;
                return 1;
            }
            output = argv[++i];
            output_given = true;
        } else if (arg == "--max-line") {
            max_line = i + 1 < argc ? lineBound(argv[++i]) : 0;
            if (max_line == 0) {
                std::cerr << "drill_report: --max-line needs a number of bytes from 1 to "
                             "1073741824"
                          << std::endl;
                return 1;
            }
        } else if (arg == "--x") {
            asked.x = i + 1 < argc ? argv[++i] : "";
            if (asked.x.empty()) {
                std::cerr << "drill_report: --x needs the name of a number" << std::endl;
                return 1;
            }
        } else if (arg == "--place") {
            if (i + 1 >= argc || !namePair(argv[++i], &asked.place_x, &asked.place_y)) {
                std::cerr << "drill_report: --place needs two names X,Y" << std::endl;
                return 1;
            }
        } else if (arg == "--compare") {
            comparing = true;
        } else if (arg == "--names") {
            names = i + 1 < argc ? argv[++i] : "";
            if (names.empty()) {
                std::cerr << "drill_report: --names needs two names A,B" << std::endl;
                return 1;
            }
        } else {
            if (arg == "--" && split == std::string::npos) split = inputs.size();
            inputs.push_back(arg);
        }
    }
    if (comparing || !names.empty()) {
        drill_report::CompareRequest request;
        if (output_given) request.output = output;
        request.max_line = max_line;
        request.axes = asked;
        return compare(request, comparing, names, inputs, split);
    }
    if (inputs.empty()) {
        usage(std::cerr);
        return 1;
    }

    // Checked before anything is read or written: the picture must never
    // take the place of the records it shows.
    const std::string overwritten = drill_report::inputAt(output, inputs);
    if (!overwritten.empty()) {
        std::cerr << "drill_report: the output " << output << " is the input " << overwritten
                  << "; choose another -o" << std::endl;
        return 1;
    }

    vesk::TrialRecordReader reader(std::cerr, max_line);
    drill_report::RecordSet set;
    for (const std::string & path : inputs) {
        set.readFile(reader, path);
    }
    if (set.empty()) {
        std::cerr << "drill_report: no trial records to report" << std::endl;
        return 1;
    }
    const drill_report::DrillReport::Axes axes = drill_report::DrillReport::chosen(set, asked);
    // A name given but met nowhere is a slip: drawn, it would be an empty chart.
    const std::string missing = missingName(set, {asked.x, asked.place_x, asked.place_y});
    if (!missing.empty()) {
        std::cerr << "drill_report: no record has a number named \"" << missing << '"' << std::endl;
        return 1;
    }
    for (const std::string & warning :
         {drill_report::RunSettings(set).warning(), set.duplicateWarning()}) {
        if (!warning.empty()) std::cerr << "drill_report: " << warning << std::endl;
    }

    // Every record of every run: an adaptive summary fits them all jointly.
    vesk::TrialSummary summary;
    for (const vesk::TrialRecord & r : set.records()) {
        summary.add(r);
    }
    summary.print(std::cout);
    vesk::TrialTypeBreakdown(set.records()).print(std::cout);

    std::string error;
    if (!drill_report::writeWhole(output, drill_report::DrillReport(set, axes).svg(), &error)) {
        std::cerr << "drill_report: cannot write " << output << ": " << error << std::endl;
        return 1;
    }
    std::cout << "report: " << output << std::endl;
    return reader.errorCount() == 0 ? 0 : 2;
}
