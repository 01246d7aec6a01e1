#ifndef VESK_STANDIN_SIMULATOR_CHASER_LIST_H
#define VESK_STANDIN_SIMULATOR_CHASER_LIST_H

#include <string>
#include <vector>

namespace standin {

// The players that run to the ball, written "l1,r2": a side letter and a
// uniform number per entry. Left player 1 alone unless told otherwise.
class ChaserList {
  public:
    ChaserList();

    // False, with the list unchanged, on anything but a comma-separated list
    // of l<n> or r<n> with n in 1..11. "none" names nobody.
    bool parse(const std::string & text);
    bool contains(bool left, int unum) const;

  private:
    struct Entry {
        bool left;
        int unum;
    };
    std::vector<Entry> M_entries;
};

}  // namespace standin

#endif
