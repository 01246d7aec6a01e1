#ifndef VESK_AGENT_TRAINER_COMMAND_H
#define VESK_AGENT_TRAINER_COMMAND_H

#include <iosfwd>
#include <string>

#include "vesk/common/play_mode.h"

namespace vesk {

// One request of the trainer to the simulator. A command writes itself in the
// simulator's text syntax; a command that finds its arguments unusable,
// including text that would change the command's structure, writes nothing,
// and the caller sends nothing then.
class TrainerCommand {
  public:
    enum Type {
        INIT,
        CHECK_BALL,
        LOOK,
        TEAM_NAMES,
        EAR,
        EYE,
        START,
        CHANGE_MODE,
        MOVE,
        RECOVER,
        CHANGE_PLAYER_TYPE,
        SAY,
        COMPRESSION,
        DONE,
    };

    virtual ~TrainerCommand() {}

    virtual Type type() const = 0;
    virtual std::ostream & toStr(std::ostream & os) const = 0;
    virtual std::string name() const = 0;
};

// (init (version V))
class TrainerInitCommand : public TrainerCommand {
  public:
    explicit TrainerInitCommand(const double & version);

    Type type() const override { return INIT; }
    std::ostream & toStr(std::ostream & os) const override;
    std::string name() const override { return "init"; }

  private:
    double M_version;
};

// (check_ball)
class TrainerCheckBallCommand : public TrainerCommand {
  public:
    TrainerCheckBallCommand() {}

    Type type() const override { return CHECK_BALL; }
    std::ostream & toStr(std::ostream & os) const override;
    std::string name() const override { return "check_ball"; }
};

// (look)
class TrainerLookCommand : public TrainerCommand {
  public:
    TrainerLookCommand() {}

    Type type() const override { return LOOK; }
    std::ostream & toStr(std::ostream & os) const override;
    std::string name() const override { return "look"; }
};

// (team_names)
class TrainerTeamNamesCommand : public TrainerCommand {
  public:
    TrainerTeamNamesCommand() {}

    Type type() const override { return TEAM_NAMES; }
    std::ostream & toStr(std::ostream & os) const override;
    std::string name() const override { return "team_names"; }
};

// (ear on) or (ear off)
class TrainerEarCommand : public TrainerCommand {
  public:
    explicit TrainerEarCommand(bool on);

    Type type() const override { return EAR; }
    std::ostream & toStr(std::ostream & os) const override;
    std::string name() const override { return "ear"; }

  private:
    bool M_on;
};

// (eye on) or (eye off)
class TrainerEyeCommand : public TrainerCommand {
  public:
    explicit TrainerEyeCommand(bool on);

    Type type() const override { return EYE; }
    std::ostream & toStr(std::ostream & os) const override;
    std::string name() const override { return "eye"; }

  private:
    bool M_on;
};

// (start)
class TrainerKickOffCommand : public TrainerCommand {
  public:
    TrainerKickOffCommand() {}

    Type type() const override { return START; }
    std::ostream & toStr(std::ostream & os) const override;
    std::string name() const override { return "start"; }
};

// (change_mode NAME), with the simulator's name of the play mode.
class TrainerChangeModeCommand : public TrainerCommand {
  public:
    explicit TrainerChangeModeCommand(PlayMode mode);

    Type type() const override { return CHANGE_MODE; }
    std::ostream & toStr(std::ostream & os) const override;
    std::string name() const override { return "change_mode"; }

  private:
    PlayMode M_playmode;
};

// (recover)
class TrainerRecoverCommand : public TrainerCommand {
  public:
    TrainerRecoverCommand() {}

    Type type() const override { return RECOVER; }
    std::ostream & toStr(std::ostream & os) const override;
    std::string name() const override { return "recover"; }
};

// (say MESSAGE); the message is written as it is, without quoting. A message
// the simulator would not say whole (CommandText::isSayMessage, up to the
// announced say_coach_msg_size) writes nothing and prints the line
// "TrainerSayCommand: illegal message" to Diagnostics::error().
class TrainerSayCommand : public TrainerCommand {
  public:
    explicit TrainerSayCommand(const std::string & message);

    Type type() const override { return SAY; }
    std::ostream & toStr(std::ostream & os) const override;
    std::string name() const override { return "say"; }

  private:
    std::string M_message;
};

// (compression LEVEL)
class TrainerCompressionCommand : public TrainerCommand {
  public:
    explicit TrainerCompressionCommand(int level);

    Type type() const override { return COMPRESSION; }
    std::ostream & toStr(std::ostream & os) const override;
    std::string name() const override { return "compression"; }

  private:
    int M_level;
};

// (done), the answer to the simulator's (think) in synchronous mode.
class TrainerDoneCommand : public TrainerCommand {
  public:
    TrainerDoneCommand() {}

    Type type() const override { return DONE; }
    std::ostream & toStr(std::ostream & os) const override;
    std::string name() const override { return "done"; }
};

}  // namespace vesk

#endif
