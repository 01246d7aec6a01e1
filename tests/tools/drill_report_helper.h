#ifndef VESK_TESTS_TOOLS_DRILL_REPORT_HELPER_H
#define VESK_TESTS_TOOLS_DRILL_REPORT_HELPER_H

#include <map>
#include <string>
#include <vector>

#include "tests/common/temp_dir.h"

namespace report_test {

// What one run of the built drill_report said, and how it ended.
struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// `text` in single quotes for the shell.
std::string quote(const std::string & text);

// Runs drill_report with `args` (already quoted) in the directory `cwd`,
// after the shell commands `setup`, its streams into files of `dir`.
ToolRun runReport(const std::string & args, const vesk::test_support::TempDir & dir,
                  const std::string & cwd = "/", const std::string & setup = "");

// One drawn element of a picture: name, attributes, tooltip and text.
struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string title;
    std::string text;

    // The attribute as a number; NaN when the element has none.
    double at(const std::string & attribute) const;
};

// The drawn elements of an SVG document in document order, parsed as XML;
// throws on a document that is not well-formed.
std::vector<Element> elementsOf(const std::string & svg);

}  // namespace report_test

#endif
