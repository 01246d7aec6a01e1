#ifndef VESK_PROGRAM_CAMPAIGN_FIRST_RUN_CHECK_H
#define VESK_PROGRAM_CAMPAIGN_FIRST_RUN_CHECK_H

#include <functional>
#include <string>

namespace campaign {

// Tells, once and early, what a campaign's first run shows of the trained
// player: on the field and play began (a trial was recorded), on the field
// but no play, another team connected (named, with the option to give), or
// no player as the trained one. Reads the trainer's log as it grows
// ("trainer [T] team name = TEAM", "trainer [T] team on the left: OTHER
// (awaited: TEAM 1)") and the run's records.
class FirstRunCheck {
  public:
    // How long the player may take to come, and play to begin, before the
    // check says what it sees.
    static constexpr double DEFAULT_PRESENCE_SECONDS = 5.0;
    static constexpr double DEFAULT_PLAY_SECONDS = 15.0;

    // `say` is called once with the line; `team` is the trained team's name.
    FirstRunCheck(const std::string & team, std::function<void(const std::string &)> say);

    // Watches one attempt's trainer log and records from its start.
    void attempt(const std::string & trainer_log, const std::string & stats_file);
    // `seconds` after the trainer started; `over`: the trainer has ended, so
    // what was seen is all there is. Says the line as soon as it is known.
    void look(double seconds, bool over);
    bool said() const { return M_said; }

  private:
    void readNewLines();
    void takeLine(const std::string & line);
    // The line, or empty while it is too early to tell.
    std::string verdict(double seconds, bool over) const;

    const std::string M_team;
    const std::function<void(const std::string &)> M_say;
    std::string M_trainer_log;
    std::string M_stats_file;
    long M_offset = 0;
    std::string M_partial;  // a line not yet ended
    bool M_seen = false;
    std::string M_stranger;  // another team on the left, if any
    bool M_said = false;
    double M_next_look = 0.0;  // seconds
};

}  // namespace campaign

#endif
