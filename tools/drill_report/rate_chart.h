#ifndef VESK_TOOLS_DRILL_REPORT_RATE_CHART_H
#define VESK_TOOLS_DRILL_REPORT_RATE_CHART_H

#include <string>
#include <vector>

#include "tools/drill_report/record_value.h"
#include "vesk/trial/trial_record.h"

namespace drill_report {

class SvgCanvas;

// One player's trials in a reach rate chart, and the colour of his bars. A
// chart of several series names each in its bars' tooltips.
struct RateSeries {
    const std::vector<vesk::TrialRecord> * records;
    std::string colour;
    std::string name;
};

// The reach rate against a number of the records: the trials binned by it,
// each bin's bar the share reached with its 95 % interval. Several series
// share the bins and stand side by side in each. Unfinished trials take part
// in no rate.
//
// The shot speed's and the angle to bearing's axes keep their fixed ranges
// (speeds up to 10 m/cycle, angles within half a turn): a trial beyond them
// goes into no bar, and the note under the chart says so. Any other
// number's axis spans the values met, in about ten bins.
class RateChart {
  public:
    RateChart(const std::string & name, const std::vector<RateSeries> & series);

    // The chart with its frame's corner at (left, top), PANEL_W by PANEL_H.
    void draw(SvgCanvas & canvas, double left, double top) const;

  private:
    struct Bin {
        long reached = 0;
        long counted = 0;
    };
    // The axis: whole steps around the data, within the chart's bounds,
    // wider bins when there would be more than 12.
    struct Axis {
        double low;
        double high;
        double width;
        int bins;
    };

    Axis axis() const;
    // The bins of one series, and how many of its trials lay off the axis or
    // had no such number.
    std::vector<Bin> binsOf(const RateSeries & series, const Axis & axis, long * outside,
                            long * without) const;
    void drawNotes(SvgCanvas & canvas, double left, double top, long outside, long without) const;

    std::string M_title;
    std::string M_x_label;
    std::string M_unit;  // empty: the bars name the value instead
    double M_step;
    double M_lowest;
    double M_highest;
    RecordValue M_value;
    std::vector<RateSeries> M_series;
};

// A step of 1, 2 or 5 times a power of ten, about `raw` wide; 1 for a width
// that is not one.
double niceStep(double raw);

// "12.5 %": a share as a person reads it.
std::string percentText(double rate);

}  // namespace drill_report

#endif
