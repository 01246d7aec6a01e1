/*
 * Holds one group of named options and the Registrar that builds entries from typed variable
 * pointers. Entries are kept in registration order for help and value printing, and two name maps
 * serve the parsers' lookups by long and short name. add refuses null entries, empty or
 * '='-containing names and duplicates, each with an error located in this file. The true and false
 * words for bool entries and switches are defined here as well, so both kinds read the same words.
 */
#include "vesk/param/param_map.h"

#include <algorithm>
#include <ostream>

#include "vesk/common/diagnostics.h"
#include "vesk/param/param_generic.h"
#include "vesk/param/param_switch.h"

namespace vesk {
namespace {

// Errors of the registry are located as "param_map:<line>".
std::ostream & located(int line) {
    // Callers pass __LINE__ and append their text, giving e.g. "param_map:883 ***ERROR*** ...".
    return Diagnostics::i().error() << "param_map:" << line;
}

bool isTrueWord(const std::string & value) {
    // Matching is exact and case-sensitive, so "True" or "Y" is refused.
    return value == "true" || value == "on" || value == "1" || value == "yes";
}

bool isFalseWord(const std::string & value) {
    return value == "false" || value == "off" || value == "0" || value == "no";
}

// A description longer than one line is cut at the first blank that lies
// more than this many characters after the start of the current chunk.
const std::string::size_type HELP_CHUNK_WIDTH = 66;
const char * const HELP_INDENT = "\n      ";

void printDescription(std::ostream & os, const std::string & description) {
    std::string::size_type start = 0;
    for (std::string::size_type blank = description.find(' '); blank != std::string::npos;
         blank = description.find(' ', blank + 1)) {
        // With blanks at 10, 70 and 80, the blank at 70 is the first past 0 + 66, so the first
        // line holds characters 0 to 69 and the next starts at 71. A word without blanks is never
        // cut.
        if (start + HELP_CHUNK_WIDTH < blank) {
            os << HELP_INDENT << description.substr(start, blank - start);
            start = blank + 1;
        }
    }
    // The last chunk, or a short description whole, also goes on its own indented line.
    os << HELP_INDENT << description.substr(start);
}

// Sets `value_ptr` from a true or false word; otherwise says which words
// would do.
bool readBoolWord(const std::string & value, bool * value_ptr, std::string & why) {
    // An empty value matches neither list, so bool entries refuse it.
    if (isTrueWord(value) || isFalseWord(value)) {
        *value_ptr = isTrueWord(value);
        return true;
    }
    why = '"' + value + "\" is not one of on, off, true, false, yes, no, 1, 0";
    return false;
}

}  // namespace

// The value checks of bool entries and switches live here so that all the
// registry's located errors point into this file.

template <>
bool ParamGeneric<bool>::convert(const std::string & value, std::string & why) {
    return readBoolWord(value, M_value_ptr, why);
}

template <>
bool ParamGeneric<bool>::analyze(const std::string & value) {
    // An empty value fails without a message here; only the caller's own report, if any, shows it.
    if (value.empty()) {
        return false;
    }
    std::string why;
    if (convert(value, why)) {
        return true;
    }
    located(__LINE__) << " ***ERROR*** Unexpected value string: type bool. [" << value << "]"
                      << std::endl;
    return false;
}

// Named alone, a switch turns on.
bool ParamSwitch::convert(const std::string & value, std::string & why) {
    // Other words set the switch as a bool, so "off" turns it off.
    if (value.empty()) {
        *M_value_ptr = true;
        return true;
    }
    return readBoolWord(value, M_value_ptr, why);
}

bool ParamSwitch::analyze(const std::string & value) {
    std::string why;
    if (convert(value, why)) {
        return true;
    }
    located(__LINE__) << " ***ERROR*** Unexpected value string: type switch. [" << value << "]"
                      << std::endl;
    return false;
}

template <typename Entry, typename T>
ParamMap::Registrar & ParamMap::Registrar::registerEntry(const std::string & long_name,
                                                         const std::string & short_name,
                                                         T * value_ptr, const char * description) {
    // The entry is not built, so ParamGeneric's non-null assert is never reached, and a chain of
    // registrar calls goes on.
    if (!value_ptr) {
        Diagnostics::i().error() << "***ERROR*** detected null pointer for the option " << long_name
                                 << std::endl;
        return *this;
    }
    // Going through add applies its name checks to every registered entry.
    M_param_map.add(ParamPtr(new Entry(long_name, short_name, value_ptr, description)));
    return *this;
}

ParamMap::Registrar & ParamMap::Registrar::operator()(const std::string & long_name,
                                                      const std::string & short_name,
                                                      bool * value_ptr, const char * description) {
    return registerEntry<ParamGeneric<bool> >(long_name, short_name, value_ptr, description);
}

ParamMap::Registrar & ParamMap::Registrar::operator()(const std::string & long_name,
                                                      const std::string & short_name,
                                                      int * value_ptr, const char * description) {
    return registerEntry<ParamGeneric<int> >(long_name, short_name, value_ptr, description);
}

ParamMap::Registrar & ParamMap::Registrar::operator()(const std::string & long_name,
                                                      const std::string & short_name,
                                                      double * value_ptr,
                                                      const char * description) {
    return registerEntry<ParamGeneric<double> >(long_name, short_name, value_ptr, description);
}

ParamMap::Registrar & ParamMap::Registrar::operator()(const std::string & long_name,
                                                      const std::string & short_name,
                                                      std::string * value_ptr,
                                                      const char * description) {
    return registerEntry<ParamGeneric<std::string> >(long_name, short_name, value_ptr, description);
}

ParamMap::Registrar & ParamMap::Registrar::operator()(const std::string & long_name,
                                                      const std::string & short_name,
                                                      const BoolSwitch & value,
                                                      const char * description) {
    // A ParamSwitch is built on the pointer that value.ptr() gives.
    return registerEntry<ParamSwitch>(long_name, short_name, value.ptr(), description);
}

// The registrar refers back to this map, so entries it builds are added here.
ParamMap::ParamMap(const std::string & group_name) : M_registrar(*this), M_group_name(group_name) {}

ParamMap & ParamMap::add(ParamPtr param) {
    if (!param) {
        located(__LINE__) << " ***ERROR*** ParamMap::add(). "
                          << "detected null ParamPtr." << std::endl;
        return *this;
    }
    const std::string & long_name = param->longName();
    const std::string & short_name = param->shortName();
    if (long_name.empty()) {
        located(__LINE__) << " ***ERROR*** ParamMap::add(). "
                          << "Empty parameter name! parameter was not registered." << std::endl;
        return *this;
    }
    // The command-line parser splits "-name=value" at the first '=', so such a name could never be
    // matched.
    if (long_name.find('=') != std::string::npos || short_name.find('=') != std::string::npos) {
        located(__LINE__) << " ***ERROR*** "
                          << " the option name [" << long_name << "] or [" << short_name
                          << "] contains an illegal character '='." << std::endl;
        return *this;
    }
    // A clash on the long name, or on a non-empty short name, refuses the whole entry; the earlier
    // one stays.
    if (M_long_name_map.count(long_name) != 0 ||
        (!short_name.empty() && M_short_name_map.count(short_name) != 0)) {
        located(__LINE__) << " ***ERROR*** "
                          << " the option name [" << long_name << "] or [" << short_name
                          << "] has already been registered." << std::endl;
        return *this;
    }
    // The list keeps registration order for printing; both maps point at the same entry.
    M_parameters.push_back(param);
    M_long_name_map[long_name] = param;
    if (!short_name.empty()) {
        M_short_name_map[short_name] = param;
    }
    return *this;
}

ParamMap & ParamMap::add(ParamMap & other) {
    // Adding a map to itself would only refuse every entry as a duplicate.
    if (&other == this) {
        return *this;
    }
    // Entries are shared, not rebuilt, so both maps set the same variables; names already here are
    // refused one by one.
    for (const ParamPtr & param : other.M_parameters) {
        add(param);
    }
    return *this;
}

void ParamMap::remove(const std::string & long_name) {
    M_parameters.erase(
        std::remove_if(M_parameters.begin(), M_parameters.end(), LongNamePredicate(long_name)),
        M_parameters.end());
    NameMap::iterator it = M_long_name_map.find(long_name);
    if (it == M_long_name_map.end()) {
        // An unknown name leaves the maps unchanged.
        return;
    }
    // The short name is taken from the entry itself, since the caller gives only the long name.
    if (!it->second->shortName().empty()) {
        M_short_name_map.erase(it->second->shortName());
    }
    M_long_name_map.erase(it);
}

ParamPtr ParamMap::findLongName(const std::string & long_name) {
    NameMap::iterator it = M_long_name_map.find(long_name);
    return it == M_long_name_map.end() ? ParamPtr() : it->second;
}

ParamPtr ParamMap::findShortName(const std::string & short_name) {
    // Entries without a short name are never found this way.
    if (short_name.empty()) {
        return ParamPtr();
    }
    NameMap::iterator it = M_short_name_map.find(short_name);
    return it == M_short_name_map.end() ? ParamPtr() : it->second;
}

std::ostream & ParamMap::printHelp(std::ostream & os, bool with_default) const {
    if (!M_group_name.empty()) {
        os << M_group_name << ":\n";
    }
    for (const ParamPtr & param : M_parameters) {
        // A line reads e.g. `  --port [ -p ] <Value> : (DefaultValue="6000")`, followed by the
        // description; switches have no <Value>.
        os << "  --" << param->longName();
        if (!param->shortName().empty()) {
            os << " [ -" << param->shortName() << " ]";
        }
        if (!param->isSwitch()) {
            os << " <Value>";
        }
        if (with_default) {
            os << " : (DefaultValue=\"";
            // The variable's current value is printed, whatever it holds at the time of the call.
            param->printValue(os) << "\")";
        }
        if (!param->description().empty()) {
            printDescription(os, param->description());
        }
        os << '\n';
    }
    return os << std::flush;
}

std::ostream & ParamMap::printValues(std::ostream & os) const {
    for (const ParamPtr & param : M_parameters) {
        // One tab-separated line per entry, in registration order.
        os << param->longName() << '\t';
        param->printValue(os) << '\n';
    }
    return os << std::flush;
}

}  // namespace vesk
