/*
 * Runs the built drill_report through the shell and flattens its SVG picture for tests. runReport
 * changes to `cwd`, runs `setup`, then the tool, sending its streams into files of `dir`, and
 * reads them back once the shell returns. elementsOf parses the picture as XML and keeps only the
 * direct children of the root `svg`.
 */
#include "tests/tools/drill_report_helper.h"

#include <sys/wait.h>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "tests/common/data_files.h"

namespace report_test {

namespace {

const std::string REPORT = VESK_BINARY_DIR "/drill_report";

}  // namespace

std::string quote(const std::string & text) {
    return "'" + text + "'";
}

ToolRun runReport(const std::string & args, const vesk::test_support::TempDir & dir,
                  const std::string & cwd, const std::string & setup) {
    // `setup` is pasted raw before the tool, so it must end in its own separator, as "ulimit -f 4;
    // " does.
    const std::string cmd = "cd " + quote(cwd) + " && " + setup + quote(REPORT) + " " + args +
                            " >" + quote(dir.file("out")) + " 2>" + quote(dir.file("err"));
    const int raw = std::system(cmd.c_str());
    // A run ended by a signal, not an exit, reports status -1.
    return ToolRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1,
                   vesk::test_support::readFile(dir.file("out")),
                   vesk::test_support::readFile(dir.file("err"))};
}

double Element::at(const std::string & attribute) const {
    const auto it = attributes.find(attribute);
    // std::stod throws on non-numeric text such as "abc".
    return it == attributes.end() ? NAN : std::stod(it->second);
}

std::vector<Element> elementsOf(const std::string & svg) {
    boost::property_tree::ptree tree;
    std::istringstream in(svg);
    boost::property_tree::read_xml(in, tree);
    std::vector<Element> elements;
    // get_child throws when the root is not `svg`; nested elements are not listed separately.
    for (const auto & child : tree.get_child("svg")) {
        // The root's own attributes appear as a pseudo-child, not a drawn element.
        if (child.first == "<xmlattr>") continue;
        Element e;
        e.name = child.first;
        e.title = child.second.get<std::string>("title", "");
        e.text = child.second.data();
        const auto attributes = child.second.get_child_optional("<xmlattr>");
        if (attributes) {
            for (const auto & a : *attributes) e.attributes[a.first] = a.second.data();
        }
        elements.push_back(e);
    }
    return elements;
}

}  // namespace report_test
