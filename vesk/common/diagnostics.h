#ifndef VESK_COMMON_DIAGNOSTICS_H
#define VESK_COMMON_DIAGNOSTICS_H

#include <ostream>

namespace vesk {

// Where the library writes what it has to say, apart from help the user
// asked for. Three kinds of line:
// - error lines (failures, refusals, warnings, unexpected messages) go to the
//   error stream, std::cerr unless set otherwise, and are never silenced;
// - notices (the mode a run is in, a command that could not be sent) go to
//   the info stream, std::cout unless set otherwise;
// - the command log (every command sent, every reply received, the player
//   type analyser's conclusions) goes to the info stream too, unless it is
//   switched off.
// The streams are looked up at every line, so a stream set later is used
// from the next line on. A stream set here must outlive its use.
//
//   vesk::Diagnostics::i().setCommandLog(false);  // only errors and notices
//   vesk::Diagnostics::i().setErrorStream(my_log);
class Diagnostics {
  public:
    static Diagnostics & instance();
    static Diagnostics & i() { return instance(); }

    Diagnostics(const Diagnostics &) = delete;
    Diagnostics & operator=(const Diagnostics &) = delete;

    void setErrorStream(std::ostream & os) { M_error = &os; }
    void setInfoStream(std::ostream & os) { M_info = &os; }
    // On by default.
    void setCommandLog(bool on) { M_command_log = on; }
    bool commandLog() const { return M_command_log; }

    std::ostream & error() const { return *M_error; }
    std::ostream & info() const { return *M_info; }
    // The info stream while the command log is on; otherwise a stream that
    // drops what it is given.
    std::ostream & commands();

    // Back to std::cerr, std::cout and the command log on.
    void reset();

  private:
    Diagnostics();

    std::ostream * M_error;
    std::ostream * M_info;
    bool M_command_log;
    // Has no buffer, so every write to it fails and is dropped.
    std::ostream M_discard;
};

// The part of a path after its last '/': a source file's name without the
// build's directories, e.g. baseName(__FILE__).
const char * baseName(const char * path);

}  // namespace vesk

#endif
