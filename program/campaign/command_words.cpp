/*
 * Turns a command line into the words a program is started with, without a shell, and finds and
 * fills "{name}" placeholders in those words. It can also quote the words back into one line.
 * splitCommandWords walks the characters once, with `quote` holding the open quote sign and
 * `in_word` telling whether a word has begun. placeholderNames and fillPlaceholders work word by
 * word after splitting, so a filled value never splits or joins words. quotedCommandLine goes the
 * other way for display: any word holding other characters is wrapped in single quotes.
 */
#include "program/campaign/command_words.h"

#include <algorithm>
#include <cctype>

namespace campaign {

bool splitCommandWords(const std::string & line, std::vector<std::string> * words,
                       std::string * error) {
    // `words` is cleared first. On failure it keeps the words found before the fault.
    words->clear();
    std::string word;
    // Kept apart from `word` being empty: an empty quoted word such as '' still counts as a word,
    // while blanks alone give none.
    bool in_word = false;
    char quote = '\0';
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Inside single quotes every character but the closing quote is kept, backslash included,
        // so this branch must come before the backslash one.
        if (quote == '\'') {
            if (c == '\'')
                quote = '\0';
            else
                word += c;
        } else if (c == '\\' && quote != '\'') {
            // Reached for a backslash outside '...', inside "..." too. It keeps the next character
            // whatever it is, so "a\"b" gives a"b. With nothing after it, the line is refused.
            if (i + 1 >= line.size()) {
                *error = "a backslash ends the command line";
                return false;
            }
            // The pre-increment skips the kept character, so the loop never looks at it again.
            word += line[++i];
            in_word = true;
        } else if (quote == '"') {
            if (c == '"')
                quote = '\0';
            else
                word += c;
        } else if (c == '\'' || c == '"') {
            // Opening a quote starts a word even if nothing follows inside it, so '' yields one
            // empty word.
            quote = c;
            in_word = true;
        } else if (c == ' ' || c == '\t' || c == '\n') {
            // A run of blanks gives no empty words, since in_word is already false after the first
            // blank.
            if (in_word) words->push_back(word);
            word.clear();
            in_word = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    if (quote != '\0') {
        *error = std::string("a quote ") + quote + " is not closed";
        return false;
    }
    if (in_word) words->push_back(word);
    // A line of blanks only splits into no words and is refused here.
    if (words->empty()) {
        *error = "the command line names no program";
        return false;
    }
    return true;
}

std::vector<std::string> placeholderNames(const std::vector<std::string> & words) {
    std::vector<std::string> names;
    for (const std::string & word : words) {
        // Every '{' is tried as a start. In "{{a}" the first fails on the second brace, and the
        // second gives a.
        for (std::size_t open = word.find('{'); open != std::string::npos;
             open = word.find('{', open + 1)) {
            std::size_t end = open + 1;
            while (end < word.size() &&
                   (std::isalnum(static_cast<unsigned char>(word[end])) || word[end] == '_')) {
                ++end;
            }
            // Skipped: an empty name, a name reaching the word's end, or another character after
            // the name, as in "{a b}" or "{a-b}".
            if (end == open + 1 || end >= word.size() || word[end] != '}') continue;
            const std::string name = word.substr(open + 1, end - open - 1);
            // A linear search keeps the first-seen order and drops repeats.
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        }
    }
    return names;
}

std::vector<std::string> fillPlaceholders(const std::vector<std::string> & words,
                                          const std::map<std::string, std::string> & values) {
    std::vector<std::string> filled;
    for (const std::string & word : words) {
        std::string out;
        std::size_t i = 0;
        while (i < word.size()) {
            bool replaced = false;
            // Unlike placeholderNames, any text up to the next '}' is looked up, so a key of
            // `values` outside the name pattern is still replaced. An unmatched '{' is copied as
            // it stands.
            if (word[i] == '{') {
                const std::size_t close = word.find('}', i);
                const auto it = close == std::string::npos
                                    ? values.end()
                                    : values.find(word.substr(i + 1, close - i - 1));
                if (it != values.end()) {
                    out += it->second;
                    // Scanning resumes after the '}', so an inserted value is never searched
                    // again: {a} with a = "{b}" stays "{b}".
                    i = close + 1;
                    replaced = true;
                }
            }
            if (!replaced) out += word[i++];
        }
        filled.push_back(out);
    }
    return filled;
}

std::string quotedCommandLine(const std::vector<std::string> & words) {
    std::string line;
    for (const std::string & word : words) {
        if (!line.empty()) line += ' ';
        // An empty word is never plain, so it is written as '' and reads back as one empty word.
        const bool plain =
            !word.empty() && word.find_first_not_of(
                                 "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                 "0123456789_-./:=,+@%") == std::string::npos;
        if (plain) {
            line += word;
            continue;
        }
        line += '\'';
        for (char c : word) {
            // A single quote cannot be escaped inside single quotes. It closes the quote, adds \',
            // and reopens, so it's becomes 'it'\''s'.
            if (c == '\'')
                line += "'\\''";
            else
                line += c;
        }
        line += '\'';
    }
    return line;
}

}  // namespace campaign
