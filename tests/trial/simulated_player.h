#ifndef VESK_TESTS_TRIAL_SIMULATED_PLAYER_H
#define VESK_TESTS_TRIAL_SIMULATED_PLAYER_H

#include <cmath>
#include <cstdint>
#include <random>

namespace vesk {

// A player whose reach probability is a plain logistic with a known
// threshold and slope, scaled by a ceiling (no floor): his chance at the
// slowest balls. A threshold far beyond any speed makes him flat at the
// ceiling. Uniform draws are made from the raw engine output so that a seed
// gives the same outcomes with every standard library.
class SimulatedPlayer {
  public:
    SimulatedPlayer(double threshold, double slope, std::uint32_t seed, double ceiling = 1.0)
        : M_threshold(threshold), M_slope(slope), M_ceiling(ceiling), M_engine(seed) {}

    // A player who reaches with the same chance at every speed.
    static SimulatedPlayer flat(double chance, std::uint32_t seed) {
        return SimulatedPlayer(1.0e9, 1.0, seed, chance);
    }

    double chance(double speed) const {
        return M_ceiling / (1.0 + std::exp(M_slope * (speed - M_threshold)));
    }

    bool reaches(double speed) { return uniform() < chance(speed); }

    double uniform() { return (M_engine() >> 11) * (1.0 / 9007199254740992.0); }

  private:
    double M_threshold;
    double M_slope;
    double M_ceiling;
    std::mt19937_64 M_engine;
};

}  // namespace vesk

#endif
