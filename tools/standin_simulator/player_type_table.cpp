/*
 * Builds the per-type figures the motion model uses from recorded parameter messages. It accepts
 * either the named or the positional player_type form, and falls back to the recorded named form
 * when no message yields a type. Ball decay and size always come from the named server parameters,
 * and every kickable area is derived from that ball size. Types are numbered by the order of their
 * messages.
 */
#include "tools/standin_simulator/player_type_table.h"

#include <sstream>

#include "tools/standin_simulator/recorded_messages.h"

namespace standin {

namespace {

const std::string HEAD = "(player_type ";

// The positional form's values after the id, in their order.
enum PositionalIndex {
    // Index 0 is the first value after the id. POS_COUNT values are read, and those at indices 1,
    // 3 and 4 are skipped.
    POS_SPEED_MAX = 0,
    POS_DECAY = 2,
    POS_SIZE = 5,
    POS_KICKABLE_MARGIN = 6,
    POS_COUNT = 7,
};

}  // namespace

PlayerTypeTable::PlayerTypeTable() : PlayerTypeTable(RecordedMessages::namedForm()) {}

PlayerTypeTable::PlayerTypeTable(const std::vector<std::string> & messages) {
    // Entry 0 of the named recording is the server_param message, and its values are used even
    // when messages holds the positional form.
    const std::string & server = RecordedMessages::namedForm().at(0);
    M_ball_decay = RecordedMessages::value(server, "ball_decay", 0.94);
    M_ball_size = RecordedMessages::value(server, "ball_size", 0.085);
    for (const std::string & msg : messages) {
        if (msg.compare(0, HEAD.size(), HEAD) == 0) {
            add(msg);
        }
    }
    // With no usable type message, the table is rebuilt from the named form, so type(id) always
    // has an entry 0 to fall back to.
    if (M_types.empty()) {
        *this = PlayerTypeTable();
    }
}

void PlayerTypeTable::add(const std::string & message) {
    Type t;
    // A '(' right after the head marks the named form. Values missing from a named message take
    // the fallbacks, so such a message is never dropped.
    if (message.compare(HEAD.size(), 1, "(") == 0) {
        t.speed_max = RecordedMessages::value(message, "player_speed_max", 1.05);
        t.decay = RecordedMessages::value(message, "player_decay", 0.4);
        t.size = RecordedMessages::value(message, "player_size", 0.3);
        // For type 0 of the named form: 0.085 + 0.3 + 0.7 = 1.085.
        t.kickable_area =
            M_ball_size + t.size + RecordedMessages::value(message, "kickable_margin", 0.7);
        M_types.push_back(t);
        return;
    }
    std::istringstream is(message.substr(HEAD.size()));
    int id = 0;
    double v[POS_COUNT];
    is >> id;
    for (double & x : v) {
        is >> x;
    }
    // A message with fewer than eight numbers after the head fails the stream and adds no type.
    if (!is) {
        return;
    }
    t.speed_max = v[POS_SPEED_MAX];
    t.decay = v[POS_DECAY];
    t.size = v[POS_SIZE];
    t.kickable_area = M_ball_size + v[POS_SIZE] + v[POS_KICKABLE_MARGIN];
    M_types.push_back(t);
}

// Out-of-range ids, negative ones included, fall back to type 0.
const PlayerTypeTable::Type & PlayerTypeTable::type(int id) const {
    return id >= 0 && id < size() ? M_types[id] : M_types.at(0);
}

}  // namespace standin
