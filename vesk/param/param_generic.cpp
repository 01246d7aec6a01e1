#include "vesk/param/param_generic.h"

#include <boost/lexical_cast.hpp>
#include <cassert>
#include <cmath>
#include <iostream>
#include <typeinfo>

namespace vesk {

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

// Numbers: the whole text must be one number, without surrounding blanks.
template <typename T>
bool ParamGeneric<T>::analyze(const std::string & value) {
    try {
        *M_value_ptr = boost::lexical_cast<T>(value);
        return true;
    } catch (const boost::bad_lexical_cast & e) {
        std::cerr << e.what() << "  [" << value << "]" << std::endl;
        return false;
    }
}

// Numbers are read in standard stream syntax, which has no infinity and no
// NaN; taken in, such a value would reach every use of the parameter. The
// text is refused as any other unreadable number is, and the old value kept.
template <>
bool ParamGeneric<double>::analyze(const std::string & value) {
    try {
        const double read = boost::lexical_cast<double>(value);
        if (!std::isfinite(read)) {
            throw boost::bad_lexical_cast(typeid(std::string), typeid(double));
        }
        *M_value_ptr = read;
        return true;
    } catch (const boost::bad_lexical_cast & e) {
        std::cerr << e.what() << "  [" << value << "]" << std::endl;
        return false;
    }
}

template <>
bool ParamGeneric<std::string>::analyze(const std::string & value) {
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
