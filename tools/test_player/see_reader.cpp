/*
 * Parses the see and sense_body messages with a TextCursor. Each parse fills a local struct and
 * copies it out only on success, so a broken message changes nothing. readSee reads "((name)
 * values)" objects one by one and keeps the ball and the flags and goals. readSenseBody takes
 * speed and head_angle from their groups and steps over every other group whole.
 */
#include "tools/test_player/see_reader.h"

#include "tools/test_player/text_cursor.h"

namespace test_player {

namespace {

const std::size_t MAX_NAME_TOKENS = 8;
const std::size_t MAX_VALUES = 8;

// "(name tokens)" into one string; quotes of team names stay.
bool readName(TextCursor & cursor, std::string * name) {
    if (!cursor.consume('(')) return false;
    std::string token;
    name->clear();
    // After eight tokens the loop stops in front of the ninth, so the ')' below is not found and
    // the name fails.
    for (std::size_t i = 0; i < MAX_NAME_TOKENS && cursor.readToken(&token); ++i) {
        if (!name->empty()) *name += ' ';
        *name += token;
    }
    return !name->empty() && cursor.consume(')');
}

// "((name) v1 v2 ...)"; the values that are numbers, up to the ')'. Trailing
// words (a tackle's "t") are passed over.
bool readObject(TextCursor & cursor, std::string * name, std::vector<double> * values) {
    if (!cursor.consume('(') || !readName(cursor, name)) return false;
    values->clear();
    std::string token;
    for (std::size_t i = 0; i < MAX_VALUES && !cursor.consume(')'); ++i) {
        double value = 0.0;
        // A token that is no number is passed over. Failing both means a '(' or the end, and that
        // breaks the object.
        if (cursor.readNumber(&value)) {
            values->push_back(value);
        } else if (!cursor.readToken(&token)) {
            return false;
        }
    }
    return true;
}

void addObject(const std::string & name, const std::vector<double> & values, Sight * sight) {
    // Objects with fewer than two numbers are dropped, since both a distance and a direction are
    // needed.
    if (values.size() < 2) return;
    // A capital B is the ball felt close behind, out of the view cone.
    if (name == "b" || name == "B") {
        sight->ball_seen = true;
        sight->ball_dist = values[0];
        sight->ball_dir = values[1];
    } else if (name[0] == 'f' || name[0] == 'g') {
        sight->markers.push_back(SeenObject{name, values[0], values[1]});
    }
}

bool readSenseGroup(TextCursor & cursor, BodySense * body) {
    // The group is probed on a copy. Whether or not it is speed or head_angle, the real cursor
    // then skips it whole, so extra values in it do no harm.
    TextCursor probe = cursor;
    if (probe.consume('(') && probe.consumeWord("speed")) {
        if (!probe.readNumber(&body->speed) || !probe.readNumber(&body->speed_dir)) return false;
    } else if (probe.consume('(') && probe.consumeWord("head_angle")) {
        if (!probe.readNumber(&body->head_angle)) return false;
    }
    return cursor.skipGroup();
}

}  // namespace

bool SeeReader::readSee(const std::string & text, Sight * sight) {
    TextCursor cursor(text);
    Sight read;
    if (!cursor.consume('(') || !cursor.consumeWord("see") || !cursor.readInt(&read.time)) {
        return false;
    }
    std::string name;
    std::vector<double> values;
    while (!cursor.consume(')')) {
        // Only kept markers count toward MAX_OBJECTS; the ball and ignored objects do not.
        if (read.markers.size() >= MAX_OBJECTS || !readObject(cursor, &name, &values)) {
            return false;
        }
        addObject(name, values, &read);
    }
    *sight = read;
    return true;
}

bool SeeReader::readSenseBody(const std::string & text, BodySense * body) {
    TextCursor cursor(text);
    BodySense read;
    if (!cursor.consume('(') || !cursor.consumeWord("sense_body") || !cursor.readInt(&read.time)) {
        return false;
    }
    std::size_t groups = 0;
    while (!cursor.consume(')')) {
        // Every group counts toward the cap, known or not.
        if (++groups > MAX_OBJECTS || !readSenseGroup(cursor, &read)) return false;
    }
    *body = read;
    return true;
}

}  // namespace test_player
