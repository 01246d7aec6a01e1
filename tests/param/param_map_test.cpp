/*
 * Exercises ParamMap, which registers command-line parameters through chained add() calls, indexes
 * them by long and short name, and prints their values and help, together with how ParamGeneric
 * and ParamSwitch convert option text. Library diagnostics are read through ErrorCapture, which
 * collects the error stream for as long as it lives. Each test therefore builds one just before
 * the call whose output it compares, so earlier setup, such as a first registration, stays out of
 * the compared text. maskLines turns the numeric location in a "param_map:<line>" prefix into N,
 * so a whole message can be compared exactly.
 */
#include "vesk/param/param_map.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/common/diagnostics_capture.h"
#include "vesk/param/param_generic.h"
#include "vesk/param/param_switch.h"

namespace vesk {
namespace {

// Message that a failed int or double conversion in analyze writes. The tests follow it with two
// blanks, the bracketed input and a newline, e.g. for "12a": BAD_CAST + "  [12a]\n".
const std::string BAD_CAST =
    "bad lexical cast: source type value could not be interpreted as target";

// Replaces the line number of a "param_map:<line>" prefix by "N", so the
// tests compare the whole line without depending on where the check sits.
std::string maskLines(const std::string & text) {
    std::string out;
    const std::string prefix = "param_map:";
    std::string::size_type pos = 0;
    while (true) {
        std::string::size_type found = text.find(prefix, pos);
        if (found == std::string::npos) {
            // No further prefix: the rest of the text is appended and the loop ends.
            out += text.substr(pos);
            return out;
        }
        // Copies the text before the prefix, then the prefix with N, and skips every digit that
        // follows, so "x param_map:123 y" becomes "x param_map:N y". A prefix followed by no digit
        // still gets the N.
        out += text.substr(pos, found - pos) + prefix + "N";
        pos = found + prefix.size();
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            ++pos;
        }
    }
}

// What the library's error stream receives while it lives.
class ErrorCapture {
  public:
    // Everything written to the error stream since this object was built.
    std::string text() const { return M_capture.err(); }
    std::string masked() const { return maskLines(text()); }

  private:
    vesk::test_support::DiagnosticsCapture M_capture;
};

// Renders a parameter's current value with the same printValue used by printing, so a test can
// read the value through any map that shares the entry.
std::string valueOf(const ParamPtr & param) {
    std::ostringstream os;
    param->printValue(os);
    return os.str();
}

}  // namespace

// ---------------------------------------------------------------- add checks

TEST(ParamMapAddTest, RegistersEntriesInOrderUnderBothNames) {
    bool help = false;
    int port = 6000;
    double speed = 1.5;
    std::string host = "localhost";
    bool verbose = false;
    ParamMap map("Test");
    ErrorCapture err;
    // Each add() starts a chain whose call operator registers one entry and returns the chain, so
    // all five land in this order. BoolSwitch marks help as a switch, while verbose, passed as a
    // plain bool pointer, becomes an ordinary value parameter.
    map.add()("help", "h", BoolSwitch(&help), "help")("port", "p", &port, "port")(
        "speed", "", &speed, "")("host", "", &host, "host")("verbose", "v", &verbose, "");
    EXPECT_EQ("", err.text());

    ASSERT_EQ(5u, map.parameters().size());
    const char * const names[] = {"help", "port", "speed", "host", "verbose"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(names[i], map.parameters()[i]->longName());
    }
    EXPECT_EQ(5u, map.longNameMap().size());
    // Only non-empty short names are indexed: h, p and v give three, while speed and host,
    // registered with "", stay out of the short index.
    EXPECT_EQ(3u, map.shortNameMap().size());
    EXPECT_EQ(map.parameters()[1], map.findLongName("port"));
    EXPECT_EQ(map.parameters()[1], map.findShortName("p"));
    // The two indexes are separate, so a long name is never found as a short one or the reverse,
    // and the empty name finds nothing in either.
    EXPECT_FALSE(map.findLongName("p"));
    EXPECT_FALSE(map.findShortName("port"));
    EXPECT_FALSE(map.findShortName(""));
    EXPECT_FALSE(map.findLongName(""));

    // The kind comes from how an entry was registered: BoolSwitch gives a switch, a std::string
    // pointer gives a string entry, and bool, int or double pointers give neither.
    EXPECT_TRUE(map.findLongName("help")->isSwitch());
    EXPECT_FALSE(map.findLongName("help")->isString());
    EXPECT_FALSE(map.findLongName("verbose")->isSwitch());
    EXPECT_FALSE(map.findLongName("verbose")->isString());
    EXPECT_TRUE(map.findLongName("host")->isString());
    EXPECT_FALSE(map.findLongName("port")->isString());
    EXPECT_FALSE(map.findLongName("speed")->isSwitch());
}

TEST(ParamMapAddTest, RefusesBadEntriesWithTheirLines) {
    struct Case {
        const char * long_name;
        const char * short_name;
        const char * expected;
    };
    // Shows the order in which add() checks a new entry. An empty long name comes first, whatever
    // the short name holds, then an '=' in either name, then a clash of either name with one
    // already registered. The last two kinds of message have two blanks after ***ERROR***.
    const Case cases[] = {
        {"", "e",
         "param_map:N ***ERROR*** ParamMap::add(). "
         "Empty parameter name! parameter was not registered.\n"},
        // Emptiness is checked first.
        {"", "a=",
         "param_map:N ***ERROR*** ParamMap::add(). "
         "Empty parameter name! parameter was not registered.\n"},
        {"a=b", "",
         "param_map:N ***ERROR***  the option name [a=b] or [] "
         "contains an illegal character '='.\n"},
        {"=", "x",
         "param_map:N ***ERROR***  the option name [=] or [x] "
         "contains an illegal character '='.\n"},
        {"ab", "c=",
         "param_map:N ***ERROR***  the option name [ab] or [c=] "
         "contains an illegal character '='.\n"},
        {"port", "",
         "param_map:N ***ERROR***  the option name [port] or [] "
         "has already been registered.\n"},
        {"other", "p",
         "param_map:N ***ERROR***  the option name [other] or [p] "
         "has already been registered.\n"},
        // '=' is checked before duplicates.
        {"port", "p=",
         "param_map:N ***ERROR***  the option name [port] or [p=] "
         "contains an illegal character '='.\n"},
    };
    for (const Case & c : cases) {
        int port = 1;
        int value = 2;
        ParamMap map("Test");
        // Registered before the capture starts, so its output never reaches the compared text.
        // Every case then refuses the second entry and must leave the single port entry and both
        // indexes as they were.
        map.add()("port", "p", &port, "");
        ErrorCapture err;
        map.add()(c.long_name, c.short_name, &value, "");
        EXPECT_EQ(c.expected, err.masked()) << c.long_name << " / " << c.short_name;
        ASSERT_EQ(1u, map.parameters().size());
        EXPECT_EQ(1u, map.longNameMap().size());
        EXPECT_EQ(1u, map.shortNameMap().size());
        EXPECT_EQ(map.parameters()[0], map.findLongName("port"));
        EXPECT_EQ(map.parameters()[0], map.findShortName("p"));
    }
}

TEST(ParamMapAddTest, LocationPrefixCarriesALineNumber) {
    ParamMap map("Test");
    ErrorCapture err;
    // A null ParamPtr is refused. The text is taken unmasked so the digits between the prefix and
    // the message can be checked.
    map.add(ParamPtr());
    const std::string text = err.text();
    const std::string head = "param_map:";
    const std::string tail = " ***ERROR*** ParamMap::add(). detected null ParamPtr.\n";
    // Demands at least one character between prefix and message. Otherwise an empty line number
    // would pass the digit check below, since an empty string also yields npos there.
    ASSERT_GT(text.size(), head.size() + tail.size());
    EXPECT_EQ(head, text.substr(0, head.size()));
    EXPECT_EQ(tail, text.substr(text.size() - tail.size()));
    const std::string line = text.substr(head.size(), text.size() - head.size() - tail.size());
    EXPECT_EQ(std::string::npos, line.find_first_not_of("0123456789")) << line;
    EXPECT_TRUE(map.parameters().empty());
}

TEST(ParamMapAddTest, EmptyShortNamesMayRepeat) {
    int a = 0;
    int b = 0;
    ParamMap map("Test");
    ErrorCapture err;
    // Two empty short names do not count as a duplicate: both entries register without a message
    // and the short index stays empty.
    map.add()("a", "", &a, "")("b", "", &b, "");
    EXPECT_EQ("", err.text());
    EXPECT_EQ(2u, map.parameters().size());
    EXPECT_TRUE(map.shortNameMap().empty());
}

TEST(ParamMapAddTest, NullVariableIsReportedAndTheChainGoesOn) {
    int a = 0;
    int b = 0;
    ParamMap map("Test");
    ErrorCapture err;
    // The casts pick the typed overload with a null pointer. Each null entry gets its own message,
    // without the location prefix, and is left out of the list and both indexes; the chain still
    // registers b after them.
    map.add()("a", "", &a, "")("missing", "m", static_cast<int *>(nullptr), "")(
        "none", "", static_cast<std::string *>(nullptr), "")("b", "", &b, "");
    EXPECT_EQ(
        "***ERROR*** detected null pointer for the option missing\n"
        "***ERROR*** detected null pointer for the option none\n",
        err.text());
    ASSERT_EQ(2u, map.parameters().size());
    EXPECT_EQ("b", map.parameters()[1]->longName());
    EXPECT_FALSE(map.findLongName("missing"));
    EXPECT_FALSE(map.findShortName("m"));
}

TEST(ParamMapAddTest, AddsAnotherMapSharingItsEntries) {
    int a = 1;
    int b = 2;
    int c = 3;
    ParamMap first("First");
    first.add()("a", "x", &a, "");
    ParamMap second("Second");
    second.add()("c", "", &c, "")("b", "", &b, "")("a", "", &c, "");

    ErrorCapture err;
    // second holds c, b, a in that order, and its a clashes with first's a, so only c and b are
    // appended and one message is written. The message names [a] or [], the clashing entry from
    // second, not first's own a with short name x. Adding first to itself therefore writes nothing
    // more and keeps three entries.
    first.add(second);
    first.add(first);
    EXPECT_EQ("param_map:N ***ERROR***  the option name [a] or [] has already been registered.\n",
              err.masked());
    ASSERT_EQ(3u, first.parameters().size());
    EXPECT_EQ("a", first.parameters()[0]->longName());
    EXPECT_EQ("c", first.parameters()[1]->longName());
    EXPECT_EQ("b", first.parameters()[2]->longName());
    // Both maps return the same pointer for b.
    EXPECT_EQ(second.findLongName("b"), first.findLongName("b"));
    // Shared, not copied: setting through one map changes the other's entry.
    EXPECT_TRUE(first.findLongName("b")->analyze("7"));
    EXPECT_EQ(7, b);
    EXPECT_EQ("7", valueOf(second.findLongName("b")));
}

// ------------------------------------------------------------------- remove

TEST(ParamMapRemoveTest, DropsTheEntryFromAllIndexes) {
    int a = 0;
    int b = 0;
    int c = 0;
    ParamMap map("Test");
    map.add()("a", "x", &a, "")("b", "y", &b, "")("c", "", &c, "");
    // remove() takes a long name and drops the entry from the list, the long index and, through
    // its short name y, the short index. The other entries keep their order.
    map.remove("b");
    ASSERT_EQ(2u, map.parameters().size());
    EXPECT_EQ("a", map.parameters()[0]->longName());
    EXPECT_EQ("c", map.parameters()[1]->longName());
    EXPECT_FALSE(map.findLongName("b"));
    EXPECT_FALSE(map.findShortName("y"));
    EXPECT_EQ(1u, map.shortNameMap().size());

    // Unknown and empty names leave both the list and the long index unchanged.
    map.remove("unknown");
    map.remove("");
    EXPECT_EQ(2u, map.parameters().size());
    EXPECT_EQ(2u, map.longNameMap().size());

    // The freed names can be registered again.
    ErrorCapture err;
    // Re-adding appends b after a and c, giving three entries.
    map.add()("b", "y", &b, "");
    EXPECT_EQ("", err.text());
    EXPECT_EQ(3u, map.parameters().size());
}

// ------------------------------------------------------------------ analyze

TEST(ParamGenericTest, IntConversion) {
    struct Case {
        const char * text;
        bool ok;
        int value;
    };
    // Only the whole text as a plain decimal is accepted, with an optional leading + or -. Blanks
    // on either side, exponents, fractions, hex and values beyond int such as 99999999999 are
    // refused, and a refused text leaves the variable at 3.
    const Case cases[] = {
        {"12", true, 12},          {"-7", true, -7},  {"+5", true, 5},   {"0", true, 0},
        {"12 ", false, 3},         {" 12", false, 3}, {"+", false, 3},   {"", false, 3},
        {"1e3", false, 3},         {"12a", false, 3}, {"1.5", false, 3}, {"0x10", false, 3},
        {"99999999999", false, 3},
    };
    for (const Case & c : cases) {
        int value = 3;
        ParamGeneric<int> param("n", "", &value, "");
        ErrorCapture err;
        EXPECT_EQ(c.ok, param.analyze(c.text)) << c.text;
        EXPECT_EQ(c.value, value) << c.text;
        // Accepted text writes nothing, and each refusal writes one line, e.g. for " 12": BAD_CAST
        // + "  [ 12]\n".
        EXPECT_EQ(c.ok ? std::string() : BAD_CAST + "  [" + c.text + "]\n", err.text());
    }
}

TEST(ParamGenericTest, DoubleConversion) {
    struct Case {
        const char * text;
        bool ok;
        double value;
    };
    // Decimal and exponent forms and a leading '.' are accepted. Blanks, a comma, a lone sign or
    // exponent marker, and 1e999, which overflows double, are refused and leave 9.0.
    const Case cases[] = {
        {"-1.5e2", true, -150.0},
        {"0.085", true, 0.085},
        {"3", true, 3.0},
        {".5", true, 0.5},
        {"1 ", false, 9.0},
        {" 1", false, 9.0},
        {"", false, 9.0},
        {"1e", false, 9.0},
        {"1,5", false, 9.0},
        {"-", false, 9.0},
        // Standard stream syntax has no infinity and no NaN, in any spelling.
        {"inf", false, 9.0},
        {"-inf", false, 9.0},
        {"INF", false, 9.0},
        {"infinity", false, 9.0},
        {"-Infinity", false, 9.0},
        {"nan", false, 9.0},
        {"NaN", false, 9.0},
        {"-nan", false, 9.0},
        {"nan(0x1)", false, 9.0},
        {"1e999", false, 9.0},
    };
    for (const Case & c : cases) {
        double value = 9.0;
        ParamGeneric<double> param("d", "", &value, "");
        ErrorCapture err;
        EXPECT_EQ(c.ok, param.analyze(c.text)) << c.text;
        EXPECT_DOUBLE_EQ(c.value, value) << c.text;
        EXPECT_EQ(c.ok ? std::string() : BAD_CAST + "  [" + c.text + "]\n", err.text());
    }
}

TEST(ParamGenericTest, StringTakesAnyTextWhole) {
    std::string value = "old";
    ParamGeneric<std::string> param("s", "", &value, "");
    // The same parameter takes each text in turn. Surrounding blanks, quotes, the empty string and
    // a leading -- are all stored verbatim with no message.
    const char * const texts[] = {" two  words ", "\"quoted\" 'x'", "", "--other"};
    for (const char * text : texts) {
        ErrorCapture err;
        EXPECT_TRUE(param.analyze(text));
        EXPECT_EQ(text, value);
        EXPECT_EQ("", err.text());
    }
}

TEST(ParamGenericTest, BoolWords) {
    struct Case {
        const char * text;
        bool initial;
        bool ok;
        bool value;
        const char * error;
    };
    // Only the exact lowercase words and the digits 1 and 0 are read. Empty text is refused
    // silently and leaves the value, whatever it was. Any other text, such as a capitalised word,
    // a trailing blank or 2, is refused with a located message and also leaves the value.
    const Case cases[] = {
        {"true", false, true, true, ""},
        {"on", false, true, true, ""},
        {"1", false, true, true, ""},
        {"yes", false, true, true, ""},
        {"false", true, true, false, ""},
        {"off", true, true, false, ""},
        {"0", true, true, false, ""},
        {"no", true, true, false, ""},
        {"", true, false, true, ""},
        {"", false, false, false, ""},
        {"Yes", false, false, false,
         "param_map:N ***ERROR*** Unexpected value string: type bool. [Yes]\n"},
        {"ON", true, false, true,
         "param_map:N ***ERROR*** Unexpected value string: type bool. [ON]\n"},
        {"true ", false, false, false,
         "param_map:N ***ERROR*** Unexpected value string: type bool. [true ]\n"},
        {"2", false, false, false,
         "param_map:N ***ERROR*** Unexpected value string: type bool. [2]\n"},
    };
    for (const Case & c : cases) {
        bool value = c.initial;
        ParamGeneric<bool> param("b", "", &value, "");
        ErrorCapture err;
        EXPECT_EQ(c.ok, param.analyze(c.text)) << '[' << c.text << ']';
        EXPECT_EQ(c.value, value) << '[' << c.text << ']';
        EXPECT_EQ(c.error, err.masked());
    }
}

TEST(ParamSwitchTest, EmptyTextTurnsOnAndWordsApply) {
    struct Case {
        const char * text;
        bool initial;
        bool ok;
        bool value;
        const char * error;
    };
    // Unlike ParamGeneric<bool>, a switch accepts empty text and turns on. The words still set it
    // either way, and anything else, case included, is refused with a message naming type switch
    // and leaves the value.
    const Case cases[] = {
        {"", false, true, true, ""},
        {"yes", false, true, true, ""},
        {"1", false, true, true, ""},
        {"off", true, true, false, ""},
        {"false", true, true, false, ""},
        {"maybe", true, false, true,
         "param_map:N ***ERROR*** Unexpected value string: type switch. [maybe]\n"},
        {"Off", true, false, true,
         "param_map:N ***ERROR*** Unexpected value string: type switch. [Off]\n"},
    };
    for (const Case & c : cases) {
        bool value = c.initial;
        ParamSwitch param("s", "", &value, "");
        ErrorCapture err;
        EXPECT_EQ(c.ok, param.analyze(c.text)) << '[' << c.text << ']';
        EXPECT_EQ(c.value, value) << '[' << c.text << ']';
        EXPECT_EQ(c.error, err.masked());
    }
}

// Conversion without writing: the same texts are accepted as by analyze, and
// a refused one comes with the reason the user is shown.
TEST(ParamConvertTest, SaysWhyAndWritesNothing) {
    int n = 3;
    double d = 9.0;
    bool b = false;
    bool sw = false;
    std::string s = "old";
    ParamPtr int_param(new ParamGeneric<int>("n", "", &n, ""));
    ParamPtr double_param(new ParamGeneric<double>("d", "", &d, ""));
    ParamPtr bool_param(new ParamGeneric<bool>("b", "", &b, ""));
    ParamPtr switch_param(new ParamSwitch("w", "", &sw, ""));
    ParamPtr string_param(new ParamGeneric<std::string>("s", "", &s, ""));
    // Tail of every bool and switch refusal, with the quoted text put in front of it.
    const std::string words = " is not one of on, off, true, false, yes, no, 1, 0";
    struct Case {
        ParamPtr param;
        const char * text;
        std::string why;  // empty: accepted
    };
    // Refusal reasons differ by kind. An int outside its range names the limits, since 2147483648
    // is one above 2147483647, while inf, NaN and 1e999 are called not finite rather than not a
    // number. Empty text is refused for bool but accepted for the switch.
    const Case cases[] = {
        {int_param, "12", ""},
        {int_param, "abc", "\"abc\" is not a whole number"},
        {int_param, "1e9", "\"1e9\" is not a whole number"},
        {int_param, "12 ", "\"12 \" is not a whole number"},
        {int_param, "", "\"\" is not a whole number"},
        {int_param, "2147483648", "\"2147483648\" is out of range (-2147483648 to 2147483647)"},
        {int_param, "-2147483649", "\"-2147483649\" is out of range (-2147483648 to 2147483647)"},
        {double_param, "-1.5e2", ""},
        {double_param, "abc", "\"abc\" is not a number"},
        {double_param, " 1", "\" 1\" is not a number"},
        {double_param, "inf", "\"inf\" is not a finite number"},
        {double_param, "-Infinity", "\"-Infinity\" is not a finite number"},
        {double_param, "nan(0x1)", "\"nan(0x1)\" is not a finite number"},
        {double_param, "1e999", "\"1e999\" is not a finite number"},
        {bool_param, "no", ""},
        {bool_param, "Yes", "\"Yes\"" + words},
        {bool_param, "", "\"\"" + words},
        {switch_param, "", ""},
        {switch_param, "maybe", "\"maybe\"" + words},
        {string_param, "--any text", ""},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(std::string("[") + c.text + "]");
        // n and d are reset each round because an accepted case such as "12" or "-1.5e2" may store
        // into them. The refused cases then check that they still hold 3 and 9.0.
        n = 3;
        d = 9.0;
        ErrorCapture err;
        std::string why = "untouched";
        EXPECT_EQ(c.why.empty(), c.param->convert(c.text, why));
        // An accepted text leaves why as the caller set it, and a refused one overwrites it with
        // the reason; neither writes to the error stream.
        EXPECT_EQ(c.why.empty() ? "untouched" : c.why, why);
        EXPECT_EQ("", err.text());
        if (!c.why.empty()) {
            EXPECT_EQ(3, n);
            EXPECT_DOUBLE_EQ(9.0, d);
        }
    }
    // Accepted conversions do store: the switch's empty text turned sw on, and the string case
    // left its text in s.
    EXPECT_TRUE(sw);
    EXPECT_EQ("--any text", s);
}

// ----------------------------------------------------------------- printing

TEST(ParamPrintTest, PrintsValuesByKind) {
    bool flag = true;
    bool sw = false;
    int n = -42;
    double small = 0.085;
    double big = 148600;
    double huge = 1234567;
    std::string text = "a \"b\"";
    ParamMap map("");
    // printValues writes one "name<TAB>value" line per entry in registration order.
    map.add()("flag", "", &flag, "")("sw", "", BoolSwitch(&sw), "")("n", "", &n, "")(
        "small", "", &small, "")("big", "", &big, "")("huge", "", &huge, "")("text", "", &text, "");
    std::ostringstream os;
    map.printValues(os);
    // A plain bool prints true/false and a switch on/off. Doubles take the stream's default six
    // significant digits, so 148600 stays whole while 1234567 becomes 1.23457e+06. The string's
    // quotes are written as they are.
    EXPECT_EQ(
        "flag\ttrue\n"
        "sw\toff\n"
        "n\t-42\n"
        "small\t0.085\n"
        "big\t148600\n"
        "huge\t1.23457e+06\n"
        "text\ta \"b\"\n",
        os.str());
}

TEST(ParamPrintTest, SystemOptionsHelp) {
    bool help = false;
    std::string trainer_config;
    ParamMap map("System options");
    map.add()("help", "", BoolSwitch(&help), "print help message.")(
        "trainer-config", "", &trainer_config, "specifies trainer config file.");
    std::ostringstream os;
    // With the flag set, each entry line ends in the value current at printing, quoted, as
    // DefaultValue. A non-empty map name gives a "name:" title line, a switch has no <Value>, and
    // a description goes on the next line after six blanks.
    map.printHelp(os, true);
    EXPECT_EQ(
        "System options:\n"
        "  --help : (DefaultValue=\"off\")\n"
        "      print help message.\n"
        "  --trainer-config <Value> : (DefaultValue=\"\")\n"
        "      specifies trainer config file.\n",
        os.str());
}

TEST(ParamPrintTest, HelpShowsShortNamesCurrentValuesAndOptionalParts) {
    int port = 6000;
    bool verbose = true;
    bool quiet = true;
    ParamMap map("");
    map.add()("port", "p", &port, "")("verbose", "v", &verbose, "be verbose")(
        "quiet", "q", BoolSwitch(&quiet), "");
    // Changed after registration, and the help below shows 6002, so DefaultValue reports the value
    // at printing time rather than the one registered.
    port = 6002;

    std::ostringstream with;
    // The empty map name prints no title line, and a short name appears as [ -p ]. port, whose
    // description is empty, gets no description line.
    map.printHelp(with, true);
    EXPECT_EQ(
        "  --port [ -p ] <Value> : (DefaultValue=\"6002\")\n"
        "  --verbose [ -v ] <Value> : (DefaultValue=\"true\")\n"
        "      be verbose\n"
        "  --quiet [ -q ] : (DefaultValue=\"on\")\n",
        with.str());

    std::ostringstream without;
    // Without the flag only the DefaultValue part is left out.
    map.printHelp(without, false);
    EXPECT_EQ(
        "  --port [ -p ] <Value>\n"
        "  --verbose [ -v ] <Value>\n"
        "      be verbose\n"
        "  --quiet [ -q ]\n",
        without.str());
}

TEST(ParamPrintTest, WrapsLongDescriptions) {
    std::string words;
    for (int i = 0; i < 25; ++i) {
        words += (i == 0 ? "" : " ") + std::string("abcde");
    }
    // 25 words of five letters joined by single blanks give 25*5 + 24 = 149 characters, and the
    // first 71 of them are 12 words and 11 blanks.
    ASSERT_EQ(149u, words.size());
    const std::string twelve = words.substr(0, 71);

    // 67 characters, then a blank: cut there.
    const std::string first67(67, 'x');
    // The blank at position 66 is not more than 66 after the start: one chunk.
    const std::string at66 = std::string(66, 'y') + " tail";
    const std::string no_blank(120, 'z');

    struct Case {
        std::string description;
        std::string expected;
    };
    // A cut happens at a blank, which is dropped, and each piece goes on its own line after six
    // blanks. The 149 characters split into 71, then 71 of the remaining 77, then the last abcde.
    // at66, 71 characters with its one blank at 66, stays whole, while first67 plus " rest", 72
    // characters with a blank at 67, is cut there. Text with no blank stays whole at 120
    // characters.
    const Case cases[] = {
        {words, "\n      " + twelve + "\n      " + twelve + "\n      abcde"},
        {first67 + " rest", "\n      " + first67 + "\n      rest"},
        {at66, "\n      " + at66},
        {no_blank, "\n      " + no_blank},
        {"short one", "\n      short one"},
    };
    for (const Case & c : cases) {
        int value = 0;
        ParamMap map("");
        map.add()("n", "", &value, c.description.c_str());
        std::ostringstream os;
        map.printHelp(os, false);
        EXPECT_EQ("  --n <Value>" + c.expected + "\n", os.str());
    }
}

}  // namespace vesk
