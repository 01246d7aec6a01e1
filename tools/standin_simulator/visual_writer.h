#ifndef VESK_STANDIN_SIMULATOR_VISUAL_WRITER_H
#define VESK_STANDIN_SIMULATOR_VISUAL_WRITER_H

#include <string>

namespace standin {

class World;

// Writes the trainer's view of the pitch in the grammar of its protocol
// version: short names from version 7 on, long names before.
class VisualWriter {
  public:
    // "(see_global T ...)", or "(see T ...)" before version 7.
    static std::string seeGlobal(const World & world, int version);
    // "(ok look T ...)": the same objects.
    static std::string look(const World & world, int version);
    // A number as the simulator writes it: %g, six significant digits.
    static std::string number(double value);

  private:
    static std::string objects(const World & world, int version);
};

}  // namespace standin

#endif
