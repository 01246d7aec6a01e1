#include "tools/test_player/fullstate_reader.h"

#include <vector>

#include "tools/test_player/text_cursor.h"

namespace test_player {

namespace {

const int MAX_PLAYER_TOKENS = 6;
const int PLAYER_VALUES = 6;  // x y vx vy body neck

bool readNumbers(TextCursor & cursor, int count, double * values) {
    for (int i = 0; i < count; ++i) {
        if (!cursor.readNumber(&values[i])) return false;
    }
    return true;
}

// "(b) x y vx vy)", after the opening '(' of the object.
bool readBall(TextCursor & cursor, FullState * state) {
    double values[4];
    if (!cursor.consume(')') || !readNumbers(cursor, 4, values) || !cursor.consume(')')) {
        return false;
    }
    state->ball_known = true;
    state->ball_pos = Vec2(values[0], values[1]);
    state->ball_vel = Vec2(values[2], values[3]);
    return true;
}

// The rest of an object after its values: sub-groups up to the ')'.
bool skipToClose(TextCursor & cursor) {
    for (int i = 0; i < FullstateReader::MAX_GROUPS; ++i) {
        if (cursor.consume(')')) return true;
        if (!cursor.skipGroup()) return false;
    }
    return false;
}

}  // namespace

FullstateReader::FullstateReader(char side, int unum) : M_side(side), M_unum(unum) {}

bool FullstateReader::read(const std::string & text, FullState * state) const {
    TextCursor cursor(text);
    FullState read;
    if (!cursor.consume('(') || !cursor.consumeWord("fullstate") || !cursor.readInt(&read.time)) {
        return false;
    }
    for (int i = 0; i < MAX_GROUPS; ++i) {
        if (cursor.consume(')')) {
            *state = read;
            return true;
        }
        if (!readGroup(cursor, &read)) return false;
    }
    return false;
}

bool FullstateReader::readGroup(TextCursor & cursor, FullState * state) const {
    TextCursor probe = cursor;
    if (!probe.consume('(')) return false;
    if (probe.consumeWord("pmode")) {
        return probe.readToken(&state->play_mode) && cursor.skipGroup();
    }
    if (!probe.consume('(')) return cursor.skipGroup();
    // An object: "((b) ...)" or "((p SIDE UNUM [g] TYPE) ...)".
    cursor.consume('(');
    cursor.consume('(');
    if (cursor.consumeWord("b")) return readBall(cursor, state);
    if (cursor.consumeWord("p")) return readPlayer(cursor, state);
    return false;
}

// After "((p": "SIDE UNUM ... TYPE) x y vx vy body neck (...)... )".
bool FullstateReader::readPlayer(TextCursor & cursor, FullState * state) const {
    std::vector<std::string> tokens;
    std::string token;
    while (!cursor.consume(')')) {
        if (static_cast<int>(tokens.size()) >= MAX_PLAYER_TOKENS || !cursor.readToken(&token)) {
            return false;
        }
        tokens.push_back(token);
    }
    double values[PLAYER_VALUES];
    if (tokens.size() < 3 || !readNumbers(cursor, PLAYER_VALUES, values)) return false;
    const bool self =
        tokens[0].size() == 1 && tokens[0][0] == M_side && tokens[1] == std::to_string(M_unum);
    if (self) {
        state->self_known = true;
        state->self_pos = Vec2(values[0], values[1]);
        state->self_vel = Vec2(values[2], values[3]);
        state->self_body = values[4];
        state->self_neck = values[5];
        // The type is the last number in the name; a goalie's mark is a word.
        for (std::size_t i = 2; i < tokens.size(); ++i) {
            TextCursor number(tokens[i]);
            int type = 0;
            if (number.readInt(&type) && number.atEnd()) state->self_type = type;
        }
    }
    return skipToClose(cursor);
}

}  // namespace test_player
