#include "vesk/param/param_generic.h"

#include <boost/lexical_cast.hpp>
#include <cassert>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>

#include "vesk/common/diagnostics.h"

namespace vesk {
namespace {

// Numbers: the whole text must be one number, without surrounding blanks.
template <typename T>
bool readWhole(const std::string & text, T & out) {
    try {
        out = boost::lexical_cast<T>(text);
        return true;
    } catch (const boost::bad_lexical_cast &) {
        return false;
    }
}

std::string quoted(const std::string & text) {
    return '"' + text + '"';
}

// A sign and digits only: a whole number, whatever its size.
bool isDigitText(const std::string & text) {
    const std::string::size_type first = (!text.empty() && (text[0] == '+' || text[0] == '-'));
    return text.size() > first && text.find_first_not_of("0123456789", first) == std::string::npos;
}

// Text the C library reads whole as a number (an infinity and NaN
// included), though it may not fit a finite double.
bool isNumberText(const std::string & text) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) {
        return false;
    }
    char * end = nullptr;
    std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

// The converter's own words, as every failed number has written them.
void reportCastFailure(const std::string & value) {
    Diagnostics::i().error() << boost::bad_lexical_cast().what() << "  [" << value << "]"
                             << std::endl;
}

}  // namespace

template <typename T>
ParamGeneric<T>::ParamGeneric(const std::string & long_name, const std::string & short_name,
                              T * value_ptr, const char * description)
    : ParamEntity(long_name, short_name, description), M_value_ptr(value_ptr) {
    assert(value_ptr);
}

template <typename T>
bool ParamGeneric<T>::isString() const {
    return false;
}

template <>
bool ParamGeneric<std::string>::isString() const {
    return true;
}

template <typename T>
bool ParamGeneric<T>::analyze(const std::string & value) {
    std::string why;
    if (convert(value, why)) {
        return true;
    }
    reportCastFailure(value);
    return false;
}

template <typename T>
bool ParamGeneric<T>::convert(const std::string & value, std::string & why) {
    T read;
    if (readWhole(value, read)) {
        *M_value_ptr = read;
        return true;
    }
    why = quoted(value) + " cannot be read";
    return false;
}

template <>
bool ParamGeneric<int>::convert(const std::string & value, std::string & why) {
    int read = 0;
    if (readWhole(value, read)) {
        *M_value_ptr = read;
        return true;
    }
    if (isDigitText(value)) {
        why = quoted(value) + " is out of range (" +
              std::to_string(std::numeric_limits<int>::min()) + " to " +
              std::to_string(std::numeric_limits<int>::max()) + ")";
    } else {
        why = quoted(value) + " is not a whole number";
    }
    return false;
}

// Numbers are read in standard stream syntax, which has no infinity and no
// NaN; taken in, such a value would reach every use of the parameter. The
// text is refused as any other unreadable number is, and the old value kept.
template <>
bool ParamGeneric<double>::convert(const std::string & value, std::string & why) {
    double read = 0.0;
    if (readWhole(value, read) && std::isfinite(read)) {
        *M_value_ptr = read;
        return true;
    }
    why = quoted(value) + (isNumberText(value) ? " is not a finite number" : " is not a number");
    return false;
}

template <>
bool ParamGeneric<std::string>::analyze(const std::string & value) {
    *M_value_ptr = value;
    return true;
}

template <>
bool ParamGeneric<std::string>::convert(const std::string & value, std::string &) {
    *M_value_ptr = value;
    return true;
}

template <typename T>
std::ostream & ParamGeneric<T>::printValue(std::ostream & os) const {
    return os << *M_value_ptr;
}

template <>
std::ostream & ParamGeneric<bool>::printValue(std::ostream & os) const {
    return os << std::boolalpha << *M_value_ptr;
}

template class ParamGeneric<bool>;
template class ParamGeneric<int>;
template class ParamGeneric<double>;
template class ParamGeneric<std::string>;

}  // namespace vesk
