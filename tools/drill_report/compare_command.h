#ifndef VESK_TOOLS_DRILL_REPORT_COMPARE_COMMAND_H
#define VESK_TOOLS_DRILL_REPORT_COMPARE_COMMAND_H

#include <cstddef>
#include <string>
#include <vector>

#include "tools/drill_report/drill_report.h"

namespace drill_report {

// What `drill_report --compare` was asked: two players' files, their
// names, the picture and how to read and draw.
struct CompareRequest {
    static constexpr const char * DEFAULT_OUTPUT = "drill_compare.svg";

    std::string name_a = "A";
    std::string name_b = "B";
    std::vector<std::string> files_a;
    std::vector<std::string> files_b;
    std::string output = DEFAULT_OUTPUT;
    std::size_t max_line = 0;
    DrillReport::Axes axes;
};

// "A,B" as two names: each not empty, at most 32 printable characters, no
// comma, and not the same. False otherwise.
bool parseNames(const std::string & text, std::string * a, std::string * b);

// Reads both players' files, prints the comparison on standard output and
// writes its picture (whole or not at all); bad lines and refusals go to
// standard error. The exit status: 0 when every line was good, 2 when bad
// lines were skipped, 1 when nothing could be compared (a side without
// records, adaptive runs against fixed ones, no pair, no fit) or the
// picture could not be written. An output that is one of the inputs is
// refused before anything is read.
int runComparison(const CompareRequest & request);

}  // namespace drill_report

#endif
