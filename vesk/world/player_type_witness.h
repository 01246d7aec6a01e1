#ifndef VESK_WORLD_PLAYER_TYPE_WITNESS_H
#define VESK_WORLD_PLAYER_TYPE_WITNESS_H

namespace vesk {

// Whoever judges the types of the players of one side from their motion, as
// the world model shows it. The world model tells it where to look afresh and
// takes its conclusions; it knows nothing of how they are drawn. Uniform
// numbers are 1..11.
class PlayerTypeWitness {
  public:
    virtual ~PlayerTypeWitness() = default;

    // Looks at the world model's current state, once per time stamp.
    virtual void update() = 0;
    // The type concluded for player unum, -1 while none is.
    virtual int heteroID(int unum) const = 0;
    // Starts a search for a type nobody told.
    virtual void reset(int unum) = 0;
    // Starts a check of a type the world model knows.
    virtual void watch(int unum) = 0;
    // Whether the look at player unum is such a check.
    virtual bool watching(int unum) const = 0;
};

}  // namespace vesk

#endif
