#include "tests/tools/standin_simulator_helper.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "tests/common/data_files.h"
#include "tests/common/test_clock.h"

namespace standin_test {

using vesk::test_support::ChildProcess;
using vesk::test_support::nowMSec;
using vesk::test_support::readLines;
using vesk::test_support::remainingMSec;
using vesk::test_support::standinPath;

namespace {

// The first line comes once the stand-in listens.
const int START_LIMIT_MS = 10000;
// Grace time handed to the child's stop before it is ended by force.
const int STOP_GRACE_MS = 3000;

// True only when strtod consumes the whole token. "12", "-0.5" and "1e3" count as numbers, and by
// the C library rules so do "nan" and "inf"; "12a" and the empty token do not. shape relies on
// this to tell number tokens from words.
bool isNumber(const std::string & token) {
    if (token.empty()) {
        return false;
    }
    char * end = nullptr;
    std::strtod(token.c_str(), &end);
    return *end == '\0';
}

}  // namespace

bool StandinProcess::startOnFreePort(const std::vector<std::string> & args) {
    std::vector<std::string> all = {"--port", "0"};
    all.insert(all.end(), args.begin(), args.end());
    return start(all);
}

// The binary path is put in front of args. The call succeeds only if the child starts and a first
// stdout line arrives within START_LIMIT_MS.
bool StandinProcess::start(const std::vector<std::string> & args) {
    std::vector<std::string> all = {standinPath()};
    all.insert(all.end(), args.begin(), args.end());
    return M_child.startWithFiles(all, std::string(), ChildProcess::INHERIT) &&
           M_child.readLine(&M_first_line, START_LIMIT_MS);
}

// atoi of the first line, so a first line that does not begin with digits, such as the help
// banner, gives 0.
int StandinProcess::port() const {
    return std::atoi(M_first_line.c_str());
}

// out() still holds the first line and its newline, so skipping size + 1 characters leaves the
// rest. min keeps substr in range when the output ended before that newline.
std::string StandinProcess::readRest(int timeout_ms) {
    M_child.readToEnd(timeout_ms);
    return M_child.out().substr(std::min(M_child.out().size(), M_first_line.size() + 1));
}

// *status is written only when the wait succeeds. For example, a child ended by signal 9 reports
// 137, and one that returned 2 reports 2.
bool StandinProcess::waitExit(int timeout_ms, int * status) {
    if (!M_child.wait(timeout_ms)) {
        return false;
    }
    *status = M_child.termSignal() == 0 ? M_child.exitCode() : 128 + M_child.termSignal();
    return true;
}

void StandinProcess::stop() {
    M_child.stop(STOP_GRACE_MS);
}

// The timeout-first overload forwards to the base receive, and reads the sender's port only after
// a datagram has arrived.
bool TrainerClient::receive(int timeout_ms, std::string * bytes, int * from_port) {
    if (!receive(bytes, timeout_ms)) {
        return false;
    }
    if (from_port != nullptr) {
        *from_port = lastSenderPort();
    }
    return true;
}

bool TrainerClient::receiveReply(int timeout_ms, std::string * bytes,
                                 std::vector<std::string> * sights) {
    // All receives share one deadline, so skipped sights and think markers cannot stretch the
    // total wait beyond timeout_ms.
    const long long deadline = nowMSec() + timeout_ms;
    while (receive(remainingMSec(deadline), bytes)) {
        // Sights are collected when sights is given and dropped otherwise. "(think)" is compared
        // on its text without the NUL and is always dropped. Any other datagram ends the loop as
        // the reply.
        if (isSight(*bytes)) {
            if (sights != nullptr) {
                sights->push_back(*bytes);
            }
        } else if (text(*bytes) != "(think)") {
            return true;
        }
    }
    return false;
}

bool TrainerClient::receiveSight(int timeout_ms, std::string * bytes) {
    const long long deadline = nowMSec() + timeout_ms;
    while (receive(remainingMSec(deadline), bytes)) {
        if (isSight(*bytes)) {
            return true;
        }
    }
    return false;
}

bool TrainerClient::init(int port, const std::string & version, int expected,
                         std::vector<std::string> * got) {
    // The handshake carries a NUL like every command and goes to the given trainer port, not to
    // the adopted one.
    if (!sendTo(port, "(init (version " + version + "))" + std::string(1, '\0'))) {
        return false;
    }
    for (int i = 0; i < expected; ++i) {
        std::string bytes;
        int from = 0;
        if (!receive(5000, &bytes, &from)) {
            return false;
        }
        // Only the first reply's sender is adopted. A timeout on any of the expected datagrams
        // fails the whole call, leaving got partly filled.
        if (i == 0) {
            adopt(from);
        }
        if (got != nullptr) {
            got->push_back(bytes);
        }
    }
    return true;
}

std::string text(const std::string & datagram) {
    if (!datagram.empty() && datagram.back() == '\0') {
        return datagram.substr(0, datagram.size() - 1);
    }
    return datagram;
}

bool isSight(const std::string & datagram) {
    // A pure prefix test; a datagram shorter than the head simply fails the compare.
    return datagram.compare(0, 12, "(see_global ") == 0 || datagram.compare(0, 5, "(see ") == 0;
}

long cycleOf(const std::string & message) {
    // Heads are tried in order and the first prefix match wins, so "(hear referee " must stay
    // before "(hear ". With that order "(hear referee 12 play_on)" gives 12 and "(hear 0 referee
    // ...)" gives 0.
    static const char * const S_heads[] = {"(see_global ",   "(see ",           "(ok look ",
                                           "(hear referee ", "(ok check_ball ", "(hear "};
    for (const char * head : S_heads) {
        const std::string::size_type len = std::strlen(head);
        if (message.compare(0, len, head) == 0) {
            char * end = nullptr;
            const long t = std::strtol(message.c_str() + len, &end, 10);
            // A head followed by no digits gives -1 rather than 0.
            return end == message.c_str() + len ? -1 : t;
        }
    }
    return -1;
}

std::string shape(const std::string & message) {
    std::string result;
    std::string token;
    for (char c : message) {
        // Each delimiter flushes the pending token, replacing it by # if it is numeric, and is
        // then kept itself. For example "(ok look 12 ((b) 1.5 -2))" becomes "(ok look # ((b) #
        // #))".
        if (c == ' ' || c == '(' || c == ')' || c == '\n' || c == '\0') {
            result += isNumber(token) ? "#" : token;
            token.clear();
            result.push_back(c);
        } else {
            token.push_back(c);
        }
    }
    // The last token has no delimiter after it, so it is flushed here.
    return result + (isNumber(token) ? "#" : token);
}

std::vector<std::string> loadJsonLines(const std::string & path) {
    std::vector<std::string> result;
    for (const std::string & line : readLines(path)) {
        result.push_back(jsonString(line));
    }
    return result;
}

// A new stream per call, so no window or state carries over from one datagram to the next.
bool inflateDatagram(const std::string & bytes, std::string * out) {
    z_stream z;
    std::memset(&z, 0, sizeof(z));
    if (inflateInit(&z) != Z_OK) {
        return false;
    }
    char buf[65536];
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef *>(buf);
    z.avail_out = sizeof(buf);
    // One inflate call into a 64 KiB buffer. If the output would not fit, input is left unread and
    // the result is false.
    const int rc = inflate(&z, Z_SYNC_FLUSH);
    out->assign(buf, sizeof(buf) - z.avail_out);
    // Success needs an accepted return code and every input byte consumed. Z_OK covers
    // sync-flushed data that has no stream end.
    const bool all_read = z.avail_in == 0;
    inflateEnd(&z);
    return (rc == Z_OK || rc == Z_STREAM_END) && all_read;
}

// finish chooses Z_FINISH, which closes the zlib stream with its trailer; otherwise Z_SYNC_FLUSH
// leaves the stream open but byte-aligned. level goes straight to deflateInit.
std::string deflateDatagram(const std::string & bytes, int level, bool finish) {
    z_stream z;
    std::memset(&z, 0, sizeof(z));
    deflateInit(&z, level);
    char buf[65536];
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef *>(buf);
    z.avail_out = sizeof(buf);
    deflate(&z, finish ? Z_FINISH : Z_SYNC_FLUSH);
    const std::string out(buf, sizeof(buf) - z.avail_out);
    deflateEnd(&z);
    return out;
}

}  // namespace standin_test
