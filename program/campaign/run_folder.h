#ifndef VESK_PROGRAM_CAMPAIGN_RUN_FOLDER_H
#define VESK_PROGRAM_CAMPAIGN_RUN_FOLDER_H

#include <string>
#include <vector>

namespace campaign {

// A run's folder between its attempts. Each attempt starts in an empty
// folder: whatever an earlier attempt left there (its logs, its records, the
// simulator's configuration files, which the real simulator would read back
// however broken) is moved into the folder attempt-N of that attempt, so
// that every attempt's first cause stays readable. Only attempt-N folders
// stay in place.
class RunFolder {
  public:
    static constexpr const char * ATTEMPT_PREFIX = "attempt-";

    explicit RunFolder(const std::string & dir);

    // Makes the folder and moves what is in it into attempt-`attempt` (the
    // first free attempt-N when that one is taken or `attempt` is below 1).
    // When that cannot be done (a full disk, say) the leftovers are removed
    // instead. False, with the reason in `error`, when the folder could not
    // be emptied.
    bool keepLeftovers(int attempt, std::string * error) const;

    // Removes what is in the folder but attempt-N folders: an attempt that
    // does not count (another program's port) leaves nothing to keep.
    bool removeLeftovers(std::string * error) const;

    // The folder's own entries but attempt-N folders.
    std::vector<std::string> leftovers() const;

  private:
    std::string M_dir;
};

}  // namespace campaign

#endif
