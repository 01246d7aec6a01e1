#ifndef VESK_PROGRAM_CAMPAIGN_COMMAND_WORDS_H
#define VESK_PROGRAM_CAMPAIGN_COMMAND_WORDS_H

#include <map>
#include <string>
#include <vector>

namespace campaign {

// A command line as the words a program is started with, no shell between:
// words split at blanks, '...' and "..." keep blanks, a backslash keeps the
// next character (outside '...'). Nothing else is special, so ';', '$' or
// '|' are passed on as they stand. False, with the reason in `error`, for an
// unclosed quote, a trailing backslash or no word at all.
bool splitCommandWords(const std::string & line, std::vector<std::string> * words,
                       std::string * error);

// Each word with every "{name}" of `values` replaced by its value. The
// values are data: a value holding blanks or braces stays inside its word.
std::vector<std::string> fillPlaceholders(const std::vector<std::string> & words,
                                          const std::map<std::string, std::string> & values);

// The names of every "{name}" in the words, in order, each once: a name is
// one or more ASCII letters, digits or '_' (so "{}" or "{\"a\": 1}" are
// none).
std::vector<std::string> placeholderNames(const std::vector<std::string> & words);

// The words as one line a shell would read back to the same words (for the
// manifest and --dry_run).
std::string quotedCommandLine(const std::vector<std::string> & words);

}  // namespace campaign

#endif
