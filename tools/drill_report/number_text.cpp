#include "tools/drill_report/number_text.h"

#include <cmath>
#include <iomanip>
#include <sstream>

namespace drill_report {

namespace {

// Halves away from zero, so that a number and its negation print with the
// same digits (a verdict's magnitude and the signed difference above it).
// Adding 0.0 turns a rounded -0 into +0.
double rounded(double value, int digits) {
    const double scale = std::pow(10.0, digits);
    return std::round(value * scale) / scale + 0.0;
}

}  // namespace

std::string fixedText(double value, int digits) {
    std::ostringstream os;
    os << std::fixed << std::setprecision(digits) << rounded(value, digits);
    return os.str();
}

std::string signedText(double value, int digits) {
    const double r = rounded(value, digits);
    return (r >= 0.0 ? "+" : "") + fixedText(r, digits);
}

std::string pValueText(double p) {
    return p < 0.001 ? "< 0.001" : "= " + fixedText(p, 3);
}

std::string probabilityText(double p) {
    return p > 0.999 ? "> 0.999" : pValueText(p);
}

}  // namespace drill_report
