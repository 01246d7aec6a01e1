/*
 * Checks the writer that appends trial records as JSON lines: each record goes out in one write
 * call, a failed or short write leaves no piece of a line in the way of the next record, a file
 * ending mid-line gets a newline before the next record, and only regular files are opened.
 * setWriteCall replaces the system write, so the tests inject short counts and errno values, then
 * inspect the file through readFile and, once, through TrialRecordReader. Expected contents are
 * built from lineOf, the exact bytes one record should add.
 */
#include "vesk/trial/trial_record_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/data_files.h"
#include "tests/common/temp_dir.h"
#include "vesk/trial/trial_record_json.h"
#include "vesk/trial/trial_record_reader.h"

namespace vesk {
namespace {

using test_support::readFile;
using test_support::TempDir;
using test_support::writeFile;

// Records differ only by trial number, so each lineOf(n) is a distinct line and file contents can
// be compared byte for byte.
TrialRecord record(long trial) {
    TrialRecord r;
    r.trial = trial;
    r.team = "ORVANE2007";
    r.outcome = TRIAL_REACHED;
    r.place_x = 12.5;
    r.shot_speed = 2.5;
    return r;
}

std::string lineOf(long trial) {
    return trialRecordToJson(record(trial)) + "\n";
}

// Returns the records the reader accepts and puts in errors whatever it reported about the lines
// it refused.
std::vector<TrialRecord> readBack(const std::string & path, std::string * errors) {
    std::ostringstream err;
    TrialRecordReader reader(err);
    std::vector<TrialRecord> records;
    reader.readFile(path, &records);
    *errors = err.str();
    return records;
}

// Writes the first `count` bytes for real, then fails with `error` (0: a
// short count and no error); -1 bytes: nothing written, -1 returned.
TrialRecordWriter::WriteCall failingWrite(long count, int error) {
    // The size asked for is ignored: a negative count writes nothing and returns -1; otherwise
    // exactly count bytes go to the file and that count is returned. With error 0 errno is left
    // alone, giving a short count with no error set.
    return [count, error](int fd, const void * data, std::size_t) -> long {
        if (count < 0) {
            errno = error;
            return -1;
        }
        const long written = static_cast<long>(::write(fd, data, static_cast<std::size_t>(count)));
        if (error != 0) errno = error;
        return written;
    };
}

TEST(TrialRecordWriterTest, ALongRecordGoesOutInOneWrite) {
    TempDir dir;
    const std::string path = dir.file("long.jsonl");
    TrialRecord long_one = record(1);
    long_one.team = std::string(10000, 'T');
    std::vector<std::size_t> calls;
    TrialRecordWriter writer;
    ASSERT_TRUE(writer.open(path));
    writer.setWriteCall([&calls](int fd, const void * data, std::size_t size) -> long {
        calls.push_back(size);
        return static_cast<long>(::write(fd, data, size));
    });
    ASSERT_TRUE(writer.write(long_one));
    const std::string line = trialRecordToJson(long_one) + "\n";
    // Exactly one call, carrying the whole line with its newline: the writer must not split even a
    // line of over 10000 bytes.
    EXPECT_EQ(std::vector<std::size_t>({line.size()}), calls);
    EXPECT_EQ(line, readFile(path));
}

// A failed write leaves the file as it was: no piece of the line, and the
// next record starts where the lost one would have.
TEST(TrialRecordWriterTest, AFailedWriteLeavesNoTornLine) {
    const std::string lost = lineOf(2);
    struct Case {
        long count;
        int error;
        std::string message;
    };
    // A -1 return is reported by the errno text, a short count by how many bytes of the line
    // landed; the last case stops one byte short, losing only the trailing newline.
    const Case cases[] = {
        {-1, EIO, "Input/output error"},
        {-1, ENOSPC, "No space left on device"},
        {100, ENOSPC, "only 100 of " + std::to_string(lost.size()) + " bytes written"},
        {0, 0, "only 0 of " + std::to_string(lost.size()) + " bytes written"},
        {static_cast<long>(lost.size()) - 1, 0,
         "only " + std::to_string(lost.size() - 1) + " of " + std::to_string(lost.size()) +
             " bytes written"},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.message);
        TempDir dir;
        const std::string path = dir.file("stats.jsonl");
        ASSERT_TRUE(writeFile(path, lineOf(1)));
        std::ostringstream err;
        TrialRecordWriter writer(err);
        ASSERT_TRUE(writer.open(path));
        writer.setWriteCall(failingWrite(c.count, c.error));
        EXPECT_FALSE(writer.write(record(2)));
        EXPECT_EQ("***ERROR*** TrialRecordWriter. cannot write [" + path + "]: " + c.message + "\n",
                  err.str());
        // Whatever bytes of record 2 landed are gone; the file is exactly as it was before.
        EXPECT_EQ(lineOf(1), readFile(path));
        writer.setWriteCall([](int fd, const void * data, std::size_t size) -> long {
            return static_cast<long>(::write(fd, data, size));
        });
        EXPECT_TRUE(writer.write(record(3)));
        EXPECT_EQ(lineOf(1) + lineOf(3), readFile(path));
    }
}

// When another writer has appended after the piece, cutting it would cut
// that writer's line: the piece stays, on a line of its own, and only it is
// refused when read.
TEST(TrialRecordWriterTest, APieceOthersAppendedAfterStaysALineOfItsOwn) {
    TempDir dir;
    const std::string path = dir.file("shared.jsonl");
    ASSERT_TRUE(writeFile(path, lineOf(1)));
    std::ostringstream err;
    TrialRecordWriter first(err);
    TrialRecordWriter other(err);
    ASSERT_TRUE(first.open(path));
    ASSERT_TRUE(other.open(path));
    bool other_wrote = false;
    // 40 bytes of record 2 land, the other writer then appends record 7 whole, and only then is a
    // short count with ENOSPC reported, so the piece is no longer the file's end.
    first.setWriteCall([&](int fd, const void * data, std::size_t) -> long {
        const long written = static_cast<long>(::write(fd, data, 40));
        other_wrote = other.write(record(7));
        errno = ENOSPC;
        return written;
    });
    EXPECT_FALSE(first.write(record(2)));
    EXPECT_TRUE(other_wrote);
    const std::string piece = lineOf(2).substr(0, 40);
    EXPECT_EQ(lineOf(1) + piece + "\n" + lineOf(7), readFile(path));
    std::string errors;
    const std::vector<TrialRecord> records = readBack(path, &errors);
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ(1, records[0].trial);
    EXPECT_EQ(7, records[1].trial);
    EXPECT_EQ("***ERROR*** " + path + ":2: not valid JSON\n", errors);
}

TEST(TrialRecordWriterTest, AFileEndingInATornLineGetsTheRecordOnAFreshLine) {
    TempDir dir;
    const std::string path = dir.file("torn.jsonl");
    const std::string torn = lineOf(1) + "{\"trial\":2,\"te";
    ASSERT_TRUE(writeFile(path, torn));
    TrialRecordWriter writer;
    ASSERT_TRUE(writer.open(path));
    ASSERT_TRUE(writer.write(record(3)));
    ASSERT_TRUE(writer.write(record(4)));
    // One newline closes the torn end before record 3; record 4 then follows with none added.
    EXPECT_EQ(torn + "\n" + lineOf(3) + lineOf(4), readFile(path));
}

TEST(TrialRecordWriterTest, OnlyRegularFilesAreOpened) {
    TempDir dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    // A fifo, two character devices and a directory: each is refused with the same message and
    // leaves the writer closed.
    const std::string paths[] = {fifo, "/dev/full", "/dev/null", dir.path()};
    for (const std::string & path : paths) {
        std::ostringstream err;
        TrialRecordWriter writer(err);
        EXPECT_FALSE(writer.open(path));
        EXPECT_FALSE(writer.isOpen());
        EXPECT_EQ("***ERROR*** TrialRecordWriter. cannot open [" + path + "]: not a regular file\n",
                  err.str());
    }
    // A new file is made; one there is appended to.
    TrialRecordWriter writer;
    ASSERT_TRUE(writer.open(dir.file("new.jsonl")));
    ASSERT_TRUE(writer.write(record(1)));
    // Opening the same path again appends: record 1 is still there when record 2 follows.
    ASSERT_TRUE(writer.open(dir.file("new.jsonl")));
    ASSERT_TRUE(writer.write(record(2)));
    EXPECT_EQ(lineOf(1) + lineOf(2), readFile(dir.file("new.jsonl")));
}

}  // namespace
}  // namespace vesk
