/*
 * Reads statistics files back one line at a time into a bounded buffer, turning each non-blank
 * line into a record with trialRecordFromJson and appending it. Overlong or unparsable lines are
 * reported through report, counted, and skipped while reading goes on. report writes every error
 * and keeps the running error count.
 */
#include "vesk/trial/trial_record_reader.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <istream>
#include <limits>
#include <ostream>

#include "vesk/trial/trial_record_json.h"

namespace vesk {

namespace {

// An empty line also counts as blank, since find_first_not_of then finds nothing.
bool isBlank(const std::string & line) {
    return line.find_first_not_of(" \t\r") == std::string::npos;
}

}  // namespace

const std::size_t TrialRecordReader::DEFAULT_MAX_LINE_LENGTH;

TrialRecordReader::TrialRecordReader(std::ostream & err, std::size_t max_line_length)
    : M_err(err), M_max_line_length(1), M_error_count(0) {
    setMaxLineLength(max_line_length);
}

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
    // One line and its terminator at most.
    std::vector<char> buffer(M_max_line_length + 1);
    long line_number = 0;
    std::size_t found = 0;
    std::size_t bad = 0;
    TrialRecord record;
    std::string error;
    for (;;) {
        in.getline(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const std::streamsize count = in.gcount();
        // An empty line still gives a count of 1 for its newline, so only true end of input or an
        // error stops the loop.
        if (count == 0 && in.fail()) {
            break;  // the end, or a read error
        }
        ++line_number;
        // A fail with bytes read means the buffer filled before any newline; a last line without a
        // newline sets only eof instead.
        if (in.fail()) {
            // Full without a newline: the rest is skipped, never kept.
            in.clear();
            in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
            report(name, line_number,
                   "longer than " + std::to_string(M_max_line_length) + " bytes");
            ++bad;
            continue;
        }
        // The count holds the newline when one ended the line.
        const std::string line(buffer.data(),
                               static_cast<std::size_t>(in.eof() ? count : count - 1));
        // Blank lines still advance line_number, so reports match the file's own line numbers.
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
    // A plain end sets only fail and eof; bad means the stream itself failed.
    if (in.bad()) {
        report(name, line_number, "read error");
        return false;
    }
    if (found == 0 && bad == 0) {
        // Nothing but blank lines, or nothing at all.
        report(name, 0, "empty file");
    }
    // True when at least one record was read, even if other lines were bad.
    return found > 0;
}

void TrialRecordReader::report(const std::string & name, long line, const std::string & what) {
    ++M_error_count;
    M_err << "***ERROR*** " << name << ':' << line << ": " << what << std::endl;
}

}  // namespace vesk
