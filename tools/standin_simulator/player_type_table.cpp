#include "tools/standin_simulator/player_type_table.h"

#include <string>

#include "tools/standin_simulator/recorded_messages.h"

namespace standin {

PlayerTypeTable::PlayerTypeTable() {
    const std::vector<std::string> & messages = RecordedMessages::namedForm();
    const std::string & server = messages.at(0);
    M_ball_decay = RecordedMessages::value(server, "ball_decay", 0.94);
    const double ball_size = RecordedMessages::value(server, "ball_size", 0.085);
    for (const std::string & msg : messages) {
        if (msg.compare(0, 13, "(player_type ") != 0) {
            continue;
        }
        Type t;
        t.speed_max = RecordedMessages::value(msg, "player_speed_max", 1.05);
        t.decay = RecordedMessages::value(msg, "player_decay", 0.4);
        t.kickable_area = ball_size + RecordedMessages::value(msg, "player_size", 0.3) +
                          RecordedMessages::value(msg, "kickable_margin", 0.7);
        M_types.push_back(t);
    }
}

const PlayerTypeTable::Type & PlayerTypeTable::type(int id) const {
    return id >= 0 && id < size() ? M_types[id] : M_types.at(0);
}

}  // namespace standin
