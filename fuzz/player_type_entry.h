/*
 * Turns every input line into a PlayerType, once for each of protocol versions 9.4 and 7.0, calls
 * each query of the type on it and inserts it into one PlayerTypeSet. Parameters are restored to
 * their defaults first, because each type is built against ServerParam::i(). The checks keep the
 * dash table within DASH_TABLE_SIZE and the set within the player_types count.
 */
#ifndef VESK_FUZZ_PLAYER_TYPE_ENTRY_H
#define VESK_FUZZ_PLAYER_TYPE_ENTRY_H

#include <sstream>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/param_message_entry.h"
#include "vesk/geometry/angle_deg.h"
#include "vesk/geometry/vector_2d.h"
#include "vesk/param/player_param.h"
#include "vesk/param/server_param.h"
#include "vesk/world/player_type.h"
#include "vesk/world/player_type_set.h"

namespace vesk {
namespace fuzz {

// Everything a type offers, on the values a message gave it.
inline void usePlayerType(const PlayerType & type) {
    const ServerParam & param = ServerParam::i();
    const std::vector<double> & table = type.dashDistanceTable();
    VESK_FUZZ_CHECK(!table.empty());
    VESK_FUZZ_CHECK(table.size() <= static_cast<size_t>(PlayerType::DASH_TABLE_SIZE));
    type.cyclesToReachDistance(10.0);
    type.cyclesToReachDistance(1000.0);
    type.cyclesToReachMaxSpeed(100.0);
    type.cyclesToReachMaxSpeed(0.0);
    type.kickRate(param, 0.5, 30.0);
    type.getDashPowerToKeepMaxSpeed(param, type.effortMax());
    double stamina = param.staminaMax();
    double effort = type.effortMax();
    double recovery = 1.0;
    // stamina, effort and recovery go through the dash prediction by pointer, and the values it
    // leaves feed the wait and saving calls that follow.
    type.predictStaminaAfterDashes(param, 100.0, 20, &stamina, &effort, &recovery);
    type.predictStaminaAfterWait(param, 5, &stamina, &effort, recovery);
    type.getMaxDashCyclesSavingStamina(param, -50.0, stamina, recovery);
    Vector2D accel(1.0, 0.5);
    type.normalizeAccel(Vector2D(0.8, -0.2), &accel);
    double accel_mag = 1.0;
    type.normalizeAccel(Vector2D(0.8, -0.2), AngleDeg(45.0), &accel_mag);
    std::ostringstream out;
    type.print(out);
    out << type.toStr();
}

// Every line of the input is one player_type message, read in the named and
// the positional form into a set of its own.
inline void playerType(const uint8_t * data, size_t size) {
    restoreParamDefaults();
    PlayerTypeSet set;
    const double versions[] = {9.4, 7.0};
    for (const std::string & msg : splitLines(data, size, 20)) {
        for (double version : versions) {
            const PlayerType type(ServerParam::i(), msg.c_str(), version);
            usePlayerType(type);
            set.insert(type);
            // std::max still allows one entry when player_types reads zero or less.
            VESK_FUZZ_CHECK(set.playerTypeMap().size() <=
                            static_cast<size_t>(std::max(1, PlayerParam::i().playerTypes())));
        }
    }
    // Whatever the input, including one that inserted no type, get(-1) must still yield a type.
    const PlayerType * stand_in = set.get(-1);
    VESK_FUZZ_CHECK(stand_in != nullptr);
    usePlayerType(*stand_in);
    std::ostringstream out;
    set.print(out);
}

}  // namespace fuzz
}  // namespace vesk

#endif
