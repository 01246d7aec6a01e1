#ifndef VESK_PROGRAM_CAMPAIGN_FOLDER_LOCK_H
#define VESK_PROGRAM_CAMPAIGN_FOLDER_LOCK_H

#include <string>

namespace campaign {

// One owner per campaign folder: a campaign, or a merge that reads or writes
// it, holds an flock on DIR/campaign.lock for its whole life and writes its
// pid, host and start time there. A second owner is refused at once, with
// the holder named. The kernel drops the lock with its holder's end, so the
// file a dead process left never blocks.
class FolderLock {
  public:
    static constexpr const char * FILE_NAME = "campaign.lock";

    FolderLock();
    // Releases the folder.
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock & operator=(const FolderLock &) = delete;

    // Takes the folder `dir`, which must exist, for the program `who`
    // ("drill_campaign", "drill_campaign merge"). False, with one line in
    // `error`, when another process holds it (the line names the holder) or
    // the lock file cannot be opened. Nothing in the folder is changed then.
    bool acquire(const std::string & dir, const std::string & who, std::string * error);

  private:
    // What the holder of the lock file `fd` wrote; empty when nothing yet.
    static std::string holderOf(int fd);

    int M_fd;
};

}  // namespace campaign

#endif
