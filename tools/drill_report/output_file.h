#ifndef VESK_TOOLS_DRILL_REPORT_OUTPUT_FILE_H
#define VESK_TOOLS_DRILL_REPORT_OUTPUT_FILE_H

#include <string>
#include <vector>

namespace drill_report {

// The input that `output` would overwrite: the same name, or the same file
// by another path (a link, "./" in front) when the output exists. Empty
// when it is none of them.
std::string inputAt(const std::string & output, const std::vector<std::string> & inputs);

// Puts `content` at `path` whole or not at all: it goes into a new file
// beside the path's target (a link is followed and stays), which is then
// renamed over it, so that a reader never sees half a picture and a failed
// write keeps the old one. The new file gets the old one's permissions, or
// the usual ones. An existing path that is no regular file nor directory (a
// device such as /dev/null, a pipe) has nothing to rename over and is
// written into. False, with why in `error`, when the content did not
// arrive; no temporary file is then left behind.
bool writeWhole(const std::string & path, const std::string & content, std::string * error);

}  // namespace drill_report

#endif
