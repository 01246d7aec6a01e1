#ifndef VESK_WORLD_REFEREE_DECISIONS_H
#define VESK_WORLD_REFEREE_DECISIONS_H

#include <string>

#include "vesk/common/game_time.h"
#include "vesk/common/side_id.h"
#include "vesk/world/game_mode.h"

namespace vesk {

// The referee's recent decisions that stopped play, each stamped with the
// time it was heard. The play mode in force cannot tell that play stopped
// when play_on follows within the same step, as it does after the
// simulator's drop ball (which the play mode counts as play on anyway), so
// whoever must know asks here. The last CAPACITY decisions are kept, oldest
// first; nothing is allocated.
class RefereeDecisions {
  public:
    static constexpr int CAPACITY = 16;

    struct Decision {
        GameTime time;
        GameMode::Type type = GameMode::MaxMode;
        SideID side = NEUTRAL;
        bool drop_ball = false;  // the text was drop_ball (type PlayOn)
    };

    RefereeDecisions();

    // Keeps the decision `text` that set `mode` when it stopped play: every
    // mode but play_on, and the drop ball.
    void add(const std::string & text, const GameMode & mode);
    // The first decision kept that was heard strictly after `time` (by cycle,
    // then by the stopped count); null when there is none.
    const Decision * firstAfter(const GameTime & time) const;
    int size() const { return M_size; }

  private:
    Decision M_decisions[CAPACITY];
    int M_first;  // the oldest decision's slot
    int M_size;
};

}  // namespace vesk

#endif
