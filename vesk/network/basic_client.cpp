/*
 * Runs the client's one loop over its socket or, offline, over a replay file, and carries messages
 * between the socket and the agent. run() calls the agent's start handler, then runOnline() or
 * runOffline(), and then the exit handler in every case. Online, select() waits up to one interval
 * on the current socket, and the agent's message handler drains it through recvMessage(), which
 * sets M_message_delivered so the loop can tell a real message from a wake-up that brought only
 * dropped datagrams. Offline, recvMessageFromFile() hands out one replay line per call and returns
 * 0 at each batch marker, so each handleMessage() call replays one batch. While the compression
 * level is above 0, both directions pass through the gz compressor and decompressor.
 */
#include "vesk/network/basic_client.h"

#include <sys/select.h>
#include <sys/time.h>
#include <time.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <ostream>

#include "vesk/common/diagnostics.h"
#include "vesk/compression/gz_compressor.h"
#include "vesk/compression/gz_decompressor.h"
#include "vesk/network/soccer_agent.h"
#include "vesk/network/udp_socket.h"

namespace vesk {

namespace {

// A replay line equal to this marker ends a batch: recvMessageFromFile() returns 0 on it and hands
// out no message. The whole line is compared, so a line that only begins with the marker is an
// ordinary message.
const char BATCH_MARKER[] = "ENDOFCHARZUV";

// The shortest wait for a message that the loop accepts, and its first one.
const long MIN_INTERVAL_MSEC = 10;

long long monotonicMSec() {
    timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // Milliseconds on the monotonic clock, which setting the wall clock does not move, so wait
    // deadlines stay correct. Example: 12 s and 345678901 ns give 12000 + 345 = 12345.
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

BasicClient::BasicClient()
    : M_server_alive(false),
      M_stop_requested(false),
      M_interval_msec(MIN_INTERVAL_MSEC),
      M_buffer(),
      M_compression_level(0),
      M_offline(false),
      M_replay_file(DEFAULT_REPLAY_FILE),
      M_replay_finished(false),
      M_offline_file_opened(false),
      M_offline_line_number(0),
      M_message_delivered(false) {}

BasicClient::~BasicClient() {}

void BasicClient::run(SoccerAgent * agent) {
    assert(agent != nullptr);
    if (agent == nullptr) {
        // Builds without assertions must stop here too.
        std::abort();
    }

    M_stop_requested = false;
    // When the start handler refuses, no loop runs, but the exit handler below still does.
    if (agent->handleStart()) {
        if (M_offline) {
            runOffline(agent);
        } else {
            runOnline(agent);
        }
    }
    agent->handleExit();
}

void BasicClient::runOnline(SoccerAgent * agent) {
    int timeout_count = 0;
    int waited_msec = 0;
    // End of the current wait; 0 starts a new one. A wake-up that delivers
    // no message (only datagrams the socket dropped, from strangers) is no
    // sign of life: the wait goes on to its end, so that a stranger's steady
    // stream cannot hide a silent server.
    long long wait_end_msec = 0;

    while (!M_stop_requested && isServerAlive()) {
        // Taken from the current socket at every wait, so that a reconnect
        // during a handler is waited on as well.
        const int fd = M_socket ? M_socket->fd() : -1;
        // FD_SET on a descriptor at or above FD_SETSIZE would fall outside the fd_set, so such a
        // socket ends the loop just as a missing one does.
        if (fd < 0 || fd >= FD_SETSIZE) {
            Diagnostics::i().error()
                << "***ERROR*** BasicClient::run() no socket to wait on." << std::endl;
            break;
        }
        fd_set read_fds;
        FD_ZERO(&read_fds);
        FD_SET(fd, &read_fds);

        const long long now_msec = monotonicMSec();
        // Example with a 100 ms interval: a wait that starts at 5000 ends at 5100. A stranger's
        // datagram at 5040 wakes select() and delivers nothing, so the next pass waits only the
        // remaining 60 ms.
        if (wait_end_msec == 0) {
            wait_end_msec = now_msec + M_interval_msec;
        }
        // Clamped at 0, so a deadline that has already passed gives select() a zero timeout (a
        // poll) and never a negative one.
        const long long left_msec = std::max(0LL, wait_end_msec - now_msec);
        timeval timeout;
        timeout.tv_sec = static_cast<time_t>(left_msec / 1000);
        timeout.tv_usec = static_cast<suseconds_t>((left_msec % 1000) * 1000);

        const int ret = ::select(fd + 1, &read_fds, nullptr, nullptr, &timeout);
        // Any select() failure ends the loop, and run() still calls the exit handler.
        if (ret < 0) {
            Diagnostics::i().error() << "select: " << std::strerror(errno) << std::endl;
            break;
        }
        if (ret > 0) {
            // Cleared before the handler, so only a receive made during this call can set it;
            // recvMessageFromSocket() sets it for each datagram it accepts.
            M_message_delivered = false;
            agent->handleMessage();
            // A real message resets the timeout count and the silent time, and the next pass
            // starts a fresh wait.
            if (M_message_delivered) {
                timeout_count = 0;
                waited_msec = 0;
                wait_end_msec = 0;
                continue;
            }
            // Nothing was delivered and time is left, so the same deadline is waited out.
            if (monotonicMSec() < wait_end_msec) {
                continue;
            }
        }
        // Reached when select() timed out, or when a wake-up that delivered nothing came after the
        // deadline. waited_msec grows by the full interval per timeout rather than by measured
        // time: with 100 ms, the third timeout in a row reports count 3 and 300 ms.
        waited_msec += static_cast<int>(M_interval_msec);
        ++timeout_count;
        wait_end_msec = 0;
        agent->handleTimeout(timeout_count, waited_msec);
    }
}

void BasicClient::runOffline(SoccerAgent * agent) {
    Diagnostics::i().info() << "In offline mode." << std::endl;
    // Each handleMessage() call replays up to the next batch marker. The loop ends when the file
    // is used up or a stop is requested.
    while (!M_stop_requested && !M_replay_finished) {
        agent->handleMessage();
    }
}

void BasicClient::requestStop() {
    M_stop_requested = true;
    M_server_alive = false;
}

bool BasicClient::connectTo(const char * hostname, int port, const long & interval_msec) {
    // Replaces any earlier socket, whose destructor closes the old descriptor.
    M_socket.reset(new UDPSocket(hostname, port));
    if (M_socket->fd() == -1) {
        Diagnostics::i().error() << "BasicClinet::connectTo() Failed to create connection."
                                 << std::endl;
        // The socket without a descriptor is kept: later sends and receives
        // fail on it with the system's error instead of quietly doing nothing.
        M_server_alive = false;
        return false;
    }
    M_server_alive = true;
    // The interval changes only after a successful connect. An invalid value is reported by
    // setIntervalMSec() and the old interval stays.
    setIntervalMSec(interval_msec);
    return true;
}

int BasicClient::sendMessage(const char * msg) {
    if (M_offline) {
        return 1;
    }
    if (!M_socket || msg == nullptr) {
        return 0;
    }
    // The terminating NUL is part of the datagram: for "move 0 0" len is 9.
    const int len = static_cast<int>(std::strlen(msg)) + 1;
    if (M_compression_level > 0 && M_compressor) {
        M_compressor->compress(msg, len, M_compressed_message);
        // An empty compressed result counts as nothing sent and returns 0.
        if (M_compressed_message.empty()) {
            return 0;
        }
        return M_socket->send(M_compressed_message.data(),
                              static_cast<unsigned int>(M_compressed_message.size()));
    }
    return M_socket->send(msg, static_cast<unsigned int>(len));
}

int BasicClient::recvMessage() {
    return M_offline ? recvMessageFromFile() : recvMessageFromSocket();
}

int BasicClient::recvMessageFromSocket() {
    if (!M_socket) {
        return 0;
    }
    // n is -1 on a socket error and 0 when nothing acceptable is waiting. In both cases the
    // previous message and M_message_delivered are left unchanged.
    const int n = M_socket->receive(M_buffer, BUFFER_SIZE);
    if (n <= 0) {
        return n;
    }
    M_message_delivered = true;
    if (M_compression_level > 0 && M_decompressor) {
        // The decompressed text replaces the previous message. The raw datagram size n is
        // returned, not the decompressed length.
        M_decompressor->decompress(M_buffer, n, M_received_message);
    } else {
        // Plain data ends at the first NUL, so the sender's terminator (see sendMessage) is
        // dropped; without a NUL all n bytes are kept.
        const void * nul = std::memchr(M_buffer, '\0', static_cast<size_t>(n));
        const size_t len = nul ? static_cast<const char *>(nul) - M_buffer : static_cast<size_t>(n);
        M_received_message.assign(M_buffer, len);
    }
    return n;
}

int BasicClient::recvMessageFromFile() {
    // Opened only on the first fetch, so setReplayFile() takes effect until then. A file that
    // fails to open makes that first fetch end the replay.
    if (!M_offline_file_opened) {
        M_offline_file.reset(new std::ifstream(M_replay_file));
        M_offline_file_opened = true;
    }

    for (;;) {
        std::ifstream & in = *M_offline_file;
        // A stream that has failed or reached end of file ends the replay for good:
        // M_replay_finished stops runOffline().
        if (!in.good()) {
            M_replay_finished = true;
            return 0;
        }
        // Bounded by the buffer: at most BUFFER_SIZE - 1 characters and the terminator.
        in.getline(M_buffer, BUFFER_SIZE);
        const std::streamsize count = in.gcount();
        // Nothing was extracted: the file ended right after the previous line.
        if (count == 0) {
            M_replay_finished = true;
            return 0;
        }
        ++M_offline_line_number;
        if (in.fail()) {
            // The line does not fit the buffer: skip the rest of it.
            in.clear();
            in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
            Diagnostics::i().error()
                << "***ERROR*** BasicClient::recvMessage() skipped line " << M_offline_line_number
                << " of " << M_replay_file << ": longer than " << BUFFER_SIZE - 1 << " characters."
                << std::endl;
            continue;
        }

        // gcount includes the newline when one ended the line.
        const int len = static_cast<int>(in.eof() ? count : count - 1);
        if (len == static_cast<int>(sizeof(BATCH_MARKER)) - 1 &&
            std::memcmp(M_buffer, BATCH_MARKER, len) == 0) {
            // At a marker nothing is handed out and the current batch ends; the next call goes on
            // from the following line.
            return 0;
        }
        // While compression is on, replay lines also go through the decompressor.
        if (M_compression_level > 0 && M_decompressor) {
            M_decompressor->decompress(M_buffer, len, M_received_message);
        } else {
            M_received_message.assign(M_buffer, static_cast<size_t>(len));
        }
        return 1;
    }
}

void BasicClient::setIntervalMSec(const long & interval_msec) {
    if (interval_msec <= 0) {
        Diagnostics::i().error() << "***ERROR*** interval msec must be positive value. ["
                                 << interval_msec << "]" << std::endl;
        return;
    }
    if (interval_msec < MIN_INTERVAL_MSEC) {
        Diagnostics::i().error() << "***ERROR*** interval msec should be more than or equal 10. ["
                                 << interval_msec << "]" << std::endl;
        return;
    }
    M_interval_msec = interval_msec;
}

int BasicClient::setCompressionLevel(int level) {
    if (level < 0 || 9 < level) {
        Diagnostics::i().error() << "***ERROR*** unsupported compression level " << level
                                 << std::endl;
        return M_compression_level;
    }
    const int old_level = M_compression_level;
    M_compression_level = level;
    // Level 0 drops both codecs, so sends and receives go back to plain text. Any other level
    // builds a new pair, which replaces the old one even when the level is unchanged.
    if (level == 0) {
        M_compressor.reset();
        M_decompressor.reset();
    } else {
        M_compressor.reset(new GZCompressor(level));
        M_decompressor.reset(new GZDecompressor);
    }
    return old_level;
}

}  // namespace vesk
