/*
 * Maps each trial outcome to its name and back. Parsing scans only TRIAL_OUTCOMES, so "none" never
 * parses and TRIAL_NONE cannot come back from text.
 */
#include "vesk/trial/trial_outcome.h"

namespace vesk {

const char * trialOutcomeName(TrialOutcome outcome) {
    switch (outcome) {
        case TRIAL_REACHED:
            return "reached";
        case TRIAL_INTERCEPTED:
            return "intercepted";
        case TRIAL_TIMEOUT:
            return "timeout";
        case TRIAL_OUT:
            return "out";
        case TRIAL_UNFINISHED:
            return "unfinished";
        case TRIAL_NONE:
            break;
    }
    // Any value outside the enum also ends here.
    return "none";
}

bool parseTrialOutcome(const std::string & name, TrialOutcome * outcome) {
    for (TrialOutcome o : TRIAL_OUTCOMES) {
        if (name == trialOutcomeName(o)) {
            *outcome = o;
            return true;
        }
    }
    return false;
}

}  // namespace vesk
