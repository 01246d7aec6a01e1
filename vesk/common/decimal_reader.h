#ifndef VESK_COMMON_DECIMAL_READER_H
#define VESK_COMMON_DECIMAL_READER_H

#include <charconv>
#include <system_error>

namespace vesk {

// Reads one plain decimal number (an optional sign, digits with an optional
// point, an optional exponent) that starts at first and ends before last, to
// the correctly rounded double that strtod gives for the same characters.
// Returns the end of the number, or null where the text is no plain decimal
// number or its value is out of range (*value is then left alone): the
// caller reads it the slow way. Blanks are not skipped, so that a text
// reader can use it as its number primitive. Inline: a message reader calls
// it for every number.
inline const char * readDecimal(const char * first, const char * last, double * value) {
    // from_chars takes no '+', and reads "inf", "nan" and hexadecimal forms
    // that are not plain decimals: only a digit or a point may follow a sign.
    const char * digits = first;
    if (digits != last && (*digits == '-' || *digits == '+')) ++digits;
    if (digits == last || !((*digits >= '0' && *digits <= '9') || *digits == '.')) return nullptr;
    const std::from_chars_result read =
        std::from_chars(*first == '+' ? digits : first, last, *value, std::chars_format::general);
    return read.ec == std::errc() ? read.ptr : nullptr;
}

}  // namespace vesk

#endif
