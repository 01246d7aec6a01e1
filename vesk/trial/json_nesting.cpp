/*
 * Parses the text through nlohmann::json's SAX interface with a handler that builds nothing and
 * only counts depth as objects and arrays open and close. Any handler call returning false ends
 * the parse at once. Afterwards the handler's flag tells a depth overrun apart from a syntax
 * error.
 */
#include "vesk/trial/json_nesting.h"

#include <nlohmann/json.hpp>

namespace vesk {

namespace {

using nlohmann::json;

// Event handler of the parser: keeps nothing but the depth.
class DepthLimit {
  public:
    explicit DepthLimit(int max_depth) : M_max_depth(max_depth) {}

    bool tooDeep() const { return M_too_deep; }

    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(json::number_integer_t) { return true; }
    bool number_unsigned(json::number_unsigned_t) { return true; }
    bool number_float(json::number_float_t, const json::string_t &) { return true; }
    bool string(json::string_t &) { return true; }
    bool binary(json::binary_t &) { return true; }
    bool key(json::string_t &) { return true; }
    bool start_object(std::size_t) { return enter(); }
    bool start_array(std::size_t) { return enter(); }
    bool end_object() { return leave(); }
    bool end_array() { return leave(); }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) {
        return false;
    }

  private:
    // False stops the parse at once.
    bool enter() {
        ++M_depth;
        // With max_depth 2 and the text [[[]]], the third bracket makes the depth 3, sets the flag
        // and stops the parse.
        M_too_deep = M_depth > M_max_depth;
        return !M_too_deep;
    }
    bool leave() {
        --M_depth;
        return true;
    }

    const int M_max_depth;
    int M_depth = 0;
    bool M_too_deep = false;
};

}  // namespace

JsonNesting checkJsonNesting(const std::string & text, int max_depth) {
    DepthLimit limit(max_depth);
    if (json::sax_parse(text, &limit)) {
        return JSON_NESTING_OK;
    }
    // sax_parse also returns false on a syntax error through parse_error(), which leaves the flag
    // unset, so the flag alone separates the two failures.
    return limit.tooDeep() ? JSON_NESTING_TOO_DEEP : JSON_NESTING_INVALID;
}

}  // namespace vesk
