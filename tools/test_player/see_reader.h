#ifndef VESK_TEST_PLAYER_SEE_READER_H
#define VESK_TEST_PLAYER_SEE_READER_H

#include <string>
#include <vector>

namespace test_player {

// One object of a see message: its name as written inside the parentheses
// ("f r t 10", "g l", "b") and where it is from the player's face.
struct SeenObject {
    std::string name;
    double dist = 0.0;
    double dir = 0.0;  // degrees from the face (body plus neck)
};

// What one "(see T ...)" holds that the player uses.
struct Sight {
    int time = -1;
    bool ball_seen = false;
    double ball_dist = 0.0;
    double ball_dir = 0.0;  // degrees from the face
    // The markers (flags and goals) with a distance and a direction.
    std::vector<SeenObject> markers;
};

// What one "(sense_body T ...)" holds that the player uses.
struct BodySense {
    int time = -1;
    double speed = 0.0;       // metres per cycle
    double speed_dir = 0.0;   // degrees from the face
    double head_angle = 0.0;  // the neck: face minus body
};

// Reads the player's own sensors: see and sense_body.
class SeeReader {
  public:
    // More objects than any pitch has are a broken message.
    static constexpr std::size_t MAX_OBJECTS = 128;

    // False, with *sight untouched, when text is no well-formed see.
    static bool readSee(const std::string & text, Sight * sight);
    // False, with *body untouched, when text is no well-formed sense_body.
    static bool readSenseBody(const std::string & text, BodySense * body);
};

}  // namespace test_player

#endif
