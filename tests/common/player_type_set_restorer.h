#ifndef VESK_TESTS_COMMON_PLAYER_TYPE_SET_RESTORER_H
#define VESK_TESTS_COMMON_PLAYER_TYPE_SET_RESTORER_H

#include <map>

#include "vesk/world/player_type.h"
#include "vesk/world/player_type_set.h"

namespace vesk {
namespace test_support {

// Tests that store player types in the process-wide set hold one of these,
// so that the set is as it was for the tests that follow.
class PlayerTypeSetRestorer {
  public:
    PlayerTypeSetRestorer() : M_types(PlayerTypeSet::i().playerTypeMap()) {}
    ~PlayerTypeSetRestorer() {
        PlayerTypeSet & set = PlayerTypeSet::instance();
        set.clear();
        for (const auto & entry : M_types) {
            if (set.find(entry.first) == nullptr) {
                set.insert(entry.second);
            }
        }
    }
    PlayerTypeSetRestorer(const PlayerTypeSetRestorer &) = delete;
    PlayerTypeSetRestorer & operator=(const PlayerTypeSetRestorer &) = delete;

  private:
    const std::map<int, PlayerType> M_types;
};

}  // namespace test_support
}  // namespace vesk

#endif
