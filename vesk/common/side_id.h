#ifndef VESK_COMMON_SIDE_ID_H
#define VESK_COMMON_SIDE_ID_H

namespace vesk {

// A team's side of the pitch; a trainer belongs to neither.
enum SideID {
    LEFT = 1,
    NEUTRAL = 0,
    RIGHT = -1,
};

}  // namespace vesk

#endif
