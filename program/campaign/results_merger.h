#ifndef VESK_PROGRAM_CAMPAIGN_RESULTS_MERGER_H
#define VESK_PROGRAM_CAMPAIGN_RESULTS_MERGER_H

#include <ostream>
#include <string>
#include <vector>

#include "program/campaign/manifest.h"
#include "program/campaign/record_check.h"
#include "vesk/trial/trial_record.h"

namespace campaign {

// The results of a set of runs in one folder: stats.jsonl with every record
// of every run (each naming its run in the var "run"), summary.txt with the
// summary the trainer and drill_report print over the same records and a
// last line counting the runs by state and the trials of runs not completed,
// and report.svg drawn by drill_report. Every line that does not read is
// reported on the error stream with its file and line.
class ResultsMerger {
  public:
    // A run's state as the summary counts it.
    enum class State { COMPLETED, FAILED, INTERRUPTED, PENDING };

    struct Run {
        int run = 0;
        std::string name;  // "run 3", "run 3 of NAME"
        std::string stats_file;
        State state = State::PENDING;
        // The run's game log (absolute); empty: none. Records name it
        // relative to the results' folder when it lies below it.
        std::string game_log;
    };

    // The run of manifest entry `entry` whose folder is `run_dir` (absolute).
    // A run a campaign cut short ("running" in the manifest of a campaign
    // killed outright) is interrupted.
    static Run runOf(const RunEntry & entry, const std::string & run_dir);

    // The game log a run left in its folder (the stand-in's truth.jsonl,
    // the real simulator's .rcg file), absolute; empty when there is none.
    static std::string gameLogIn(const std::string & run_dir);

    // `program_dir` holds drill_report; `check` tells whether a completed
    // run's records are whole.
    ResultsMerger(const std::string & out_dir, const std::string & program_dir,
                  const RecordCheck & check);

    // False, with one line on err, when a result could not be written.
    // A completed run whose records are not whole is said on err, in one
    // line naming the run and its file, and becomes failed in `runs`. Runs
    // without a statistics file count in the last line only, and so do
    // `missing` runs of the campaign that are not among `runs` (a partial
    // merge).
    bool write(std::vector<Run> & runs, std::ostream & err, int missing = 0) const;

    // Prints the summary written last and the line naming the results that
    // exist ("results: A, B, C").
    void print(std::ostream & out) const;

    std::string statsPath() const { return M_out_dir + "/stats.jsonl"; }
    std::string summaryPath() const { return M_out_dir + "/summary.txt"; }
    std::string reportPath() const { return M_out_dir + "/report.svg"; }

  private:
    std::string relative(const std::string & path) const;
    // The records of `run`, each bad line reported on err; a completed run
    // whose records are not whole is said on err and becomes failed.
    std::vector<vesk::TrialRecord> recordsOf(Run * run, std::ostream & err) const;
    // The summary's last line: "campaign: 4 runs, 3 completed, 1 failed",
    // with ", N interrupted" and ", N pending" when there are any, and "; T
    // of the N trials come from failed runs, U from interrupted runs" when
    // runs not completed left records. `trials`: the records of each state.
    static std::string countLine(const std::vector<Run> & runs, const std::vector<long> & trials,
                                 int missing);
    bool drawReport(const std::vector<std::string> & files, std::ostream & err) const;

    std::string M_out_dir;
    std::string M_program_dir;
    RecordCheck M_check;
};

}  // namespace campaign

#endif
