#ifndef VESK_PARAM_BOOL_SWITCH_H
#define VESK_PARAM_BOOL_SWITCH_H

#include <cassert>

namespace vesk {

// Marks a bool variable as a switch when registering it: a switch needs no
// value on the command line, while a plain bool * registers an entry that
// does.
class BoolSwitch {
  public:
    explicit BoolSwitch(bool * ptr) : M_ptr(ptr) { assert(ptr); }

    bool * ptr() const { return M_ptr; }

  private:
    bool * M_ptr;
};

}  // namespace vesk

#endif
