// trainer_tap: a relay between a trainer and the simulator that writes what
// the trainer receives as an offline replay log (msg_logs/DEBUG.log form):
// one message per line without its NUL and trailing newline, and the line
// "ENDOFCHARZUV" after each "(think)" (and, unless --synch, after each
// see_global), so that every cycle is one batch.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Each datagram, in either direction, is read into this one buffer; it is never NUL-terminated
// here, so record() bounds every read by the received length.
const int BUFFER_SIZE = 8192;

void usage() {
    std::fprintf(stderr,
                 "Usage: trainer_tap --server-port N --record FILE [--host ADDR] [--synch]\n"
                 "                   [--silence-ms N]\n"
                 "Relays between a trainer and the simulator at ADDR:N (default 127.0.0.1),\n"
                 "writing every message the trainer receives to FILE, one cycle per batch.\n"
                 "Prints its own port on the first line of standard output; exits after N ms\n"
                 "without a message once the trainer has spoken (default 2000).\n");
}

bool startsWith(const char * text, const char * head) {
    return std::strncmp(text, head, std::strlen(head)) == 0;
}

// Binds a new UDP socket to `at`; main passes the simulator's host address with port 0, so the
// kernel picks a free port on that address. On failure it prints the reason and returns -1.
int openSocket(const sockaddr_in & at) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr *>(&at), sizeof(at)) != 0) {
        std::perror("trainer_tap: socket");
        return -1;
    }
    return fd;
}

// Writes one received message as a replay line.
void record(std::FILE * out, const char * data, ssize_t n, bool synch) {
    // The length stops at the simulator's terminating NUL, or at n when none was received:
    // "(think)" sent with its NUL gives n = 8 and len = 7.
    std::size_t len = ::strnlen(data, static_cast<std::size_t>(n));
    while (len > 0 && (data[len - 1] == '\n' || data[len - 1] == '\r')) {
        --len;
    }
    std::fwrite(data, 1, len, out);
    std::fputc('\n', out);
    // The marker ends a batch: with --synch only "(think)" closes a cycle, otherwise each
    // see_global closes one as well.
    if (startsWith(data, "(think)") || (!synch && startsWith(data, "(see_global "))) {
        std::fputs("ENDOFCHARZUV\n", out);
    }
}

}  // namespace

int main(int argc, char ** argv) {
    std::string host = "127.0.0.1";
    std::string record_file;
    long server_port = -1;
    long silence_ms = 2000;
    bool synch = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            usage();
            return 0;
        }
        if (arg == "--synch") {
            synch = true;
            continue;
        }
        if (i + 1 >= argc) {
            usage();
            return 1;
        }
        const char * value = argv[++i];
        if (arg == "--server-port") {
            server_port = std::strtol(value, nullptr, 10);
        } else if (arg == "--host") {
            host = value;
        } else if (arg == "--record") {
            record_file = value;
        } else if (arg == "--silence-ms") {
            silence_ms = std::strtol(value, nullptr, 10);
        } else {
            usage();
            return 1;
        }
    }
    sockaddr_in server;
    std::memset(&server, 0, sizeof(server));
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<uint16_t>(server_port));
    if (server_port <= 0 || server_port > 65535 || record_file.empty() || silence_ms <= 0 ||
        ::inet_pton(AF_INET, host.c_str(), &server.sin_addr) != 1) {
        usage();
        return 1;
    }

    std::FILE * out = std::fopen(record_file.c_str(), "w");
    if (out == nullptr) {
        std::perror("trainer_tap: record file");
        return 1;
    }
    // Both sockets take the simulator's host address with a kernel-chosen port: the trainer talks
    // to trainer_fd, and the simulator sees server_fd as the trainer.
    sockaddr_in local = server;
    local.sin_port = 0;
    const int trainer_fd = openSocket(local);
    const int server_fd = openSocket(local);
    if (trainer_fd < 0 || server_fd < 0) {
        return 1;
    }
    sockaddr_in bound;
    socklen_t bound_len = sizeof(bound);
    ::getsockname(trainer_fd, reinterpret_cast<sockaddr *>(&bound), &bound_len);
    // A caller reads this first line to learn where to point the trainer; the flush is needed
    // because a piped standard output is fully buffered and the line would not appear in time.
    std::printf("%d\n", ntohs(bound.sin_port));
    std::fflush(stdout);

    sockaddr_in trainer;
    bool trainer_known = false;
    // The simulator answers the init from a port of its own, which then
    // takes every later message.
    sockaddr_in peer = server;
    char buffer[BUFFER_SIZE];
    pollfd fds[2] = {{trainer_fd, POLLIN, 0}, {server_fd, POLLIN, 0}};
    for (;;) {
        // Until the trainer has spoken the wait has no limit; after that, silence_ms without a
        // datagram on either socket ends the relay, and so does a poll error.
        const int ready = ::poll(fds, 2, trainer_known ? static_cast<int>(silence_ms) : -1);
        if (ready <= 0) {
            break;
        }
        if (fds[0].revents & POLLIN) {
            socklen_t len = sizeof(trainer);
            // The sender's address overwrites `trainer`, so data from the simulator goes to
            // whoever last spoke to the tap.
            const ssize_t n = ::recvfrom(trainer_fd, buffer, sizeof(buffer), 0,
                                         reinterpret_cast<sockaddr *>(&trainer), &len);
            if (n > 0) {
                trainer_known = true;
                ::sendto(server_fd, buffer, static_cast<std::size_t>(n), 0,
                         reinterpret_cast<const sockaddr *>(&peer), sizeof(peer));
            }
        }
        if (fds[1].revents & POLLIN) {
            socklen_t len = sizeof(peer);
            // recvfrom stores the simulator's source address in peer, and the relay from the
            // trainer then sends to that address.
            const ssize_t n = ::recvfrom(server_fd, buffer, sizeof(buffer), 0,
                                         reinterpret_cast<sockaddr *>(&peer), &len);
            // Data from the simulator before the trainer has spoken is read and dropped, neither
            // recorded nor relayed, since there is no address to relay it to.
            if (n > 0 && trainer_known) {
                record(out, buffer, n, synch);
                ::sendto(trainer_fd, buffer, static_cast<std::size_t>(n), 0,
                         reinterpret_cast<const sockaddr *>(&trainer), sizeof(trainer));
            }
        }
    }
    // Closing the file writes out the records still buffered.
    std::fclose(out);
    ::close(trainer_fd);
    ::close(server_fd);
    return 0;
}
