/*
 * Keeps the ball size from "(server_param ...)" and each type's body values from "(player_type
 * ...)", and from them gives the kick reach and inertia of the player's current type. It falls
 * back to fixed defaults when a value is missing. read picks a parser by the message's prefix, and
 * both parsers hand their lambdas to readPairs. readPairs walks the "(name number)" groups and
 * steps over each group whole, whatever it holds.
 */
#include "tools/test_player/player_types.h"

#include "tools/test_player/text_cursor.h"

namespace test_player {

namespace {

// The simulator has 18 types; a few more leave room without letting a
// hostile message fill the table.
const int MAX_TYPES = 64;
// Caps the groups read before the closing ')': a message with more fails instead of being walked
// to its end.
const int MAX_PAIRS = 512;

// Calls take(name, value) for each "(name number)" pair up to the closing
// ')'; pairs with other values are passed over.
template <class Take>
bool readPairs(TextCursor & cursor, Take take) {
    std::string name;
    for (int i = 0; i < MAX_PAIRS; ++i) {
        if (cursor.consume(')')) return true;
        // The pair is tried on a copy, so a group of another shape leaves the real cursor where it
        // was, and skipGroup below takes the group whole either way.
        TextCursor probe = cursor;
        double value = 0.0;
        if (probe.consume('(') && probe.readToken(&name) && probe.readNumber(&value) &&
            probe.consume(')')) {
            take(name, value);
        }
        // A bare word or an unbalanced group between the pairs fails the whole message.
        if (!cursor.skipGroup()) return false;
    }
    return false;
}

}  // namespace

PlayerTypes::PlayerTypes() : M_ball_size(-1.0), M_own_type(0) {}

bool PlayerTypes::read(const std::string & text) {
    if (startsWith(text, "(server_param ")) return readServerParam(text);
    if (startsWith(text, "(player_type ")) return readPlayerType(text);
    return false;
}

bool PlayerTypes::readServerParam(const std::string & text) {
    TextCursor cursor(text);
    cursor.consume('(');
    cursor.consumeWord("server_param");
    // Only a positive ball_size replaces the stored one, so a server_param without it keeps the
    // earlier value.
    double ball_size = -1.0;
    if (!readPairs(cursor, [&](const std::string & name, double value) {
            if (name == "ball_size") ball_size = value;
        })) {
        return false;
    }
    if (ball_size > 0.0) M_ball_size = ball_size;
    return true;
}

bool PlayerTypes::readPlayerType(const std::string & text) {
    TextCursor cursor(text);
    cursor.consume('(');
    cursor.consumeWord("player_type");
    int id = -1;
    Type type;
    if (!readPairs(cursor, [&](const std::string & name, double value) {
            // The number is cut to an int: "(id 3)" gives type 3.
            if (name == "id") id = static_cast<int>(value);
            if (name == "player_size") type.player_size = value;
            if (name == "kickable_margin") type.kickable_margin = value;
            if (name == "inertia_moment") type.inertia_moment = value;
        })) {
        return false;
    }
    // A message without an id keeps -1 and is refused, as is an id outside 0..63. A repeated id
    // overwrites the earlier entry.
    if (id < 0 || id >= MAX_TYPES) return false;
    M_types[id] = type;
    return true;
}

double PlayerTypes::kickableArea() const {
    const auto found = M_types.find(M_own_type);
    // Example: player_size 0.3, kickable_margin 0.7 and ball_size 0.085 give 1.085. If any of the
    // three is unknown or not positive, the default is used.
    if (found == M_types.end() || M_ball_size <= 0.0 || found->second.player_size <= 0.0 ||
        found->second.kickable_margin <= 0.0) {
        return DEFAULT_KICKABLE_AREA;
    }
    return found->second.player_size + found->second.kickable_margin + M_ball_size;
}

double PlayerTypes::inertiaMoment() const {
    const auto found = M_types.find(M_own_type);
    // An inertia of exactly 0 is kept; only a negative value means unknown.
    if (found == M_types.end() || found->second.inertia_moment < 0.0) {
        return DEFAULT_INERTIA_MOMENT;
    }
    return found->second.inertia_moment;
}

}  // namespace test_player
