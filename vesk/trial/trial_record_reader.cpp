#include "vesk/trial/trial_record_reader.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <istream>
#include <ostream>

#include "vesk/trial/trial_record_json.h"

namespace vesk {

namespace {

bool isBlank(const std::string & line) {
    return line.find_first_not_of(" \t\r") == std::string::npos;
}

}  // namespace

TrialRecordReader::TrialRecordReader(std::ostream & err) : M_err(err), M_error_count(0) {}

bool TrialRecordReader::readFile(const std::string & path, std::vector<TrialRecord> * records) {
    std::ifstream in(path);
    if (!in) {
        report(path, 0, std::string("cannot open: ") + std::strerror(errno));
        return false;
    }
    return read(in, path, records);
}

bool TrialRecordReader::read(std::istream & in, const std::string & name,
                             std::vector<TrialRecord> * records) {
    std::string line;
    long line_number = 0;
    std::size_t found = 0;
    std::size_t bad = 0;
    TrialRecord record;
    std::string error;
    while (std::getline(in, line)) {
        ++line_number;
        if (isBlank(line)) {
            continue;
        }
        if (trialRecordFromJson(line, &record, &error)) {
            records->push_back(record);
            ++found;
        } else {
            report(name, line_number, error);
            ++bad;
        }
    }
    if (in.bad()) {
        report(name, line_number, "read error");
        return false;
    }
    if (found == 0 && bad == 0) {
        // Nothing but blank lines, or nothing at all.
        report(name, 0, "empty file");
    }
    return found > 0;
}

void TrialRecordReader::report(const std::string & name, long line, const std::string & what) {
    ++M_error_count;
    M_err << "***ERROR*** " << name << ':' << line << ": " << what << std::endl;
}

}  // namespace vesk
