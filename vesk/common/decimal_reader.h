#ifndef VESK_COMMON_DECIMAL_READER_H
#define VESK_COMMON_DECIMAL_READER_H

#include <cfloat>
#include <charconv>
#include <cstdint>
#include <system_error>

namespace vesk {

namespace decimal_detail {

// The body of both readers is merged into each, so that a number costs one
// call and not two. (Merging the readers in turn into the message readers
// made the parse slower: more code in their loops.)
#if defined(__GNUC__)
#define VESK_DECIMAL_INLINE inline __attribute__((always_inline))
#else
#define VESK_DECIMAL_INLINE inline
#endif

// The powers of ten that a double holds exactly.
inline constexpr double EXACT_POWERS_OF_TEN[] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};
inline constexpr int MAX_EXACT_POWER = 22;
// Every integer up to 2^53 is a double.
inline constexpr std::uint64_t MAX_EXACT_MANTISSA = std::uint64_t(1) << 53;
// Nineteen digits, leading zeros included, always fit in 64 bits; longer
// texts take the general road.
inline constexpr int MAX_SCANNED_DIGITS = 19;

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The general case: from_chars is correctly rounded. It takes no '+', and
// reads "inf", "nan" and hexadecimal forms that are not plain decimals, so
// only a digit or a point may follow a sign.
inline const char * readDecimalSlow(const char * first, const char * last, double * value) {
    const char * digits = first;
    if (digits != last && (*digits == '-' || *digits == '+')) ++digits;
    if (digits == last || !(isDigit(*digits) || *digits == '.')) return nullptr;
    const std::from_chars_result read =
        std::from_chars(*first == '+' ? digits : first, last, *value, std::chars_format::general);
    return read.ec == std::errc() ? read.ptr : nullptr;
}

// Whether p may be read: always where the text ends in a '\0', which stops
// every loop by itself (one comparison less per digit); else before last.
template <bool BOUNDED>
inline bool within(const char * p, const char * last) {
    return !BOUNDED || p != last;
}

// Appends the digits from p to *mantissa; returns the first non-digit. The
// digit is taken as an unsigned byte, which spares two sign extensions per
// digit in the hottest loop of the message readers.
template <bool BOUNDED>
VESK_DECIMAL_INLINE const char * addDigits(const char * p, const char * last,
                                           std::uint64_t * mantissa) {
    std::uint64_t m = *mantissa;
    for (; within<BOUNDED>(p, last); ++p) {
        const unsigned digit = static_cast<unsigned char>(*p) - unsigned('0');
        if (digit > 9) break;
        m = m * 10 + digit;
    }
    *mantissa = m;
    return p;
}

// The digits of an exponent after the 'e', added to *power. Null where none
// follow or there are more than four: the general road reads those.
template <bool BOUNDED>
inline const char * readExponent(const char * p, const char * last, int * power) {
    const bool negative = within<BOUNDED>(p, last) && *p == '-';
    if (within<BOUNDED>(p, last) && (*p == '-' || *p == '+')) ++p;
    const char * digits = p;
    int exponent = 0;
    for (; within<BOUNDED>(p, last) && isDigit(*p); ++p) {
        if (p - digits == 4) return nullptr;  // before the sum could overflow
        exponent = exponent * 10 + (*p - '0');
    }
    if (p == digits) return nullptr;
    *power += negative ? -exponent : exponent;
    return p;
}

// readDecimal, with or without a check of the bound on every character.
template <bool BOUNDED>
VESK_DECIMAL_INLINE const char * readDecimalWithin(const char * first, const char * last,
                                                   double * value) {
#if FLT_EVAL_METHOD == 0
    const char * p = first;
    const bool negative = within<BOUNDED>(p, last) && *p == '-';
    if (within<BOUNDED>(p, last) && (*p == '-' || *p == '+')) ++p;
    const char * digits = p;
    std::uint64_t mantissa = 0;
    p = addDigits<BOUNDED>(p, last, &mantissa);
    int count = static_cast<int>(p - digits);
    int fraction = 0;
    if (within<BOUNDED>(p, last) && *p == '.') {
        const char * point = ++p;
        p = addDigits<BOUNDED>(p, last, &mantissa);
        fraction = static_cast<int>(p - point);
        count += fraction;
    }
    if (count == 0) return nullptr;
    int power = -fraction;
    if (within<BOUNDED>(p, last) && (*p == 'e' || *p == 'E')) {
        const char * end = readExponent<BOUNDED>(p + 1, last, &power);
        // An 'e' without digits, or an exponent too long to be worth it.
        if (end == nullptr) return readDecimalSlow(first, last, value);
        p = end;
    }
    if (count <= MAX_SCANNED_DIGITS && mantissa <= MAX_EXACT_MANTISSA &&
        power >= -MAX_EXACT_POWER && power <= MAX_EXACT_POWER) {
        const double m = static_cast<double>(mantissa);
        const double magnitude =
            power < 0 ? m / EXACT_POWERS_OF_TEN[-power] : m * EXACT_POWERS_OF_TEN[power];
        *value = negative ? -magnitude : magnitude;
        return p;
    }
#endif
    // Wider arithmetic than double would round twice: everything takes the
    // general road there.
    return readDecimalSlow(first, last, value);
}

}  // namespace decimal_detail

// Reads one plain decimal number (an optional sign, digits with an optional
// point, an optional exponent) that starts at first and ends before last, to
// the correctly rounded double that strtod gives for the same characters.
// Returns the end of the number, or null where the text is no plain decimal
// number or its value is out of range (*value is then left alone): the
// caller reads it the slow way. Blanks are not skipped, so that a text
// reader can use it as its number primitive. Inline: a message reader calls
// it for every number.
//
// Numbers as the simulator writes them (six significant digits, now and
// then an exponent) take a short road: when the digits without the point
// form an integer m <= 2^53 and the value is m times 10^k with |k| <= 22, m
// and 10^|k| are both exact doubles and one IEEE multiplication or division
// rounds the value correctly. Anything else goes to from_chars.
inline const char * readDecimal(const char * first, const char * last, double * value) {
    return decimal_detail::readDecimalWithin<true>(first, last, value);
}

// The same for a number in a text whose terminating '\0' stands at end: no
// number reads past it.
inline const char * readTerminatedDecimal(const char * first, const char * end, double * value) {
    return decimal_detail::readDecimalWithin<false>(first, end, value);
}

}  // namespace vesk

#endif
