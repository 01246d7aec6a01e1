#ifndef VESK_TRIAL_TRIAL_OUTCOME_H
#define VESK_TRIAL_TRIAL_OUTCOME_H

#include <string>

namespace vesk {

// How one trial of a drill ended. TRIAL_NONE means it has not ended.
enum TrialOutcome {
    TRIAL_NONE = 0,
    TRIAL_REACHED,      // the trained player can kick the ball
    TRIAL_INTERCEPTED,  // another player can kick it first
    TRIAL_TIMEOUT,      // nobody could kick it within the allowed cycles
    TRIAL_OUT,          // the ball left the pitch
    TRIAL_UNFINISHED,   // the run ended first; counted in no rate
};

// The outcomes a trial can end with, in the order summaries list them.
const int TRIAL_OUTCOME_COUNT = 5;
const TrialOutcome TRIAL_OUTCOMES[TRIAL_OUTCOME_COUNT] = {
    TRIAL_REACHED, TRIAL_INTERCEPTED, TRIAL_TIMEOUT, TRIAL_OUT, TRIAL_UNFINISHED,
};

// "reached", "intercepted", "timeout", "out", "unfinished"; "none" otherwise.
const char * trialOutcomeName(TrialOutcome outcome);

// The inverse of trialOutcomeName for the five ended outcomes; false (and
// `outcome` untouched) for any other text.
bool parseTrialOutcome(const std::string & name, TrialOutcome * outcome);

}  // namespace vesk

#endif
