// drill_report: reads the statistics files of one or more drill runs, prints
// their summary (the trainer's own lines) and draws them as one SVG picture.
//
//   drill_report FILE... [-o report.svg]
//
// Runs whose settings differ are named in one warning line on standard error
// and on the picture; so are records that repeat a trial already read (each
// trial counts once). The output is never one of the inputs, and it is
// replaced whole or not at all. Exit status: 0 when every line was good, 2
// when bad lines were skipped but the rest was reported, 1 when nothing
// could be reported or the picture could not be written.
#include <iostream>
#include <string>
#include <vector>

#include "tools/drill_report/drill_report.h"
#include "tools/drill_report/output_file.h"
#include "tools/drill_report/record_set.h"
#include "tools/drill_report/run_settings.h"
#include "vesk/trial/trial_record_reader.h"
#include "vesk/trial/trial_summary.h"

namespace {

const char * const DEFAULT_OUTPUT = "drill_report.svg";

void usage(std::ostream & os) {
    os << "Usage: drill_report FILE... [-o OUTPUT.svg]\n"
       << "Reads trial records (one JSON object a line, as the trainer's --stats_file\n"
       << "writes them), prints their summary and writes a picture of them\n"
       << "(default " << DEFAULT_OUTPUT << ").\n";
}

}  // namespace

int main(int argc, char ** argv) {
    std::vector<std::string> inputs;
    std::string output = DEFAULT_OUTPUT;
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
        } else {
            inputs.push_back(arg);
        }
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

    vesk::TrialRecordReader reader(std::cerr);
    drill_report::RecordSet set;
    for (const std::string & path : inputs) {
        set.readFile(reader, path);
    }
    if (set.empty()) {
        std::cerr << "drill_report: no trial records to report" << std::endl;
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

    std::string error;
    if (!drill_report::writeWhole(output, drill_report::DrillReport(set).svg(), &error)) {
        std::cerr << "drill_report: cannot write " << output << ": " << error << std::endl;
        return 1;
    }
    std::cout << "report: " << output << std::endl;
    return reader.errorCount() == 0 ? 0 : 2;
}
