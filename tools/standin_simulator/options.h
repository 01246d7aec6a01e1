#ifndef VESK_STANDIN_SIMULATOR_OPTIONS_H
#define VESK_STANDIN_SIMULATOR_OPTIONS_H

#include <ostream>
#include <string>

#include "tools/standin_simulator/chaser_list.h"

namespace standin {

// The stand-in simulator's command line.
class Options {
  public:
    Options();

    // Reads "--name value", "--name=value" and switches. Prints the offending
    // option to err and returns false on anything it cannot use.
    bool parse(int argc, const char * const * argv, std::ostream & err);
    static void printHelp(std::ostream & os);

    bool help() const { return M_help; }
    const std::string & host() const { return M_host; }
    int port() const { return M_port; }
    int cycleMSec() const { return M_cycle_msec; }
    long cycles() const { return M_cycles; }
    bool synch() const { return M_synch; }
    int thinkTimeoutMSec() const { return M_think_timeout_msec; }
    int kickOffWait() const { return M_kick_off_wait; }
    const std::string & leftTeam() const { return M_left_team; }
    const std::string & rightTeam() const { return M_right_team; }
    int leftCount() const { return M_left_count; }
    int rightCount() const { return M_right_count; }
    bool leftGoalie() const { return M_left_goalie; }
    bool rightGoalie() const { return M_right_goalie; }
    double ballRand() const { return M_ball_rand; }
    unsigned long seed() const { return M_seed; }
    const std::string & recordFile() const { return M_record_file; }
    int silenceMSec() const { return M_silence_msec; }
    const ChaserList & chasers() const { return M_chasers; }
    // How far from the ball a chaser halts once the trainer has moved him;
    // negative: always half his own type's kickable area.
    double chaserStop() const { return M_chaser_stop; }
    // The speed at which a chaser with the ball in reach kicks it at the goal
    // his team attacks; 0 for no kicks.
    double chaserKick() const { return M_chaser_kick; }
    // The share of his own type's top speed a chaser runs at, in (0, 1].
    double chaserSpeed() const { return M_chaser_speed; }
    // Whether a ball over a goal line is a goal, announced and followed by
    // the kick-off.
    bool goals() const { return M_goals; }
    // Whether the referee stops play when the ball leaves the pitch (goals
    // included), as the simulator does with coach_w_referee.
    bool referee() const { return M_referee; }
    // Where the ground truth goes; empty for nowhere.
    const std::string & truthFile() const { return M_truth_file; }
    int listenDelayMSec() const { return M_listen_delay_msec; }

  private:
    bool set(const std::string & name, const std::string & value, std::ostream & err);
    bool checkTeams(std::ostream & err) const;

    bool M_help;
    std::string M_host;
    int M_port;
    int M_cycle_msec;
    long M_cycles;
    bool M_synch;
    int M_think_timeout_msec;
    int M_kick_off_wait;
    std::string M_left_team;
    std::string M_right_team;
    int M_left_count;
    int M_right_count;
    bool M_left_goalie;
    bool M_right_goalie;
    double M_ball_rand;
    unsigned long M_seed;
    std::string M_record_file;
    int M_silence_msec;
    ChaserList M_chasers;
    double M_chaser_kick;
    double M_chaser_stop;
    double M_chaser_speed;
    bool M_goals;
    bool M_referee;
    std::string M_truth_file;
    int M_listen_delay_msec;
};

}  // namespace standin

#endif
