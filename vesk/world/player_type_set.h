#ifndef VESK_WORLD_PLAYER_TYPE_SET_H
#define VESK_WORLD_PLAYER_TYPE_SET_H

#include <iosfwd>
#include <map>
#include <vector>

#include "vesk/world/player_type.h"

namespace vesk {

class PlayerParam;
class ServerParam;

// The known player types by id, together with the type handed out for a
// player whose type is not known (id -1): the default type, and once every
// type has arrived the fastest of them. The program uses the one instance(),
// which follows the process's parameter sets; a set built on given
// parameter sets follows those.
class PlayerTypeSet {
  public:
    static PlayerTypeSet & instance();
    static const PlayerTypeSet & i() { return instance(); }

    // Follows ServerParam::i() and PlayerParam::i().
    PlayerTypeSet();
    // Holds the default type of server under id 0; server's default type
    // and player's type count bound what clear() and insert() do. Both must
    // outlive the set.
    PlayerTypeSet(const ServerParam & server, const PlayerParam & player);

    PlayerTypeSet(const PlayerTypeSet &) = delete;
    PlayerTypeSet & operator=(const PlayerTypeSet &) = delete;

    // The type stored under id, the stand-in type for -1, null otherwise.
    const PlayerType * get(int id) const;
    // The same without a word for an id not stored: for going through the
    // ids a simulator may have, which sends no types at all below protocol 7.
    const PlayerType * find(int id) const;

    // Stores a copy unless the set is full or the id is taken; completing
    // the set chooses the stand-in type.
    void insert(const PlayerType & type);

    // Forgets every stored type: the set is as new again, holding the
    // default type of its ServerParam as it is now.
    void clear();

    // Makes the default type of param the type 0 and the stand-in.
    void resetDefaultType(const ServerParam & param);

    // Chooses the stand-in: the fastest stored type, of nearly equally fast
    // ones the quickest to reach its top speed.
    void createDummyType();

    const std::map<int, PlayerType> & playerTypeMap() const { return M_player_type_map; }

    std::ostream & print(std::ostream & os) const;

  private:
    // Makes the stored type of a small id reachable without a map search.
    void index(int id);

    const ServerParam * M_server;
    const PlayerParam * M_player;
    std::map<int, PlayerType> M_player_type_map;
    PlayerType M_dummy_type;
    // The map's elements by id, for ids below MAX_INDEXED_ID; map elements
    // stay where they are, so the pointers stay valid.
    std::vector<const PlayerType *> M_by_id;
};

}  // namespace vesk

#endif
