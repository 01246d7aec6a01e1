#ifndef VESK_PROGRAM_PROGRESS_LINE_H
#define VESK_PROGRAM_PROGRESS_LINE_H

#include <cstddef>
#include <ostream>

#include "vesk/trial/trial_summary.h"

// One line on a terminal that a long run rewrites in place after every
// trial: the trials so far (of the limit), the reach rate so far and, when
// the shot speed adapts, the threshold and its interval's width. Disabled,
// it writes nothing, so pipes and tests see no difference.
class ProgressLine {
  public:
    explicit ProgressLine(std::ostream & os);

    void enable(bool on) { M_enabled = on; }
    bool enabled() const { return M_enabled; }

    // `limit` 0 or less: the run has no trial limit.
    void update(const vesk::TrialSummary & summary, long limit);
    // Ends the line, so that what follows starts on a fresh one.
    void finish();

  private:
    std::ostream & M_os;
    bool M_enabled;
    std::size_t M_last_length;
};

#endif
