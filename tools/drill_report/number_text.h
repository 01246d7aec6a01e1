#ifndef VESK_TOOLS_DRILL_REPORT_NUMBER_TEXT_H
#define VESK_TOOLS_DRILL_REPORT_NUMBER_TEXT_H

#include <string>

namespace drill_report {

// Numbers as a comparison's lines write them.

// `value` with `digits` decimals, halves rounded away from zero: "2.50".
std::string fixedText(double value, int digits);
// The same with its sign always written, "+0.0" for anything that rounds to
// nothing: "+20.0", "-4.0".
std::string signedText(double value, int digits);
// A p-value in three decimals, "= 0.021", or "< 0.001" below that.
std::string pValueText(double p);
// A probability likewise, and "> 0.999" above that: three decimals would
// round it to a certainty the data cannot give.
std::string probabilityText(double p);

}  // namespace drill_report

#endif
