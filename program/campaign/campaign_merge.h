#ifndef VESK_PROGRAM_CAMPAIGN_CAMPAIGN_MERGE_H
#define VESK_PROGRAM_CAMPAIGN_CAMPAIGN_MERGE_H

#include <ostream>
#include <string>
#include <vector>

namespace campaign {

// drill_campaign merge DIR... --out DIR: the results of campaign folders
// run apart (the shards of one campaign) as one campaign's, in the order of
// the runs' numbers. The folders must hold campaigns of the same settings,
// no run of a player twice; named players are merged each into his own
// subfolder NAME of the output. `args` follow the word "merge"; the exit
// status is returned.
int mergeCampaigns(const std::vector<std::string> & args, const std::string & program_dir,
                   std::ostream & out, std::ostream & err);

}  // namespace campaign

#endif
