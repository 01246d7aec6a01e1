#ifndef VESK_PROGRAM_CAMPAIGN_RECORD_CHECK_H
#define VESK_PROGRAM_CAMPAIGN_RECORD_CHECK_H

#include <ostream>
#include <string>
#include <vector>

#include "program/campaign/campaign_options.h"
#include "vesk/trial/trial_record.h"

namespace campaign {

// What a whole run leaves in its statistics file: one record per trial of
// --trials, every line of it readable. A run whose trainer may end once its
// adaptive estimate is precise enough (--adapt speed with --adapt_precision)
// leaves from 1 to --trials records.
class RecordCheck {
  public:
    RecordCheck(long trials, bool may_end_early);

    // The check of the campaign `options` ask for.
    static RecordCheck ofOptions(const CampaignOptions & options);
    // The check of the campaign whose manifest holds `settings` (JSON text,
    // as Manifest::read() gives them); nothing counts as whole when they do
    // not read.
    static RecordCheck ofSettings(const std::string & settings);

    // What is wrong with a file of `records` good records and `bad_lines`
    // lines that do not read, said of the file ("holds 150 of 300 records");
    // empty when nothing is.
    std::string fault(long records, long bad_lines) const;

    // Reads the statistics file `path` into `records`, each line that does
    // not read reported on err as "***ERROR*** FILE:LINE: reason"; returns
    // fault() of it, or "is missing".
    std::string read(const std::string & path, std::ostream & err,
                     std::vector<vesk::TrialRecord> * records) const;

  private:
    long M_trials;
    bool M_may_end_early;
};

}  // namespace campaign

#endif
