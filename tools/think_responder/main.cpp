// think_responder: the least a trainer can be in synchronous mode. It sends
// the init and "(eye on)" (without which the simulator does not wait for it)
// and then answers each "(think)" with "(done)", and does nothing else. The
// throughput benchmark holds the trainer against it.
//
// With --trainer-loop it waits and receives as the trainer's client loop does
// (select for at most one interval, then receive until nothing is waiting),
// which shows what that loop alone costs per cycle.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const int BUFFER_SIZE = 8192;
const long INTERVAL_MSEC = 10;

void usage() {
    std::fprintf(stderr,
                 "Usage: think_responder --port N [--host ADDR] [--version V] [--silence-ms N]\n"
                 "                       [--trainer-loop]\n"
                 "Connects to a simulator's trainer port, switches the eye on and answers\n"
                 "each (think) with (done). Exits after N ms without a message (default 1000).\n"
                 "--trainer-loop waits with select and drains the socket, as the trainer does.\n");
}

bool startsWith(const char * text, const char * head) {
    return std::strncmp(text, head, std::strlen(head)) == 0;
}

// Sends text with its terminating NUL, as the simulator expects.
bool sendText(int fd, const sockaddr_in & to, const char * text) {
    const std::size_t len = std::strlen(text) + 1;
    return ::sendto(fd, text, len, 0, reinterpret_cast<const sockaddr *>(&to), sizeof(to)) ==
           static_cast<ssize_t>(len);
}

ssize_t receive(int fd, char * buffer, sockaddr_in * from) {
    socklen_t from_len = sizeof(*from);
    const ssize_t n =
        ::recvfrom(fd, buffer, BUFFER_SIZE, 0, reinterpret_cast<sockaddr *>(from), &from_len);
    if (n >= 0) buffer[n] = '\0';
    return n;
}

// Blocks in each receive; replies go to the port the last message came from.
void respondBlocking(int fd, sockaddr_in * peer) {
    char buffer[BUFFER_SIZE + 1];
    while (receive(fd, buffer, peer) >= 0) {
        if (startsWith(buffer, "(think)")) {
            sendText(fd, *peer, "(done)");
        } else if (startsWith(buffer, "(init ok)")) {
            sendText(fd, *peer, "(eye on)");
        }
    }
}

// Waits with select for at most one interval, receives until nothing is
// waiting and answers after the batch, as the trainer's client loop does.
void respondLikeTrainer(int fd, sockaddr_in * peer, long silence_ms) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    char buffer[BUFFER_SIZE + 1];
    long waited_ms = 0;
    while (waited_ms < silence_ms) {
        fd_set read_fds;
        FD_ZERO(&read_fds);
        FD_SET(fd, &read_fds);
        timeval timeout = {0, INTERVAL_MSEC * 1000};
        const int ready = ::select(fd + 1, &read_fds, nullptr, nullptr, &timeout);
        if (ready < 0) return;
        if (ready == 0) {
            waited_ms += INTERVAL_MSEC;
            continue;
        }
        waited_ms = 0;
        bool think = false;
        while (receive(fd, buffer, peer) > 0) {
            if (startsWith(buffer, "(think)")) {
                think = true;
            } else if (startsWith(buffer, "(init ok)")) {
                sendText(fd, *peer, "(eye on)");
            }
        }
        if (think) sendText(fd, *peer, "(done)");
    }
}

}  // namespace

int main(int argc, char ** argv) {
    std::string host = "127.0.0.1";
    std::string version = "9.4";
    long port = -1;
    long silence_ms = 1000;
    bool trainer_loop = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            usage();
            return 0;
        }
        if (arg == "--trainer-loop") {
            trainer_loop = true;
            continue;
        }
        if (i + 1 >= argc) {
            usage();
            return 1;
        }
        const char * value = argv[++i];
        if (arg == "--port") {
            port = std::strtol(value, nullptr, 10);
        } else if (arg == "--host") {
            host = value;
        } else if (arg == "--version") {
            version = value;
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
    server.sin_port = htons(static_cast<uint16_t>(port));
    if (port <= 0 || port > 65535 || silence_ms <= 0 ||
        ::inet_pton(AF_INET, host.c_str(), &server.sin_addr) != 1) {
        usage();
        return 1;
    }

    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    timeval timeout;
    timeout.tv_sec = silence_ms / 1000;
    timeout.tv_usec = (silence_ms % 1000) * 1000;
    if (fd < 0 || ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout)) != 0) {
        std::perror("think_responder: socket");
        return 1;
    }
    const std::string init = "(init (version " + version + "))";
    if (!sendText(fd, server, init.c_str())) {
        std::perror("think_responder: sendto");
        return 1;
    }

    // Later messages go to the port the replies come from.
    sockaddr_in peer = server;
    if (trainer_loop) {
        respondLikeTrainer(fd, &peer, silence_ms);
    } else {
        respondBlocking(fd, &peer);
    }
    ::close(fd);
    return 0;
}
