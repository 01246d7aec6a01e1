#include "vesk/world/player_type_set.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

#include "vesk/common/diagnostics.h"
#include "vesk/param/player_param.h"
#include "vesk/param/server_param.h"

namespace vesk {

namespace {

// Every id the simulator hands out is far below this.
const int MAX_INDEXED_ID = 64;

// Top speeds closer than this count as equal when choosing the stand-in.
const double SAME_SPEED_TOLERANCE = 0.01;

// A type that never comes within 0.01 of its top speed (-1) is the slowest
// to get there, not the quickest.
int cyclesRank(const PlayerType & t) {
    return t.cyclesToReachMaxSpeed() < 0 ? std::numeric_limits<int>::max()
                                         : t.cyclesToReachMaxSpeed();
}

}  // namespace

PlayerTypeSet & PlayerTypeSet::instance() {
    // Built on the first call, from the process's parameter sets.
    static PlayerTypeSet S_instance;
    return S_instance;
}

PlayerTypeSet::PlayerTypeSet() : PlayerTypeSet(ServerParam::i(), PlayerParam::i()) {}

PlayerTypeSet::PlayerTypeSet(const ServerParam & server, const PlayerParam & player)
    : M_server(&server), M_player(&player), M_dummy_type(server) {
    // The map starts empty here, so this goes through insert() and its type-count limit.
    resetDefaultType(server);
}

const PlayerType * PlayerTypeSet::get(int id) const {
    const PlayerType * type = find(id);
    if (type == nullptr) {
        Diagnostics::i().error() << "PlayerTypeSet: get : player type id error " << id << std::endl;
    }
    return type;
}

const PlayerType * PlayerTypeSet::find(int id) const {
    if (id == -1) return &M_dummy_type;
    // A null slot is a small id that has not been indexed; it falls through to the map search.
    if (0 <= id && id < static_cast<int>(M_by_id.size()) && M_by_id[id]) return M_by_id[id];

    std::map<int, PlayerType>::const_iterator it = M_player_type_map.find(id);
    return it == M_player_type_map.end() ? nullptr : &it->second;
}

void PlayerTypeSet::insert(const PlayerType & type) {
    // A negative type count is clamped to 0.
    const std::map<int, PlayerType>::size_type n_types =
        static_cast<std::map<int, PlayerType>::size_type>(std::max(M_player->playerTypes(), 0));
    if (M_player_type_map.size() >= n_types) {
        Diagnostics::i().error() << "player types over flow" << std::endl;
        return;
    }

    // map::insert leaves an entry already stored under the same id untouched, so a duplicate
    // neither replaces the stored type nor grows the map.
    M_player_type_map.insert(std::make_pair(type.id(), type));
    index(type.id());

    if (M_player_type_map.size() == n_types) createDummyType();
}

void PlayerTypeSet::clear() {
    M_player_type_map.clear();
    M_by_id.clear();
    resetDefaultType(*M_server);
}

void PlayerTypeSet::resetDefaultType(const ServerParam & param) {
    const PlayerType default_type(param);
    // The stored type 0 follows the server parameters too; a plain insert
    // would keep the one built from the previous parameters.
    std::map<int, PlayerType>::iterator it = M_player_type_map.find(default_type.id());
    if (it != M_player_type_map.end()) {
        it->second = default_type;
    } else {
        // If this insert completes the set, createDummyType() runs, but the next line replaces its
        // choice with the default type.
        insert(default_type);
    }
    M_dummy_type = default_type;
}

void PlayerTypeSet::index(int id) {
    if (id < 0 || id >= MAX_INDEXED_ID) return;
    std::map<int, PlayerType>::const_iterator it = M_player_type_map.find(id);
    if (it == M_player_type_map.end()) return;
    // Grows only as far as the id being indexed: indexing 5 into an empty vector gives six slots,
    // with 0..4 null.
    if (M_by_id.size() <= static_cast<std::size_t>(id)) M_by_id.resize(id + 1, nullptr);
    M_by_id[id] = &it->second;
}

void PlayerTypeSet::createDummyType() {
    for (std::map<int, PlayerType>::const_iterator it = M_player_type_map.begin();
         it != M_player_type_map.end(); ++it) {
        const PlayerType & t = it->second;
        if (t.playerSpeedMax() > M_dummy_type.playerSpeedMax()) {
            M_dummy_type = t;
        } else if (std::fabs(t.playerSpeedMax() - M_dummy_type.playerSpeedMax()) <
                       SAME_SPEED_TOLERANCE &&
                   cyclesRank(t) < cyclesRank(M_dummy_type)) {
            M_dummy_type = t;
        }
    }
}

std::ostream & PlayerTypeSet::print(std::ostream & os) const {
    os << "All Player Types:" << std::endl;
    for (std::map<int, PlayerType>::const_iterator it = M_player_type_map.begin();
         it != M_player_type_map.end(); ++it) {
        it->second.print(os);
    }
    return os;
}

}  // namespace vesk
