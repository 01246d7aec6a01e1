/*
 * Builds the text that describes the whole pitch. seeGlobal and look put different headers and the
 * world time around the same object list from objects(), and number() formats every coordinate
 * with %g. From version 7 on, names are short and each player is written as position, velocity,
 * then angles. Before version 7, names are long and the order is position, angles, then velocity.
 */
#include "tools/standin_simulator/visual_writer.h"

#include <cstdio>
#include <sstream>

#include "tools/standin_simulator/world.h"

namespace standin {

std::string VisualWriter::seeGlobal(const World & world, int version) {
    std::ostringstream os;
    // Version 7 and later get "(see_global", so for example version 6 at time 40 gives "(see 40
    // ...".
    os << (version >= 7 ? "(see_global " : "(see ") << world.time() << objects(world, version)
       << ')';
    return os.str();
}

std::string VisualWriter::look(const World & world, int version) {
    std::ostringstream os;
    os << "(ok look " << world.time() << objects(world, version) << ')';
    return os.str();
}

std::string VisualWriter::number(double value) {
    char buf[32];
    // %g keeps six significant digits and drops trailing zeros, so 52.585 stays "52.585" and
    // 0.1234567 becomes "0.123457".
    std::snprintf(buf, sizeof(buf), "%g", value);
    return buf;
}

std::string VisualWriter::objects(const World & world, int version) {
    const bool short_names = version >= 7;
    const Vec2 & bp = world.ballPos();
    const Vec2 & bv = world.ballVel();
    std::ostringstream os;
    // The goals are always written at plus and minus 52.5 on the x axis, and only the ball carries
    // a velocity among these fixed objects.
    os << (short_names ? " ((g r) 52.5 0) ((g l) -52.5 0) ((b) "
                       : " ((goal r) 52.5 0) ((goal l) -52.5 0) ((ball) ")
       << number(bp.x) << ' ' << number(bp.y) << ' ' << number(bv.x) << ' ' << number(bv.y) << ')';
    for (const VirtualPlayer & p : world.players()) {
        const std::string pos = number(p.pos().x) + ' ' + number(p.pos().y);
        const std::string vel = number(p.vel().x) + ' ' + number(p.vel().y);
        // Directions are whole degrees, cut towards zero.
        const std::string angles = std::to_string(static_cast<int>(p.body())) + ' ' +
                                   std::to_string(static_cast<int>(p.neck()));
        if (short_names) {
            // Only the short form puts quotes around the team name and can add the goalie marker.
            // For example, a body of -45.7 is written as -45.
            os << " ((p \"" << p.team() << "\" " << p.unum() << (p.goalie() ? " goalie" : "")
               << ") " << pos << ' ' << vel << ' ' << angles << ')';
        } else {
            os << " ((player " << p.team() << ' ' << p.unum() << ") " << pos << ' ' << angles << ' '
               << vel << ')';
        }
    }
    return os.str();
}

}  // namespace standin
