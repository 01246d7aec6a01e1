#include "tools/standin_simulator/command_recorder.h"

#include <cerrno>
#include <cstring>
#include <iostream>

namespace standin {

CommandRecorder::CommandRecorder() : M_file(nullptr) {}

CommandRecorder::~CommandRecorder() {
    if (M_file != nullptr) {
        std::fclose(M_file);
    }
}

bool CommandRecorder::open(const std::string & path) {
    if (path.empty()) {
        return true;
    }
    M_file = std::fopen(path.c_str(), "w");
    if (M_file == nullptr) {
        std::cerr << "standin_simulator: cannot write [" << path << "]: " << std::strerror(errno)
                  << '\n';
        return false;
    }
    return true;
}

void CommandRecorder::record(long cycle, const std::string & text) {
    if (M_file == nullptr) {
        return;
    }
    // One command per line: the NUL and line ends stay out.
    std::string line = text.substr(0, text.find('\0'));
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    for (char & c : line) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    std::fprintf(M_file, "%ld %s\n", cycle, line.c_str());
    // Flushed at once, so the file is complete whenever the process ends.
    std::fflush(M_file);
}

}  // namespace standin
