#ifndef VESK_PARAM_PARAM_GENERIC_H
#define VESK_PARAM_PARAM_GENERIC_H

#include <string>

#include "vesk/param/param_entity.h"

namespace vesk {

// An entry that takes a value. Instantiated for bool, int, double and
// std::string only (see param_generic.cpp).
template <typename T>
class ParamGeneric : public ParamEntity {
  public:
    // `value_ptr` must not be null; the variable must outlive the entry.
    ParamGeneric(const std::string & long_name, const std::string & short_name, T * value_ptr,
                 const char * description);

    bool isString() const override;
    bool analyze(const std::string & value) override;
    bool convert(const std::string & value, std::string & why) override;
    std::ostream & printValue(std::ostream & os) const override;

  private:
    T * M_value_ptr;
};

template <>
bool ParamGeneric<std::string>::isString() const;
template <>
bool ParamGeneric<std::string>::analyze(const std::string & value);
template <>
bool ParamGeneric<std::string>::convert(const std::string & value, std::string & why);
template <>
std::ostream & ParamGeneric<bool>::printValue(std::ostream & os) const;
// Tells a number too large for an int from text that is no whole number.
template <>
bool ParamGeneric<int>::convert(const std::string & value, std::string & why);
// Refuses infinities and NaN as unreadable.
template <>
bool ParamGeneric<double>::convert(const std::string & value, std::string & why);

// Report their errors with the registry's location prefix and share its
// words for true and false, so they are defined in param_map.cpp.
template <>
bool ParamGeneric<bool>::analyze(const std::string & value);
template <>
bool ParamGeneric<bool>::convert(const std::string & value, std::string & why);

extern template class ParamGeneric<bool>;
extern template class ParamGeneric<int>;
extern template class ParamGeneric<double>;
extern template class ParamGeneric<std::string>;

}  // namespace vesk

#endif
