#ifndef VESK_TEST_PLAYER_LOCALIZER_H
#define VESK_TEST_PLAYER_LOCALIZER_H

#include <string>
#include <vector>

#include "tools/test_player/see_reader.h"
#include "tools/test_player/vec2.h"

namespace test_player {

// Where the player stands and faces, in the global frame.
struct Pose {
    Vec2 pos;
    double face = 0.0;  // degrees: body plus neck
};

// Works out the player's pose from the markers of one see. The markers'
// places follow from the pitch's size (105 x 68 m, goals 14.02 m wide,
// penalty areas 16.5 m deep and 40.32 m wide, outer flags 5 m beyond the
// lines); see messages name them the same way for both sides.
class Localizer {
  public:
    // The global place of a marker named as in a see ("f p r c"); false for
    // names it does not know.
    static bool markerPlace(const std::string & name, Vec2 * place);

    // False when fewer than two known markers were seen far enough apart.
    static bool locate(const std::vector<SeenObject> & markers, Pose * pose);

  private:
    struct Known {
        Vec2 global;
        Vec2 local;  // from the player, in the frame of his face
        double dist;
        double dir;
    };

    static std::vector<Known> known(const std::vector<SeenObject> & markers);
    static bool faceFromPairs(const std::vector<Known> & markers, double * face);
    static Vec2 positionFor(const std::vector<Known> & markers, double face);
    static double faceFor(const std::vector<Known> & markers, const Vec2 & pos, double face);
};

}  // namespace test_player

#endif
