/*
 * Keeps the referee's stopping decisions in a fixed ring of CAPACITY slots. add() writes after the
 * newest one and, once the ring is full, overwrites the oldest and advances M_first. firstAfter()
 * walks from oldest to newest, so the earliest match is returned.
 */
#include "vesk/world/referee_decisions.h"

namespace vesk {

namespace {

const char * const DROP_BALL = "drop_ball";

bool isAfter(const GameTime & t, const GameTime & than) {
    // Within one cycle the stopped count decides: (10,3) is after (10,2), and (9,50) is not after
    // (10,0).
    return t.cycle() > than.cycle() || (t.cycle() == than.cycle() && t.stopped() > than.stopped());
}

}  // namespace

RefereeDecisions::RefereeDecisions() : M_first(0), M_size(0) {}

void RefereeDecisions::add(const std::string & text, const GameMode & mode) {
    const bool drop_ball = text == DROP_BALL;
    // A drop ball is kept even though its mode is PlayOn.
    if (mode.type() == GameMode::PlayOn && !drop_ball) {
        return;
    }
    // When the ring is full the oldest slot is reused: with 16 kept and M_first at 3, the decision
    // goes to slot 3 and M_first becomes 4.
    Decision & slot =
        M_size < CAPACITY ? M_decisions[(M_first + M_size) % CAPACITY] : M_decisions[M_first];
    slot.time = mode.time();
    slot.type = mode.type();
    slot.side = mode.side();
    slot.drop_ball = drop_ball;
    if (M_size < CAPACITY) {
        ++M_size;
    } else {
        M_first = (M_first + 1) % CAPACITY;
    }
}

const RefereeDecisions::Decision * RefereeDecisions::firstAfter(const GameTime & time) const {
    for (int i = 0; i < M_size; ++i) {
        const Decision & decision = M_decisions[(M_first + i) % CAPACITY];
        if (isAfter(decision.time, time)) {
            return &decision;
        }
    }
    return nullptr;
}

}  // namespace vesk
