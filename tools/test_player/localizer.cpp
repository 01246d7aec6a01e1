/*
 * Turns the flags and goals of one see into the player's global position and face. markerPlace
 * maps each name to a fixed place on the pitch, and known keeps the named markers with their seen
 * offsets, nearest first. locate takes a first face from spans between the nearest marker and the
 * others, averages each marker's implied position, corrects the face from that position, and
 * places the player once more with the corrected face.
 */
#include "tools/test_player/localizer.h"

#include <algorithm>
#include <sstream>

namespace test_player {

namespace {

const double HALF_LENGTH = 52.5;
const double HALF_WIDTH = 34.0;
const double GOAL_HALF_WIDTH = 7.01;
const double PENALTY_X = HALF_LENGTH - 16.5;
const double PENALTY_HALF_WIDTH = 20.16;
const double OUTER = 5.0;
// Pairs of markers closer than this give a poor direction.
const double MIN_PAIR_SPAN = 5.0;

// "l" / "r" as the sign of x; "t" / "b" as the sign of y.
double sideSign(const std::string & word) {
    // Any other word gives +1, so callers first check the word with isSide or isEnd.
    return word == "l" || word == "t" ? -1.0 : 1.0;
}

bool isSide(const std::string & word) {
    return word == "l" || word == "r";
}

bool isEnd(const std::string & word) {
    return word == "t" || word == "b";
}

bool readOffset(const std::string & word, double * offset) {
    // Only the multiples of ten that the flags use are accepted; any other number makes the name
    // unknown.
    if (word == "10" || word == "20" || word == "30" || word == "40" || word == "50") {
        *offset = std::stod(word);
        return true;
    }
    return false;
}

// "f t 0", "f b l 20": flags beyond the side lines.
bool outerSidePlace(const std::vector<std::string> & w, Vec2 * place) {
    const double y = sideSign(w[1]) * (HALF_WIDTH + OUTER);
    double offset = 0.0;
    if (w.size() == 3 && w[2] == "0") {
        *place = Vec2(0.0, y);
        return true;
    }
    // Side-line flags run to 50 m each way from the centre, with the offset as x signed by l or r:
    // f b l 20 is (-20, 39).
    if (w.size() == 4 && isSide(w[2]) && readOffset(w[3], &offset) && offset <= 50.0) {
        *place = Vec2(sideSign(w[2]) * offset, y);
        return true;
    }
    return false;
}

// "f l 0", "f r t 30": flags beyond the goal lines.
bool outerEndPlace(const std::vector<std::string> & w, Vec2 * place) {
    const double x = sideSign(w[1]) * (HALF_LENGTH + OUTER);
    double offset = 0.0;
    if (w.size() == 3 && w[2] == "0") {
        *place = Vec2(x, 0.0);
        return true;
    }
    // End-line flags run to 30 m: f r t 30 is (57.5, -30).
    if (w.size() == 4 && isEnd(w[2]) && readOffset(w[3], &offset) && offset <= 30.0) {
        *place = Vec2(x, sideSign(w[2]) * offset);
        return true;
    }
    return false;
}

// "f c", "f c t", "f l b", "f g r t", "f p l c".
bool lineFlagPlace(const std::vector<std::string> & w, Vec2 * place) {
    if (w[1] == "c") {
        if (w.size() == 2) *place = Vec2(0.0, 0.0);
        if (w.size() == 3 && isEnd(w[2])) *place = Vec2(0.0, sideSign(w[2]) * HALF_WIDTH);
        return w.size() == 2 || (w.size() == 3 && isEnd(w[2]));
    }
    if (w.size() == 3 && isSide(w[1]) && isEnd(w[2])) {
        *place = Vec2(sideSign(w[1]) * HALF_LENGTH, sideSign(w[2]) * HALF_WIDTH);
        return true;
    }
    if (w.size() == 4 && w[1] == "g" && isSide(w[2]) && isEnd(w[3])) {
        *place = Vec2(sideSign(w[2]) * HALF_LENGTH, sideSign(w[3]) * GOAL_HALF_WIDTH);
        return true;
    }
    if (w.size() == 4 && w[1] == "p" && isSide(w[2])) {
        const double x = sideSign(w[2]) * PENALTY_X;
        if (w[3] == "c") *place = Vec2(x, 0.0);
        if (isEnd(w[3])) *place = Vec2(x, sideSign(w[3]) * PENALTY_HALF_WIDTH);
        return w[3] == "c" || isEnd(w[3]);
    }
    return false;
}

std::vector<std::string> words(const std::string & name) {
    std::istringstream in(name);
    std::vector<std::string> result;
    std::string word;
    while (in >> word) result.push_back(word);
    return result;
}

// The mean of angles, as the direction of the sum of their unit vectors.
double meanDeg(const std::vector<double> & angles, const std::vector<double> & weights) {
    Vec2 sum;
    // Each angle's unit vector is scaled by its weight, so heavier angles pull the mean more, and
    // summing vectors handles wrap-around: 359 and 1 average to 0, not 180.
    for (std::size_t i = 0; i < angles.size(); ++i) sum = sum + Vec2::polar(weights[i], angles[i]);
    return sum.dirDeg();
}

}  // namespace

bool Localizer::markerPlace(const std::string & name, Vec2 * place) {
    const std::vector<std::string> w = words(name);
    if (w.size() == 2 && w[0] == "g" && isSide(w[1])) {
        *place = Vec2(sideSign(w[1]) * HALF_LENGTH, 0.0);
        return true;
    }
    if (w.size() < 2 || w[0] != "f") return false;
    if (isEnd(w[1]) && w.size() >= 3) return outerSidePlace(w, place);
    if (isSide(w[1]) && w.size() >= 3 && !isEnd(w[2])) return outerEndPlace(w, place);
    // Four words after l or r, such as f r t 30, are beyond the goal line, while the three-word f
    // r t is the corner on the lines and falls through to lineFlagPlace.
    if (isSide(w[1]) && w.size() == 4) return outerEndPlace(w, place);
    return lineFlagPlace(w, place);
}

std::vector<Localizer::Known> Localizer::known(const std::vector<SeenObject> & markers) {
    std::vector<Known> result;
    for (const SeenObject & seen : markers) {
        Vec2 global;
        // A marker without a positive distance cannot place the player and is left out.
        if (seen.dist > 0.0 && markerPlace(seen.name, &global)) {
            result.push_back(Known{global, Vec2::polar(seen.dist, seen.dir), seen.dist, seen.dir});
        }
    }
    // Nearest first, because faceFromPairs pairs every marker with the first one, whose distance
    // is the least noisy.
    std::sort(result.begin(), result.end(),
              [](const Known & a, const Known & b) { return a.dist < b.dist; });
    return result;
}

// The face from the nearest marker paired with each other: the turn that
// lays the pair's seen span on its known span.
bool Localizer::faceFromPairs(const std::vector<Known> & markers, double * face) {
    std::vector<double> angles;
    std::vector<double> weights;
    for (std::size_t i = 1; i < markers.size(); ++i) {
        // The seen span is in the face's frame and the true span is in the global frame, so the
        // angle between them is the face's direction.
        const Vec2 seen = markers[i].local - markers[0].local;
        const Vec2 truth = markers[i].global - markers[0].global;
        if (seen.length() < MIN_PAIR_SPAN) continue;
        angles.push_back(truth.dirDeg() - seen.dirDeg());
        weights.push_back(1.0 / markers[i].dist);
    }
    if (angles.empty()) return false;
    *face = meanDeg(angles, weights);
    return true;
}

// Distances are noisier the farther a marker is, so near ones count more.
Vec2 Localizer::positionFor(const std::vector<Known> & markers, double face) {
    Vec2 sum;
    double total = 0.0;
    for (const Known & m : markers) {
        // A marker at 10 m weighs 1/101 and one at 20 m weighs 1/401, about a quarter as much; the
        // +1 keeps a marker at nearly zero distance finite.
        const double weight = 1.0 / (m.dist * m.dist + 1.0);
        // Each marker alone puts the player at its global place minus its seen offset turned into
        // the global frame.
        sum = sum + (m.global - m.local.rotated(face)) * weight;
        total += weight;
    }
    return sum * (1.0 / total);
}

double Localizer::faceFor(const std::vector<Known> & markers, const Vec2 & pos, double face) {
    std::vector<double> angles;
    std::vector<double> weights;
    for (const Known & m : markers) {
        // With a position known, each marker's true bearing from it minus its seen direction gives
        // the face, weighted by distance, so that farther markers, whose bearing a position error
        // shifts least, count more.
        const Vec2 truth = m.global - pos;
        if (truth.length() < MIN_PAIR_SPAN) continue;
        angles.push_back(truth.dirDeg() - m.dir);
        weights.push_back(truth.length());
    }
    return angles.empty() ? face : meanDeg(angles, weights);
}

bool Localizer::locate(const std::vector<SeenObject> & markers, Pose * pose) {
    const std::vector<Known> found = known(markers);
    double face = 0.0;
    // Two markers are the least needed, and faceFromPairs can still fail when every other marker
    // lies within 5 m of the nearest.
    if (found.size() < 2 || !faceFromPairs(found, &face)) return false;
    Vec2 pos = positionFor(found, face);
    face = faceFor(found, pos, face);
    pos = positionFor(found, face);
    pose->pos = pos;
    pose->face = normalizeDeg(face);
    return true;
}

}  // namespace test_player
