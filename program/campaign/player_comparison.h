#ifndef VESK_PROGRAM_CAMPAIGN_PLAYER_COMPARISON_H
#define VESK_PROGRAM_CAMPAIGN_PLAYER_COMPARISON_H

#include <ostream>
#include <string>
#include <vector>

namespace campaign {

// The comparison of named players' merged results, trial by trial: every
// player after the first against the first, by `drill_report --compare`.
// Each comparison leaves compare-FIRST-OTHER.txt (what drill_report said)
// and compare-FIRST-OTHER.svg (its picture) in the campaign's folder.
class PlayerComparison {
  public:
    struct Player {
        std::string name;
        std::string stats_file;  // the player's merged records
    };

    // `program_dir` holds drill_report.
    PlayerComparison(const std::string & out_dir, const std::string & program_dir);

    // Compares each of `players` after the first with the first and prints
    // what drill_report said to `out`. False, with one line on err for each,
    // when a comparison drew no picture (nothing to compare, say). Fewer
    // than two players compare nothing.
    bool compare(const std::vector<Player> & players, std::ostream & out, std::ostream & err) const;

  private:
    bool compareTwo(const Player & a, const Player & b, std::ostream & out,
                    std::ostream & err) const;

    std::string M_out_dir;
    std::string M_program_dir;
};

}  // namespace campaign

#endif
