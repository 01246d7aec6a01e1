/*
 * Records heard reports through one template, store, which keeps a vector per kind plus the time
 * of that vector's batch. A report stamped with a different time empties the vector first, and a
 * report with the same time is appended. Each setter logs what it heard, builds its record from
 * its arguments and hands it to store. Only setIntercept reshapes its input: it routes teammates
 * and opponents to separate batches and lowers the cycle count.
 */
#include "vesk/world/audio_memory.h"

#include <algorithm>

#include "vesk/logging/logger.h"

namespace vesk {

namespace {

// Levels passed to dlog; setFreeMessage logs at both of them.
const int LOG_LEVEL = 4;
const int FREE_MESSAGE_LOG_LEVEL = 2;

// A report with a new time replaces the batch; one with the batch's time joins it.
template <typename Record>
void store(std::vector<Record> * records, GameTime * batch_time, const GameTime & current,
           const Record & record) {
    // Any difference starts a new batch, not only a later time, so a report stamped earlier than
    // the batch also replaces it.
    if (*batch_time != current) {
        records->clear();
    }
    // Nothing is deduplicated: two identical reports in one cycle give two records.
    records->push_back(record);
    *batch_time = current;
}

}  // namespace

// Only the ball's batch time is set here; every other time starts as a default-constructed
// GameTime.
AudioMemory::AudioMemory() : M_ball_time(-1, 0) {}

AudioMemory::~AudioMemory() {}

void AudioMemory::setBall(int sender, const Vector2D & pos, const Vector2D & vel,
                          const GameTime & current) {
    dlog.addText(LOG_LEVEL,
                 "audio_memory: set heard ball: sender=%d pos=(%.3f, %.3f) vel=(%.2f, %.2f)",
                 sender, pos.x, pos.y, vel.x, vel.y);
    store(&M_ball, &M_ball_time, current, Ball(sender, pos, vel));
}

void AudioMemory::setPass(int sender, int receiver, const Vector2D & pos,
                          const GameTime & current) {
    dlog.addText(LOG_LEVEL, "audio_memory: set heard pass: sender=%d receiver=%d, pos=(%.2f, %.2f)",
                 sender, receiver, pos.x, pos.y);
    store(&M_pass, &M_pass_time, current, Pass(sender, receiver, pos));
}

void AudioMemory::setIntercept(int sender, int unum, int cycle, const GameTime & current) {
    // A heard 5 is kept as 4, and a heard 0 or 1 as 0.
    const int stored_cycle = std::max(0, cycle - 1);
    // Teammate and opponent intercepts keep separate batches, so a report about one never clears
    // the other. For example, unum 14 is kept as opponent 3, while 11 and below are kept as heard.
    if (unum > 11) {
        dlog.addText(LOG_LEVEL,
                     "audio_memory: set heard opponent intercept: sender=%d unum=%d cycle=%d",
                     sender, unum, cycle);
        store(&M_opp_intercept, &M_opp_intercept_time, current,
              OppIntercept(sender, unum - 11, stored_cycle));
    } else {
        dlog.addText(LOG_LEVEL,
                     "audio_memory: set heard teammate intercept: sender=%d unum=%d cycle=%d",
                     sender, unum, cycle);
        store(&M_our_intercept, &M_our_intercept_time, current,
              OurIntercept(sender, unum, stored_cycle));
    }
}

void AudioMemory::setOpponentGoalie(int sender, const Vector2D & pos, const AngleDeg & body,
                                    const GameTime & current) {
    dlog.addText(LOG_LEVEL, "audio_memory: set heard goalie: sender=%d pos=(%.2f, %.2f) body=%.1f",
                 sender, pos.x, pos.y, body.degree());
    store(&M_goalie, &M_goalie_time, current, Goalie(sender, pos, body));
}

void AudioMemory::setPlayer(int sender, int unum, const Vector2D & pos, const AngleDeg & body,
                            const double & value, const GameTime & current) {
    dlog.addText(LOG_LEVEL,
                 "audio_memory: set heard player. sender=%d unum=%d pos=(%.2f, %.2f) body=%.1f",
                 sender, unum, pos.x, pos.y, body.degree());
    // The unum is stored as given, without the split that setIntercept makes.
    store(&M_player, &M_player_time, current, Player(sender, unum, pos, body, value));
}

void AudioMemory::setOffsideLine(int sender, const double & x, const GameTime & current) {
    dlog.addText(LOG_LEVEL, "audio_memory: set heard offside line. sender=%d x=%.1f", sender, x);
    store(&M_offside_line, &M_offside_line_time, current, OffsideLine(sender, x));
}

void AudioMemory::setDefenseLine(int sender, const double & x, const GameTime & current) {
    dlog.addText(LOG_LEVEL, "audio_memory: set heard defense line. sender=%d x=%.1f", sender, x);
    store(&M_defense_line, &M_defense_line_time, current, DefenseLine(sender, x));
}

void AudioMemory::setWaitRequest(int sender, const GameTime & current) {
    dlog.addText(LOG_LEVEL, "audio_memory: set heard wait request. sender=%d", sender);
    store(&M_wait_request, &M_wait_request_time, current, WaitRequest(sender));
}

void AudioMemory::setPassRequest(int sender, const Vector2D & pos, const GameTime & current) {
    dlog.addText(LOG_LEVEL, "audio_memory: set heard pass request. sender=%d pos=(%.1f %.1f)",
                 sender, pos.x, pos.y);
    store(&M_pass_request, &M_pass_request_time, current, PassRequest(sender, pos));
}

void AudioMemory::setStamina(int sender, const double & rate, const GameTime & current) {
    dlog.addText(LOG_LEVEL, "audio_memory: set heard stamina. sender=%d rate=%.3f", sender, rate);
    store(&M_stamina, &M_stamina_time, current, Stamina(sender, rate));
}

void AudioMemory::setRecovery(int sender, const double & rate, const GameTime & current) {
    dlog.addText(LOG_LEVEL, "audio_memory: set heard recovery. sender=%d rate=%.3f", sender, rate);
    store(&M_recovery, &M_recovery_time, current, Recovery(sender, rate));
}

void AudioMemory::setDribbleTarget(int sender, const Vector2D & target, int count,
                                   const GameTime & current) {
    dlog.addText(LOG_LEVEL,
                 "audio_memory: set heard dribble target. sender=%d target=(%.1f %.1f) count=%d",
                 sender, target.x, target.y, count);
    store(&M_dribble, &M_dribble_time, current, Dribble(sender, target, count));
}

void AudioMemory::setFreeMessage(int sender, const std::string & message,
                                 const GameTime & current) {
    // This first entry logs only the message length, at its own level; the full text follows at
    // LOG_LEVEL.
    dlog.addText(FREE_MESSAGE_LOG_LEVEL, "FreeMessageParser::parse() success! length=%d",
                 static_cast<int>(message.length()));
    dlog.addText(LOG_LEVEL, "audio_memory: set heard free message. sender=%d message=[%s]", sender,
                 message.c_str());
    store(&M_free_message, &M_free_message_time, current, FreeMessage(sender, message));
}

}  // namespace vesk
