#ifndef VESK_COMMON_GAME_TIME_H
#define VESK_COMMON_GAME_TIME_H

#include <ostream>

namespace vesk {

// The simulator's time stamp. While the play mode stops the clock, the
// stopped count numbers the decisions taken within one cycle.
class GameTime {
  public:
    GameTime() : M_cycle(0), M_stopped(0) {}
    GameTime(long cycle, long stopped) : M_cycle(cycle), M_stopped(stopped) {}

    long cycle() const { return M_cycle; }
    long stopped() const { return M_stopped; }

    GameTime & assign(long cycle, long stopped) {
        M_cycle = cycle;
        M_stopped = stopped;
        return *this;
    }

    bool operator==(const GameTime & other) const {
        return M_cycle == other.M_cycle && M_stopped == other.M_stopped;
    }
    bool operator!=(const GameTime & other) const { return !(*this == other); }

  private:
    long M_cycle;
    long M_stopped;
};

inline std::ostream & operator<<(std::ostream & os, const GameTime & t) {
    return os << '[' << t.cycle() << ", " << t.stopped() << ']';
}

}  // namespace vesk

#endif
