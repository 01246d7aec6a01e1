#include "tools/drill_report/number_text.h"

#include <cmath>
#include <iomanip>
#include <sstream>

namespace drill_report {

std::string fixedText(double value, int digits) {
    std::ostringstream os;
    os << std::fixed << std::setprecision(digits) << value;
    return os.str();
}

std::string signedText(double value, int digits) {
    const double scale = std::pow(10.0, digits);
    // Adding 0.0 turns a rounded -0 into +0.
    const double rounded = std::round(value * scale) / scale + 0.0;
    return (rounded >= 0.0 ? "+" : "") + fixedText(rounded, digits);
}

std::string pValueText(double p) {
    return p < 0.001 ? "< 0.001" : "= " + fixedText(p, 3);
}

std::string probabilityText(double p) {
    return p > 0.999 ? "> 0.999" : pValueText(p);
}

}  // namespace drill_report
