#ifndef VESK_TRIAL_WILSON_INTERVAL_H
#define VESK_TRIAL_WILSON_INTERVAL_H

namespace vesk {

// The Wilson score interval of a rate of successes out of trials. Unlike the
// plain normal interval it stays inside [0, 1] and is honest for small
// counts and for rates near 0 or 1, which a drill of a few dozen shots has.
struct WilsonInterval {
    double lower;
    double upper;
};

// The two-sided 95 % normal quantile.
const double WILSON_Z95 = 1.959963984540054;

// [0, 1] when there are no trials.
WilsonInterval wilsonInterval(long successes, long trials, double z = WILSON_Z95);

}  // namespace vesk

#endif
