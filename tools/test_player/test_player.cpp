/*
 * Runs one player's session. It opens the link, sends the init and reads the answer, makes an
 * optional one-time move, then reads messages until a stop request, a socket failure or a long
 * silence. handle sends each message to an on* handler, which updates the shared state: the cycle
 * time, body sense, sight, ball memory, pose, fullstate, play mode and player type. act calls
 * decide at most once per cycle. decide picks the fullstate or the ball memory as its source and
 * asks the Chaser for a command. In synchronous mode acting follows each "(think)"; otherwise it
 * follows each batch that brought a newer time.
 */
#include "tools/test_player/test_player.h"

#include <chrono>
#include <iostream>
#include <sstream>

#include "tools/test_player/text_cursor.h"

namespace test_player {

namespace {

using Clock = std::chrono::steady_clock;

// Referee texts after which nobody plays until the next kick-off.
bool stopsPlay(const std::string & mode) {
    return mode == "before_kick_off" || mode == "time_over" || mode == "time_up" ||
           mode == "half_time" || mode == "time_up_without_a_team";
}

// "(error TEXT)" gives TEXT; anything else the whole message.
std::string errorText(const std::string & text) {
    TextCursor cursor(text);
    std::string word;
    if (cursor.consume('(') && cursor.consumeWord("error") && cursor.readToken(&word)) return word;
    // Any other answer is cut to 80 characters for the message.
    return text.substr(0, 80);
}

}  // namespace

TestPlayer::TestPlayer(const PlayerOptions & options)
    : M_options(options),
      M_chaser(options.dashPower(), options.kickPower()),
      M_side('l'),
      M_unum(0),
      M_playing(false),
      M_synch(false),
      M_time(0),
      M_acted_time(-1),
      M_cycles(0),
      M_fullstate_warned(false),
      M_has_fullstate(false),
      M_pose_known(false) {}

int TestPlayer::run(const volatile std::sig_atomic_t & stop_requested) {
    std::string error;
    // connect runs only once the link is open, and either step fills error.
    if (!M_link.open(M_options.host(), M_options.port(), &error) || !connect(&error)) {
        std::cerr << "test_player: " << error << std::endl;
        return 1;
    }
    std::cerr << "test_player: " << M_options.team() << ' ' << M_unum << " on side " << M_side
              << ", role " << roleName(M_options.role()) << std::endl;
    placeOnce();
    const auto silence = std::chrono::duration<double>(M_options.silenceSeconds());
    Clock::time_point last_heard = Clock::now();
    std::string text;
    while (!stop_requested) {
        const PlayerLink::Wait wait = M_link.receive(POLL_SLICE_MSEC, &text);
        if (wait == PlayerLink::Wait::FAILED) {
            std::cerr << "test_player: the socket failed; leaving" << std::endl;
            return 1;
        }
        if (wait == PlayerLink::Wait::NOTHING) {
            // The silence counts from the last message received, and ending this way still returns
            // 0.
            if (Clock::now() - last_heard > silence) {
                note("no message for " + std::to_string(M_options.silenceSeconds()) + " s");
                return 0;
            }
            continue;
        }
        last_heard = Clock::now();
        // The cycle's messages arrive together: all are read before acting.
        do {
            handle(text);
        } while (M_link.receiveWaiting(&text));
        // M_acted_time keeps it to one command per cycle: a batch that does not raise M_time, such
        // as a lone hear, sends nothing. In synchronous mode commands wait for the think.
        if (!M_synch && M_time > M_acted_time) act();
    }
    // Only a stop request reaches the bye; silence and socket failure return earlier without one.
    M_link.send("(bye)");
    return 0;
}

bool TestPlayer::connect(std::string * error) {
    std::ostringstream init;
    // Example: team "t", version 19 and goalie give "(init t (version 19) (goalie))".
    init << "(init " << M_options.team() << " (version " << M_options.version() << ")"
         << (M_options.goalie() ? " (goalie))" : ")");
    if (!M_link.send(init.str())) {
        *error =
            "cannot send the init to " + M_options.host() + ":" + std::to_string(M_options.port());
        return false;
    }
    const Clock::time_point limit = Clock::now() + std::chrono::milliseconds(INIT_WAIT_MSEC);
    std::string text;
    while (Clock::now() < limit) {
        // The first message received inside the limit settles the outcome, whatever it is.
        if (M_link.receive(POLL_SLICE_MSEC, &text) == PlayerLink::Wait::MESSAGE) {
            return readInitAnswer(text, error);
        }
    }
    *error = "no answer to the init from " + M_options.host() + ":" +
             std::to_string(M_options.port()) + " within " + std::to_string(INIT_WAIT_MSEC / 1000) +
             " s";
    return false;
}

// "(init SIDE UNUM MODE)", from the port the player talks to from now on.
bool TestPlayer::readInitAnswer(const std::string & text, std::string * error) {
    TextCursor cursor(text);
    std::string side;
    std::string mode;
    if (!cursor.consume('(') || !cursor.consumeWord("init")) {
        *error = startsWith(text, "(error")
                     ? "the simulator refused the init: " + errorText(text)
                     : "unexpected answer to the init: " + text.substr(0, 80);
        return false;
    }
    // Side must be "l" or "r" and the uniform number at least 1.
    if (!cursor.readToken(&side) || (side != "l" && side != "r") || !cursor.readInt(&M_unum) ||
        M_unum < 1 || !cursor.readToken(&mode)) {
        *error = "malformed answer to the init: " + text.substr(0, 80);
        return false;
    }
    M_side = side[0];
    M_playing = !stopsPlay(mode);
    // The answer came from the port used from now on, so later sends go there.
    M_link.followLastSender();
    return true;
}

// The simulator takes a move in the team's own frame, where the right side
// attacks toward +x as the left does: the right side's is mirrored.
void TestPlayer::placeOnce() {
    if (!M_options.hasPlace()) return;
    // Example: place (-10, 5) on side r sends "(move 10 -5)".
    const double sign = M_side == 'r' ? -1.0 : 1.0;
    std::ostringstream move;
    move << "(move " << sign * M_options.place().x << ' ' << sign * M_options.place().y << ')';
    sendCommand(move.str());
}

void TestPlayer::handle(const std::string & text) {
    if (startsWith(text, "(think)")) {
        onThink();
    } else if (startsWith(text, "(sense_body ")) {
        onSenseBody(text);
    } else if (startsWith(text, "(see ")) {
        onSee(text);
    } else if (startsWith(text, "(fullstate ")) {
        onFullstate(text);
    } else if (startsWith(text, "(hear ")) {
        onHear(text);
    } else if (startsWith(text, "(change_player_type ")) {
        onTypeChange(text);
    } else if (startsWith(text, "(server_param ") || startsWith(text, "(player_type ")) {
        if (!M_types.read(text)) note("unreadable parameters: " + text.substr(0, 60));
        // Synchronous mode is read from the parameters' text. Once set it stays set.
        M_synch = M_synch || text.find("(synch_mode 1)") != std::string::npos;
    } else if (startsWith(text, "(error") || startsWith(text, "(warning")) {
        note("the simulator says " + text.substr(0, 80));
    }
}

void TestPlayer::onThink() {
    // A think also switches the player to synchronous mode, so run stops acting on its own. act
    // records the cycle, so run does not act again for it.
    M_synch = true;
    act();
    M_link.send("(done)");
}

void TestPlayer::onSenseBody(const std::string & text) {
    BodySense body;
    if (!SeeReader::readSenseBody(text, &body)) {
        note("unreadable sense_body");
        return;
    }
    M_body = body;
    // max keeps an older message from moving the cycle back.
    M_time = std::max(M_time, body.time);
    ++M_cycles;
    // Adding the neck turns the face-relative speed direction into a body-relative one: speed_dir
    // 10 with head_angle 30 gives 40.
    M_ball.moved(body.time, Vec2::polar(body.speed, body.speed_dir + body.head_angle));
    // The warning is printed once, and only for a full chaser.
    if (M_options.role() == Role::FULL_CHASER && !M_has_fullstate &&
        M_cycles >= NO_FULLSTATE_CYCLES && !M_fullstate_warned) {
        std::cerr << "test_player: no fullstate after " << NO_FULLSTATE_CYCLES
                  << " cycles; the full chaser stands still (start the simulator with "
                     "server::fullstate_l=true / server::fullstate_r=true)"
                  << std::endl;
        M_fullstate_warned = true;
    }
}

void TestPlayer::onSee(const std::string & text) {
    Sight sight;
    if (!SeeReader::readSee(text, &sight)) {
        note("unreadable see");
        return;
    }
    M_sight = sight;
    M_time = std::max(M_time, sight.time);
    // The neck comes from the latest sense_body, which arrives before the see in the cycle, so the
    // ball's direction becomes body-relative.
    const double neck = M_body.head_angle;
    if (sight.ball_seen) {
        M_ball.seen(sight.time, sight.ball_dist, sight.ball_dir + neck);
    } else {
        M_ball.missed(sight.time, neck);
    }
    // The pose is worked out again on every see and counts as unknown when locate fails.
    M_pose_known = Localizer::locate(sight.markers, &M_pose);
}

void TestPlayer::onFullstate(const std::string & text) {
    FullState full;
    // The reader is given the side and number so it can tell which entry is the player himself.
    if (!FullstateReader(M_side, M_unum).read(text, &full)) {
        note("unreadable fullstate");
        return;
    }
    M_full = full;
    M_has_fullstate = true;
    M_time = std::max(M_time, full.time);
    // A negative self_type leaves the current type unchanged.
    if (full.self_type >= 0) M_types.setOwnType(full.self_type);
    if (!full.play_mode.empty()) M_playing = !stopsPlay(full.play_mode);
}

// "(hear T referee TEXT)": the referee's play modes; players' words are
// passed over.
void TestPlayer::onHear(const std::string & text) {
    TextCursor cursor(text);
    int time = 0;
    std::string said;
    if (cursor.consume('(') && cursor.consumeWord("hear") && cursor.readInt(&time) &&
        cursor.consumeWord("referee") && cursor.readToken(&said)) {
        M_playing = !stopsPlay(said);
    }
}

// "(change_player_type UNUM TYPE)" for a team mate or himself; an opponent's
// change comes without the type.
void TestPlayer::onTypeChange(const std::string & text) {
    TextCursor cursor(text);
    int unum = 0;
    int type = 0;
    if (cursor.consume('(') && cursor.consumeWord("change_player_type") && cursor.readInt(&unum) &&
        cursor.readInt(&type) && unum == M_unum && type >= 0) {
        M_types.setOwnType(type);
        note("now of type " + std::to_string(type));
    }
}

void TestPlayer::act() {
    M_acted_time = M_time;
    const std::string command = decide();
    if (!command.empty()) sendCommand(command);
}

std::string TestPlayer::decide() {
    const Role role = M_options.role();
    // No command is sent while play is stopped or for a passive player.
    if (!M_playing || role == Role::PASSIVE) return "";
    // A full chaser without a fullstate of this cycle stands still.
    if (role == Role::FULL_CHASER && !fullstateFresh()) return "";
    // A kicker uses the fullstate when it is fresh and the ball memory otherwise. A see chaser
    // always uses the memory.
    const bool from_fullstate = role != Role::SEE_CHASER && fullstateFresh();
    const BallView ball = from_fullstate ? ballFromFullstate() : M_ball.view(M_time);
    if (role == Role::KICKER) {
        const std::string kick = decideKick(ball, from_fullstate);
        if (!kick.empty()) return kick;
    }
    // Example: a reach of 1.085 gives 1.035 from the fullstate and 0.868 from a see.
    const double reach = from_fullstate ? M_types.kickableArea() - FULL_REACH_MARGIN
                                        : M_types.kickableArea() * SEEN_REACH_SHARE;
    double turn = 0.0;
    const std::string command = M_chaser.chase(ball, reach, bodyMotion(from_fullstate), &turn);
    // Whatever turn the chosen command makes is passed on to the ball memory.
    M_ball.turned(turn);
    return command;
}

// A kick toward the target when the ball is surely in reach now, aimed from
// the fullstate or from the pose the last see gave.
std::string TestPlayer::decideKick(const BallView & ball, bool from_fullstate) {
    if (!ball.known || !ball.fresh) return "";
    const Vec2 & target = M_options.kickTo();
    if (from_fullstate) {
        if (ball.dist > M_types.kickableArea() - FULL_REACH_MARGIN) return "";
        // The kick direction is relative to the body. Ball at (0, 0), target (52.5, 0) and body 90
        // give 0 - 90 = -90.
        return M_chaser.kick((target - M_full.ball_pos).dirDeg() - M_full.self_body);
    }
    if (ball.dist > M_types.kickableArea() * SEEN_REACH_SHARE) return "";
    // Without a pose the ball still goes somewhere rather than staying at
    // the feet of a kicker that would only push it with his dashes.
    if (!M_pose_known) return M_chaser.kick(0.0);
    // The pose's face angle minus the neck gives the body angle.
    const double body = M_pose.face - M_body.head_angle;
    // ball.dir is body-relative, so adding the body angle gives the global direction from the
    // player to the ball.
    const Vec2 ball_pos = M_pose.pos + Vec2::polar(ball.dist, body + ball.dir);
    return M_chaser.kick((target - ball_pos).dirDeg() - body);
}

bool TestPlayer::fullstateFresh() const {
    // Fresh means from this very cycle; a fullstate from an earlier cycle does not count.
    return M_has_fullstate && M_full.self_known && M_full.ball_known && M_full.time == M_time;
}

BallView TestPlayer::ballFromFullstate() const {
    // Rotating by minus the body angle puts the ball in the body's frame. Self at (0, 0) with body
    // 90 and the ball at (0, 2) give (2, 0): dist 2, dir 0.
    const Vec2 relative = (M_full.ball_pos - M_full.self_pos).rotated(-M_full.self_body);
    BallView view;
    view.known = true;
    view.fresh = true;
    view.dist = relative.length();
    view.dir = relative.dirDeg();
    return view;
}

BodyMotion TestPlayer::bodyMotion(bool from_fullstate) const {
    BodyMotion motion;
    // The speed comes from the same source as the ball, so the two agree.
    motion.speed = from_fullstate ? M_full.self_vel.length() : M_body.speed;
    motion.inertia_moment = M_types.inertiaMoment();
    return motion;
}

void TestPlayer::sendCommand(const std::string & command) {
    if (!M_link.send(command)) note("cannot send " + command);
    note("sent " + command + " at " + std::to_string(M_time));
}

void TestPlayer::note(const std::string & line) const {
    if (M_options.verbose()) std::cerr << "test_player: " << line << std::endl;
}

}  // namespace test_player
