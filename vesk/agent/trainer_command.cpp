/*
 * Writes each trainer command in the simulator's parenthesised text syntax. Most commands are
 * fixed strings, while init, ear, eye, change_mode, say and compression put their stored argument
 * into the text. In this file only the say command checks its argument and may write nothing.
 */
#include "vesk/agent/trainer_command.h"

#include <algorithm>
#include <ostream>

#include "vesk/agent/command_text.h"
#include "vesk/common/diagnostics.h"
#include "vesk/param/server_param.h"

namespace vesk {

TrainerInitCommand::TrainerInitCommand(const double & version) : M_version(version) {}

std::ostream & TrainerInitCommand::toStr(std::ostream & os) const {
    // The version goes through the stream's current number format, so the caller's stream decides
    // how it reads, for example 9.4 with the default format.
    return os << "(init (version " << M_version << "))";
}

std::ostream & TrainerCheckBallCommand::toStr(std::ostream & os) const {
    return os << "(check_ball)";
}

std::ostream & TrainerLookCommand::toStr(std::ostream & os) const {
    return os << "(look)";
}

std::ostream & TrainerTeamNamesCommand::toStr(std::ostream & os) const {
    return os << "(team_names)";
}

TrainerEarCommand::TrainerEarCommand(bool on) : M_on(on) {}

std::ostream & TrainerEarCommand::toStr(std::ostream & os) const {
    return os << (M_on ? "(ear on)" : "(ear off)");
}

TrainerEyeCommand::TrainerEyeCommand(bool on) : M_on(on) {}

std::ostream & TrainerEyeCommand::toStr(std::ostream & os) const {
    return os << (M_on ? "(eye on)" : "(eye off)");
}

std::ostream & TrainerKickOffCommand::toStr(std::ostream & os) const {
    return os << "(start)";
}

TrainerChangeModeCommand::TrainerChangeModeCommand(PlayMode mode) : M_playmode(mode) {}

std::ostream & TrainerChangeModeCommand::toStr(std::ostream & os) const {
    // A mode without a wire name still gives "(change_mode )": the simulator
    // answers it with an error rather than the trainer hiding it.
    return os << "(change_mode " << playModeWireName(M_playmode) << ")";
}

std::ostream & TrainerRecoverCommand::toStr(std::ostream & os) const {
    return os << "(recover)";
}

TrainerSayCommand::TrainerSayCommand(const std::string & message) : M_message(message) {}

std::ostream & TrainerSayCommand::toStr(std::ostream & os) const {
    // The simulator cuts a longer message; a negative size announced by a
    // broken simulator lets nothing through.
    const std::size_t max_size =
        static_cast<std::size_t>(std::max(0, ServerParam::i().coachSayMsgSize()));
    if (!CommandText::isSayMessage(M_message, max_size)) {
        Diagnostics::i().error() << "TrainerSayCommand: illegal message" << std::endl;
        return os;
    }
    return os << "(say " << M_message << ")";
}

TrainerCompressionCommand::TrainerCompressionCommand(int level) : M_level(level) {}

std::ostream & TrainerCompressionCommand::toStr(std::ostream & os) const {
    // The level goes out unchecked here. Only the request sent after the init limits the
    // configured value to 1..9.
    return os << "(compression " << M_level << ")";
}

std::ostream & TrainerDoneCommand::toStr(std::ostream & os) const {
    return os << "(done)";
}

}  // namespace vesk
