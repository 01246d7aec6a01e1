#ifndef VESK_WORLD_MAP_HOLDER_H
#define VESK_WORLD_MAP_HOLDER_H

#include <map>
#include <string>

#include "vesk/world/game_mode.h"

namespace vesk {

// The referee table: referee text to (kind, side). Built once on first use,
// only read afterwards. Goal texts are not in it; GameMode::parse reads them.
class MapHolder {
  public:
    typedef std::map<std::string, GameMode::Pair> Map;

    static const MapHolder & instance();

    const Map & get() const { return M_map; }

  private:
    MapHolder();
    MapHolder(const MapHolder &) = delete;
    MapHolder & operator=(const MapHolder &) = delete;

    Map M_map;
};

}  // namespace vesk

#endif
