/*
 * Checks the arguments of a trainer move command in two stages. readObject takes the (ball) or
 * (player TEAM UNUM) object and returns where the numbers start. readNumbers then collects up to
 * six numbers that come before the command's closing parenthesis, and readBall or readPlayer turns
 * their count into a Result while filling the position, velocity and body angle. M_result starts
 * as ILLEGAL_OBJECT, so every early return reports an unreadable object.
 */
#include "tools/standin_simulator/move_request.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace standin {

namespace {

const int MAX_NUMBERS = 6;

bool isNumber(const std::string & word, double * value) {
    char * end = nullptr;
    *value = std::strtod(word.c_str(), &end);
    return !word.empty() && *end == '\0';
}

// The numbers after the object, up to its closing parenthesis or the first word
// that is not a number. Returns their count; *finite is false after a NaN.
int readNumbers(const std::string & text, double * v, bool * finite) {
    // Cutting the text at the first ')' keeps the closing parenthesis out of the last number: in "
    // 1 2)" the words read are "1" and "2".
    const std::string::size_type close = text.find(')');
    std::istringstream is(text.substr(0, close));
    std::string word;
    int n = 0;
    *finite = true;
    // A word that is not a number ends the list, and a seventh word is never looked at.
    while (n < MAX_NUMBERS && is >> word && isNumber(word, &v[n])) {
        *finite = *finite && std::isfinite(v[n]);
        ++n;
    }
    return n;
}

}  // namespace

MoveRequest::MoveRequest(const std::string & args)
    : M_result(ILLEGAL_OBJECT), M_ball(false), M_unum(0), M_has_body(false), M_body(0.0) {
    const std::string::size_type at = readObject(args);
    if (at == std::string::npos) {
        return;
    }
    double v[MAX_NUMBERS];
    bool finite = true;
    const int n = readNumbers(args.substr(at), v, &finite);
    // strtod accepts "nan" and "inf", and either one leaves the request as ILLEGAL_OBJECT.
    if (!finite) {
        return;
    }
    M_result = M_ball ? readBall(v, n) : readPlayer(v, n);
}

std::string::size_type MoveRequest::readObject(const std::string & args) {
    const std::string::size_type open = args.find_first_not_of(' ');
    if (open == std::string::npos) {
        return open;
    }
    if (args.compare(open, 6, "(ball)") == 0) {
        M_ball = true;
        return open + 6;
    }
    if (args.compare(open, 8, "(player ") != 0) {
        return std::string::npos;
    }
    const std::string::size_type close = args.find(')', open);
    if (close == std::string::npos) {
        return close;
    }
    std::istringstream is(args.substr(open + 8, close - open - 8));
    std::string unum;
    std::string extra;
    // The player parentheses must hold exactly two words, and a team word containing '(' is
    // refused.
    if (!(is >> M_team >> unum) || (is >> extra) || M_team.find('(') != std::string::npos) {
        return std::string::npos;
    }
    char * end = nullptr;
    const long number = std::strtol(unum.c_str(), &end, 10);
    // The uniform number must be all digits and lie in 1..11, so "12" or "3x" makes the object
    // unreadable.
    if (*end != '\0' || number < 1 || number > 11) {
        return std::string::npos;
    }
    M_unum = static_cast<int>(number);
    return close + 1;
}

MoveRequest::Result MoveRequest::readBall(const double * v, int n) {
    if (n < 2) {
        return ILLEGAL_OBJECT;
    }
    // Counts 2, 3, 5 and 6 are accepted. With 6, the last number is read but not used.
    if (n == 4) {
        return ILLEGAL_FORM;
    }
    M_pos = Vec2(v[0], v[1]);
    // With 3 numbers the direction is read and ignored.
    if (n >= 5) {
        M_vel = Vec2(v[3], v[4]);
    }
    return ACCEPTED;
}

MoveRequest::Result MoveRequest::readPlayer(const double * v, int n) {
    if (n < 2) {
        return ILLEGAL_OBJECT;
    }
    // "(move (player A 1) 1 2 3 4)" has four numbers and gives ILLEGAL_FORM.
    if (n > 3) {
        return ILLEGAL_FORM;
    }
    M_pos = Vec2(v[0], v[1]);
    if (n == 3) {
        M_has_body = true;
        // The body angle is clamped rather than refused: 270 becomes 180 and -400 becomes -180.
        M_body = std::max(-180.0, std::min(180.0, v[2]));
    }
    return ACCEPTED;
}

}  // namespace standin
