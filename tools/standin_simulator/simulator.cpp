/*
 * Runs a single-threaded loop that waits on the public port and, once a trainer has initialised,
 * on that trainer's dedicated socket, and advances the world one cycle at a time. Public-port
 * datagrams are either init requests, answered with (init ok) and the recorded parameter messages
 * picked by protocol, or further traffic from the connected trainer. Trainer text goes to the
 * command handler. The cycle clock starts at the first accepted init, and in synchronous mode each
 * cycle may send (think) and wait for (done) or a timeout. Every message heard resets the silence
 * timer, and finish() ends the loop on time_over or silence.
 */
#include "tools/standin_simulator/simulator.h"

#include <arpa/inet.h>
#include <poll.h>

#include <algorithm>
#include <iostream>
#include <thread>

#include "tools/standin_simulator/init_request.h"
#include "tools/standin_simulator/options.h"
#include "tools/standin_simulator/player_type_table.h"
#include "tools/standin_simulator/recorded_messages.h"
#include "tools/standin_simulator/visual_writer.h"

namespace standin {

namespace {

// Value of M_status while the loop goes on; it differs from the EXIT_ codes 0, 1 and 2.
const int STILL_RUNNING = -1;
// From this protocol on the player types carry more fields.
const int LATER_PROTOCOL = 14;

// Replies on the public port carry a trailing NUL, as TrainerLink::send adds one on the dedicated
// port.
std::string withNul(const std::string & text) {
    return text + '\0';
}

// Where coach and coach_w_referee sit among the positional server values.
const int POSITIONAL_COACH = 95;
// These indices count from 1 after the message head, as withPositionalValue takes them.
const int POSITIONAL_COACH_W_REFEREE = 96;

// The recorded server parameters, told what this run's clock really does and
// whether its referee is on (a simulator with the referee runs with
// coach_w_referee alone).
std::vector<std::string> namedParams(const Options & options, std::vector<std::string> messages) {
    // One step value feeds both simulator_step and send_vi_step, matching the one sight that
    // runCycle sends per cycle.
    const std::string step = std::to_string(options.cycleMSec());
    // at(0) throws if the list is empty; the server message must come first.
    std::string & server = messages.at(0);
    server = RecordedMessages::withValue(server, "simulator_step", step);
    server = RecordedMessages::withValue(server, "send_vi_step", step);
    server = RecordedMessages::withValue(server, "synch_mode", options.synch() ? "1" : "0");
    if (options.referee()) {
        server = RecordedMessages::withValue(server, "coach", "0");
        server = RecordedMessages::withValue(server, "coach_w_referee", "1");
    }
    return messages;
}

// Protocol 7 keeps the recorded clock and synch values; only the coach flags follow the referee
// option.
std::vector<std::string> positionalParams(const Options & options) {
    std::vector<std::string> messages = RecordedMessages::positionalForm();
    if (options.referee()) {
        std::string & server = messages.at(0);
        server = RecordedMessages::withPositionalValue(server, POSITIONAL_COACH, "0");
        server = RecordedMessages::withPositionalValue(server, POSITIONAL_COACH_W_REFEREE, "1");
    }
    return messages;
}

}  // namespace

// The initialisers run in declaration order, so M_world, M_link and M_truth exist before M_handler
// takes references to them. M_options is a reference, so options must outlive the Simulator.
Simulator::Simulator(const Options & options)
    : M_options(options),
      M_named_params(namedParams(options, RecordedMessages::namedForm())),
      M_world(options),
      M_handler(M_world, M_link, M_truth),
      M_rng(static_cast<std::mt19937::result_type>(options.seed())),
      M_clock_started(false),
      M_ticks(0),
      M_waiting_done(false),
      M_missed(0),
      M_status(STILL_RUNNING) {}

int Simulator::run() {
    // The first failure stops the chain and returns EXIT_ERROR without opening the rest.
    if (!M_recorder.open(M_options.recordFile()) || !M_truth.open(M_options.truthFile()) ||
        !M_port.open(M_options.host(), M_options.port())) {
        return EXIT_ERROR;
    }
    // The bound port goes to stdout and is flushed before listenLate closes it, so a reader learns
    // the number the reopened socket will use.
    std::cout << M_port.localPort() << std::endl;
    if (!listenLate()) {
        return EXIT_ERROR;
    }
    // Silence is measured from here, so a listen delay does not count against it.
    M_last_heard = Clock::now();
    const auto silence = std::chrono::milliseconds(M_options.silenceMSec());
    // The order in each pass means that a cycle falling due at the moment silence is reached still
    // runs before the silence check.
    while (M_status == STILL_RUNNING) {
        waitForInput(Clock::now());
        const Clock::time_point now = Clock::now();
        if (M_status == STILL_RUNNING && cycleDue(now)) {
            runCycle(now);
        }
        if (M_status == STILL_RUNNING && now - M_last_heard >= silence) {
            std::cerr << "standin_simulator: no message for " << M_options.silenceMSec()
                      << " ms, exiting.\n";
            finish(EXIT_SILENCE);
        }
    }
    return M_status;
}

// A simulator started after its trainer: the port is known but closed for a
// while, so that what is sent to it meanwhile is lost.
bool Simulator::listenLate() {
    if (M_options.listenDelayMSec() <= 0) {
        return true;
    }
    // The port number is kept so the reopened socket binds the same port that was printed.
    const int port = M_port.localPort();
    M_port.close();
    std::this_thread::sleep_for(std::chrono::milliseconds(M_options.listenDelayMSec()));
    return M_port.open(M_options.host(), port);
}

void Simulator::waitForInput(Clock::time_point now) {
    pollfd fds[2];
    fds[0].fd = M_port.fd();
    fds[0].events = POLLIN;
    // poll ignores a negative fd, so without a trainer only the public port is watched.
    fds[1].fd = M_link.connected() ? M_link.fd() : -1;
    fds[1].events = POLLIN;
    // The extra 999 us makes truncation round up, so 2.3 ms left gives a 3 ms timeout rather than
    // 2 and a wake-up just short of the deadline. A past deadline gives 0.
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
        nextDeadline(now) - now + std::chrono::microseconds(999));
    const int timeout = static_cast<int>(std::max<long long>(0, wait.count()));
    if (::poll(fds, 2, timeout) <= 0) {
        return;
    }
    if (fds[0].revents != 0) {
        drainPort();
    }
    // Handling the public port may already have closed the link, so connected is checked again.
    if (fds[1].revents != 0 && M_link.connected()) {
        drainTrainer();
    }
}

// Gives the earliest moment the loop must wake. Silence always counts. Once the clock runs, the
// next tick counts in asynchronous mode, and in synchronous mode the done deadline while waiting.
// At time 0 or earlier the next tick counts, and after that now, so poll does not block and the
// next cycle runs at once.
Simulator::Clock::time_point Simulator::nextDeadline(Clock::time_point now) const {
    Clock::time_point deadline = M_last_heard + std::chrono::milliseconds(M_options.silenceMSec());
    if (!M_clock_started) {
        return deadline;
    }
    if (!M_options.synch()) {
        return std::min(deadline, M_next_tick);
    }
    if (M_waiting_done) {
        return std::min(deadline, M_done_deadline);
    }
    return M_world.time() <= 0 ? std::min(deadline, M_next_tick) : now;
}

void Simulator::drainPort() {
    static std::vector<char> S_buf(UdpSocket::MAX_DATAGRAM);
    sockaddr_in from;
    int n = 0;
    // Reads until receive yields 0 or less, or until finish has been called.
    while (M_status == STILL_RUNNING &&
           (n = M_port.receive(S_buf.data(), static_cast<int>(S_buf.size()), &from)) > 0) {
        M_last_heard = Clock::now();
        onPortDatagram(std::string(S_buf.data(), static_cast<std::string::size_type>(n)), from);
    }
}

void Simulator::drainTrainer() {
    std::string text;
    int got = 0;
    // A dropped datagram (0) keeps the loop going; -1 ends it.
    while (M_status == STILL_RUNNING && M_link.connected() && (got = M_link.receive(&text)) >= 0) {
        M_last_heard = Clock::now();
        // Datagrams that do not decode are dropped without a word.
        if (got > 0) {
            onTrainerText(text);
        }
    }
    dropTrainerIfGone();
}

void Simulator::onPortDatagram(const std::string & data, const sockaddr_in & from) {
    // While a trainer is connected, another address gets an error and the trainer's own datagrams
    // are decoded as on its dedicated port.
    if (M_link.connected()) {
        if (!M_link.isPeer(from)) {
            M_port.sendTo(withNul("(error already_have_offline_coach)"), from);
            return;
        }
        std::string text;
        if (!M_link.decode(data.data(), static_cast<int>(data.size()), &text)) {
            return;
        }
        // From protocol 8 the trainer must use its dedicated port, so text here is recorded and
        // rejected. Older protocols may go on using the public port.
        if (M_link.major() >= 8) {
            M_recorder.record(M_world.time(), text);
            M_link.send("(error only_init_allowed_on_init_port)");
            dropTrainerIfGone();
        } else {
            onTrainerText(text);
        }
        return;
    }
    // The text up to the first NUL, less one trailing newline, is recorded before it is parsed, so
    // rejected requests also appear in the record.
    std::string text = data.substr(0, data.find('\0'));
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    M_recorder.record(M_world.time(), text);
    const InitRequest req(text);
    switch (req.result()) {
        case InitRequest::ACCEPTED:
            acceptTrainer(req, from);
            break;
        case InitRequest::ILLEGAL_FORM:
            M_port.sendTo(withNul("(error illegal_command_form)"), from);
            break;
        case InitRequest::ILLEGAL_VERSION:
            M_port.sendTo(withNul("(error illegal_client_version)"), from);
            break;
        case InitRequest::NOT_INIT:
            // The simulator answers a stranger's first word with a kick-off.
            M_world.kickOff();
            break;
    }
}

void Simulator::acceptTrainer(const InitRequest & req, const sockaddr_in & from) {
    // open closes any earlier link. If the dedicated socket fails, the sender gets no reply.
    if (!M_link.open(M_options.host(), from, req.version())) {
        return;
    }
    char addr[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &from.sin_addr, addr, sizeof(addr));
    std::cerr << "standin_simulator: trainer " << addr << ':' << ntohs(from.sin_port)
              << " connected with version " << req.version() << ", dedicated port " << M_link.port()
              << '\n';
    M_link.send("(init ok)");
    std::vector<std::string> params;
    // Protocol 14 and later gets a laterForm built for its major version. Versions 8 to 13 get the
    // form prepared in the constructor, 7 the positional form, and anything lower nothing.
    if (M_link.major() >= LATER_PROTOCOL) {
        params = namedParams(M_options, RecordedMessages::laterForm(M_link.major()));
    } else if (M_link.major() >= 8) {
        params = M_named_params;
    } else if (M_link.major() == 7) {
        params = positionalParams(M_options);
    }
    for (const std::string & msg : params) {
        M_link.send(msg);
    }
    // The players run and reach as the trainer was told; an old protocol
    // that is told nothing keeps the named form's types.
    M_world.setTypes(params.empty() ? PlayerTypeTable() : PlayerTypeTable(params));
    // Only the first accepted init starts the clock, and the first cycle comes one full cycle
    // later. A later trainer joins the running clock.
    if (!M_clock_started) {
        M_clock_started = true;
        M_next_tick = Clock::now() + std::chrono::milliseconds(M_options.cycleMSec());
    }
    dropTrainerIfGone();
}

void Simulator::onTrainerText(const std::string & text) {
    M_recorder.record(M_world.time(), text);
    const std::string::size_type nul = text.find('\0');
    // The warning goes only to protocol 8 and later. substr with npos keeps the whole text, so
    // unterminated text is still handled.
    if (nul == std::string::npos && M_link.major() >= 8) {
        M_link.send("(warning message_not_null_terminated)");
    }
    M_handler.handle(text.substr(0, nul));
    dropTrainerIfGone();
}

void Simulator::dropTrainerIfGone() {
    if (M_link.connected() && M_link.refused()) {
        std::cerr << "standin_simulator: the trainer is gone.\n";
        M_link.close();
        // Clearing the wait keeps a synchronous run from waiting for a (done) from a trainer that
        // is gone.
        M_waiting_done = false;
    }
}

// Returns false before the clock starts. Asynchronous runs are due once the next tick has passed.
// In synchronous mode a pending wait must first end with a (done), which resets the miss count, or
// with a timeout, which counts a miss. After time 0 a cycle is then due at once.
bool Simulator::cycleDue(Clock::time_point now) {
    if (!M_clock_started) {
        return false;
    }
    if (!M_options.synch()) {
        return now >= M_next_tick;
    }
    if (M_waiting_done) {
        if (M_handler.takeDone()) {
            M_waiting_done = false;
            M_missed = 0;
        } else if (now >= M_done_deadline) {
            M_waiting_done = false;
            // missedCycle may call finish, which is why the final test checks M_status.
            missedCycle();
        } else {
            return false;
        }
    }
    // Before the clock first moves, every cycle also lasts its full length.
    return M_status == STILL_RUNNING && (M_world.time() > 0 || now >= M_next_tick);
}

void Simulator::missedCycle() {
    // Misses at time 0 or earlier are neither reported nor counted.
    if (M_world.time() <= 0) {
        return;
    }
    std::cerr << "Someone missed a cycle at " << M_world.time() << '\n';
    // With MAX_MISSED_CYCLES of 20, the 21st consecutive miss ends the run with EXIT_SILENCE.
    if (++M_missed > MAX_MISSED_CYCLES) {
        std::cerr << "Waiting too long for clients! Exiting\n";
        finish(EXIT_SILENCE);
    }
}

void Simulator::runCycle(Clock::time_point now) {
    // M_ticks counts calls to runCycle, apart from the world's own time.
    ++M_ticks;
    // Ticks start at 1, so a kickOffWait of 0 or less never matches.
    if (M_ticks == M_options.kickOffWait() && M_world.playMode() == "before_kick_off" &&
        M_world.kickOff()) {
        announce(M_world.playMode());
    }
    M_world.step(M_rng);
    // Announcements and touches are collected after the step, so they carry the new time.
    for (const std::string & text : M_world.takeAnnouncements()) {
        announce(text);
    }
    for (const World::Touch & t : M_world.takeTouches()) {
        M_truth.touch(M_world.time(), *t.player, t.how);
    }
    // With cycles() of 3, the third call sets time_over and writes the last truth and sight. It
    // then ends the run without sending (think).
    if (M_ticks >= M_options.cycles()) {
        M_world.setPlayMode("time_over");
        announce(M_world.playMode());
        M_truth.cycle(M_world);
        sendSight();
        finish(EXIT_TIME_OVER);
        return;
    }
    M_truth.cycle(M_world);
    sendSight();
    const auto cycle = std::chrono::milliseconds(M_options.cycleMSec());
    if (!M_options.synch()) {
        // Adding to the previous tick keeps the schedule from drifting. A loop that fell behind
        // restarts from now instead of running a burst of catch-up cycles.
        M_next_tick += cycle;
        if (M_next_tick < now) {
            M_next_tick = now;
        }
    } else {
        // In synchronous mode the tick matters only while time is 0 or less.
        M_next_tick = now + cycle;
        // Only a trainer whose eye is on is asked to think. Otherwise no wait begins, and after
        // time 0 the next cycle is due at once.
        if (M_link.connected() && M_link.eye()) {
            // A (done) that arrived before this (think) is discarded so it cannot end the new
            // wait.
            M_handler.takeDone();
            M_link.send("(think)");
            M_waiting_done = true;
            M_done_deadline = now + std::chrono::milliseconds(M_options.thinkTimeoutMSec());
        }
    }
    dropTrainerIfGone();
}

void Simulator::sendSight() {
    if (M_link.connected() && M_link.eye()) {
        M_link.send(VisualWriter::seeGlobal(M_world, M_link.major()));
    }
}

void Simulator::announce(const std::string & text) {
    M_truth.referee(M_world.time(), text);
    M_link.hearReferee(M_world.time(), text);
}

// Only M_status changes; the loops test it and stop.
void Simulator::finish(int status) {
    M_status = status;
}

}  // namespace standin
