/*
 * Splits a named parameter message, such as "(player_param (player_types 18)(team "a b"))", into
 * (name, value) strings once, when the parser is built, and later hands each pair to the parameter
 * a ParamMap finds by that name. init skips the type name, then walks from one "(" to the next. It
 * takes the name up to the first space, and the value up to ")" or, when a double quote comes
 * first, through the closing quote. cleanString strips matching outer quotes before a pair is
 * stored.
 */
#include "vesk/param/rcss_param_parser.h"

#include <cstdio>
#include <ostream>

#include "vesk/common/diagnostics.h"
#include "vesk/common/scan_width.h"
#include "vesk/param/param_map.h"

namespace vesk {

namespace {

const char * const ERROR_HEAD = "***ERROR*** RCSSParamParser. ";

// Replaces every backslash-escaped `quote` by the quote alone.
void unescape(std::string & str, char quote) {
    const std::string escaped = std::string("\\") + quote;
    std::string::size_type pos;
    while ((pos = str.find(escaped)) != std::string::npos) {
        // The two characters become one quote and the search restarts from the beginning, so a\"b
        // becomes a"b.
        str.replace(pos, 2, 1, quote);
    }
}

}  // namespace

RCSSParamParser::RCSSParamParser(const char * msg) {
    // A null message reads as empty and fails the first scan; clearing drops the pairs stored
    // before a later failure, so parse then returns false.
    if (!init(msg ? msg : "")) {
        M_str_pairs.clear();
    }
}

bool RCSSParamParser::init(const char * msg) {
    const std::string text(msg);

#define VESK_KIND_WIDTH 31
    char kind[VESK_KIND_WIDTH + 1];
    int head_len = -1;
    // %n records the characters consumed through the blanks after the type name; it stays -1 if
    // the scan stops sooner.
    if (std::sscanf(msg, " ( %" VESK_SCAN_WIDTH(VESK_KIND_WIDTH) "s %n", kind, &head_len) != 1 ||
        head_len < 0) {
        Diagnostics::i().error() << ERROR_HEAD << "Failed to parse parameter type name. " << text
                                 << std::endl;
        return false;
    }

    std::string::size_type i = text.find('(', head_len);
    while (i != std::string::npos) {
        const std::string::size_type j = text.find(' ', i);
        if (j == std::string::npos) {
            Diagnostics::i().error()
                << ERROR_HEAD << "Failed to parse parameter name. " << text << std::endl;
            return false;
        }
        const std::string name = text.substr(i + 1, j - i - 1);

        const std::string::size_type k = text.find_first_of(")\"", j);
        if (k == std::string::npos) {
            Diagnostics::i().error() << ERROR_HEAD << "Failed to parse parameter value for ["
                                     << name << "] in " << text << std::endl;
            return false;
        }

        std::string::size_type scan = k;
        std::string value;
        if (text[k] == '"') {
            const std::string::size_type e = text.find('"', k + 1);
            if (e == std::string::npos) {
                Diagnostics::i().error()
                    << ERROR_HEAD << "Failed to parse string parameter value for [" << name
                    << "] in " << text << std::endl;
                return false;
            }
            value = text.substr(k, e - k + 1);
            // The next "(" is sought after the closing quote, so one inside the string is not read
            // as a parameter.
            scan = e + 1;
        } else {
            value = text.substr(j + 1, k - j - 1);
        }

        M_str_pairs.push_back(std::make_pair(name, cleanString(value)));
        i = text.find('(', scan);
    }
    return true;
}

std::string RCSSParamParser::cleanString(std::string str) {
    if (str.empty()) {
        return str;
    }

    const char first = str.front();
    const char last = str.back();
    if (first == '\'' && last != '\'') {
        return str;
    }
    // Only a matching pair of one quote kind is stripped; 'a" is kept whole.
    if ((first == '\'' || first == '"') && last == first) {
        // A lone quote is both the opening and the closing one.
        str = str.size() < 2 ? std::string() : str.substr(1, str.size() - 2);
        unescape(str, first);
    }
    return str;
}

bool RCSSParamParser::parse(ParamMap & param_map) {
    return parse(param_map, param_map);
}

bool RCSSParamParser::parse(ParamMap & param_map, ParamMap & later_map) {
    if (M_str_pairs.empty()) {
        return false;
    }

    for (const auto & pair : M_str_pairs) {
        ParamPtr param = param_map.findLongName(pair.first);
        if (!param && &later_map != &param_map) {
            param = later_map.findLongName(pair.first);
        }
        if (!param || !param->analyze(pair.second)) {
            Diagnostics::i().error()
                << ERROR_HEAD << "unknown parameter name or invalid value. name=[" << pair.first
                << "] value=[" << pair.second << "]" << std::endl;
        }
    }
    // True even when pairs were reported: one bad pair does not stop the rest from being set.
    return true;
}

}  // namespace vesk
