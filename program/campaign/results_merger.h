#ifndef VESK_PROGRAM_CAMPAIGN_RESULTS_MERGER_H
#define VESK_PROGRAM_CAMPAIGN_RESULTS_MERGER_H

#include <ostream>
#include <string>
#include <vector>

namespace campaign {

// The results of a set of runs in one folder: stats.jsonl with every record
// of every run (each naming its run in the var "run"), summary.txt with the
// summary the trainer and drill_report print over the same records and a
// last line counting the runs, and report.svg drawn by drill_report.
class ResultsMerger {
  public:
    struct Run {
        int run = 0;
        std::string stats_file;
        bool ok = false;
        // The run's game log (absolute); empty: none. Records name it
        // relative to the results' folder when it lies below it.
        std::string game_log;
    };

    // The game log a run left in its folder (the stand-in's truth.jsonl,
    // the real simulator's .rcg file), absolute; empty when there is none.
    static std::string gameLogIn(const std::string & run_dir);

    // `program_dir` holds drill_report.
    ResultsMerger(const std::string & out_dir, const std::string & program_dir);

    // False, with one line on err, when a result could not be written.
    // Runs without a statistics file count in the last line only.
    bool write(const std::vector<Run> & runs, std::ostream & err) const;

    // Prints the summary written last and the line naming the results that
    // exist ("results: A, B, C").
    void print(std::ostream & out) const;

    std::string statsPath() const { return M_out_dir + "/stats.jsonl"; }
    std::string summaryPath() const { return M_out_dir + "/summary.txt"; }
    std::string reportPath() const { return M_out_dir + "/report.svg"; }

  private:
    std::string relative(const std::string & path) const;
    bool drawReport(const std::vector<std::string> & files, std::ostream & err) const;

    std::string M_out_dir;
    std::string M_program_dir;
};

}  // namespace campaign

#endif
