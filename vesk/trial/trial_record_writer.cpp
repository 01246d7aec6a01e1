#include "vesk/trial/trial_record_writer.h"

#include <cerrno>
#include <cstring>
#include <iostream>

#include "vesk/trial/trial_record_json.h"

namespace vesk {

TrialRecordWriter::TrialRecordWriter() : M_file(nullptr) {}

TrialRecordWriter::~TrialRecordWriter() {
    close();
}

bool TrialRecordWriter::open(const std::string & path) {
    close();
    M_file = std::fopen(path.c_str(), "a");
    if (!M_file) {
        std::cerr << "***ERROR*** TrialRecordWriter. cannot open [" << path
                  << "]: " << std::strerror(errno) << std::endl;
        return false;
    }
    M_path = path;
    return true;
}

bool TrialRecordWriter::write(const TrialRecord & record) {
    if (!M_file) {
        return false;
    }
    std::string line = trialRecordToJson(record);
    line += '\n';
    if (std::fwrite(line.data(), 1, line.size(), M_file) != line.size() ||
        std::fflush(M_file) != 0) {
        std::cerr << "***ERROR*** TrialRecordWriter. cannot write [" << M_path
                  << "]: " << std::strerror(errno) << std::endl;
        return false;
    }
    return true;
}

void TrialRecordWriter::close() {
    if (M_file) {
        std::fclose(M_file);
        M_file = nullptr;
    }
}

}  // namespace vesk
