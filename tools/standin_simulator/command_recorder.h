#ifndef VESK_STANDIN_SIMULATOR_COMMAND_RECORDER_H
#define VESK_STANDIN_SIMULATOR_COMMAND_RECORDER_H

#include <cstdio>
#include <string>

namespace standin {

// Writes every command received as one line "CYCLE TEXT", so that a test or a
// user can see afterwards what the trainer did and when.
class CommandRecorder {
  public:
    CommandRecorder();
    ~CommandRecorder();
    CommandRecorder(const CommandRecorder &) = delete;
    CommandRecorder & operator=(const CommandRecorder &) = delete;

    // An empty path records nothing.
    bool open(const std::string & path);
    void record(long cycle, const std::string & text);

  private:
    std::FILE * M_file;
};

}  // namespace standin

#endif
